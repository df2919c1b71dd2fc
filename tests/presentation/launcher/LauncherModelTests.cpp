// The launcher view controller's plain models: focus steps, key commands, slots, the main
// surface's plan, the empty state, the content and the press.
#include "input/TouchActivity.h"
#include "presentation/launcher/EmptyStateRule.h"
#include "presentation/launcher/FocusMovement.h"
#include "presentation/launcher/ItemArrangement.h"
#include "presentation/launcher/KeyCommand.h"
#include "presentation/launcher/LauncherContent.h"
#include "presentation/launcher/MainSurfacePlan.h"
#include "presentation/launcher/PressTracking.h"
#include "presentation/scene/GridLayoutEngine.h"
#include "storage/LayoutStore.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace velmora::presentation {
namespace {

using core::LayoutItem;
using Focus = std::optional<std::int64_t>;

// Checks the launcher's plain models with literal inputs and expected values, without opening a
// window. Small builders make the input: app items from ids, a key event from a code and a string,
// a catalog from a generation and a count. Stateless rules are run through tables or rows of
// direct calls, while the catalog holder and the press tracker are driven through a sequence in
// which later steps rest on the state left by earlier ones. The surface plan tests share a fixture
// whose pages, layout and drag are handed over by pointer, so a test changes them before it asks
// for a plan.
std::vector<LayoutItem> apps(std::initializer_list<std::string> ids) {
    std::vector<LayoutItem> items;
    for (const auto& id : ids) {
        items.push_back(LayoutItem::app(id));
    }
    return items;
}

// Keeps the slot numbers and drops the items, so a gap shows up as a skipped number: 0, 1, 3 means
// slot 2 is open.
std::vector<std::int64_t> slotsOf(const std::vector<SlottedItem>& slotted) {
    std::vector<std::int64_t> slots;
    for (const auto& s : slotted) {
        slots.push_back(s.slot);
    }
    return slots;
}

// Focus is an index into the items, and an arrow that has nowhere to go leaves it in place instead
// of wrapping. Down adds the 7 columns (2 to 9) and up takes them off (9 to 2). Without a focus
// any arrow picks item 0, and with no items the result is empty even when an old focus of 4 is
// passed in.
TEST(FocusMovementTest, EachArrowFromEachPlace) {
    using D = FocusDirection;
    struct Case {
        D direction;
        Focus focus;
        std::int64_t count;
        Focus expected;
    };
    // A 7-column page of 12 items: rows 0–6 and 7–11.
    const Case cases[] = {
        {D::right, std::nullopt, 12, 0},
        {D::left, std::nullopt, 12, 0},
        {D::up, std::nullopt, 12, 0},
        {D::down, std::nullopt, 12, 0},
        {D::right, 11, 12, 11},
        {D::right, 3, 12, 4},
        {D::left, 0, 12, 0},
        {D::left, 5, 12, 4},
        {D::down, 2, 12, 9},
        {D::down, 9, 12, 9}, // the last row keeps it
        {D::down, 5, 12, 5}, // 12 does not exist
        {D::up, 3, 12, 3},
        {D::up, 9, 12, 2},
        {D::right, 20, 12, 0}, // beyond the items: back to the first
        {D::right, std::nullopt, 0, std::nullopt},
        {D::up, 4, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        // The 7 is the column count the whole table is worked out for. The message prints a
        // missing focus as -1, which is no valid index and so can't be mistaken for an item.
        EXPECT_EQ(movedFocus(c.direction, c.focus, c.count, 7), c.expected)
            << static_cast<int>(c.direction) << " from " << c.focus.value_or(-1);
    }
}

ui::KeyEvent keyEvent(std::uint16_t code, std::string characters,
                      ui::ModifierFlags modifiers = {}) {
    ui::KeyEvent event;
    event.keyCode = code;
    event.characters = characters;
    event.charactersIgnoringModifiers = characters;
    event.modifiers = modifiers;
    return event;
}

// Modifiers matter differently by key: Command turns a left or right arrow into a page turn and
// stops a letter from typing, yet Enter with Command and Escape with Option keep their plain
// meaning. Shift leaves the down arrow alone but takes the Tab key, which then sends "\x19", out
// of the handled keys.
TEST(KeyCommandTest, EachKeyMeansOneCommand) {
    using K = KeyCommand::Kind;
    const ui::ModifierFlags command{.command = true};
    const ui::ModifierFlags option{.option = true};
    const ui::ModifierFlags control{.control = true};
    const ui::ModifierFlags shift{.shift = true};
    struct Case {
        const char* name;
        ui::KeyEvent event;
        K kind;
        // Left empty by rows that type nothing, so the loop also checks that such commands carry
        // no text.
        std::string text = {};
    };
    // The checks after the loop pick rows by position: 0 and 1 are the Command arrows and 5 is the
    // down arrow. A new row belongs after those, or the indexes must move with it.
    const Case cases[] = {
        {"cmd-left", keyEvent(ui::keyCode::leftArrow, "\uF702", command), K::turnPage},
        {"cmd-right", keyEvent(ui::keyCode::rightArrow, "\uF703", command), K::turnPage},
        {"cmd-up", keyEvent(ui::keyCode::upArrow, "\uF700", command), K::unhandled},
        {"cmd-page-down", keyEvent(121, "\uF72D", command), K::unhandled},
        {"left", keyEvent(ui::keyCode::leftArrow, "\uF702"), K::moveFocus},
        {"down", keyEvent(ui::keyCode::downArrow, "\uF701", shift), K::moveFocus},
        {"return", keyEvent(ui::keyCode::returnKey, "\r"), K::returnKey},
        {"enter", keyEvent(ui::keyCode::keypadEnter, "\x03", command), K::returnKey},
        {"escape", keyEvent(ui::keyCode::escape, "\x1b", option), K::escape},
        {"delete", keyEvent(ui::keyCode::deleteBackward, "\x7f"), K::deleteBackward},
        {"tab", keyEvent(ui::keyCode::tab, "\t"), K::tab},
        {"letter", keyEvent(0, "a"), K::type, "a"},
        {"shifted", keyEvent(0, "A", shift), K::type, "A"},
        {"accented", keyEvent(ui::keyCode::unknown, "\u00E9"), K::type, "\u00E9"},
        {"cmd-letter", keyEvent(0, "a", command), K::unhandled},
        {"option-letter", keyEvent(0, "\u00E5", option), K::unhandled},
        {"control-letter", keyEvent(0, "a", control), K::unhandled},
        // Keys whose characters are function-key code points type nothing.
        {"home", keyEvent(ui::keyCode::home, "\uF729"), K::unhandled},
        {"forward-delete", keyEvent(ui::keyCode::forwardDelete, "\uF728"), K::unhandled},
        {"f5", keyEvent(96, "\uF708"), K::unhandled},
        {"backtab", keyEvent(ui::keyCode::tab, "\x19", shift), K::unhandled},
        {"no characters", keyEvent(ui::keyCode::unknown, ""), K::unhandled},
    };
    for (const Case& c : cases) {
        const KeyCommand got = KeyCommand::of(c.event);
        EXPECT_EQ(got.kind, c.kind) << c.name;
        EXPECT_EQ(got.text, c.text) << c.name;
    }
    // Only the sign tells the two page turns apart, since both have the same kind: -1 goes back a
    // page and 1 goes forward.
    EXPECT_EQ(KeyCommand::of(cases[0].event).pageDelta, -1);
    EXPECT_EQ(KeyCommand::of(cases[1].event).pageDelta, 1);
    EXPECT_EQ(KeyCommand::of(cases[5].event).direction, FocusDirection::down);
}

TEST(KeyCommandTest, TypableTextDropsControlsAndFunctionKeys) {
    // The literal is split because a hex escape takes every hex digit that follows: in "\x01b" the
    // b would become part of the escape instead of a letter.
    EXPECT_EQ(typableText("a\x01"
                          "b\x7f"),
              "ab");
    EXPECT_EQ(typableText("x\u0085y\u009F"), "xy"); // C1 controls
    // Tests both ends of the dropped range: U+F700 and U+F8FF go, while their outer neighbours
    // U+F6FF and U+F900 stay.
    EXPECT_EQ(typableText("\uF700\uF8FFz\uF6FF\uF900"), "z\uF6FF\uF900");
    // A character outside the 16-bit range and a space both pass through unchanged.
    EXPECT_EQ(typableText("\U0001F600 ok"), "\U0001F600 ok");
    // The byte E9 announces a three-byte UTF-8 sequence, but only one more byte follows.
    EXPECT_EQ(typableText("\xE9\x80"), ""); // a broken sequence is not typed
}

TEST(ItemArrangementTest, ADragTakesItsMembersOutAndOpensItsGapOnlyWhereItBelongs) {
    const auto six = apps({"a", "b", "c", "d", "e", "f"});
    // Without a drag the slots simply count up from 0.
    EXPECT_EQ(slotsOf(arrangement(0, apps({"a", "b", "c", "d", "e"}), false, std::nullopt, 0)),
              (std::vector<std::int64_t>{0, 1, 2, 3, 4}));

    // The drag lifts c and holds slot 2 open. On its own page a and b keep slots 0 and 1, slot 2
    // is passed over, and d, e and f take 3, 4 and 5.
    Drag drag;
    drag.item = LayoutItem::app("c");
    drag.members = {drag.item};
    drag.placeholder = 2;
    // The gap opens because the first argument, the page being arranged, equals the last one. The
    // calls below change one of these or the folder flag to close it.
    const auto current = arrangement(1, six, false, drag, 1);
    EXPECT_EQ(slotsOf(current), (std::vector<std::int64_t>{0, 1, 3, 4, 5}));
    // Position in the result and slot differ after the gap: d is the third entry, index 2, but
    // sits in slot 3.
    EXPECT_EQ(current[2].item, LayoutItem::app("d"));
    // Another main page: the member still leaves, but no gap opens.
    EXPECT_EQ(slotsOf(arrangement(0, six, false, drag, 1)),
              (std::vector<std::int64_t>{0, 1, 2, 3, 4}));
    // A folder drag opens its gap on every folder page, and none on the main pages.
    drag.onFolder = true;
    // Page 3 differs from the last argument, 0, and the gap still opens, so that comparison
    // doesn't apply to folder pages.
    EXPECT_EQ(slotsOf(arrangement(3, six, true, drag, 0)),
              (std::vector<std::int64_t>{0, 1, 3, 4, 5}));
    // The same arguments as the first drag call. Only onFolder has changed, and that alone closes
    // the gap while c stays out.
    EXPECT_EQ(slotsOf(arrangement(1, six, false, drag, 1)),
              (std::vector<std::int64_t>{0, 1, 2, 3, 4}));
}

// Five pages of two items on a grid with two slots a page. Ids name the page by letter and the
// slot by digit, so an id list shows both what is built and in which order.
class MainSurfacePlanTest : public ::testing::Test {
protected:
    // Budget is how many items beyond the required ones may be built, and existing names the items
    // that already have a view. The default is that none has.
    MainSurfacePlan plan(std::int64_t shown, bool neighbours, std::int64_t budget,
                         std::unordered_set<LayoutItem> existing = {}) {
        // The page width of 1000 has to match the width the layout was made for, because the
        // expected frames are cell frames moved by multiples of it.
        return MainSurfacePlan::make(
            {&pages, &layout, shown, neighbours, budget, 1000,
             [existing](const LayoutItem& item) { return existing.contains(item); }, &drag});
    }
    // Keeps the order of the placements, which the tests compare as well. It reads app ids, so it
    // is meant for pages that hold apps only.
    static std::vector<std::string> idsOf(const MainSurfacePlan& plan) {
        std::vector<std::string> ids;
        for (const auto& placement : plan.placements) {
            ids.push_back(placement.item.appID());
        }
        return ids;
    }

    GridLayoutEngine::Layout layout = GridLayoutEngine().layout({1000, 800}, 5, 2, 1);
    std::vector<std::vector<LayoutItem>> pages = {apps({"a0", "a1"}), apps({"b0", "b1"}),
                                                  apps({"c0", "c1"}), apps({"d0", "d1"}),
                                                  apps({"e0", "e1"})};
    std::optional<Drag> drag;
};

TEST_F(MainSurfacePlanTest, OnlyTheShownPageIsBuiltInFullAtRest) {
    const MainSurfacePlan rest = plan(2, false, 0);
    // With no neighbours, no budget and no existing views, the other eight items are left out,
    // which is what sets the warm-up flag.
    EXPECT_EQ(idsOf(rest), (std::vector<std::string>{"c0", "c1"}));
    EXPECT_TRUE(rest.skippedForWarmup);
    EXPECT_EQ(rest.placements[1].frame, layout.cellFrame(1));
    ASSERT_EQ(rest.shownSlots.size(), 2u);

    // While sliding, the neighbours sit one page width to either side.
    const MainSurfacePlan sliding = plan(2, true, 0);
    // The shown page comes first, then the page on its left, then the one on its right. That makes
    // entry 2 b0 and entry 4 d0 in the frame checks below.
    EXPECT_EQ(idsOf(sliding), (std::vector<std::string>{"c0", "c1", "b0", "b1", "d0", "d1"}));
    EXPECT_EQ(sliding.placements[2].frame, layout.cellFrame(0).offsetBy(-1000, 0));
    EXPECT_EQ(sliding.placements[4].frame, layout.cellFrame(0).offsetBy(1000, 0));
    EXPECT_TRUE(sliding.skippedForWarmup); // pages two away wait for the warm-up
}

TEST_F(MainSurfacePlanTest, TheWarmUpBudgetGoesToTheNearestPagesAndExistingViewsStay) {
    // The shown page doesn't draw on the budget. The three go to b0, b1 and d0, the left page
    // winning over the right at equal distance, and d1 stays unbuilt. Ten items less the two shown
    // leave eight, hence the budget of 8 in the last check.
    const MainSurfacePlan warm = plan(2, false, 3);
    EXPECT_EQ(idsOf(warm), (std::vector<std::string>{"c0", "c1", "b0", "b1", "d0"}));
    EXPECT_TRUE(warm.skippedForWarmup);
    // Views built earlier are kept on pages two away, without budget.
    const MainSurfacePlan kept = plan(2, false, 0, {LayoutItem::app("a1"), LayoutItem::app("e0")});
    EXPECT_EQ(idsOf(kept), (std::vector<std::string>{"c0", "c1", "a1", "e0"}));
    // Item a1 has slot 1 on page 0, two pages left of page 2, so its frame is cell 1 moved by (0 -
    // 2) * 1000 = -2000.
    EXPECT_EQ(kept.placements[2].frame, layout.cellFrame(1).offsetBy(-2000, 0));
    // Everything built: nothing is asked of the warm-up.
    EXPECT_FALSE(plan(2, false, 8).skippedForWarmup);
}

TEST_F(MainSurfacePlanTest, AnItemTwiceKeepsTheShownPagesPlaceAndOverflowGetsNoView) {
    // Item x is on both pages. With page 1 shown it is placed there, and page 0 adds only a1,
    // which keeps an item from getting two views.
    pages = {apps({"x", "a1", "a2"}), apps({"b0", "x"})};
    const MainSurfacePlan shown = plan(1, true, 0);
    EXPECT_EQ(idsOf(shown), (std::vector<std::string>{"b0", "x", "a1"})); // a2 is past the 2 slots
    EXPECT_EQ(shown.placements[1].page, 1);
    // A page beyond the last is clamped to it.
    EXPECT_EQ(plan(9, false, 0).shownPage, 1);
}

// The order of the rules decides. A false first flag gives the loading text even when the second
// flag is true; otherwise a true second flag silences everything. Then a non-empty query is judged
// by its results alone, and only an empty query looks at the pages.
TEST(EmptyStateRuleTest, TheFirstMatchingRuleSpeaks) {
    const std::vector<std::vector<LayoutItem>> items = {apps({"a"})};
    // One page without items, as opposed to the bare {} further down, which is no page at all.
    // Both count as having no applications.
    const std::vector<std::vector<LayoutItem>> empty = {{}};
    using M = std::optional<EmptyStateMessage>;
    const M loading = EmptyStateMessage{"Loading…", false};
    const M noResults = EmptyStateMessage{"No Results", true};
    const M noApps = EmptyStateMessage{"No Applications Found", false};
    EXPECT_EQ(emptyStateMessage(false, true, "x", false, empty), loading);
    EXPECT_EQ(emptyStateMessage(true, true, "x", false, empty), std::nullopt);
    // The pages do hold an item here, but during a search that doesn't suppress the message.
    EXPECT_EQ(emptyStateMessage(true, false, "zzz", false, items), noResults);
    EXPECT_EQ(emptyStateMessage(true, false, "  ", false, items), noResults); // not trimmed
    EXPECT_EQ(emptyStateMessage(true, false, "a", true, items), std::nullopt);
    EXPECT_EQ(emptyStateMessage(true, false, "", false, empty), noApps);
    EXPECT_EQ(emptyStateMessage(true, false, "", false, {}), noApps);
    EXPECT_EQ(emptyStateMessage(true, false, "", false, items), std::nullopt);
}

// Ids run from bundle:app0 upwards, and the names all start with "App", so the query "app" finds
// every record. The count also serves as a mark that tells two snapshots of the same generation
// apart.
core::CatalogSnapshot snapshot(std::uint64_t generation, std::size_t count) {
    core::CatalogSnapshot result{generation, {}};
    for (std::size_t i = 0; i < count; ++i) {
        core::AppRecord record;
        record.id = "bundle:app" + std::to_string(i);
        record.displayName = "App " + std::to_string(i);
        record.bundleName = record.displayName;
        result.apps.push_back(record);
    }
    return result;
}

TEST(LauncherContentTest, AnOlderCatalogNeverReplacesANewerOneInUseOrHeldBack) {
    using Offer = LauncherContent::CatalogOffer;
    LauncherContent content;
    EXPECT_EQ(content.offerCatalog(snapshot(5, 1), false), Offer::taken);
    EXPECT_EQ(content.offerCatalog(snapshot(4, 2), false), Offer::ignored);
    // The second snapshot of generation 5 has three apps instead of one, so the size and the
    // lookup of app2 below prove that the content was replaced.
    EXPECT_EQ(content.offerCatalog(snapshot(5, 3), false), Offer::taken); // equal is taken
    EXPECT_EQ(content.catalog()->apps.size(), 3u);
    EXPECT_NE(content.app("bundle:app2"), nullptr);

    EXPECT_EQ(content.offerCatalog(snapshot(7, 4), true), Offer::heldBack);
    // Generation 6 is newer than the 5 in use, but 7 is already waiting. Accepting 6 would put an
    // outdated catalog in use.
    EXPECT_EQ(content.offerCatalog(snapshot(6, 5), false), Offer::ignored); // older than held
    EXPECT_EQ(content.catalog()->generation, 5u);
    // Taking the held-back catalog also empties its place, which the check after it relies on.
    const auto deferred = content.takeDeferredCatalog();
    ASSERT_TRUE(deferred);
    EXPECT_EQ(deferred->generation, 7u);
    EXPECT_FALSE(content.deferredCatalog());

    // Taking a catalog drops a held-back one.
    EXPECT_EQ(content.offerCatalog(snapshot(8, 1), true), Offer::heldBack);
    // Generation 8 was still waiting. If it survived this call, a later take would bring back a
    // catalog older than the 9 in use.
    EXPECT_EQ(content.offerCatalog(snapshot(9, 1), false), Offer::taken);
    EXPECT_FALSE(content.takeDeferredCatalog());
}

TEST(LauncherContentTest, SearchResultsAreCutIntoPagesOfTheGrid) {
    LauncherContent content;
    // One record more than the 35 that fit on a page, the smallest count that forces a second one.
    content.offerCatalog(snapshot(1, 36), false);
    const auto document = storage::LayoutStore::emptyDocument();
    content.rebuild(document, "app", std::nullopt, 7);
    EXPECT_EQ(content.content().searchResults.size(), 36u);
    const auto pages = content.surfacePages("app");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].size(), 35u);
    EXPECT_EQ(pages[1].size(), 1u);
    EXPECT_EQ(content.surfacePageCount("app"), 2);

    // Exactly 35 results fill one page and must not leave an empty page behind. The rebuild after
    // the offer brings the results up to date with the new catalog.
    content.offerCatalog(snapshot(2, 35), false);
    content.rebuild(document, "app", std::nullopt, 7);
    EXPECT_EQ(content.surfacePages("app").size(), 1u);
    // Nothing found, and no layout: still one page to show.
    content.rebuild(document, "zzz", std::nullopt, 7);
    EXPECT_EQ(content.surfacePages("zzz"), (std::vector<std::vector<LayoutItem>>{{}}));
    EXPECT_EQ(content.surfacePageCount("zzz"), 1);
    // The extra page a drag offers comes only outside a search.
    content.rebuild(document, "", base::Uuid::random(), 7);
    // The page id passed to rebuild adds one screen to the single one of the empty document. With
    // a query the same kind of argument adds nothing.
    EXPECT_EQ(content.content().mainScreens.size(), 2u);
    content.rebuild(document, "app", base::Uuid::random(), 7);
    EXPECT_EQ(content.content().mainScreens.size(), 1u);
}

// Two things make a press at time 10 part of a gesture: four contacts down now, or a recent
// multi-contact time. A gap of 0.3 s still counts and 0.4 s no longer does. Missing touch data
// means an ordinary press.
TEST(PressTrackingTest, APressNearAFourFingerContactBelongsToTheGesture) {
    input::TouchActivity touches;
    EXPECT_FALSE(PressTracking::isGesture(nullptr, 10));
    EXPECT_FALSE(PressTracking::isGesture(&touches, 10));
    touches.touchingCount = 4;
    EXPECT_TRUE(PressTracking::isGesture(&touches, 10));
    // Three contacts are too few, and the count stays at 3 from here on, so the times alone decide
    // the checks that follow.
    touches.touchingCount = 3;
    EXPECT_FALSE(PressTracking::isGesture(&touches, 10));
    touches.lastMultiContactTime = 9.7;
    EXPECT_TRUE(PressTracking::isGesture(&touches, 10));
    touches.lastMultiContactTime = 9.6;
    EXPECT_FALSE(PressTracking::isGesture(&touches, 10));
    touches.lastMultiContactTime = 10.2; // stamped after the press
    EXPECT_TRUE(PressTracking::isGesture(&touches, 10));
}

// Fills the parts of a press first, so that the reset has something to clear. A value left over
// would be taken for part of the next press.
TEST(PressTrackingTest, ReleaseClearsEveryPartOfThePress) {
    PressTracking press;
    press.beginPress(3);
    press.setBackgroundPress({1, 2});
    press.beginCandidate(DragCandidate{LayoutItem::app("a"), {1, 2}, false});
    press.consumeCandidateByLongPress();
    press.setCommandToggle("a");
    press.reset();
    EXPECT_FALSE(press.pointerDownTime());
    EXPECT_FALSE(press.backgroundPressPoint());
    EXPECT_FALSE(press.candidate());
    EXPECT_FALSE(press.candidateConsumedByLongPress());
    EXPECT_FALSE(press.commandToggleAppID());
    EXPECT_FALSE(press.isGestureMade());
}

} // namespace
} // namespace velmora::presentation
