/*
 * Chooses one line per entry by a fixed precedence: the shared lines for off and paused come
 * first, and only when neither applies does the entry's own readiness decide. Pinch and launcher
 * key depend on trust and the takeover tap, shortcut and corner on their own setup.
 */
#include "runtime/EntryStatusTexts.h"

#include "base/Localized.h"
#include "shell/LocalizedFormat.h"

#include <optional>

namespace velmora::runtime {
namespace {

// The lines all four columns share: off, then paused by a conflicting launcher.
std::optional<std::string> commonLine(bool switchOn, const EntryStatusTexts::Facts& facts) {
    if (!switchOn) {
        return base::localized("Off \u2014 macOS handles it");
    }
    if (facts.conflict) {
        return shell::localizedFormat("Paused: %@ is running", {facts.conflictingLauncherName});
    }
    return std::nullopt;
}

std::string notReadyBecause(std::string_view reason) {
    // The reason is itself a key, localised before it goes into the sentence.
    return shell::localizedFormat("Not ready: %@", {base::localized(reason)});
}

std::string readyIf(bool ready) {
    return base::localized(ready ? "Ready" : "Not ready");
}

} // namespace

EntryStatusTexts EntryStatusTexts::make(const Facts& facts) {
    const std::string untrusted =
        shell::localizedFormat("Not ready: allow %@", {facts.permissionPane});
    EntryStatusTexts texts;
    // With the switch on, no conflict, trust given and the tap installed, but the input not
    // running, this reads "Not ready". value_or builds its argument even when a shared line wins,
    // so that expression must stay free of side effects.
    texts.pinch =
        commonLine(facts.entries.pinch, facts)
            .value_or(!facts.trusted ? untrusted
                                     : readyIf(facts.takeoverTapInstalled && facts.inputRunning));
    texts.launchpadKey =
        commonLine(facts.entries.launchpadKey, facts)
            .value_or(!facts.trusted ? untrusted : readyIf(facts.takeoverTapInstalled));
    texts.hotkey = commonLine(facts.entries.hotkey, facts)
                       .value_or(!facts.shortcutRecorded ? notReadyBecause("record a shortcut")
                                                         : readyIf(facts.hotkeyEnabled));
    texts.hotCorner = commonLine(facts.entries.hotCorner, facts)
                          .value_or(!facts.cornerChosen ? notReadyBecause("choose a corner")
                                                        : readyIf(facts.cornerWatched));
    return texts;
}

} // namespace velmora::runtime
