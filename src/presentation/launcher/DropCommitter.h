#pragma once

#include "base/Executor.h"
#include "base/Geometry.h"
#include "base/Task.h"
#include "base/Uuid.h"
#include "base/WeakPtr.h"
#include "core/model/LauncherError.h"
#include "core/model/LayoutMutation.h"
#include "presentation/launcher/Drag.h"
#include "presentation/launcher/DropPlan.h"
#include "presentation/scene/DragDropResolver.h"

#include <memory>
#include <optional>
#include <variant>

namespace velmora::coordinator {
class LayoutCoordinator;
}

namespace velmora::ui {
class Layer;
}

namespace velmora::presentation {

class DragHost;
class DragVisuals;
class LauncherContent;

// Turns a drop into one layout mutation, applies it through the coordinator (saving it at once
// when the drag opened its own edit session), renders the new layout and lands the carried
// icons; a refused or failed drop is reported, its session undone and the icons flown back to
// where they were. Each drop carries its own landing state, so a second drop while the first
// is applied takes nothing of it. Main thread; the drop runs as a task that holds this weakly.
class DropCommitter {
public:
    // How the carried icons land once the layout has changed.
    struct Scatter {
        base::Point from; // they fly from here to their places
    };
    struct IntoFolder {
        FolderLanding landing; // they fly into this folder's tile
    };
    struct Landed {}; // the single proxy has landed already
    using Landing = std::variant<Scatter, IntoFolder, Landed>;

    // One released drag: what it asks, what it carried and how it lands.
    struct Drop {
        DragDropResolver::DropAction action = DragDropResolver::DropAction::cancel();
        Drag carried;
        bool implicitSession = false; // the drag opened the edit session
        Landing landing = Landed{};
        std::shared_ptr<ui::Layer> proxy = nullptr; // still on screen until the landing
        bool onNewPage = false;                     // the drop used the page edge paging opened
    };

    // Drops go through `coordinator` and run on `mainExecutor`; `newPageID` names the page that
    // edge paging opens. Everything given outlives the committer.
    DropCommitter(DragHost& host, DragVisuals& visuals, const LauncherContent& content,
                  coordinator::LayoutCoordinator& coordinator, base::Executor& mainExecutor,
                  base::Uuid newPageID);

    DropCommitter(const DropCommitter&) = delete;
    DropCommitter& operator=(const DropCommitter&) = delete;

    // Starts applying `drop`; returns at once.
    void start(Drop drop);
    // Whether a drop onto the new page is being applied (the page stays shown meanwhile).
    bool isLandingOnNewPage() const { return newPageLandings_ > 0; }

    // The mutation a drop asks for against the current layout; none when it asks for nothing.
    // Throws `invalidMutation` when its target has gone.
    std::optional<core::LayoutMutation> mutationFor(const DragDropResolver::DropAction& action,
                                                    const Drag& carried) const;

private:
    static base::Task<void> run(base::WeakPtr<DropCommitter> self, Drop drop);
    void finish(Drop drop, const std::optional<core::LauncherError>& failure);
    void land(Drop& drop);
    void flyBack(Drop& drop);
    // Runs when a landing has finished: the members' views show again.
    std::function<void()> landingDone(const Drag& carried);

    DragHost& host_;                              // not owned; the controller
    DragVisuals& visuals_;                        // not owned
    const LauncherContent& content_;              // not owned
    coordinator::LayoutCoordinator& coordinator_; // not owned
    base::Executor& mainExecutor_;                // not owned
    const base::Uuid newPageID_;
    int newPageLandings_ = 0;
    base::WeakPtrFactory<DropCommitter> weakFactory_{this};
};

} // namespace velmora::presentation
