#include "presentation/window/ScreenSelector.h"

#include "presentation/window/PresentationGeneration.h"
#include "presentation/window/SystemScreenProvider.h"
#include "presentation/window/WindowTesting.h"

#include <gtest/gtest.h>

namespace velmora::presentation {
namespace {

using base::Point;
using base::Rect;

TEST(ScreenSelectorTest, ChoosesTheScreenUnderThePointer) {
    testing::FakeScreenProvider provider;
    // A tall screen on the left and a shorter one to its right, tops at different heights.
    provider.displays = {testing::display("left", Rect::make(0, 0, 1000, 800)),
                         testing::display("right", Rect::make(1000, 0, 800, 600))};
    struct Case {
        Point pointer;
        const char* expected;
    };
    const Case cases[] = {
        {{10, 10}, "left"},     {{1500, 10}, "right"},
        {{1000, 300}, "right"}, // the shared edge belongs to the screen that starts there
        {{1500, 600}, "right"}, // the top row of a secondary screen reports its top edge
        {{1800, 300}, "right"}, // its right edge, outside every half-open frame
        {{1500, 700}, "left"},  // above the shorter screen, in no frame: the first
        {{-5, -5}, "left"},
    };
    for (const Case& c : cases) {
        const auto chosen = ScreenSelector::screenUnderMouse(provider, c.pointer);
        ASSERT_TRUE(chosen) << c.pointer.x << "," << c.pointer.y;
        EXPECT_EQ(chosen->id, c.expected) << c.pointer.x << "," << c.pointer.y;
    }
    provider.displays.clear();
    EXPECT_EQ(ScreenSelector::screenUnderMouse(provider, {10, 10}), std::nullopt);
}

TEST(SystemScreenProviderTest, NamesScreensByTheirOwnIdentifierOrTheirFrame) {
    ui::testing::FakeWindowServer server;
    server.screenList = {testing::display("DP-1", Rect::make(0, 0, 1000, 800), 30),
                         testing::display("", Rect::make(1000, 0, 800, 600))};
    SystemScreenProvider provider(server);
    const auto screens = provider.screens();
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[0], (ScreenInfo{"DP-1", Rect::make(0, 0, 1000, 800)}));
    EXPECT_EQ(screens[1].id, frameIdentifier(Rect::make(1000, 0, 800, 600)));
    EXPECT_NE(frameIdentifier(Rect::make(1000, 0, 800, 600)),
              frameIdentifier(Rect::make(1000, 0, 1024, 768)));
    EXPECT_EQ(provider.display(Rect::make(0, 0, 1000, 800))->visibleFrame.height(), 770);
    EXPECT_EQ(provider.display(Rect::make(5, 0, 1000, 800)), std::nullopt);

    int told = 0;
    auto cancel = provider.observeScreenParameters([&] { ++told; });
    server.onScreenParametersChanged();
    cancel();
    server.onScreenParametersChanged();
    EXPECT_EQ(told, 1);
}

TEST(PresentationGenerationTest, TicketsDifferByGenerationAndScreen) {
    PresentationGeneration generation;
    const auto first = generation.next("DP-1");
    const auto second = generation.next("DP-1");
    EXPECT_EQ(first.generation + 1, second.generation);
    EXPECT_NE(first, second);
    EXPECT_NE((PresentationGeneration::Ticket{7, "DP-1"}),
              (PresentationGeneration::Ticket{7, "HDMI-1"}));
    EXPECT_EQ(generation.current, second);
}

} // namespace
} // namespace velmora::presentation
