/*
 * Checks that an exception pointer is turned into a short domain and code for reports, across
 * system errors, launcher errors and foreign exceptions.
 */
#include "runtime/ErrorIdentity.h"

#include "base/SystemError.h"
#include "core/model/LauncherError.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace velmora::runtime {
namespace {

TEST(ErrorIdentityTest, EachKindOfErrorHasItsDomainAndCode) {
    using core::LauncherError;
    // System errors keep their own domain and code; `EACCES` is 13. Launcher errors give a number
    // per kind, so reordering the kinds would change these texts. A foreign exception and a null
    // pointer share the unknown domain with code 0.
    const std::pair<std::exception_ptr, std::string> cases[] = {
        {std::make_exception_ptr(base::SystemError::fromErrno(EACCES)), "NSPOSIXErrorDomain 13"},
        {std::make_exception_ptr(base::SystemError("NSCocoaErrorDomain", 512, "write")),
         "NSCocoaErrorDomain 512"},
        {std::make_exception_ptr(LauncherError::inputUnavailable("x")), "Velmora.LauncherError 0"},
        {std::make_exception_ptr(LauncherError::readOnlyStore("x")), "Velmora.LauncherError 4"},
        {std::make_exception_ptr(LauncherError::adminAuthorizationCancelled()),
         "Velmora.LauncherError 11"},
        {std::make_exception_ptr(std::runtime_error("other")), "Velmora.UnknownError 0"},
        {nullptr, "Velmora.UnknownError 0"},
    };
    for (const auto& [error, expected] : cases) {
        EXPECT_EQ(ErrorIdentity::of(error).text(), expected);
    }
}

} // namespace
} // namespace velmora::runtime
