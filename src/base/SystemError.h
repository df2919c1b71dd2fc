#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

namespace velmora::base {

// The error domain of every operating-system error on this platform; its codes are errno values.
inline constexpr std::string_view kPosixErrorDomain = "NSPOSIXErrorDomain";
// The domain of the few file errors that are not an errno (for example a refused marker write).
inline constexpr std::string_view kCocoaErrorDomain = "NSCocoaErrorDomain";

// An error reported by the operating system: a domain, a code within it, a readable
// description and, optionally, the error that caused it.
class SystemError : public std::exception {
public:
    SystemError(std::string domain, std::int64_t code, std::string localizedDescription,
                std::shared_ptr<const SystemError> underlying = nullptr);

    // A POSIX error for errno value `errnum`, described by strerror.
    static SystemError fromErrno(int errnum);

    const std::string& domain() const { return domain_; }
    std::int64_t code() const { return code_; }
    const std::string& localizedDescription() const { return localizedDescription_; }
    const SystemError* underlying() const { return underlying_.get(); }

    bool isPosix(int errnum) const { return domain_ == kPosixErrorDomain && code_ == errnum; }

    const char* what() const noexcept override { return localizedDescription_.c_str(); }

    friend bool operator==(const SystemError& a, const SystemError& b);

private:
    std::string domain_;
    std::int64_t code_ = 0;
    std::string localizedDescription_;
    std::shared_ptr<const SystemError> underlying_;
};

} // namespace velmora::base
