// The restore offer over a fake runtime and fake panels: the first open's prompt (held back
// while the first-run panel is open), its answers, the settings panel's restore with its
// confirmation, the restorable layout, and the messages.
#include "shell/LegacyRestoreOffer.h"
#include "base/ManualExecutor.h"
#include "shell/ShellTesting.h"

#include <gtest/gtest.h>

namespace velmora::shell {
namespace {

using legacy::LegacyLayout;
using legacy::LegacyLayoutProbe;
using testing::FakeShellPanels;

// One page with one app is enough, since the tests only need layouts that differ by their bundle
// identifier and can be compared.
LegacyLayout layoutOf(std::string bundleID) {
    LegacyLayout layout;
    layout.pages = {{LegacyLayout::Entry::app(std::move(bundleID))}};
    return layout;
}

LegacyLayoutProbe available(LegacyLayout layout) {
    return LegacyLayoutProbe::available({1, 0, 1, 1}, std::move(layout));
}

// Answers after one turn of the main executor, as a probe on another thread would.
class FakeRuntime final : public LegacyLayoutRestoring {
public:
    explicit FakeRuntime(base::Executor& main) : main_(main) {}

    // The trigger is noted before the wait and the answer is read after it, so a test sees a probe
    // that has started but not yet answered, and may still change the answer meanwhile.
    base::Task<std::optional<LegacyLayoutProbe>> probeLegacyLayout(std::string trigger) override {
        triggers.push_back(trigger);
        co_await base::resumeOn(main_);
        co_return probe;
    }
    // Has an answer of its own, apart from probe, so the first open and the settings panel can be
    // given different findings in one test.
    base::Task<std::optional<LegacyLayoutProbe>> probeLegacyLayoutOnFirstOpen() override {
        co_await base::resumeOn(main_);
        co_return firstOpenProbe;
    }
    base::Task<void> restoreLegacyLayout(LegacyLayout layout) override {
        // Noted before the failure is thrown, so restored counts attempts and not successes.
        restored.push_back(layout);
        co_await base::resumeOn(main_);
        // Thrown after the wait, so the error reaches the caller through the awaited task, as one
        // from slow storage work would. A null pointer means success.
        if (failure) {
            std::rethrow_exception(failure);
        }
    }

    std::optional<LegacyLayoutProbe> probe = std::nullopt;
    std::optional<LegacyLayoutProbe> firstOpenProbe = std::nullopt;
    std::exception_ptr failure = nullptr;
    std::vector<std::string> triggers;
    std::vector<LegacyLayout> restored;

private:
    base::Executor& main_;
};

class FakeHost final : public LegacyRestoreHost {
public:
    // Applies the change at once, so a test can read preferences without running the executor.
    void changePreferences(PreferencesChange change) override { change(preferences); }
    bool isOnboardingOpen() const override { return onboardingOpen; }
    void showMessage(std::string message) override { messages.push_back(std::move(message)); }
    void noteFailure(const core::LauncherError& error) override { failures.push_back(error); }
    void refresh() override { ++refreshes; }
    void logLegacy(std::string line) override { lines.push_back(std::move(line)); }

    core::PreferencesDocument preferences;
    bool onboardingOpen = false;
    std::vector<std::string> messages;
    std::vector<core::LauncherError> failures;
    int refreshes = 0;
    std::vector<std::string> lines;
};

class LegacyRestoreOfferTest : public ::testing::Test {
protected:
    // The offer is built from the four members above it, so it is declared last and destroyed
    // first. It is held by pointer so that a test can drop it while its work is still queued.
    base::ManualExecutor executor;
    FakeRuntime runtime{executor};
    FakeHost host;
    FakeShellPanels panels;
    std::unique_ptr<LegacyRestoreOffer> offer =
        std::make_unique<LegacyRestoreOffer>(runtime, host, panels, executor);
};

TEST_F(LegacyRestoreOfferTest, TheFirstOpenShowsThePromptOnceAndRecordsIt) {
    runtime.firstOpenProbe = available(layoutOf("com.example.notes"));
    offer->offerOnFirstOpen();
    // offerOnFirstOpen only starts the probe; the prompt appears once the executor has delivered
    // the answer.
    executor.runUntilIdle();
    ASSERT_NE(offer->prompt(), nullptr);
    EXPECT_TRUE(panels.promptPanel->visible);
    EXPECT_TRUE(host.preferences.legacyRestorePromptShown);
    EXPECT_EQ(host.lines, (std::vector<std::string>{"first open prompt shown"}));
    {
        testing::FakePanelWindow* first = panels.promptPanel;
        // A second prompt with another layout must leave the open panel alone, so the panel is
        // compared by address and not by content.
        offer->showPrompt({}, layoutOf("other"));
        EXPECT_EQ(panels.promptPanel, first) << "one prompt at a time";
    }
}

TEST_F(LegacyRestoreOfferTest, WithoutAnEarlierLayoutNothingIsOffered) {
    // No answer at all and an answer of "unavailable" are different values that must end alike.
    // The preference stays false in both, because it records a prompt that was shown, not a probe
    // that was made.
    for (const auto& probe :
         {std::optional<LegacyLayoutProbe>(), std::optional(LegacyLayoutProbe::unavailable(
                                                  legacy::LegacyUnavailableReason::notFound))}) {
        runtime.firstOpenProbe = probe;
        offer->offerOnFirstOpen();
        executor.runUntilIdle();
        EXPECT_EQ(offer->prompt(), nullptr);
        EXPECT_FALSE(host.preferences.legacyRestorePromptShown);
    }
}

TEST_F(LegacyRestoreOfferTest, AnOfferWaitsForTheFirstRunPanelToClose) {
    host.onboardingOpen = true;
    runtime.firstOpenProbe = available(layoutOf("com.example.notes"));
    offer->offerOnFirstOpen();
    executor.runUntilIdle();
    EXPECT_EQ(offer->prompt(), nullptr);
    // The found layout is kept for later, but the preference is not set yet: if it were, the user
    // would count as asked without having seen the prompt.
    EXPECT_TRUE(offer->hasPendingPrompt());
    EXPECT_FALSE(host.preferences.legacyRestorePromptShown);

    host.onboardingOpen = false;
    // Changing the fake's flag alone triggers nothing; the waiting prompt is shown by this call.
    offer->showPendingPrompt();
    EXPECT_NE(offer->prompt(), nullptr);
    EXPECT_FALSE(offer->hasPendingPrompt());
    EXPECT_TRUE(host.preferences.legacyRestorePromptShown);
}

TEST_F(LegacyRestoreOfferTest, TheCloseButtonDeclinesAndRestoreReportsSuccess) {
    offer->showPrompt({}, layoutOf("com.example.notes"));
    panels.promptPanel->close();
    EXPECT_EQ(offer->prompt(), nullptr);
    // Drains the executor so that a restore wrongly queued by the close would show up in restored.
    executor.runUntilIdle();
    EXPECT_TRUE(runtime.restored.empty());

    offer->showPrompt({}, layoutOf("com.example.mail"));
    // The click closes the prompt at once and leaves the restore itself to the executor. The
    // checks before and after the run tell these two steps apart.
    panels.restore();
    EXPECT_EQ(offer->prompt(), nullptr) << "closed before the restore runs";
    EXPECT_TRUE(runtime.restored.empty()) << "the restore is queued";
    executor.runUntilIdle();
    EXPECT_EQ(runtime.restored, (std::vector<LegacyLayout>{layoutOf("com.example.mail")}));
    EXPECT_EQ(host.messages, (std::vector<std::string>{"The old Launchpad layout is restored."}));
}

TEST_F(LegacyRestoreOfferTest, AFailedRestoreTellsTheErrorHereAndInTheLauncher) {
    const core::LauncherError readOnly =
        core::LauncherError::readOnlyStore("the layout store is read-only");
    // A LauncherError keeps its own message. Another exception is replaced by a general storage
    // failure, so "disk on fire" never reaches the user.
    const std::vector<std::pair<std::exception_ptr, core::LauncherError>> cases = {
        {std::make_exception_ptr(readOnly), readOnly},
        {std::make_exception_ptr(std::runtime_error("disk on fire")),
         core::LauncherError::storageFailure("the layout could not be saved")},
    };
    for (const auto& [thrown, shown] : cases) {
        // The host is shared by both passes, so the lists are emptied to let the exact comparisons
        // below hold.
        host.messages.clear();
        host.failures.clear();
        runtime.failure = thrown;
        offer->showPrompt({}, layoutOf("com.example.notes"));
        panels.restore();
        executor.runUntilIdle();
        EXPECT_EQ(host.messages, (std::vector<std::string>{"Could not restore the old layout: " +
                                                           shown.localizedMessage()}));
        ASSERT_EQ(host.failures.size(), 1u);
        EXPECT_EQ(host.failures[0].localizedMessage(), shown.localizedMessage());
    }
}

TEST_F(LegacyRestoreOfferTest, SettingsOffersTheLayoutTheLastProbeFoundAndConfirmsFirst) {
    // The offer works from the layout of its last probe and does not start one here, so without a
    // probe there is not even an alert.
    offer->restoreFromSettings();
    EXPECT_TRUE(panels.alerts.empty()) << "nothing to restore yet";

    runtime.probe = available(layoutOf("com.example.notes"));
    offer->refreshRestorable();
    executor.runUntilIdle();
    EXPECT_EQ(runtime.triggers, (std::vector<std::string>{"settings"}));
    EXPECT_TRUE(offer->isRestoreAvailable());
    // The host is refreshed only when the restorable layout changes. The count goes from 0 to 1
    // for the first find, stays at 1 for the same layout again, and reaches 2 when the layout is
    // gone.
    EXPECT_EQ(host.refreshes, 1);
    offer->refreshRestorable();
    executor.runUntilIdle();
    EXPECT_EQ(host.refreshes, 1) << "the same layout again changes nothing";

    // The answer is the index of the button: with the buttons "Restore" and "Cancel", 0 is Restore
    // and 1 is Cancel.
    panels.alertAnswer = 1; // Cancel
    offer->restoreFromSettings();
    executor.runUntilIdle();
    ASSERT_EQ(panels.alerts.size(), 1u);
    EXPECT_EQ(panels.alerts[0].messageText, "Replace the Current Layout?");
    EXPECT_EQ(panels.alerts[0].buttons, (std::vector<std::string>{"Restore", "Cancel"}));
    EXPECT_TRUE(runtime.restored.empty());

    panels.alertAnswer = Alert::firstButton;
    offer->restoreFromSettings();
    executor.runUntilIdle();
    EXPECT_EQ(runtime.restored, (std::vector<LegacyLayout>{layoutOf("com.example.notes")}));
    EXPECT_TRUE(offer->isRestoreAvailable()) << "a restore does not clear the offer";

    // An empty answer withdraws the layout found earlier, so settings does not go on offering it.
    runtime.probe = std::nullopt;
    offer->refreshRestorable();
    executor.runUntilIdle();
    EXPECT_FALSE(offer->isRestoreAvailable());
    EXPECT_EQ(host.refreshes, 2);
}

TEST_F(LegacyRestoreOfferTest, AnOfferGoneWhileItsProbeRunsDoesNothing) {
    runtime.firstOpenProbe = available(layoutOf("com.example.notes"));
    // Both probes get a layout, so an offer that was still there would show the prompt and refresh
    // the host. With empty answers the test would pass without proving anything.
    runtime.probe = runtime.firstOpenProbe;
    offer->offerOnFirstOpen();
    offer->refreshRestorable();
    executor.runOne(); // both probes started and wait
    executor.runOne();
    // The probes hold no answer yet and resume only after the offer is destroyed. The code that
    // follows their wait must notice this before it uses the offer, the panels or the host.
    offer.reset();
    executor.runUntilIdle();
    EXPECT_EQ(panels.promptPanel, nullptr);
    EXPECT_EQ(host.refreshes, 0);
}

} // namespace
} // namespace velmora::shell
