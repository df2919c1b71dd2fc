/*
 * Builds the two texts of the notice, filling the application's name into a localized format and
 * adding the reason of a failed launch to the error's own message.
 */
#include "features/launching/LaunchFailureNoticeText.h"

#include "base/Localized.h"
#include "base/Unicode.h"

namespace velmora::launching {

std::string LaunchFailureNoticeText::title(std::string_view appName) {
    std::string format = base::localized("Couldn\u2019t open \u201c%@\u201d");
    // Substitute once, so that a name containing "%@" stays as it is.
    const auto at = format.find("%@");
    // A translation without the placeholder is shown as it stands, without the name.
    if (at == std::string::npos) {
        return format;
    }
    return format.replace(at, 2, appName);
}

std::string LaunchFailureNoticeText::message(const core::LauncherError& error) {
    std::string text = error.localizedMessage();
    if (error.kind() == core::LauncherError::Kind::launchFailed) {
        // Trimming comes first, so a reason of only spaces or newlines adds no empty paragraph.
        const std::string reason = base::unicode::trimmingWhitespaceAndNewlines(error.reason());
        if (!reason.empty()) {
            text += "\n\n";
            text += reason;
        }
    }
    return text;
}

} // namespace velmora::launching
