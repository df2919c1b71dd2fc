#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace velmora::runtime {

// An error as diagnostics lines name it: a domain and a code within it. A system error keeps
// its own (on this platform "NSPOSIXErrorDomain" and the errno); a LauncherError is the domain
// "Velmora.LauncherError" with the position of its case in declaration order (readOnlyStore is
// 4); anything else is "Velmora.UnknownError" 0.
struct ErrorIdentity {
    // The identity of the exception `error` holds.
    static ErrorIdentity of(const std::exception_ptr& error);

    // "<domain> <code>", as written into a line.
    std::string text() const;

    friend bool operator==(const ErrorIdentity&, const ErrorIdentity&) = default;

    static constexpr std::string_view launcherErrorDomain = "Velmora.LauncherError";
    static constexpr std::string_view unknownErrorDomain = "Velmora.UnknownError";

    std::string domain = std::string(unknownErrorDomain);
    std::int64_t code = 0;
};

} // namespace velmora::runtime
