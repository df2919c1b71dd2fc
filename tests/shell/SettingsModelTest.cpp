// The settings and first-run models: publishing only changed snapshots, writing through the
// host, the steps, and what each step's page offers.
#include "shell/SettingsModel.h"
#include "shell/OnboardingModel.h"
#include "shell/OnboardingPage.h"
#include "shell/PreferencesChange.h"
#include "shell/ShellTesting.h"

#include <gtest/gtest.h>

namespace velmora::shell {
namespace {

using testing::FakeSettingsHost;

TEST(SettingsModelTest, RefreshPublishesOnlyASnapshotThatDiffers) {
    FakeSettingsHost host;
    SettingsModel model(host.weak());
    int published = 0;
    model.onSnapshotChanged.add([&] { ++published; });

    // The model took its first snapshot from the host when it was constructed, so this refresh
    // reads an equal one and publishes nothing.
    model.refresh();
    EXPECT_EQ(published, 0);
    host.snapshot.statusMessage = "Could not save the preferences.";
    model.refresh();
    EXPECT_EQ(published, 1);
    EXPECT_EQ(model.snapshot().statusMessage, "Could not save the preferences.");
    model.refresh();
    EXPECT_EQ(published, 1);
    // A message that disappears is a change too. Without this notice a panel would go on showing
    // the old error.
    host.snapshot.statusMessage.reset();
    model.refresh();
    EXPECT_EQ(published, 2);
}

// The write and the read take different paths: set() goes to the host, while value() reads the
// model's last published snapshot. The two agree again only after refresh().
TEST(SettingsModelTest, ABindingWritesThroughTheHostAndShowsTheValueOnlyAfterARefresh) {
    FakeSettingsHost host;
    SettingsModel model(host.weak());
    const auto hideNames = model.binding(preferenceFields::hideNames);
    EXPECT_FALSE(hideNames.value());

    // The fake host applies the change to its own snapshot at once, so the host already says true
    // while the binding still says false.
    hideNames.set(true);
    ASSERT_EQ(host.changes.size(), 1u);
    EXPECT_TRUE(host.snapshot.preferences.hideNames);
    EXPECT_FALSE(hideNames.value()) << "the published snapshot waits for the refresh";
    model.refresh();
    EXPECT_TRUE(hideNames.value());
}

TEST(SettingsModelTest, WithTheHostGoneRefreshAndBindingsDoNothing) {
    auto host = std::make_unique<FakeSettingsHost>();
    // Set before the model is made, because the model must already hold this value when the host
    // goes away.
    host->snapshot.version = "1.4";
    SettingsModel model(host->weak());
    // Expires the model's weak pointer. From here a refresh keeps the last snapshot and a binding
    // drops its write, and neither touches the destroyed host.
    host.reset();
    model.refresh();
    model.binding(preferenceFields::showMenuBarIcon).set(false);
    EXPECT_EQ(model.snapshot().version, "1.4");
    EXPECT_EQ(model.host(), nullptr);
}

// Each request raises the counter and notifies. A second request is not merged with the first, so
// a listener hears of it even when nothing else has changed.
TEST(SettingsModelTest, RevealingTheUpdateRowCountsAndNotifies) {
    FakeSettingsHost host;
    SettingsModel model(host.weak());
    int reveals = 0;
    model.onRevealUpdateRow.add([&] { ++reveals; });
    model.requestUpdateRowReveal();
    model.requestUpdateRowReveal();
    EXPECT_EQ(model.revealUpdateRow(), 2);
    EXPECT_EQ(reveals, 2);
}

TEST(PreferencesChangeTest, ChoosingNoCornerTurnsTheEntryOffInTheSameChange) {
    core::PreferencesDocument document;
    document.hotCorner = core::ScreenCorner::topLeft;
    document.entries.hotCorner = true;
    // choosingHotCorner() only builds the change; calling the result applies it to the document.
    // Clearing the corner and the entry in one change means the entry is never left switched on
    // without a corner.
    choosingHotCorner(std::nullopt)(document);
    EXPECT_FALSE(document.hotCorner);
    EXPECT_FALSE(document.entries.hotCorner);
    EXPECT_NO_THROW(document.validated());

    // With the entry off beforehand, the last check would catch a change that switched it on along
    // with the corner.
    document.entries.hotCorner = false;
    choosingHotCorner(core::ScreenCorner::bottomRight)(document);
    EXPECT_EQ(document.hotCorner, core::ScreenCorner::bottomRight);
    EXPECT_FALSE(document.entries.hotCorner) << "choosing a corner leaves the switch alone";
}

TEST(OnboardingModelTest, WalksForwardAndFinishesAtTheLastStep) {
    FakeSettingsHost host;
    OnboardingModel model(host.weak());
    int finished = 0;
    int stepChanges = 0;
    model.onFinish = [&] { ++finished; };
    model.onStepChanged.add([&] { ++stepChanges; });

    EXPECT_EQ(model.step(), OnboardingModel::Step::welcome);
    model.next();
    EXPECT_EQ(model.step(), OnboardingModel::Step::permission);
    model.next();
    EXPECT_EQ(model.step(), OnboardingModel::Step::dock);
    EXPECT_EQ(finished, 0);
    // There is no step after dock, so this call leaves the step alone and reports the finish
    // instead.
    model.next();
    EXPECT_EQ(model.step(), OnboardingModel::Step::dock);
    EXPECT_EQ(finished, 1);
    // Three calls to next() give two notices: onStepChanged follows real moves, not calls.
    EXPECT_EQ(stepChanges, 2);
}

TEST(OnboardingPageTest, EachStepOffersItsButtonsForTheSnapshot) {
    using Action = OnboardingPage::Action;
    using Step = OnboardingModel::Step;
    using Tone = OnboardingPage::Tone;
    SettingsSnapshot untrusted;
    // Has both the permission and the Dock entry, so the same snapshot serves the finished state
    // of both steps below; `untrusted` serves the unfinished one.
    SettingsSnapshot trusted;
    trusted.accessibilityTrusted = true;
    trusted.dockPinned = true;

    const OnboardingPage welcome = OnboardingPage::make(Step::welcome, untrusted, "Input");
    EXPECT_EQ(welcome.title, "Welcome to Velmora");
    EXPECT_EQ(welcome.buttons, (std::vector<OnboardingPage::Button>{{"Continue", Action::next}}));

    // The last argument is the permission's name. It is inserted both into the message and into
    // the path through the system's settings, as the checks on `message` and `detail` show.
    const OnboardingPage waiting = OnboardingPage::make(Step::permission, untrusted, "Input");
    EXPECT_EQ(waiting.state, "Not ready yet");
    EXPECT_EQ(waiting.stateTone, Tone::warning);
    // The comparison covers the order as well as the contents: the step's own action comes first,
    // then Skip. Skip sends the same action as Continue, so passing over the permission is an
    // ordinary move to the next step.
    EXPECT_EQ(waiting.buttons, (std::vector<OnboardingPage::Button>{
                                   {"Open System Settings\u2026", Action::requestPermission},
                                   {"Skip", Action::next}}));
    EXPECT_TRUE(waiting.note);
    EXPECT_NE(waiting.message->find("needs the Input permission"), std::string::npos);
    EXPECT_EQ(waiting.detail,
              "System Settings \u203a Privacy & Security \u203a Input \u203a turn on Velmora.");

    const OnboardingPage ready = OnboardingPage::make(Step::permission, trusted, "Input");
    EXPECT_EQ(ready.state, "Ready");
    EXPECT_EQ(ready.stateTone, Tone::ready);
    EXPECT_EQ(ready.buttons, (std::vector<OnboardingPage::Button>{{"Continue", Action::next}}));
    // The note belongs to the waiting state only and is absent once the permission is there.
    EXPECT_FALSE(ready.note);

    const OnboardingPage notPinned = OnboardingPage::make(Step::dock, untrusted, "Input");
    EXPECT_EQ(notPinned.state, "");
    EXPECT_EQ(notPinned.buttons, (std::vector<OnboardingPage::Button>{
                                     {"Add to Dock", Action::addToDock}, {"Skip", Action::next}}));
    const OnboardingPage pinned = OnboardingPage::make(Step::dock, trusted, "Input");
    EXPECT_EQ(pinned.state, "In the Dock");
    // Done sends `next` as well. At the dock step the model answers that by finishing, so the page
    // needs no separate closing action.
    EXPECT_EQ(pinned.buttons, (std::vector<OnboardingPage::Button>{{"Done", Action::next}}));
}

} // namespace
} // namespace velmora::shell
