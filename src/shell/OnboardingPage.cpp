/*
 * Builds the page for one first-run step as a plain value, from the step and a snapshot. make()
 * picks one of three builders, and each sets just the fields its step needs; the others keep the
 * header's defaults, such as no message, an empty state and a plain tone. Nothing is kept between
 * calls, so a page always follows from its arguments alone.
 */
#include "shell/OnboardingPage.h"

#include "base/Localized.h"
#include "shell/LocalizedFormat.h"

namespace velmora::shell {
namespace {

using Action = OnboardingPage::Action;
using Tone = OnboardingPage::Tone;

OnboardingPage welcome() {
    OnboardingPage page;
    page.title = base::localized("Welcome to Velmora");
    page.buttons = {{base::localized("Continue"), Action::next}};
    return page;
}

OnboardingPage permission(const SettingsSnapshot& snapshot, std::string_view pane) {
    OnboardingPage page;
    page.title = base::localized("Allow pinch and the Launchpad key");
    // `pane` fills the %@ here and in the detail below, so both texts name the same place in the
    // system's settings.
    page.message = localizedFormat(
        "Velmora needs the %@ permission to recognise the four- or five-finger pinch and the "
        "Launchpad key, and to keep macOS's own Apps view from opening at the same time. It "
        "never reads what you type.",
        {pane});
    page.detail = localizedFormat(
        "System Settings \u203a Privacy & Security \u203a %@ \u203a turn on Velmora.", {pane});
    if (snapshot.accessibilityTrusted) {
        page.state = base::localized("Ready");
        page.stateTone = Tone::ready;
        page.buttons = {{base::localized("Continue"), Action::next}};
    } else {
        page.state = base::localized("Not ready yet");
        page.stateTone = Tone::warning;
        // The order matters: the last button answers Return, so Return skips this step and does
        // not open System Settings. Skip moves on exactly as Continue does, without the
        // permission.
        page.buttons = {{base::localized("Open System Settings\u2026"), Action::requestPermission},
                        {base::localized("Skip"), Action::next}};
        page.note = base::localized("If you skip, pinch and the Launchpad key stay with macOS; you "
                                    "can turn this on later in Settings.");
    }
    return page;
}

OnboardingPage dock(const SettingsSnapshot& snapshot) {
    OnboardingPage page;
    page.title = base::localized("Keep Velmora in the Dock");
    page.message = base::localized(
        "The original Launchpad lived in the Dock. Add Velmora\u2019s icon so one click opens it.");
    // The state keeps the plain tone here; without the pin it stays empty and the row shows just
    // the buttons.
    if (snapshot.dockPinned) {
        page.state = base::localized("In the Dock");
        page.buttons = {{base::localized("Done"), Action::next}};
    } else {
        page.buttons = {{base::localized("Add to Dock"), Action::addToDock},
                        {base::localized("Skip"), Action::next}};
    }
    return page;
}

} // namespace

OnboardingPage OnboardingPage::make(OnboardingModel::Step step, const SettingsSnapshot& snapshot,
                                    std::string_view permissionPaneName) {
    switch (step) {
    case OnboardingModel::Step::welcome:
        return welcome();
    case OnboardingModel::Step::permission:
        return permission(snapshot, permissionPaneName);
    case OnboardingModel::Step::dock:
        return dock(snapshot);
    }
    // A step that matches no case gets the welcome page.
    return welcome();
}

} // namespace velmora::shell
