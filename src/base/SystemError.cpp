#include "base/SystemError.h"

#include <cstring>
#include <utility>

namespace velmora::base {
namespace {

// strerror_r comes in two shapes: the GNU one returns the text (which may not be `buffer`), the
// XSI one fills `buffer` and returns a status. Overloads pick whichever the C library declares.
[[maybe_unused]] std::string strerrorText(const char* result, const char*, int) {
    return result;
}

[[maybe_unused]] std::string strerrorText(int status, const char* buffer, int errnum) {
    if (status != 0) {
        return "Unknown error " + std::to_string(errnum);
    }
    return buffer;
}

} // namespace

SystemError::SystemError(std::string domain, std::int64_t code, std::string localizedDescription,
                         std::shared_ptr<const SystemError> underlying)
    : domain_(std::move(domain)), code_(code),
      localizedDescription_(std::move(localizedDescription)), underlying_(std::move(underlying)) {}

SystemError SystemError::fromErrno(int errnum) {
    char buffer[256] = {};
    std::string text = strerrorText(strerror_r(errnum, buffer, sizeof buffer), buffer, errnum);
    return SystemError(std::string(kPosixErrorDomain), errnum, std::move(text));
}

bool operator==(const SystemError& a, const SystemError& b) {
    if (a.domain_ != b.domain_ || a.code_ != b.code_ ||
        a.localizedDescription_ != b.localizedDescription_) {
        return false;
    }
    const SystemError* left = a.underlying();
    const SystemError* right = b.underlying();
    if (left == nullptr || right == nullptr) {
        return left == right;
    }
    return *left == *right;
}

} // namespace velmora::base
