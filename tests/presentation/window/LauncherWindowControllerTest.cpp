/*
 * Drives the launcher window controller through its coordinator and checks what reaches the
 * window, the cover panel and their layers. Input comes in as gesture samples, toggles and
 * dismissals; the coordinator turns it into a progress value, and the controller maps that to
 * opacity and scale. The fixture supplies a fake desktop, pointer and clock, so a settle moves on
 * as the test calls frame() or settle(). PresentationMetrics, the arithmetic behind the mapping,
 * is also tested directly with plain numbers.
 */
#include "presentation/window/LauncherWindowController.h"

#include "platform/ui/TextField.h"
#include "presentation/window/PresentationMetrics.h"
#include "presentation/window/WindowTesting.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace velmora::presentation {
namespace {

using testing::kEditorPID;
using testing::WindowControllerFixture;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The session id is static, so samples from separate calls carry the same id and a began and its
// later changed samples belong to one gesture. A fresh id per call would make each sample look
// like a gesture of its own.
input::GestureSample sample(input::GesturePhase phase, double timestamp, double delta) {
    static const base::Uuid session = base::Uuid::random();
    return input::GestureSample{session, timestamp, delta, 0, input::PinchDirection::inward, phase};
}

// Reads the horizontal factor alone, which stands for the whole scale as long as the transform is
// uniform.
double scaleOf(const ui::Layer& layer) {
    return layer.transform().decompose().scaleX;
}

class LauncherWindowControllerTest : public ::testing::Test, public WindowControllerFixture {};

TEST_F(LauncherWindowControllerTest, PresentsOnTheScreenUnderThePointerAndStaysThere) {
    show({1200, 300});
    EXPECT_TRUE(controller->wasPresented());
    EXPECT_EQ(controller->window().frame(), rightFrame);
    EXPECT_EQ(coordinator.presentedScreenID(), "HDMI-1");
    EXPECT_TRUE(controller->window().isVisible());
    EXPECT_TRUE(controller->window().isKeyWindow());
    EXPECT_EQ(controller->window().firstResponder(), nullptr); // a plain view takes no focus
    // Comparing the whole vector also pins the count: presenting renders the content exactly once,
    // with the flag false.
    EXPECT_EQ(viewController.renders, std::vector<bool>{false});
    // The right screen has no top strip: nothing to cover.
    EXPECT_TRUE(controller->bandFrame().isEmpty());
    EXPECT_FALSE(controller->coverPanel().isVisible());
    EXPECT_TRUE(controller->menuInteraction().isSampling());

    // Moving to the other screen while shown moves nothing.
    windowServer.mouse = {500, 400};
    // The pointer is now over the left screen, yet the new gesture must keep working on the window
    // where it was presented. Choosing the screen again on began would make the launcher jump
    // between displays in mid-pinch.
    coordinator.handleBegan(sample(input::GesturePhase::began, 20, 0));
    coordinator.handleChanged(sample(input::GesturePhase::changed, 20.1, -0.3));
    EXPECT_EQ(controller->window().frame(), rightFrame);
}

TEST_F(LauncherWindowControllerTest, CoverPanelLiesOverTheTopPanelStripWithAWholeScreenMirror) {
    show({500, 400});
    EXPECT_EQ(controller->window().frame(), leftFrame);
    // The strip is 24 points high at the top of an 800-point screen whose y axis points up, so it
    // starts at 800 - 24 = 776.
    EXPECT_EQ(controller->bandFrame(), base::Rect::make(0, 776, 1000, 24));
    EXPECT_EQ(controller->coverPanel().frame(), controller->bandFrame());
    EXPECT_TRUE(controller->coverPanel().isVisible());
    EXPECT_FALSE(controller->coverPanel().isKeyWindow());
    const ui::Layer& mirror = controller->coverPanel().mirror();
    EXPECT_EQ(mirror.bounds(), base::Rect::make(0, 0, 1000, 800));
    EXPECT_EQ(mirror.position(), (base::Point{500, 400})); // top edge on the panel's top edge
    EXPECT_TRUE(mirror.backgroundColor().has_value());     // no backdrop: the plain colour
    EXPECT_EQ(controller->menuInteraction().isSampling(), true);
}

TEST_F(LauncherWindowControllerTest,
       TopInsetAndStatusBarMakeTheBandTallerButNeverTallerThanTheScreen) {
    struct Case {
        double statusBar, inset, topStrip, expected;
    };
    // The expected height is the largest of the status bar, the inset and the strip left above the
    // visible area, capped at the screen height. A status bar of 30 beats a strip of 24, and a
    // strip of 2000 is cut to 800.
    const Case cases[] = {{0, 0, 24, 24}, {30, 0, 24, 30}, {0, 40, 24, 40}, {0, 0, 2000, 800}};
    for (const Case& c : cases) {
        EXPECT_EQ(PresentationMetrics::bandHeight(c.statusBar, c.inset, 800, 800 - c.topStrip, 800),
                  c.expected);
    }
}

TEST_F(LauncherWindowControllerTest, SettleIsDrivenByDisplayFramesAndTheLinkStopsOnArrival) {
    windowServer.mouse = {500, 400};
    coordinator.toggle();
    ASSERT_TRUE(controller->isDisplayLinkRunning());
    ASSERT_TRUE(coordinator.state().settling());
    const double before = coordinator.state().progress();
    frame(); // the first frame passes the link's own frame interval
    const double afterOne = coordinator.state().progress();
    EXPECT_GT(afterOne, before);
    // Between 0 and 1 the window's opacity is the progress itself, so the two have to agree after
    // each frame.
    EXPECT_NEAR(controller->window().alphaValue(), afterOne, 1e-12);

    const int frames = settle();
    EXPECT_GT(frames, 3);
    EXPECT_TRUE(coordinator.state().isVisible());
    EXPECT_FALSE(controller->isDisplayLinkRunning());
    EXPECT_DOUBLE_EQ(controller->window().alphaValue(), 1);
    EXPECT_DOUBLE_EQ(scaleOf(viewController.view()->layer()), 1);

    // Hiding settles the same way, then takes everything down and gives the front back.
    desktop->bringToFront(testing::kOwnPID, false);
    // Dismissing only starts the settle; the window, panel and menu sampling are taken down once
    // it arrives, which is why they are checked after settle().
    coordinator.dismiss(DismissReason::escape);
    EXPECT_TRUE(controller->isDisplayLinkRunning());
    settle();
    EXPECT_TRUE(coordinator.state().isHidden());
    EXPECT_FALSE(controller->wasPresented());
    EXPECT_FALSE(controller->window().isVisible());
    EXPECT_FALSE(controller->coverPanel().isVisible());
    EXPECT_FALSE(controller->isDisplayLinkRunning());
    EXPECT_FALSE(controller->menuInteraction().isSampling());
    EXPECT_EQ(coordinator.presentedScreenID(), std::nullopt);
    // Equality with a one-element list means the editor is asked to the front once and no other
    // application is.
    EXPECT_EQ(desktop->activationRequests, std::vector<std::int32_t>{kEditorPID});
}

// If the first step used the time since the last settle, the 30 idle seconds would carry the
// spring to its end in a single frame and no animation would be seen.
TEST_F(LauncherWindowControllerTest, FirstTickPassesTheFrameIntervalNotTheTimeSinceTheLastSettle) {
    animator.setFrameInterval(1.0 / 120);
    show();
    mediaClock.advance(30); // a long pause between two settles
    coordinator.toggle();
    const double start = coordinator.state().progress();
    frame(1.0 / 120);
    // One 1/120 s spring step from rest moves the progress only slightly.
    const double moved = start - coordinator.state().progress();
    EXPECT_GT(moved, 0);
    EXPECT_LT(moved, 0.05);
    EXPECT_TRUE(coordinator.state().settling());
}

TEST(PresentationMetricsTest, ProgressMapsToOpacityAndScale) {
    struct Case {
        double progress;
        bool reduceMotion;
        double opacity, content, mirror;
    };
    // Content scale follows 1 + 0.05 * (1 - progress): 0.5 gives 1.025 and 1.2 gives 0.99, while
    // the mirror stops at 1. Far out the line is cut off: 21 would give 0 but yields about 0.9,
    // and -50 yields about 1.1. NaN counts as fully shown. The long literals carry
    // single-precision rounding, and EXPECT_DOUBLE_EQ, which allows 4 ULPs, would reject a plain
    // 1.05.
    const Case cases[] = {
        {0, false, 0, 1.0499999523162842, 1.0499999523162842},
        {0.5, false, 0.5, 1.0249999761581421, 1.0249999761581421},
        {1, false, 1, 1, 1},
        {1.2, false, 1, 0.99000000953674316, 1},
        {-0.1, false, 0, 1.0549999475479126, 1.0549999475479126},
        {kNaN, false, 1, 1, 1},
        {0.5, true, 0.5, 1, 1},
        // An unchecked system value far beyond the gesture's reach keeps a positive scale.
        {21, false, 1, 0.90000009536743164, 1},
        {-50, false, 0, 1.0999999046325684, 1.0999999046325684},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(PresentationMetrics::clampedOpacity(c.progress), c.opacity) << c.progress;
        EXPECT_DOUBLE_EQ(PresentationMetrics::contentScale(c.progress, c.reduceMotion), c.content)
            << c.progress;
        EXPECT_DOUBLE_EQ(PresentationMetrics::mirrorScale(c.progress, c.reduceMotion), c.mirror)
            << c.progress;
    }
}

TEST_F(LauncherWindowControllerTest, TrackedProgressSetsOpacitiesAndTransforms) {
    show({500, 400});
    // The launcher is shown, so the gesture starts from progress 1. Each delta is the total since
    // began, not a step from the previous sample: 0.2 gives 1.2, then -0.5 gives 0.5 rather than
    // 0.7, and -0.75 gives 0.25.
    coordinator.handleBegan(sample(input::GesturePhase::began, 20, 0));
    const ui::Layer& content = viewController.view()->layer();
    const ui::Layer& backdrop = *viewController.backgroundLayer();
    const ui::Layer& mirror = controller->coverPanel().mirror();

    // Overshooting inward (the launcher shown, fingers still closing): content below 1, the
    // backdrop scaled up by the inverse, the mirror never below 1.
    coordinator.handleChanged(sample(input::GesturePhase::changed, 20.01, 0.2));
    EXPECT_DOUBLE_EQ(controller->window().alphaValue(), 1);
    EXPECT_NEAR(scaleOf(content), 0.99, 1e-6);
    // The product of the two scales is 1, so the backdrop's growth cancels the shrinking of the
    // content.
    EXPECT_NEAR(scaleOf(backdrop), 1 / 0.99, 1e-6);
    EXPECT_DOUBLE_EQ(scaleOf(mirror), 1);
    EXPECT_EQ(content.anchorPoint(), (base::Point{0.5, 0.5}));
    // With the anchor in the middle, the position must be the centre of the 1000 by 800 window, or
    // scaling would also shift the content.
    EXPECT_EQ(content.position(), (base::Point{500, 400}));

    // Halfway out: half the opacity on both panels, zoomed content and mirror alike.
    coordinator.handleChanged(sample(input::GesturePhase::changed, 20.02, -0.5));
    EXPECT_DOUBLE_EQ(controller->window().alphaValue(), 0.5);
    EXPECT_DOUBLE_EQ(controller->coverPanel().alphaValue(), 0.5);
    EXPECT_NEAR(scaleOf(content), 1.025, 1e-6);
    EXPECT_NEAR(scaleOf(mirror), 1.025, 1e-6);
    EXPECT_DOUBLE_EQ(scaleOf(backdrop), 1);

    // The setting is switched in mid-gesture and applies from the next sample. Progress 0.25 would
    // otherwise scale the content to 1.0375; the opacity still follows the fingers.
    reduceMotion = true;
    coordinator.handleChanged(sample(input::GesturePhase::changed, 20.03, -0.75));
    EXPECT_DOUBLE_EQ(controller->window().alphaValue(), 0.25);
    EXPECT_DOUBLE_EQ(scaleOf(content), 1);
}

TEST_F(LauncherWindowControllerTest, ASearchFieldOfTheLauncherGetsTheSharedEditor) {
    auto search = std::make_shared<ui::TextField>();
    // The accessibility identifier is the only difference between the two fields, so it decides
    // which one gets the shared editor. Changing the string on one side alone would leave the
    // search field with another editor.
    search->setAccessibilityIdentifier("palisor.searchField");
    auto other = std::make_shared<ui::TextField>();
    viewController.view()->addSubview(search);
    viewController.view()->addSubview(other);
    EXPECT_EQ(&controller->window().fieldEditor(*search), &controller->fieldEditor());
    EXPECT_NE(&controller->window().fieldEditor(*other), &controller->fieldEditor());
}

TEST_F(LauncherWindowControllerTest, ShutdownTakesTheWindowsDownWithoutChangingTheState) {
    show();
    controller->shutdown();
    EXPECT_FALSE(controller->window().isVisible());
    EXPECT_FALSE(controller->wasPresented());
    EXPECT_FALSE(foreground->isStarted());
    // Shutdown bypasses the coordinator, so its state still reads visible although the window is
    // gone; code running afterwards cannot take that state as proof of a window on screen.
    EXPECT_TRUE(coordinator.state().isVisible());
}

} // namespace
} // namespace velmora::presentation
