// What each key does in each place the keyboard can be: the main page, a search, an open
// folder, the folder's name field and edit mode.
#include "LauncherHarness.h"

#include "platform/ui/FieldEditor.h"
#include "presentation/views/FolderPanelView.h"

#include <functional>

namespace velmora::presentation::testing {
namespace {

using core::LayoutItem;

// Defined above the keys because objects at namespace scope in one file are initialised from top
// to bottom, and the command keys below copy it.
const ui::ModifierFlags kCommand{.command = true};

// One key as the platform sends it.
struct Key {
    std::uint16_t code = ui::keyCode::unknown;
    std::string characters;
    ui::ModifierFlags modifiers = {};
};

// Arrows carry text too, one private-use character each from U+F700 to U+F703, so a non-empty
// `characters` does not by itself mean that something was typed.
const Key kLeft{ui::keyCode::leftArrow, "\uF702"};
const Key kRight{ui::keyCode::rightArrow, "\uF703"};
const Key kUp{ui::keyCode::upArrow, "\uF700"};
const Key kDown{ui::keyCode::downArrow, "\uF701"};
const Key kCommandLeft{ui::keyCode::leftArrow, "\uF702", kCommand};
const Key kCommandRight{ui::keyCode::rightArrow, "\uF703", kCommand};
const Key kCommandUp{ui::keyCode::upArrow, "\uF700", kCommand};
// These four send a control character with their key code: carriage return, escape, 0x7F and tab.
const Key kReturn{ui::keyCode::returnKey, "\r"};
const Key kEscape{ui::keyCode::escape, "\x1b"};
const Key kDelete{ui::keyCode::deleteBackward, "\x7f"};
const Key kTab{ui::keyCode::tab, "\t"};
const Key kLetter{0, "h"};
// Same code and text as `kLetter`; the command flag alone tells a shortcut from typing.
const Key kCommandLetter{0, "h", kCommand};

// Runs tables of cases, one key press per case. The members are public because the cases are
// lambdas that reach the fixture through a `KeyHandlingTest&`, which protected members would not
// allow from inside a `TEST_F` body. All cases of one test share the fixture's window and clock,
// while store, coordinator and controller are rebuilt for every case.
class KeyHandlingTest : public LauncherHarness {
public:
    struct Case {
        const char* name;
        Key key;
        // Gets the fixture as an argument, so the lambdas in a table need not capture `this`.
        std::function<void(KeyHandlingTest&)> expect;
    };

    // Runs each case on a fresh launcher brought into place by `arrange`.
    void run(const std::function<void(KeyHandlingTest&)>& arrange, const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            // Adds the case's name to any failure reported further down, where the line number
            // alone may not tell which case or arrangement was running.
            SCOPED_TRACE(c.name);
            // Has to come before `arrange`: it replaces the controller and sets the 4 × 2 grid, so
            // anything arranged earlier would be lost.
            openSmall();
            // These three lists belong to the fixture and outlive the controller, so what the
            // previous case recorded has to go.
            window.unhandled.clear();
            requested.clear();
            dismissals.clear();
            arrange(*this);
            // Cleared again so that `wasHandled()` speaks of the case's own key and not of keys
            // pressed by `arrange`. Requests and dismissals are kept, so one caused by `arrange`
            // would still show up in the expectations.
            window.unhandled.clear();
            press(c.key);
            c.expect(*this);
        }
    }
    // `key()` runs the main executor until it is idle before it returns, so expectations can look
    // at the result straight away.
    void press(const Key& k) { key(k.code, k.characters, k.modifiers); }

    // The window's `keyDown` is reached by keys that no view took, and it records them; an empty
    // list therefore means the last key was consumed.
    bool wasHandled() const { return window.unhandled.empty(); }
    bool searchHasFocus() const {
        return window.firstResponder() == &vc->surfaceForTesting().searchField().textField();
    }
    // The grid is the controller's root view. `open()` makes it first responder, so a case starts
    // with the keyboard here unless `arrange` moves it.
    bool gridHasFocus() const { return window.firstResponder() == vc->view().get(); }
    // Null while the presenter has no panel, so it may be dereferenced only in cases whose
    // arrangement has opened a folder.
    ui::TextField* nameField() const {
        FolderPanelView* panel = vc->folderPresenterForTesting().panel();
        return panel != nullptr ? &panel->nameField() : nullptr;
    }
};

TEST_F(KeyHandlingTest, OnTheMainPage) {
    // Nothing to arrange: a fresh launcher is on page 0, with no focused item and the keyboard in
    // the grid.
    run([](KeyHandlingTest&) {},
        {
            {"command-left on the first page", kCommandLeft,
             [](KeyHandlingTest& t) {
                 // The key is consumed even though there is no page before the first; the page
                 // simply stays at 0.
                 EXPECT_TRUE(t.wasHandled());
                 EXPECT_EQ(t.scene().page, 0);
             }},
            {"command-right", kCommandRight,
             [](KeyHandlingTest& t) {
                 EXPECT_TRUE(t.wasHandled());
                 EXPECT_EQ(t.scene().page, 1);
                 // A page has 4 × 2 = 8 slots. The folder and Alpha to Golf fill page 0, so Hotel,
                 // the ninth item, opens page 1.
                 EXPECT_EQ(t.vc->mainCellsForTesting().at(0).item, LayoutItem::app("bundle:hotel"));
             }},
            {"command-up is not the launcher's", kCommandUp,
             [](KeyHandlingTest& t) { EXPECT_FALSE(t.wasHandled()); }},
            {"right without focus", kRight,
             [](KeyHandlingTest& t) {
                 // With nothing focused, an arrow in any direction lands on slot 0 instead of
                 // moving from it; right gives 0, not 1. Slot 0 is the folder.
                 EXPECT_EQ(t.scene().focusIndex, 0);
                 EXPECT_TRUE(t.viewOf(LayoutItem::folder(t.toolsID()))->isFocusedItem());
             }},
            {"left without focus", kLeft,
             [](KeyHandlingTest& t) { EXPECT_EQ(t.scene().focusIndex, 0); }},
            {"down without focus", kDown,
             [](KeyHandlingTest& t) { EXPECT_EQ(t.scene().focusIndex, 0); }},
            {"up without focus", kUp,
             [](KeyHandlingTest& t) { EXPECT_EQ(t.scene().focusIndex, 0); }},
            {"return without focus", kReturn,
             [](KeyHandlingTest& t) {
                 // Return is consumed although there is nothing to open, and it neither requests
                 // an application nor dismisses the launcher.
                 EXPECT_TRUE(t.wasHandled());
                 EXPECT_TRUE(t.requested.empty());
                 EXPECT_TRUE(t.dismissals.empty());
             }},
            {"escape dismisses", kEscape,
             [](KeyHandlingTest& t) {
                 // Comparing the whole list also checks that one press gives exactly one
                 // dismissal.
                 EXPECT_EQ(t.dismissals, (std::vector<DismissReason>{DismissReason::escape}));
             }},
            {"delete without a search", kDelete,
             [](KeyHandlingTest& t) {
                 EXPECT_TRUE(t.wasHandled());
                 EXPECT_EQ(t.scene().query, "");
             }},
            {"tab to the search field", kTab,
             [](KeyHandlingTest& t) { EXPECT_TRUE(t.searchHasFocus()); }},
            {"a letter starts a search in the field", kLetter,
             [](KeyHandlingTest& t) {
                 EXPECT_EQ(t.scene().query, "h");
                 // The letter that starts the search must arrive once: "h" and not "hh", although
                 // the same press also moves the keyboard from the grid to the field.
                 EXPECT_EQ(t.searchText(), "h");
                 EXPECT_TRUE(t.searchHasFocus());
                 // Alpha, Charlie and Echo contain an "h" as well; Hotel, which begins with it,
                 // has to come first.
                 EXPECT_EQ(t.vc->mainCellsForTesting().at(0).item, LayoutItem::app("bundle:hotel"));
             }},
            {"command with a letter is a shortcut", kCommandLetter,
             [](KeyHandlingTest& t) {
                 EXPECT_FALSE(t.wasHandled());
                 EXPECT_EQ(t.scene().query, "");
             }},
        });
}

TEST_F(KeyHandlingTest, WithFocusOnTheMainPage) {
    const auto onAlpha = [](KeyHandlingTest& t) {
        t.press(kRight);
        t.press(kRight); // the folder, then Alpha
        // A failed `ASSERT` leaves this lambda only. `run` still presses the key and checks the
        // case, so further failures may follow this one.
        ASSERT_EQ(t.scene().focusIndex, 1);
    };
    run(onAlpha,
        {
            {"return opens the focused application", kReturn,
             [](KeyHandlingTest& t) {
                 EXPECT_EQ(t.requested, (std::vector<std::string>{"bundle:alpha"}));
             }},
            {"down moves a row", kDown,
             [](KeyHandlingTest& t) { EXPECT_EQ(t.scene().focusIndex, 5); }},
            {"up stays on the first row", kUp,
             [](KeyHandlingTest& t) { EXPECT_EQ(t.scene().focusIndex, 1); }},
            {"left", kLeft, [](KeyHandlingTest& t) { EXPECT_EQ(t.scene().focusIndex, 0); }},
            {"command-right turns the page and clears the focus", kCommandRight,
             [](KeyHandlingTest& t) {
                 EXPECT_EQ(t.scene().page, 1);
                 // The index counts slots within the page. Kept across the turn, 1 would now mean
                 // India instead of Alpha.
                 EXPECT_EQ(t.scene().focusIndex, std::nullopt);
             }},
        });
    // A separate run, since this case needs focus on the folder in slot 0 and not on Alpha.
    run(
        [](KeyHandlingTest& t) {
            t.press(kLeft); // the folder
        },
        {
            {"return opens the focused folder", kReturn,
             [](KeyHandlingTest& t) {
                 // Return on a folder opens its panel and asks for no application.
                 EXPECT_EQ(t.scene().openFolderID, t.toolsID());
                 EXPECT_NE(t.vc->folderPresenterForTesting().panel(), nullptr);
                 EXPECT_TRUE(t.requested.empty());
             }},
        });
}

TEST_F(KeyHandlingTest, InASearch) {
    const auto searching = [](KeyHandlingTest& t) {
        t.type("o"); // Echo, Foxtrot, Golf, Hotel, Kilo, Bravo, Charlie… contain an "o"
        ASSERT_TRUE(t.searchHasFocus());
        ASSERT_GE(t.content().searchResults.size(), 2u);
    };
    run(searching, {
                       {"return opens the first result", kReturn,
                        [](KeyHandlingTest& t) {
                            // Nothing is focused here. On the main page return would then do
                            // nothing, but in a search it takes the first result.
                            EXPECT_EQ(t.requested,
                                      (std::vector<std::string>{t.content().searchResults.at(0)}));
                        }},
                       {"escape ends the search and empties the field", kEscape,
                        [](KeyHandlingTest& t) {
                            EXPECT_EQ(t.scene().query, "");
                            EXPECT_EQ(t.searchText(), "");
                            // Escape undoes one level at a time: it ends the search here and
                            // leaves the launcher up.
                            EXPECT_TRUE(t.dismissals.empty());
                        }},
                       {"right moves the focus", kRight,
                        [](KeyHandlingTest& t) { EXPECT_EQ(t.scene().focusIndex, 0); }},
                       {"down moves the focus", kDown,
                        [](KeyHandlingTest& t) { EXPECT_EQ(t.scene().focusIndex, 0); }},
                       {"delete shortens the query", kDelete,
                        [](KeyHandlingTest& t) {
                            EXPECT_EQ(t.scene().query, "");
                            EXPECT_EQ(t.searchText(), "");
                        }},
                       {"a letter extends the query", kLetter,
                        [](KeyHandlingTest& t) {
                            // The letter is added at the caret, after the "o", and does not
                            // replace the query.
                            EXPECT_EQ(t.scene().query, "oh");
                            EXPECT_TRUE(t.searchHasFocus());
                        }},
                       {"tab hands the keyboard to the grid", kTab,
                        [](KeyHandlingTest& t) {
                            EXPECT_TRUE(t.gridHasFocus());
                            // Leaving the field does not end the search, so its results can be
                            // browsed from the grid.
                            EXPECT_EQ(t.scene().query, "o");
                        }},
                       {"command-right moves the caret, not the page", kCommandRight,
                        [](KeyHandlingTest& t) {
                            // The same key that turns pages from the grid belongs to the text
                            // while the field has the keyboard.
                            EXPECT_EQ(t.scene().page, 0);
                            EXPECT_TRUE(t.searchHasFocus());
                        }},
                   });
    // From the grid, with a search of more than one page, the result pages turn.
    run(
        [](KeyHandlingTest& t) {
            // Replaces the 4 × 2 grid by pages of two slots, so that three results are enough for
            // a second page.
            t.vc->applyDisplayOptions(DisplayOptions{{2, 1}, core::SortMode::custom, false});
            t.type("o");
            // Hands the keyboard to the grid; from the field, command-right would move the caret.
            t.press(kTab);
        },
        {
            {"command-right turns the result page", kCommandRight,
             [](KeyHandlingTest& t) {
                 EXPECT_EQ(t.scene().page, 1);
                 // With two results to a page, results 0 and 1 are on page 0 and result 2 comes
                 // first on page 1. `at(2)` throws if fewer than three match.
                 EXPECT_EQ(t.vc->mainCellsForTesting().at(0).item,
                           LayoutItem::app(t.content().searchResults.at(2)));
             }},
        });
}

TEST_F(KeyHandlingTest, InAnOpenFolder) {
    const auto inTools = [](KeyHandlingTest& t) {
        // Without focus, right lands on slot 0, the folder, which return then opens.
        t.press(kRight);
        t.press(kReturn);
        ASSERT_EQ(t.scene().openFolderID, t.toolsID());
    };
    run(inTools, {
                     {"escape closes the folder", kEscape,
                      [](KeyHandlingTest& t) {
                          EXPECT_EQ(t.scene().openFolderID, std::nullopt);
                          // The presenter lets go of its panel as soon as closing begins.
                          EXPECT_EQ(t.vc->folderPresenterForTesting().panel(), nullptr);
                          EXPECT_TRUE(t.dismissals.empty());
                      }},
                     {"right focuses the folder's first application", kRight,
                      [](KeyHandlingTest& t) {
                          // The index now counts inside the folder. Had the tile's own 0 survived
                          // the opening, right would have moved it to 1.
                          EXPECT_EQ(t.scene().focusIndex, 0);
                          // `viewOf` looks on the main surface only, so the folder's items are
                          // found through the presenter.
                          const auto& views = t.vc->folderPresenterForTesting().views();
                          EXPECT_TRUE(views.view(LayoutItem::app("bundle:kilo"))->isFocusedItem());
                      }},
                     {"command-right stays on the folder's only page", kCommandRight,
                      [](KeyHandlingTest& t) {
                          EXPECT_EQ(t.scene().folderPage, 0);
                          // The page behind the folder must not turn either, though command-right
                          // would turn it with the folder closed.
                          EXPECT_EQ(t.scene().page, 0);
                      }},
                 });
    run(
        [inTools](KeyHandlingTest& t) {
            inTools(t);
            t.press(kRight);
            // The first right focuses Kilo, the second Lima.
            t.press(kRight);
        },
        {
            {"return opens the focused application", kReturn,
             [](KeyHandlingTest& t) {
                 EXPECT_EQ(t.requested, (std::vector<std::string>{"bundle:lima"}));
             }},
        });
}

TEST_F(KeyHandlingTest, InTheFolderNameField) {
    const auto renaming = [](KeyHandlingTest& t) {
        t.press(kRight);
        t.press(kReturn);
        ASSERT_TRUE(t.window.makeFirstResponder(t.nameField()));
        t.type("!");
        // The caret starts behind the existing name, so "!" is appended to "Tools" and does not
        // replace it.
        ASSERT_EQ(t.nameField()->text(), "Tools!");
    };
    run(renaming, {
                      {"return renames and hands the keyboard to the grid", kReturn,
                       [](KeyHandlingTest& t) {
                           EXPECT_TRUE(t.gridHasFocus());
                           // Read from the committed layout, so the new name has reached the
                           // coordinator and not just the field.
                           EXPECT_EQ(t.coordinator->committed().folders.at(0).name, "Tools!");
                       }},
                      {"escape puts the name back", kEscape,
                       [](KeyHandlingTest& t) {
                           EXPECT_TRUE(t.gridHasFocus());
                           EXPECT_EQ(t.nameField()->text(), "Tools");
                           // Typing alone commits nothing; the layout still has the old name when
                           // escape drops the edit.
                           EXPECT_EQ(t.coordinator->committed().folders.at(0).name, "Tools");
                           EXPECT_EQ(t.scene().openFolderID, t.toolsID()); // the folder stays open
                       }},
                      {"left moves the caret only", kLeft,
                       [](KeyHandlingTest& t) {
                           // "Tools!" has six characters, so the caret goes from 6 to 5.
                           EXPECT_EQ(t.nameField()->currentEditor()->insertionPoint(), 5u);
                           EXPECT_EQ(t.scene().focusIndex, std::nullopt);
                       }},
                      {"a letter is typed into the name", kLetter,
                       [](KeyHandlingTest& t) {
                           EXPECT_EQ(t.nameField()->text(), "Tools!h");
                           // With the name field holding the keyboard, a letter does not start a
                           // search as it does from the grid.
                           EXPECT_EQ(t.scene().query, "");
                       }},
                      {"delete removes from the name", kDelete,
                       [](KeyHandlingTest& t) { EXPECT_EQ(t.nameField()->text(), "Tools"); }},
                  });
}

TEST_F(KeyHandlingTest, InEditMode) {
    const auto editing = [](KeyHandlingTest& t) {
        // Sends a single flags event and no release afterwards; the next case leaves edit mode by
        // getting a new controller.
        t.flags({.option = true}); // held for the whole case
        ASSERT_TRUE(t.scene().isEditing);
        ASSERT_TRUE(t.coordinator->draft());
    };
    run(editing, {
                     {"escape throws the edits away", kEscape,
                      [](KeyHandlingTest& t) {
                          EXPECT_FALSE(t.scene().isEditing);
                          EXPECT_FALSE(t.coordinator->draft());
                          // As in a search, escape ends the inner state first and does not dismiss
                          // the launcher.
                          EXPECT_TRUE(t.dismissals.empty());
                          EXPECT_FALSE(t.viewOf(LayoutItem::app("bundle:alpha"))->isJiggling());
                      }},
                     {"a letter commits and starts a search", kLetter,
                      [](KeyHandlingTest& t) {
                          EXPECT_FALSE(t.scene().isEditing);
                          EXPECT_FALSE(t.coordinator->draft());
                          EXPECT_EQ(t.scene().query, "h");
                      }},
                     {"right moves the focus and keeps editing", kRight,
                      [](KeyHandlingTest& t) {
                          // The arrow's own event has no option flag set, and that must not be
                          // taken for releasing the key.
                          EXPECT_TRUE(t.scene().isEditing);
                          EXPECT_EQ(t.scene().focusIndex, 0);
                      }},
                     {"command-right turns the page and keeps editing", kCommandRight,
                      [](KeyHandlingTest& t) {
                          EXPECT_TRUE(t.scene().isEditing);
                          EXPECT_EQ(t.scene().page, 1);
                          // Hotel comes into view with the page turn, so items shown during
                          // editing have to jiggle as well.
                          EXPECT_TRUE(t.viewOf(LayoutItem::app("bundle:hotel"))->isJiggling());
                      }},
                     {"return without focus does nothing", kReturn,
                      [](KeyHandlingTest& t) {
                          // Return without a focused item neither commits nor leaves edit mode.
                          EXPECT_TRUE(t.scene().isEditing);
                          EXPECT_TRUE(t.requested.empty());
                      }},
                 });
}

} // namespace
} // namespace velmora::presentation::testing
