/*
 * Maps the update service's activity to the sentence, indicator and button state of the settings
 * panel, in one switch that keeps no state of its own. Running work and an update waiting to
 * install turn the manual check off; resting and failed states leave it on.
 */
#include "shell/UpdateLine.h"

#include "base/Localized.h"
#include "shell/ByteCountFormat.h"
#include "shell/LocalizedFormat.h"

namespace velmora::shell {

UpdateLine UpdateLine::make(const update::UpdateActivity& activity, bool launcherShown) {
    const std::string& version = activity.version;
    switch (activity.kind) {
    case update::UpdateActivity::Kind::idle:
        return UpdateLine{std::nullopt, Indicator::none, true};
    case update::UpdateActivity::Kind::checking:
        return UpdateLine{base::localized("Checking for updates\u2026"), Indicator::spinner, false};
    case update::UpdateActivity::Kind::downloading:
        // Zero bytes means the size is unknown, so the size is left out of the sentence. With
        // 5000000 bytes the sentence gets two arguments, the version first and then the formatted
        // size.
        if (activity.bytes > 0) {
            return UpdateLine{localizedFormat("Downloading %@ (%@)\u2026",
                                              {version, fileStyleByteCount(activity.bytes)}),
                              Indicator::bar, false};
        }
        return UpdateLine{localizedFormat("Downloading %@\u2026", {version}), Indicator::bar,
                          false};
    case update::UpdateActivity::Kind::preparing:
        return UpdateLine{localizedFormat("Preparing %@\u2026", {version}), Indicator::bar, false};
    case update::UpdateActivity::Kind::ready:
        // The flag changes only the wording; the manual check stays off either way.
        return UpdateLine{
            launcherShown
                ? localizedFormat(
                      "%@ is downloaded. It installs automatically when the launcher closes.",
                      {version})
                : localizedFormat(
                      "%@ is downloaded. It installs automatically when you close Settings.",
                      {version}),
            Indicator::none, false};
    case update::UpdateActivity::Kind::upToDate:
        return UpdateLine{localizedFormat("Velmora is up to date (%@).", {version}),
                          Indicator::none, true};
    case update::UpdateActivity::Kind::updated:
        return UpdateLine{localizedFormat("Updated to %@.", {version}), Indicator::none, true};
    case update::UpdateActivity::Kind::unavailable:
        return UpdateLine{base::localized("Unable to check for updates right now (or the download "
                                          "failed). Try again later."),
                          Indicator::none, true};
    }
    // Each case above returns, so only a value outside them gets here: no sentence, and checking
    // stays possible.
    return UpdateLine{};
}

} // namespace velmora::shell
