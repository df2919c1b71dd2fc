/*
 * Maps a held exception to a domain and code by rethrowing it; null and unrecognised exceptions
 * keep the default members.
 */
#include "runtime/ErrorIdentity.h"

#include "base/SystemError.h"
#include "core/model/LauncherError.h"

namespace velmora::runtime {

ErrorIdentity ErrorIdentity::of(const std::exception_ptr& error) {
    try {
        if (error) {
            std::rethrow_exception(error);
        }
    } catch (const base::SystemError& system) {
        return ErrorIdentity{system.domain(), system.code()};
    } catch (const core::LauncherError& launcher) {
        // The code is the enumerator's value, so reordering the kinds changes what log lines say.
        // Kind 4 reads "Velmora.LauncherError 4".
        return ErrorIdentity{std::string(launcherErrorDomain),
                             static_cast<std::int64_t>(launcher.kind())};
    } catch (...) {
    }
    return ErrorIdentity{};
}

std::string ErrorIdentity::text() const {
    return domain + " " + std::to_string(code);
}

} // namespace velmora::runtime
