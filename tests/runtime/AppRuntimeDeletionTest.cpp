// Deleting from the launcher in a whole run: a long press opens editing, the delete badge asks
// through the platform's alert, and the answer reaches the Trash and the catalog.
#include "runtime/RuntimeTesting.h"

#include "presentation/launcher/DeletionAlerting.h"
#include "presentation/launcher/LauncherViewController.h"
#include "presentation/window/LauncherWindow.h"
#include "presentation/window/LauncherWindowController.h"

#include <gmock/gmock.h>

namespace velmora::runtime::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr const char* kAtlas = "bundle:com.example.atlas";

// Holds each question until the test answers it.
class FakeDeletionAlert final : public presentation::DeletionAlerting {
public:
    // Returns without answering, so the deletion stays open across calls to the main loop until
    // `reply` runs. One reply is kept at a time: a second question asked before the first is
    // answered would replace its callback.
    void showDeletionAlert(const presentation::DeletionPrompt& prompt,
                           std::function<void(bool)> reply) override {
        prompts.push_back(prompt);
        answer = std::move(reply);
    }
    // Answers the open question once.
    void reply(bool confirmed) {
        // A fatal assertion leaves only this helper, not the test that called it, but it does keep
        // an empty function from being invoked.
        ASSERT_TRUE(answer) << "no question is open";
        // `answer` is emptied before the callback runs. A question opened from inside the callback
        // therefore keeps its own reply, and a second `reply` to the same question stops at the
        // assertion above.
        std::exchange(answer, nullptr)(confirmed);
    }

    // Grows with every question and is not cleared, so its size tells how often the launcher
    // asked.
    std::vector<presentation::DeletionPrompt> prompts;
    std::function<void(bool)> answer;
};

class AppRuntimeDeletionTest : public RuntimeHarness {
protected:
    // Starts the run, with the alert unless `withAlert` is false, and shows the launcher.
    void startAsking(bool withAlert = true) {
        // The lambda is called on the spot, so the platform is changed before the runtime is built
        // from it. `this->` is needed because the local `platform` already hides the method inside
        // its own initializer.
        runtime = std::make_unique<AppRuntime>([&] {
            RuntimePlatform platform = this->platform();
            platform.deletionAlert = withAlert ? &alert : nullptr;
            return platform;
        }());
        // The bootstrap has to run to idle before the toggle, since the grid and the window used
        // below are reached through the runtime it sets up.
        bootstrapHandle = base::startTask(main, runtime->bootstrap(LaunchMode::normal()));
        main.runUntilIdle();
        runtime->rearmInputAndToggle();
        main.runUntilIdle();
        runtime->display().tick(1); // the show settles at once
        main.runUntilIdle();
        // Puts the run's own process in front, which the `front=self` in the expected delete lines
        // depends on.
        desktop->bringToFront(kOwnPID, false);
    }

    presentation::LauncherViewController& grid() const { return *runtime->viewController(); }
    bool windowVisible() const { return runtime->windowController()->window().isVisible(); }
    bool holding() const { return runtime->windowController()->holdsThroughSystemDialog(); }
    // Dereferences the catalog without a check, so it may be called only once the bootstrap has
    // given the grid one.
    std::vector<std::string> catalogIDs() const {
        std::vector<std::string> ids;
        for (const core::AppRecord& app : grid().contentForTesting().catalog()->apps) {
            ids.push_back(app.id);
        }
        return ids;
    }
    // Throws when no cell matches, which lets a test check for an absent application with
    // `EXPECT_THROW`. A press may lay the grid out anew, so callers copy the rectangles they need
    // instead of holding the reference across events.
    const presentation::HitCell& cellOf(const std::string& appID) const {
        for (const presentation::HitCell& cell : grid().mainCellsForTesting()) {
            if (cell.item == core::LayoutItem::app(appID)) {
                return cell;
            }
        }
        throw std::runtime_error("no cell shows " + appID);
    }

    // A press at `point` of the grid view, held for `seconds` before it is let go.
    void press(base::Point point, double seconds = 0) {
        // Time passes between the two events on the main loop's own clock, so a hold of 0.6
        // seconds costs no real waiting. With the default of 0 the release carries the same
        // timestamp as the press.
        mouse(ui::MouseEvent::Type::leftMouseDown, point);
        main.advance(seconds);
        mouse(ui::MouseEvent::Type::leftMouseUp, point);
    }
    // Takes a point in the grid view's coordinates and converts it, because the window expects its
    // own. Running to idle after each event lets its effects land before the next one is built.
    void mouse(ui::MouseEvent::Type type, base::Point point) {
        ui::MouseEvent event;
        event.type = type;
        event.locationInWindow = grid().view()->convertToWindow(point);
        event.timestamp = main.now();
        runtime->windowController()->window().sendEvent(event);
        main.runUntilIdle();
    }
    // Edits by a long press on `appID`, and presses its delete badge once it shows.
    void pressDeleteBadge(const std::string& appID) {
        // The cell is looked up twice: the first lookup gives the place to hold, and the badge is
        // read only after editing has begun. A failed assertion here ends the helper, while the
        // calling test goes on.
        const base::Rect hit = cellOf(appID).hit;
        press({hit.midX(), hit.midY()}, 0.6);
        ASSERT_TRUE(grid().scene().isEditing);
        const std::optional<base::Rect> badge = cellOf(appID).badge;
        ASSERT_TRUE(badge) << "no delete badge on " << appID;
        press({badge->midX(), badge->midY()});
    }

    fs::path bundle() const { return home.path() / "Applications" / "Atlas Maps.app"; }
    // Lies two levels below the Trash folder, in `files`. Tests climb back with two
    // `parent_path()` calls to reach the `info` folder beside it.
    fs::path trashed() const {
        return home.path() / ".local" / "share" / "Trash" / "files" / "Atlas Maps.app";
    }
    // Keeps the log's order, so that comparing with `ElementsAre` checks the sequence and also
    // that no further delete line was written.
    std::vector<std::string> deleteLines() {
        std::vector<std::string> lines;
        for (const std::string& line : loggedMessages()) {
            if (line.starts_with("delete:")) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    FakeDeletionAlert alert;
};

TEST_F(AppRuntimeDeletionTest, AConfirmedDeletionGoesToTheTrashWhileTheLauncherIsHeld) {
    startAsking();
    EXPECT_EQ(grid().recycler, runtime->recycler());
    ASSERT_NE(grid().deletionConfirmer, nullptr);

    pressDeleteBadge(kAtlas);

    // Must be fatal, as the next line indexes the first prompt.
    ASSERT_EQ(alert.prompts.size(), 1u);
    EXPECT_EQ(alert.prompts[0].message, "Delete “Atlas Maps”?");
    EXPECT_TRUE(alert.answer);
    // The alert takes the focus: another application coming to the front meanwhile does not
    // hide the launcher.
    EXPECT_TRUE(holding());
    // Moves past the moment right after showing, in which an activation may be taken for an echo.
    // Otherwise the launcher could stay visible for that reason and not because of the hold.
    main.advance(2);
    desktop->launch(77);
    desktop->bringToFront(77);
    main.runUntilIdle();
    runtime->display().tick(1);
    EXPECT_TRUE(windowVisible());
    // Back in front before the answer, because the accepted line logs who is in front at that
    // time.
    desktop->bringToFront(kOwnPID, false);

    alert.reply(true);
    main.runUntilIdle();

    EXPECT_FALSE(fs::exists(bundle()));
    EXPECT_TRUE(fs::is_directory(trashed()));
    // The item's record in `info` has the bundle's full name plus `.trashinfo`, here `Atlas
    // Maps.app.trashinfo`.
    EXPECT_TRUE(
        fs::exists(trashed().parent_path().parent_path() / "info" / "Atlas Maps.app.trashinfo"));
    EXPECT_THAT(catalogIDs(), Not(Contains(kAtlas)));
    EXPECT_THROW(cellOf(kAtlas), std::runtime_error);
    // Still editing: the other applications keep their badges for the next deletion.
    EXPECT_TRUE(grid().scene().isEditing);
    EXPECT_TRUE(cellOf("bundle:com.example.beacon").badge.has_value());
    EXPECT_FALSE(grid().errorMessageForTesting().has_value());
    main.advance(1.1); // the hold's grace
    EXPECT_FALSE(holding());
    EXPECT_TRUE(windowVisible());
    EXPECT_THAT(deleteLines(), ElementsAre("delete: confirm shown front=self launcher=visible",
                                           "delete: confirm accepted front=self launcher=visible",
                                           "delete: done launcher=visible"));
}

TEST_F(AppRuntimeDeletionTest, ACancelledQuestionLeavesTheApplicationWhereItWas) {
    startAsking();
    // Read before editing starts, so the comparison at the end covers the long press as well as
    // the cancelled question.
    const std::string before = contentsOf(storeDirectory() / "layout.json");

    pressDeleteBadge(kAtlas);
    alert.reply(false);
    main.runUntilIdle();
    // Lets the hold's grace run out; before that `holding()` could still be true after the answer.
    main.advance(1.1);

    EXPECT_TRUE(fs::exists(bundle() / "Contents" / "Info.plist"));
    EXPECT_FALSE(fs::exists(trashed()));
    EXPECT_THAT(catalogIDs(), Contains(kAtlas));
    EXPECT_NO_THROW(cellOf(kAtlas));
    EXPECT_FALSE(grid().errorMessageForTesting().has_value());
    EXPECT_FALSE(holding());
    EXPECT_EQ(contentsOf(storeDirectory() / "layout.json"), before);
    EXPECT_THAT(deleteLines(), ElementsAre("delete: confirm shown front=self launcher=visible",
                                           "delete: confirm cancelled front=self launcher=visible",
                                           "delete: done launcher=visible"));
}

TEST_F(AppRuntimeDeletionTest, AFailedMoveIsShownAndTheApplicationStays) {
    startAsking();
    // A file where the Trash keeps its items: the move cannot be made.
    const fs::path trash = trashed().parent_path().parent_path();
    fs::create_directories(trash);
    // The stream is a temporary and closes at the end of the statement, so the blocking file is on
    // disk before the deletion begins.
    std::ofstream(trash / "files") << "in the way";

    pressDeleteBadge(kAtlas);
    alert.reply(true);
    main.runUntilIdle();

    EXPECT_TRUE(fs::exists(bundle() / "Contents" / "Info.plist"));
    EXPECT_THAT(catalogIDs(), Contains(kAtlas));
    EXPECT_NO_THROW(cellOf(kAtlas));
    ASSERT_TRUE(grid().errorMessageForTesting().has_value());
    // The failure is logged by its kind, and the sequence still closes with its done line, just as
    // after a success or a cancel.
    const std::vector<std::string> lines = loggedMessages();
    EXPECT_THAT(lines, Contains("failure kind=recycleFailed"));
    EXPECT_THAT(lines, Contains("delete: done launcher=visible"));
}

TEST_F(AppRuntimeDeletionTest, WithoutAnAlertTheLauncherDeletesNothing) {
    startAsking(false);
    EXPECT_EQ(grid().deletionConfirmer, nullptr);

    // The helper asserts that a badge shows, so this also establishes that editing offers the
    // badge without a confirmer. Pressing it then changes nothing and logs nothing.
    pressDeleteBadge(kAtlas);
    main.runUntilIdle();

    EXPECT_TRUE(fs::exists(bundle() / "Contents" / "Info.plist"));
    EXPECT_THAT(deleteLines(), IsEmpty());
}

} // namespace
} // namespace velmora::runtime::testing
