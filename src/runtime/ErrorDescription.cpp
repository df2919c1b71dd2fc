/*
 * Turns a held exception into text by rethrowing it and letting the first matching handler answer,
 * once for log lines and once for users.
 */
#include "runtime/ErrorDescription.h"

#include "base/SystemError.h"
#include "core/model/LauncherError.h"

namespace velmora::runtime {

std::string errorDescription(const std::exception_ptr& error) {
    try {
        // Rethrowing a null exception_ptr is undefined, so null skips to the final return.
        if (error) {
            std::rethrow_exception(error);
        }
    } catch (const core::LauncherError& launcherError) {
        return launcherError.displayName();
    } catch (const std::exception& other) {
        return other.what();
    } catch (...) {
    }
    return "unknown error";
}

std::string userFacingErrorDescription(const std::exception_ptr& error) {
    // Handlers are tried in order, so the specific types must stay ahead of std::exception.
    try {
        if (error) {
            std::rethrow_exception(error);
        }
    } catch (const core::LauncherError& launcherError) {
        return launcherError.localizedMessage();
    } catch (const base::SystemError& systemError) {
        return systemError.localizedDescription();
    } catch (const std::exception& other) {
        return other.what();
    } catch (...) {
    }
    return "unknown error";
}

} // namespace velmora::runtime
