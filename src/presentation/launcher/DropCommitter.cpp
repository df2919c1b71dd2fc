/*
 * Carries one drop from release to landing. The started task works out a mutation, waits for the
 * coordinator to apply it and, for a session the drag opened, to save it; then the result is
 * rendered and the icons are sent to their new places or back. What belongs to one drop travels by
 * value in its Drop, so overlapping drops share only the count of new-page landings and what the
 * host, visuals and coordinator hold. Rendering comes before the flights, because they aim at the
 * views of the layout just shown.
 */
#include "presentation/launcher/DropCommitter.h"

#include "base/Localized.h"
#include "coordinator/LayoutCoordinator.h"
#include "platform/ui/Layer.h"
#include "presentation/launcher/DragHost.h"
#include "presentation/launcher/DragVisuals.h"
#include "presentation/launcher/LauncherContent.h"

#include <algorithm>
#include <limits>
#include <type_traits>
#include <utility>

namespace velmora::presentation {
namespace {

using DropAction = DragDropResolver::DropAction;
using core::LauncherError;
using core::LayoutMutation;

// The end of a folder page, past every visible application; nothing is ever added to it.
constexpr std::int64_t kEndOfPage = std::numeric_limits<std::int64_t>::max();

LauncherError targetGone() {
    return LauncherError::invalidMutation("the drop target no longer exists");
}

LauncherError folderGone() {
    return LauncherError::invalidMutation("the folder no longer exists");
}

} // namespace

DropCommitter::DropCommitter(DragHost& host, DragVisuals& visuals, const LauncherContent& content,
                             coordinator::LayoutCoordinator& coordinator,
                             base::Executor& mainExecutor, base::Uuid newPageID)
    : host_(host), visuals_(visuals), content_(content), coordinator_(coordinator),
      mainExecutor_(mainExecutor), newPageID_(newPageID) {}

void DropCommitter::start(Drop drop) {
    // A count and not a flag, since a second drop may start before the first has ended: with two
    // under way it goes 1, 2, 1, 0, and the page stays shown until the last one finishes. The
    // matching decrement is in finish.
    if (drop.onNewPage) {
        ++newPageLandings_;
    }
    base::startTask(mainExecutor_, run(weakFactory_.weak(), std::move(drop)));
}

std::optional<LayoutMutation> DropCommitter::mutationFor(const DropAction& action,
                                                         const Drag& carried) const {
    const core::AppIDSet& installed = content_.installed();
    const std::vector<std::string> ids = carried.appIDs();
    const core::AppIDSet carriedIDs(ids.begin(), ids.end());
    return std::visit(
        [&](const auto& value) -> std::optional<LayoutMutation> {
            using Case = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Case, DropAction::Reorder>) {
                const core::ContainerID& container = value.container;
                // Matched by id before any index lookup: a drop here becomes a mutation without a
                // container or an index, so visibleIndex plays no part.
                if (container.isPage() && container.pageID() == newPageID_) {
                    return LayoutMutation::moveAppsToNewPage(ids);
                }
                if (carried.item.isFolder()) {
                    if (container.isFolderPage()) {
                        return std::nullopt; // folders do not nest
                    }
                    // visibleIndex counts shown places with the carried items left out, as
                    // dropContext builds them, while a mutation takes an index into the stored
                    // list. The coordinator translates between the two, told what is installed and
                    // what is being moved.
                    const auto index = coordinator_.persistentInsertionIndex(
                        container, value.visibleIndex, installed, std::nullopt, {},
                        carried.item.folderID());
                    if (!index) {
                        throw targetGone();
                    }
                    return LayoutMutation::moveFolder(carried.item.folderID(), container.pageID(),
                                                      *index);
                }
                const auto index = coordinator_.persistentInsertionIndex(
                    container, value.visibleIndex, installed, std::nullopt, carriedIDs);
                // No index means the container cannot be found any more. The throw is caught in
                // run and takes the drop down the failure path, whereas returning none would count
                // as a success.
                if (!index) {
                    throw targetGone();
                }
                if (carried.members.size() >= 2) {
                    return LayoutMutation::moveApps(ids, container, *index);
                }
                return LayoutMutation::moveApp(carried.item.appID(), container, *index);
            } else if constexpr (std::is_same_v<Case, DropAction::CreateFolder>) {
                // With a stack, ids stands in for secondAppID, which could name only one of the
                // carried applications.
                if (carried.members.size() >= 2) {
                    return LayoutMutation::createFolderWithApps(value.firstAppID, ids,
                                                                base::localized("Folder"));
                }
                return LayoutMutation::createFolder(value.firstAppID, value.secondAppID,
                                                    base::localized("Folder"));
            } else if constexpr (std::is_same_v<Case, DropAction::MoveIntoFolder>) {
                if (carried.item.isFolder()) {
                    throw folderGone();
                }
                // While a session is open its draft is the current layout; the committed one would
                // miss a folder made earlier in the same session.
                const core::LayoutDocument& document =
                    coordinator_.draft() ? *coordinator_.draft() : coordinator_.committed();
                const auto folder = std::find_if(
                    document.folders.begin(), document.folders.end(),
                    [&](const core::LayoutFolder& f) { return f.id == value.folderID; });
                if (folder == document.folders.end()) {
                    throw folderGone();
                }
                const auto destination = DragDropResolver::folderDropDestination(
                    *folder, coordinator_.visibleFolderPages(*folder, installed));
                if (!destination) {
                    throw folderGone();
                }
                if (carried.members.size() >= 2) {
                    // The index for a stack is the number of applications, over all the folder's
                    // pages, that are not carried. With pages [A, B] and [C] and a stack of B and
                    // D, A and C remain, so it is 2. Stored applications count here whether
                    // installed or not.
                    std::int64_t others = 0;
                    for (const core::FolderPage& page : folder->pages) {
                        others += std::count_if(
                            page.appIDs.begin(), page.appIDs.end(),
                            [&](const std::string& appID) { return !carriedIDs.contains(appID); });
                    }
                    return LayoutMutation::moveApps(ids, *destination, others);
                }
                const auto index = coordinator_.persistentInsertionIndex(
                    *destination, kEndOfPage, installed, carried.item.appID());
                if (!index) {
                    throw folderGone();
                }
                return LayoutMutation::moveApp(carried.item.appID(), *destination, *index);
            } else {
                return std::nullopt;
            }
        },
        action.value());
}

// Static, with everything passed by value, because a member coroutine would keep a raw this across
// the waits. The committer may be destroyed during either co_await, so self has to be tested again
// before it is used.
base::Task<void> DropCommitter::run(base::WeakPtr<DropCommitter> self, Drop drop) {
    std::optional<LauncherError> failure;
    try {
        if (!self) {
            co_return;
        }
        // The coordinator outlives the launcher, so it may be held across the waits.
        coordinator::LayoutCoordinator& coordinator = self->coordinator_;
        // No mutation is not a failure: a cancel, or a folder dropped on a folder page, skips the
        // apply, still closes a session the drag opened and reaches finish as a success.
        if (const auto mutation = self->mutationFor(drop.action, drop.carried)) {
            co_await coordinator.apply(*mutation);
        }
        // A session the drag opened is saved with its drop, so that a refused save lands the
        // icons back where they were instead of leaving them at places that were never kept.
        if (drop.implicitSession && coordinator.draft()) {
            co_await coordinator.commitEdit();
        }
    } catch (const LauncherError& error) {
        failure = error;
    } catch (...) {
        // Other exceptions become a LauncherError too, so that finish runs for them as well;
        // otherwise the new-page count would stay raised and the icons would never be sent back.
        failure = LauncherError::invalidMutation("the drop could not be applied");
    }
    if (self) {
        self->finish(std::move(drop), failure);
    }
}

void DropCommitter::finish(Drop drop, const std::optional<LauncherError>& failure) {
    const bool newPage = drop.onNewPage;
    // Done before the rebuilds and renders below, so that isLandingOnNewPage already answers
    // without this drop when they run.
    if (newPage) {
        --newPageLandings_;
    }
    if (!failure) {
        if (drop.implicitSession) {
            host_.setEditing(false);
            host_.commitEditSession(std::nullopt, !newPage); // nothing left to save: it renders
        }
        if (newPage) {
            // Has to precede the search, which looks for the carried applications in the screens
            // of the changed layout.
            host_.rebuildContent();
            // The first screen that holds the carried applications: a stack too big for one
            // page spills onto further pages, and the last screen would show only the tail.
            const auto& screens = content_.content().mainScreens;
            // The last screen is the fallback, index 2 of 3, for when no application is carried or
            // the first one is on no screen. Otherwise the first match wins: a stack spilling over
            // screens 3 and 4 goes to 3.
            std::int64_t page = static_cast<std::int64_t>(screens.size()) - 1;
            const std::vector<std::string> ids = drop.carried.appIDs();
            for (std::size_t k = 0; !ids.empty() && k < screens.size(); ++k) {
                const auto& items = screens[k].items;
                if (std::find(items.begin(), items.end(), core::LayoutItem::app(ids.front())) !=
                    items.end()) {
                    page = static_cast<std::int64_t>(k);
                    break;
                }
            }
            host_.goToPage(page);
        }
        host_.render(!newPage);
        land(drop);
        return;
    }
    host_.noteFailure(*failure);
    // The draft goes before the render, or the icons would fly to places in a layout that was
    // refused. A session that was open before the drag is kept.
    if (drop.implicitSession) {
        host_.discardEditSession();
        host_.setEditing(false);
    }
    if (newPage) {
        host_.rebuildContent();
    }
    host_.render(!newPage);
    flyBack(drop);
}

// The callback outlives the Drop and perhaps the committer, so it holds a copy of the members and
// a weak pointer. The members are released first, as the render after it is what shows their views
// again.
std::function<void()> DropCommitter::landingDone(const Drag& carried) {
    return [weak = weakFactory_.weak(), members = carried.members] {
        if (weak) {
            weak->visuals_.releaseLanding(members);
            weak->host_.render(false);
        }
    };
}

// Landed matches neither branch: its proxy is down already, so nothing flies and landingDone is
// not used.
void DropCommitter::land(Drop& drop) {
    const Drag& carried = drop.carried;
    if (const auto* scatter = std::get_if<Scatter>(&drop.landing)) {
        // Read now and not at release, since the panel may have opened or closed while the
        // mutation was applied, and it decides where the members' views are looked up.
        const bool panelShown = host_.scene().openFolderID.has_value();
        visuals_.fly(visuals_.scatterFlights(carried.members, carried.item, scatter->from,
                                             std::move(drop.proxy), panelShown),
                     landingDone(carried));
        host_.sampleFrames("stackScatter");
    } else if (const auto* folder = std::get_if<IntoFolder>(&drop.landing)) {
        if (const auto target = visuals_.folderTarget(folder->landing, carried.appIDs())) {
            host_.sampleFrames("folderLanding");
            visuals_.fly(visuals_.folderFlights(carried.members, carried.item, *target,
                                                std::move(drop.proxy)),
                         landingDone(carried));
        } else {
            // Without a tile to aim at, the proxy shrinks and fades where it is; landingDone still
            // runs, so the members do not stay hidden.
            visuals_.landProxy(std::move(drop.proxy), std::nullopt, true, landingDone(carried));
        }
    }
}

void DropCommitter::flyBack(Drop& drop) {
    const Drag& carried = drop.carried;
    const bool panelShown = host_.scene().openFolderID.has_value();
    if (const auto* scatter = std::get_if<Scatter>(&drop.landing)) {
        visuals_.fly(visuals_.scatterFlights(carried.members, carried.item, scatter->from,
                                             std::move(drop.proxy), panelShown),
                     landingDone(carried));
    } else if (std::holds_alternative<IntoFolder>(drop.landing)) {
        // This landing stores no starting point, so the proxy's place on screen serves, or the
        // origin without a proxy. It must be read before the move below empties drop.proxy.
        const base::Point from = drop.proxy ? drop.proxy->presentation().position : base::Point{};
        visuals_.fly(visuals_.scatterFlights(carried.members, carried.item, from,
                                             std::move(drop.proxy), panelShown),
                     landingDone(carried));
    }
}

} // namespace velmora::presentation
