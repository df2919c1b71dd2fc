#pragma once

#include <exception>
#include <string>

namespace velmora::runtime {

// The technical description a diagnostics line gives of an error: a LauncherError's case and
// payload, another exception's own text, or "unknown error".
std::string errorDescription(const std::exception_ptr& error);

// The sentence a user is shown for an error: a LauncherError's fixed message, a system error's
// description, another exception's own text, or "unknown error".
std::string userFacingErrorDescription(const std::exception_ptr& error);

} // namespace velmora::runtime
