// What a press does where it lands: on an item, on its name, on the background, on a dot, in
// and outside an open folder, in edit mode and during a trackpad gesture.
#include "LauncherHarness.h"

#include "input/TouchActivity.h"
#include "platform/ui/Menu.h"
#include "presentation/views/FolderPanelView.h"
#include "presentation/views/PageDotView.h"

#include <functional>

namespace velmora::presentation::testing {
namespace {

using base::Point;
using core::LayoutItem;

class ClickHandlingTest : public LauncherHarness {
public:
    struct Case {
        const char* name;
        std::function<void(ClickHandlingTest&)> act;
        std::function<void(ClickHandlingTest&)> expect;
    };

    void run(const std::function<void(ClickHandlingTest&)>& arrange,
             const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            openSmall();
            vc->touchActivity = &touches;
            touches.touchingCount = 0;
            touches.lastMultiContactTime = std::nullopt;
            vc->backgroundMenuProvider = [this] {
                ++menusAsked;
                auto menu = std::make_shared<ui::Menu>();
                menu->addItem("Settings…", [] {});
                return std::shared_ptr<const ui::Menu>(menu);
            };
            menusAsked = 0;
            arrange(*this);
            requested.clear();
            dismissals.clear();
            c.act(*this);
            c.expect(*this);
        }
    }

    // Where things are on screen.
    Point iconOf(const LayoutItem& item) const {
        for (std::size_t slot = 0; slot < vc->mainCellsForTesting().size(); ++slot) {
            if (vc->mainCellsForTesting()[slot].item == item) {
                return iconCentre(slot);
            }
        }
        ADD_FAILURE() << "not on the shown page";
        return {};
    }
    Point nameOf(const LayoutItem& item) const {
        const LauncherItemView* view = viewOf(item);
        const base::Rect name =
            view->nameTextRect().offsetBy(view->frame().minX(), view->frame().minY());
        return {name.midX(), name.midY()};
    }
    Point inFolder(const LayoutItem& item) const {
        for (const HitCell& cell : vc->folderPresenterForTesting().cells()) {
            if (cell.item == item) {
                return {cell.hit.midX(), cell.hit.minY() + 20};
            }
        }
        ADD_FAILURE() << "not in the open folder";
        return {};
    }
    base::Rect plate() const { return vc->folderPresenterForTesting().geometry()->plateFrame; }
    static constexpr Point background{30, 700}; // left of the grid, under its rows

    input::TouchActivity touches;
    int menusAsked = 0;
};

const auto kApp = LayoutItem::app("bundle:alpha");

TEST_F(ClickHandlingTest, OnTheMainPage) {
    run([](ClickHandlingTest&) {},
        {
            {"an application's icon opens it",
             [](ClickHandlingTest& t) { t.click(t.iconOf(kApp)); },
             [](ClickHandlingTest& t) {
                 EXPECT_EQ(t.requested, (std::vector<std::string>{"bundle:alpha"}));
                 EXPECT_TRUE(t.dismissals.empty());
             }},
            {"its name opens it too", [](ClickHandlingTest& t) { t.click(t.nameOf(kApp)); },
             [](ClickHandlingTest& t) {
                 EXPECT_EQ(t.requested, (std::vector<std::string>{"bundle:alpha"}));
             }},
            {"a folder's icon opens the folder",
             [](ClickHandlingTest& t) { t.click(t.iconOf(LayoutItem::folder(t.toolsID()))); },
             [](ClickHandlingTest& t) {
                 EXPECT_EQ(t.scene().openFolderID, t.toolsID());
                 ASSERT_NE(t.vc->folderPresenterForTesting().panel(), nullptr);
                 EXPECT_EQ(t.vc->folderPresenterForTesting().cells().size(), 2u);
                 EXPECT_TRUE(t.vc->surfaceForTesting().isChromeHidden());
                 EXPECT_TRUE(t.requested.empty());
             }},
            {"the background dismisses", [](ClickHandlingTest& t) { t.click(background); },
             [](ClickHandlingTest& t) {
                 EXPECT_EQ(t.dismissals, (std::vector<DismissReason>{DismissReason::background}));
             }},
            {"a background press that moves 5 points is still a click",
             [](ClickHandlingTest& t) {
                 t.click(background, Point{33, 704});
             },
             [](ClickHandlingTest& t) { EXPECT_EQ(t.dismissals.size(), 1u); }},
            {"one that moves 6 points is not",
             [](ClickHandlingTest& t) {
                 t.click(background, Point{36, 700});
             },
             [](ClickHandlingTest& t) { EXPECT_TRUE(t.dismissals.empty()); }},
            {"an icon pressed and moved away opens nothing",
             [](ClickHandlingTest& t) {
                 const Point icon = t.iconOf(kApp);
                 t.click(icon, Point{icon.x + 30, icon.y});
             },
             [](ClickHandlingTest& t) { EXPECT_TRUE(t.requested.empty()); }},
            {"the second page's dot turns to it",
             [](ClickHandlingTest& t) {
                 const auto& dots = t.vc->surfaceForTesting().dotViews();
                 ASSERT_EQ(dots.size(), 2u);
                 const base::Rect dot = dots[1]->frame();
                 t.click({dot.midX(), dot.midY()});
             },
             [](ClickHandlingTest& t) {
                 EXPECT_EQ(t.scene().page, 1);
                 EXPECT_TRUE(t.dismissals.empty());
             }},
            {"a secondary press on the background asks for the menu",
             [](ClickHandlingTest& t) {
                 t.mouse(ui::MouseEvent::Type::rightMouseDown, background);
             },
             [](ClickHandlingTest& t) {
                 EXPECT_EQ(t.menusAsked, 1);
                 EXPECT_TRUE(t.dismissals.empty()); // never a background click
             }},
            {"and on an application gives none",
             [](ClickHandlingTest& t) {
                 t.mouse(ui::MouseEvent::Type::rightMouseDown, t.iconOf(kApp));
             },
             [](ClickHandlingTest& t) {
                 EXPECT_EQ(t.menusAsked, 0);
                 EXPECT_TRUE(t.requested.empty());
             }},
            {"a press while four fingers touch is ignored with its release",
             [](ClickHandlingTest& t) {
                 t.touches.touchingCount = 4;
                 t.click(t.iconOf(kApp));
             },
             [](ClickHandlingTest& t) {
                 EXPECT_TRUE(t.requested.empty());
                 EXPECT_FALSE(t.vc->hasInteractionInProgress());
             }},
            {"a press just after a four-finger contact is ignored too",
             [](ClickHandlingTest& t) {
                 t.touches.lastMultiContactTime = t.clock.now() - 0.2;
                 t.click(background);
             },
             [](ClickHandlingTest& t) { EXPECT_TRUE(t.dismissals.empty()); }},
        });
}

TEST_F(ClickHandlingTest, InAnOpenFolder) {
    const auto inTools = [](ClickHandlingTest& t) {
        t.click(t.iconOf(LayoutItem::folder(t.toolsID())));
        ASSERT_EQ(t.scene().openFolderID, t.toolsID());
    };
    run(inTools,
        {
            {"an application opens it",
             [](ClickHandlingTest& t) { t.click(t.inFolder(LayoutItem::app("bundle:lima"))); },
             [](ClickHandlingTest& t) {
                 EXPECT_EQ(t.requested, (std::vector<std::string>{"bundle:lima"}));
             }},
            {"the plate's empty part swallows the press",
             [](ClickHandlingTest& t) {
                 t.click({t.plate().maxX() - 40, t.plate().maxY() - 40});
             },
             [](ClickHandlingTest& t) {
                 EXPECT_EQ(t.scene().openFolderID, t.toolsID());
                 EXPECT_TRUE(t.dismissals.empty());
             }},
            {"outside the plate closes the folder",
             [](ClickHandlingTest& t) {
                 t.click({t.plate().minX() / 2, t.plate().midY()});
             },
             [](ClickHandlingTest& t) {
                 EXPECT_EQ(t.scene().openFolderID, std::nullopt);
                 EXPECT_EQ(t.vc->folderPresenterForTesting().panel(), nullptr);
                 EXPECT_FALSE(t.vc->surfaceForTesting().isChromeHidden());
                 EXPECT_TRUE(t.dismissals.empty());
             }},
            {"the name takes the keyboard",
             [](ClickHandlingTest& t) {
                 const base::Rect name =
                     t.vc->folderPresenterForTesting().panel()->nameField().frame();
                 t.click({name.midX(), name.midY()});
             },
             [](ClickHandlingTest& t) {
                 EXPECT_EQ(t.window.firstResponder(),
                           &t.vc->folderPresenterForTesting().panel()->nameField());
                 EXPECT_EQ(t.scene().openFolderID, t.toolsID());
             }},
            {"no menu while a folder is open",
             [](ClickHandlingTest& t) {
                 t.mouse(ui::MouseEvent::Type::rightMouseDown, {t.plate().minX() / 2, 400});
             },
             [](ClickHandlingTest& t) { EXPECT_EQ(t.menusAsked, 0); }},
        });
}

TEST_F(ClickHandlingTest, InASearchAndInEditMode) {
    run([](ClickHandlingTest& t) { t.type("li"); }, // Lima, Juliet, Charlie
        {
            {"a result opens it",
             [](ClickHandlingTest& t) {
                 t.click(t.iconOf(LayoutItem::app(t.content().searchResults.at(0))));
             },
             [](ClickHandlingTest& t) {
                 EXPECT_EQ(t.requested,
                           (std::vector<std::string>{t.content().searchResults.at(0)}));
             }},
            {"no menu during a search",
             [](ClickHandlingTest& t) {
                 t.mouse(ui::MouseEvent::Type::rightMouseDown, background);
             },
             [](ClickHandlingTest& t) { EXPECT_EQ(t.menusAsked, 0); }},
        });
    run(
        [](ClickHandlingTest& t) {
            t.flags({.option = true});
            ASSERT_TRUE(t.scene().isEditing);
        },
        {
            {"the background commits the edits, then dismisses",
             [](ClickHandlingTest& t) { t.click(background); },
             [](ClickHandlingTest& t) {
                 EXPECT_FALSE(t.scene().isEditing);
                 EXPECT_FALSE(t.coordinator->draft());
                 EXPECT_EQ(t.dismissals, (std::vector<DismissReason>{DismissReason::background}));
             }},
            {"an application still opens", [](ClickHandlingTest& t) { t.click(t.iconOf(kApp)); },
             [](ClickHandlingTest& t) {
                 EXPECT_EQ(t.requested, (std::vector<std::string>{"bundle:alpha"}));
             }},
        });
    // In a sorted order, dragging an icon explains why it cannot move.
    run(
        [](ClickHandlingTest& t) {
            t.vc->applyDisplayOptions(DisplayOptions{{4, 2}, core::SortMode::name, false});
        },
        {
            {"a drag in a sorted order shows the notice",
             [](ClickHandlingTest& t) {
                 const Point icon = t.iconOf(kApp);
                 t.click(icon, Point{icon.x + 30, icon.y});
             },
             [](ClickHandlingTest& t) {
                 EXPECT_FALSE(t.vc->surfaceForTesting().sortNotice().isHidden());
                 EXPECT_TRUE(t.requested.empty());
             }},
        });
}

TEST_F(ClickHandlingTest, APressHeldOnTheBackgroundIsAnInteractionUntilReleased) {
    openSmall();
    EXPECT_FALSE(vc->hasInteractionInProgress());
    mouse(ui::MouseEvent::Type::leftMouseDown, background);
    EXPECT_TRUE(vc->hasInteractionInProgress());
    mouse(ui::MouseEvent::Type::leftMouseDragged, Point{200, 700});
    mouse(ui::MouseEvent::Type::leftMouseUp, Point{200, 700});
    EXPECT_FALSE(vc->hasInteractionInProgress());
    EXPECT_TRUE(dismissals.empty());
}

} // namespace
} // namespace velmora::presentation::testing
