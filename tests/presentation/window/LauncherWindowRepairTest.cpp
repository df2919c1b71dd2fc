// The shown launcher against the system: a window off the active desktop, a screen that goes
// away, a password dialog in front, other applications' activations and the backdrop's late
// results.
#include "presentation/window/LauncherWindowController.h"

#include "presentation/window/WindowTesting.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace velmora::presentation {
namespace {

using testing::kBrowserPID;
using testing::kEditorPID;
using testing::kOwnPID;
using testing::WindowControllerFixture;

// The desktop answers a window's place from a script: each check takes the next answer, and
// the last one stays.
struct ScriptedSpaces {
    std::vector<bool> answers;
    std::size_t asked = 0;
    bool next() {
        const bool answer = answers.at(std::min(asked, answers.size() - 1));
        ++asked;
        return answer;
    }
};

TEST(SpaceRepairTest, TakesOnlyTheStepsItNeedsInOrder) {
    struct Case {
        std::vector<bool> answers;
        std::vector<std::string> steps;
        bool staysShown;
        bool rebuilt;
    };
    const Case cases[] = {
        {{true}, {}, true, false},
        {{false, true}, {"reassert"}, true, false},
        {{false, false, true}, {"reassert", "recreate"}, true, true},
        {{false}, {"reassert", "recreate", "unresolved"}, false, true},
    };
    for (const Case& c : cases) {
        auto spaces = std::make_shared<ScriptedSpaces>(ScriptedSpaces{c.answers});
        LauncherWindowController::Options options;
        options.spaceCheck = [spaces](const ui::Window&) { return spaces->next(); };
        WindowControllerFixture fixture(std::move(options));
        std::vector<std::string> steps;
        fixture.controller->onSpaceRepair = [&](std::string_view step) {
            steps.emplace_back(step);
        };
        const LauncherWindow* original = &fixture.controller->window();
        fixture.show();

        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(&fixture.controller->window() != original, c.rebuilt);
        EXPECT_EQ(fixture.coordinator.state().isVisible(), c.staysShown);
        if (c.staysShown) {
            // Shown in full on whichever window holds the content now.
            EXPECT_TRUE(fixture.controller->window().isVisible());
            EXPECT_EQ(fixture.controller->window().contentView(), fixture.viewController.view());
            EXPECT_EQ(fixture.controller->window().frame(), WindowControllerFixture::leftFrame);
            EXPECT_TRUE(fixture.controller->coverPanel().isVisible());
            EXPECT_TRUE(fixture.controller->menuInteraction().isSampling());
        } else {
            EXPECT_TRUE(fixture.coordinator.state().isHidden());
            EXPECT_EQ(fixture.coordinator.lastHideReason(), DismissReason::background);
            EXPECT_FALSE(fixture.controller->window().isVisible());
        }
    }
}

class LauncherWindowSystemTest : public ::testing::Test, public WindowControllerFixture {};

TEST_F(LauncherWindowSystemTest, LosingThePresentedScreenHidesAtOnceButANewResolutionDoesNot) {
    int lost = 0;
    controller->onPresentedScreenLost = [&] { ++lost; };
    show({1200, 300});

    // The same connector at another resolution is the same screen.
    screens.displays[1].frame = base::Rect::make(1000, 0, 1024, 768);
    screens.changed();
    EXPECT_TRUE(coordinator.state().isVisible());
    EXPECT_EQ(controller->window().frame(), rightFrame);
    EXPECT_EQ(lost, 0);

    // Losing another screen changes nothing either.
    screens.displays.erase(screens.displays.begin());
    screens.changed();
    EXPECT_TRUE(coordinator.state().isVisible());

    screens.displays.clear();
    screens.changed();
    EXPECT_TRUE(coordinator.state().isHidden());
    EXPECT_EQ(coordinator.lastHideReason(), DismissReason::screenLost);
    EXPECT_FALSE(controller->window().isVisible());
    EXPECT_EQ(lost, 1);
    EXPECT_TRUE(desktop->activationRequests.empty()); // no front given back for a lost screen

    screens.changed(); // nothing presented: nothing happens
    EXPECT_EQ(lost, 1);
}

TEST_F(LauncherWindowSystemTest, ForeignActivationDismissesUnlessItEchoesADesktopChange) {
    std::vector<std::pair<std::int32_t, std::string>> decisions;
    controller->onExternalActivationDecision = [&](std::int32_t pid, std::string_view decision) {
        decisions.emplace_back(pid, decision);
    };
    show();
    // Within the settle window, with no desktop change yet: held, then a change resolves it.
    executor.advance(0.5);
    desktop->bringToFront(kBrowserPID);
    EXPECT_TRUE(controller->menuInteraction().hasPendingReceipt());
    executor.advance(0.1);
    spaces.switchDesktop();
    EXPECT_EQ(decisions, (decltype(decisions){{kBrowserPID, "spaceSettled"}}));
    EXPECT_TRUE(coordinator.state().isVisible());

    // Later, the same activation dismisses at once.
    executor.advance(2);
    desktop->bringToFront(kBrowserPID);
    EXPECT_EQ(decisions.back(), (std::pair<std::int32_t, std::string>{kBrowserPID, "dismissed"}));
    EXPECT_EQ(coordinator.lastHideReason(), std::nullopt); // settling out, not there yet
    settle();
    EXPECT_EQ(coordinator.lastHideReason(), DismissReason::background);
}

TEST_F(LauncherWindowSystemTest, HeldActivationWithoutADesktopChangeDismissesAfterTheAllowance) {
    std::vector<std::string> decisions;
    controller->onExternalActivationDecision = [&](std::int32_t, std::string_view decision) {
        decisions.emplace_back(decision);
    };
    show();
    executor.advance(1.0);
    desktop->bringToFront(kBrowserPID);
    executor.advance(0.1);
    EXPECT_TRUE(decisions.empty());
    executor.advance(0.1);
    EXPECT_EQ(decisions, std::vector<std::string>{"dismissed"});
}

// The hold's ending as the runtime passes it, on a desktop the test controls.
struct HoldProbe {
    int reactivations = 0;
    int stillInactive = 0;
    bool active = false;
    SystemDialogHold::Ending ending(double grace = 1.0) {
        return SystemDialogHold::Ending{grace, [this] { return active; },
                                        [this] { ++reactivations; }, [this] { ++stillInactive; }};
    }
};

TEST_F(LauncherWindowSystemTest, HoldKeepsForeignActivationsAwayFromTheMenuInteraction) {
    std::vector<std::string> decisions;
    controller->onExternalActivationDecision = [&](std::int32_t, std::string_view decision) {
        decisions.emplace_back(decision);
    };
    show();
    executor.advance(3);
    HoldProbe probe;
    SystemDialogHold hold = controller->beginSystemDialogHold(probe.ending());
    EXPECT_TRUE(controller->holdsThroughSystemDialog());
    desktop->bringToFront(kBrowserPID); // the password dialog comes up
    EXPECT_TRUE(decisions.empty());
    EXPECT_TRUE(coordinator.state().isVisible());
}

TEST_F(LauncherWindowSystemTest, HoldEndsWhenTheApplicationIsActiveAgain) {
    show();
    HoldProbe probe;
    SystemDialogHold hold = controller->beginSystemDialogHold(probe.ending());
    desktop->bringToFront(kEditorPID, false);
    hold.end();
    EXPECT_TRUE(controller->holdsThroughSystemDialog());
    executor.advance(0.1);
    desktop->bringToFront(kOwnPID); // active again before the reactivation step
    EXPECT_FALSE(controller->holdsThroughSystemDialog());
    executor.advance(2);
    EXPECT_EQ(probe.reactivations, 0);
    EXPECT_EQ(probe.stillInactive, 0);
}

TEST_F(LauncherWindowSystemTest, HoldOfAnInactiveApplicationReactivatesOnceThenEndsAfterTheGrace) {
    show();
    HoldProbe probe;
    {
        SystemDialogHold hold = controller->beginSystemDialogHold(probe.ending());
    } // any way out of the scope ends it
    executor.advance(0.19);
    EXPECT_EQ(probe.reactivations, 0);
    executor.advance(0.02);
    EXPECT_EQ(probe.reactivations, 1);
    EXPECT_TRUE(controller->holdsThroughSystemDialog());
    executor.advance(0.8);
    EXPECT_FALSE(controller->holdsThroughSystemDialog());
    EXPECT_EQ(probe.reactivations, 1);
    EXPECT_EQ(probe.stillInactive, 1);
    EXPECT_TRUE(coordinator.state().isVisible()); // the launcher stays
}

TEST_F(LauncherWindowSystemTest, HoldEndsOnAnExceptionToo) {
    show();
    HoldProbe probe;
    auto deleteWithDialog = [&] {
        SystemDialogHold hold = controller->beginSystemDialogHold(probe.ending());
        throw std::runtime_error("the privileged move failed");
    };
    EXPECT_THROW(deleteWithDialog(), std::runtime_error);
    executor.advance(1.1);
    EXPECT_FALSE(controller->holdsThroughSystemDialog());
    EXPECT_EQ(probe.stillInactive, 1);
}

TEST_F(LauncherWindowSystemTest, NewHoldWithinTheGraceVoidsTheEarlierEnding) {
    show();
    HoldProbe first;
    controller->beginSystemDialogHold(first.ending()).end();
    executor.advance(0.1);
    HoldProbe second;
    SystemDialogHold hold = controller->beginSystemDialogHold(second.ending());
    executor.advance(2);
    desktop->bringToFront(kOwnPID);
    EXPECT_TRUE(controller->holdsThroughSystemDialog()); // on until the next ending
    EXPECT_EQ(first.reactivations, 0);
    EXPECT_EQ(first.stillInactive, 0);
    hold.end();
    desktop->bringToFront(kOwnPID);
    EXPECT_FALSE(controller->holdsThroughSystemDialog());
}

// A backdrop source whose images are made on a renderer executor the test runs by hand.
struct GatedBackdrop {
    base::ManualExecutor renderer;
    std::vector<ScreenInfo> requested;
    std::shared_ptr<const ui::Image> image = testing::backdropImage();

    static base::Task<std::shared_ptr<const ui::Image>> make(GatedBackdrop* self,
                                                             ScreenInfo screen) {
        self->requested.push_back(screen);
        co_await base::resumeOn(self->renderer);
        co_return self->image;
    }
    BackgroundImage operation() {
        return [this](ScreenInfo screen, ui::ColorSpace) { return make(this, std::move(screen)); };
    }
};

TEST(LauncherBackdropTest, OnlyTheCurrentPresentationsResultIsShown) {
    GatedBackdrop backdrop;
    LauncherWindowController::Options options;
    options.backgroundImage = backdrop.operation();
    WindowControllerFixture fixture(std::move(options));
    const auto& generation = fixture.controller->backgroundGeneration();

    // Hidden before the job finishes: its result is dropped.
    fixture.show({500, 400});
    const auto firstTicket = generation.current;
    ASSERT_TRUE(firstTicket);
    EXPECT_EQ(firstTicket->screenID, "DP-1");
    fixture.coordinator.dismiss(DismissReason::suspend);
    EXPECT_EQ(generation.current, std::nullopt);
    backdrop.renderer.runUntilIdle();
    fixture.executor.runUntilIdle();
    EXPECT_TRUE(fixture.viewController.backgrounds.empty());
    EXPECT_EQ(fixture.controller->currentBackground(), nullptr);

    // The next presentation's job has a higher generation and is shown on both surfaces.
    fixture.show({500, 400});
    ASSERT_TRUE(generation.current);
    EXPECT_GT(generation.current->generation, firstTicket->generation);
    backdrop.renderer.runUntilIdle();
    fixture.executor.runUntilIdle();
    ASSERT_EQ(fixture.viewController.backgrounds.size(), 1u);
    EXPECT_EQ(fixture.viewController.backgrounds.back(), backdrop.image);
    EXPECT_EQ(fixture.controller->coverPanel().mirror().contents(), backdrop.image);
    EXPECT_FALSE(fixture.controller->coverPanel().mirror().backgroundColor().has_value());

    // Presented on the other screen, the old screen's picture gives way to the plain colour
    // until the new one lands.
    fixture.coordinator.dismiss(DismissReason::suspend);
    fixture.show({1200, 300});
    EXPECT_EQ(fixture.viewController.backgrounds.back(), nullptr);
    EXPECT_TRUE(fixture.controller->coverPanel().mirror().backgroundColor().has_value());
    ASSERT_EQ(backdrop.requested.size(), 3u);
    EXPECT_EQ(backdrop.requested.back().id, "HDMI-1");
    backdrop.renderer.runUntilIdle();
    fixture.executor.runUntilIdle();
    EXPECT_EQ(fixture.viewController.backgrounds.back(), backdrop.image);
}

} // namespace
} // namespace velmora::presentation
