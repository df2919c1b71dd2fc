// Deleting from the launcher: which applications show a delete badge while editing, and what a
// pressed badge does through the confirmation and the recycler.
#include "DragHarness.h"

#include "features/recycling/ApplicationRecycling.h"
#include "presentation/launcher/DeletionConfirming.h"

#include <map>
#include <utility>

namespace velmora::presentation::testing {
namespace {

using core::LauncherError;
using core::LayoutItem;
using recycling::DeletionEligibility;
using Ids = std::vector<std::string>;

LayoutItem app(const char* name) {
    return LayoutItem::app(std::string("bundle:") + name);
}

// Answers every check with `eligible` unless told otherwise; remembers what it was asked.
class FakeRecycler final : public recycling::ApplicationRecycling {
public:
    DeletionEligibility eligibility(const core::AppRecord& record, bool freshRunningList) override {
        asked.push_back(record.id);
        freshAsked = freshAsked || freshRunningList;
        const auto answer = answers.find(record.id);
        return answer != answers.end() ? answer->second : DeletionEligibility::eligible();
    }
    base::Task<void> recycle(core::AppRecord record, bool confirmed) override {
        recycled.emplace_back(record.id, confirmed);
        if (failure) {
            throw *failure;
        }
        co_return;
    }

    std::map<std::string, DeletionEligibility> answers;
    std::optional<LauncherError> failure;
    Ids asked;
    bool freshAsked = false;
    std::vector<std::pair<std::string, bool>> recycled;
};

// Holds the question until the test answers it.
class FakeConfirmer final : public DeletionConfirming {
public:
    void confirmDeletion(const DeletionPrompt& shown, std::function<void(bool)> reply) override {
        prompts.push_back(shown);
        answer = std::move(reply);
    }
    std::optional<std::int64_t> frontmostProcessID() const override { return frontmost; }
    std::int64_t ownProcessID() const override { return 42; }

    std::vector<DeletionPrompt> prompts;
    std::function<void(bool)> answer;
    std::optional<std::int64_t> frontmost = 42;
};

class DeletionTest : public DragHarness {
public:
    void SetUp() override {
        openSmall();
        vc->recycler = &recycler;
        vc->deletionConfirmer = &confirmer;
        vc->onRecycleSuccess = [this] { ++successes; };
    }
    void edit() { flags({.option = true}); }
    // Option pressed, without letting the main thread run afterwards.
    void editWithoutSettling() {
        ui::KeyEvent event;
        event.type = ui::KeyEvent::Type::flagsChanged;
        event.modifiers = {.option = true};
        window.sendEvent(event);
    }
    bool badged(const char* name) const {
        const LauncherItemView* view = viewOf(app(name));
        return view != nullptr && view->showsDeleteBadge();
    }
    // Presses the delete badge of the application in `slot`.
    void pressBadge(std::size_t slot) {
        const auto& badge = vc->mainCellsForTesting().at(slot).badge;
        ASSERT_TRUE(badge);
        click({badge->midX(), badge->midY()});
    }
    Ids deleteLines() const {
        Ids lines;
        for (const std::string& line : viewLines) {
            if (line.rfind("delete:", 0) == 0) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    FakeRecycler recycler;
    FakeConfirmer confirmer;
    int successes = 0;
};

TEST_F(DeletionTest, EditingBadgesTheApplicationsTheRecyclerAllows) {
    recycler.answers.emplace("bundle:bravo", DeletionEligibility::ineligible("running"));
    recycler.answers.emplace("bundle:charlie", DeletionEligibility::unknown("unreadable"));
    editWithoutSettling();
    // The seven applications of the shown page are queued; nothing is asked in the same turn.
    EXPECT_EQ(vc->deletionForTesting().pendingForTesting(), 7u);
    EXPECT_TRUE(recycler.asked.empty());
    vc->render(false);
    EXPECT_EQ(vc->deletionForTesting().pendingForTesting(), 7u); // nothing queued twice
    settle();
    EXPECT_EQ(recycler.asked, (Ids{"bundle:alpha", "bundle:bravo", "bundle:charlie", "bundle:delta",
                                   "bundle:echo", "bundle:foxtrot", "bundle:golf"}));
    EXPECT_FALSE(recycler.freshAsked);
    EXPECT_TRUE(badged("alpha"));
    EXPECT_FALSE(badged("bravo"));
    EXPECT_FALSE(badged("charlie"));
    EXPECT_FALSE(viewOf(LayoutItem::folder(toolsID()))->showsDeleteBadge());
    // Opening the folder queues its applications after the page's.
    click(onto(0));
    settle();
    EXPECT_EQ(Ids(recycler.asked.end() - 2, recycler.asked.end()),
              (Ids{"bundle:kilo", "bundle:lima"}));
    // Leaving editing hides every badge, and the next session asks again.
    key(ui::keyCode::escape, "\x1b");
    flags({});
    EXPECT_FALSE(badged("alpha"));
    edit();
    settle();
    EXPECT_TRUE(badged("alpha"));
    EXPECT_EQ(std::count(recycler.asked.begin(), recycler.asked.end(), "bundle:alpha"), 2);
}

TEST_F(DeletionTest, AnswersForAnOldCatalogOrAFinishedSessionAreDropped) {
    editWithoutSettling();
    main.runOne(); // the worker takes its first application
    vc->updateCatalog(smallCatalog(2), true);
    settle();
    // The new catalog's render queued the page again and every answer is the new catalog's.
    EXPECT_TRUE(badged("alpha"));
    EXPECT_EQ(std::count(recycler.asked.begin(), recycler.asked.end(), "bundle:alpha"), 2);

    flags({});
    editWithoutSettling();
    main.runOne();
    main.runOne();
    flags({}); // editing ends while a check is under way
    settle();
    EXPECT_EQ(vc->deletionForTesting().queuedForTesting(), 0u);
    EXPECT_FALSE(vc->deletionForTesting().isWorkerRunningForTesting());
    EXPECT_FALSE(vc->deletionForTesting().isEligible("bundle:alpha"));
}

TEST_F(DeletionTest, AConfirmedDeletionGoesToTheRecyclerAndRefreshes) {
    edit();
    settle();
    pressBadge(1);
    ASSERT_EQ(confirmer.prompts.size(), 1u);
    const DeletionPrompt& prompt = confirmer.prompts.at(0);
    EXPECT_EQ(prompt.message, "Delete “Alpha”?");
    EXPECT_EQ(prompt.informativeText, "The app will be moved to the Trash. Its place in Velmora "
                                      "is kept in case it is reinstalled.");
    EXPECT_EQ(prompt.confirmTitle, "Delete");
    EXPECT_EQ(prompt.confirmIdentifier, "palisor.delete.confirm");
    EXPECT_EQ(prompt.cancelTitle, "Cancel");
    EXPECT_EQ(prompt.cancelIdentifier, "palisor.delete.cancel");
    EXPECT_TRUE(recycler.recycled.empty()); // nothing before the answer
    confirmer.answer(true);
    settle();
    EXPECT_EQ(recycler.recycled,
              (std::vector<std::pair<std::string, bool>>{{"bundle:alpha", true}}));
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(deleteLines(), (Ids{"delete: confirm shown front=self launcher=hidden",
                                  "delete: confirm accepted front=self launcher=hidden",
                                  "delete: done launcher=hidden"}));
}

TEST_F(DeletionTest, CancellingTellsTheRecyclerNotToAndReportsNoSuccess) {
    confirmer.frontmost = std::nullopt;
    edit();
    settle();
    pressBadge(2);
    confirmer.answer(false);
    settle();
    EXPECT_EQ(recycler.recycled,
              (std::vector<std::pair<std::string, bool>>{{"bundle:bravo", false}}));
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(deleteLines(), (Ids{"delete: confirm shown front=other(-1) launcher=hidden",
                                  "delete: confirm cancelled front=other(-1) launcher=hidden",
                                  "delete: done launcher=hidden"}));
}

TEST_F(DeletionTest, FailuresAreShownExceptACancelledPassword) {
    const struct {
        const char* name;
        LauncherError error;
        bool shown;
    } cases[] = {
        {"refused", LauncherError::recycleFailed("trash unavailable"), true},
        {"no password", LauncherError::adminAuthorizationCancelled(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        successes = 0;
        recycler.failure = c.error;
        edit();
        settle();
        pressBadge(1);
        confirmer.answer(true);
        settle();
        EXPECT_EQ(successes, 0);
        EXPECT_EQ(vc->errorMessageForTesting().has_value(), c.shown);
        EXPECT_EQ(deleteLines().back(), "delete: done launcher=hidden");
    }
}

TEST_F(DeletionTest, OnlyAShownBadgeDeletes) {
    recycler.answers.emplace("bundle:bravo", DeletionEligibility::ineligible("running"));
    // Not editing: the action of an item view does nothing.
    viewOf(app("alpha"))->onDelete();
    edit();
    settle();
    viewOf(app("bravo"))->onDelete(); // not eligible
    EXPECT_TRUE(confirmer.prompts.empty());
    // A second badge while the question is open asks nothing more.
    viewOf(app("alpha"))->onDelete();
    viewOf(app("delta"))->onDelete();
    EXPECT_EQ(confirmer.prompts.size(), 1u);
    // The application left the catalog while the question was open: nothing is recycled.
    core::CatalogSnapshot smaller = smallCatalog(2);
    smaller.apps.erase(smaller.apps.begin());
    vc->updateCatalog(smaller, true);
    confirmer.answer(true);
    settle();
    EXPECT_TRUE(recycler.recycled.empty());
    EXPECT_EQ(successes, 0);
}

TEST_F(DeletionTest, TheNameIsPlainTextInTheQuestion) {
    core::CatalogSnapshot catalog = smallCatalog(2);
    catalog.apps.at(0).displayName = "<b>%@ %s</b>";
    vc->updateCatalog(catalog, true);
    edit();
    settle();
    pressBadge(1);
    ASSERT_EQ(confirmer.prompts.size(), 1u);
    EXPECT_EQ(confirmer.prompts.at(0).message, "Delete “<b>%@ %s</b>”?");
}

} // namespace
} // namespace velmora::presentation::testing
