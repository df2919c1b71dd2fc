#pragma once

#include "base/Clock.h"
#include "base/LiveFileSystem.h"
#include "base/ManualExecutor.h"
#include "base/TemporaryDirectory.h"
#include "catalog/AppDistributionService.h"
#include "catalog/CatalogService.h"
#include "coordinator/LayoutCoordinator.h"
#include "core/model/CatalogSnapshot.h"
#include "core/model/LayoutDocument.h"
#include "platform/qt/QtImageDecoder.h"
#include "platform/qt/QtWindowServer.h"
#include "platform/qt/QtWorkspaceIcons.h"
#include "platform/ui/Animator.h"
#include "platform/ui/KeyEvent.h"
#include "platform/ui/ManualMediaClock.h"
#include "platform/ui/MouseEvent.h"
#include "platform/ui/ScrollEvent.h"
#include "platform/ui/Window.h"
#include "presentation/display/DisplayCoordinator.h"
#include "presentation/launcher/LauncherViewController.h"
#include "presentation/views/IconCache.h"
#include "presentation/views/LauncherItemView.h"
#include "storage/LayoutStore.h"
#include "storage/StoreWritePolicy.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora::presentation::testing {

inline constexpr base::Size kScreen{1512, 982};

// The demo home's applications, scanned once for the whole run.
inline const core::CatalogSnapshot& demoCatalog() {
    static const core::CatalogSnapshot snapshot = [] {
        base::ManualExecutor executor;
        base::LiveFileSystem files;
        const base::LiveWallClock clock;
        catalog::AppDistributionService distribution(executor, files);
        catalog::CatalogService service(executor,
                                        {std::filesystem::path(VELMORA_DEMO_HOME) / "Applications"},
                                        distribution, files, clock, {"en"});
        return base::runToCompletion(executor, service.refresh());
    }();
    return snapshot;
}

// An application record with only what the launcher reads.
inline core::AppRecord app(std::string id, std::string name) {
    core::AppRecord record;
    record.id = std::move(id);
    record.displayName = std::move(name);
    record.url = "/Applications/" + record.displayName + ".app";
    record.bundleName = record.displayName;
    return record;
}

// A launcher view controller in an offscreen window over a real layout store in a temporary
// folder. One manual executor runs the main thread, the store and the icon loads; a manual
// media clock steps the animations. Events go in through the window, as the platform sends them.
class LauncherHarness : public ::testing::Test {
protected:
    LauncherHarness() {
        window.setBackgroundColor(ui::Color::white(0));
        display.onDismissRequested.add(
            [this](DismissReason reason) { dismissals.push_back(reason); });
    }
    ~LauncherHarness() override {
        vc.reset();
        settle();
    }

    // Opens a writable store holding `document` (saved first) and builds the controller.
    void open(core::LayoutDocument document = storage::LayoutStore::emptyDocument(),
              bool readOnly = false) {
        base::runToCompletion(main, store.load());
        if (!readOnly) {
            base::runToCompletion(main,
                                  store.configureWritePolicy(storage::StoreWritePolicy::writable));
            document.revision = base::runToCompletion(main, store.save(document, 0));
        }
        coordinator = std::make_unique<coordinator::LayoutCoordinator>(std::move(document), store,
                                                                       readOnly, main);
        coordinator->onDiagnostic = [this](const std::string& line) {
            layoutLines.push_back(line);
        };
        vc = std::make_unique<LauncherViewController>(
            *coordinator, display, icons, VisualProfile::defaultProfile(),
            [this] { return statusText; }, LauncherViewController::Services{server, main, main});
        vc->onDiagnostic = [this](const std::string& line) { viewLines.push_back(line); };
        window.setContentView(vc->view());
        window.makeFirstResponder(vc->view().get());
    }
    // The demo home laid out as a first run lays it out, shown in the launcher.
    void openDemo() {
        open();
        reconcile(demoCatalog());
        vc->updateCatalog(demoCatalog(), false);
        settle();
    }
    // Lays `snapshot` into the layout, as a catalog refresh does.
    void reconcile(const core::CatalogSnapshot& snapshot) {
        base::runToCompletion(main, coordinator->reconcile(snapshot, false));
    }
    // Runs the main executor until nothing is left.
    void settle() { main.runUntilIdle(); }
    // Moves the animations `seconds` on.
    void step(double seconds) {
        clock.advance(seconds);
        animator.step();
    }

    // Events, at points of the grid view (top left, y down).
    base::Point inWindow(base::Point point) const { return vc->view()->convertToWindow(point); }
    void key(std::uint16_t code, std::string characters, ui::ModifierFlags modifiers = {}) {
        ui::KeyEvent event;
        event.keyCode = code;
        event.characters = characters;
        event.charactersIgnoringModifiers = characters;
        event.modifiers = modifiers;
        event.timestamp = clock.now();
        window.sendEvent(event);
        settle();
    }
    void type(const std::string& characters) { key(ui::keyCode::unknown, characters); }
    void flags(ui::ModifierFlags modifiers) {
        ui::KeyEvent event;
        event.type = ui::KeyEvent::Type::flagsChanged;
        event.modifiers = modifiers;
        window.sendEvent(event);
        settle();
    }
    void mouse(ui::MouseEvent::Type type, base::Point point, ui::ModifierFlags modifiers = {}) {
        ui::MouseEvent event;
        event.type = type;
        event.locationInWindow = inWindow(point);
        event.modifiers = modifiers;
        event.timestamp = clock.now();
        window.sendEvent(event);
        settle();
    }
    // A press and release at `point`, or from `point` to `to`.
    void click(base::Point point, std::optional<base::Point> to = std::nullopt,
               ui::ModifierFlags modifiers = {}) {
        mouse(ui::MouseEvent::Type::leftMouseDown, point, modifiers);
        if (to) {
            mouse(ui::MouseEvent::Type::leftMouseDragged, *to, modifiers);
        }
        mouse(ui::MouseEvent::Type::leftMouseUp, to.value_or(point), modifiers);
    }
    void scroll(ui::ScrollEvent::Phase phase, double dx, double dy = 0,
                ui::ScrollEvent::Phase momentum = ui::ScrollEvent::Phase::none) {
        ui::ScrollEvent event;
        event.phase = phase;
        event.momentumPhase = momentum;
        event.scrollingDeltaX = dx;
        event.scrollingDeltaY = dy;
        event.hasPreciseScrollingDeltas = true;
        event.locationInWindow = inWindow({700, 500});
        event.timestamp = clock.now();
        window.sendEvent(event);
        settle();
    }

    // What is shown.
    const LauncherSceneReducer& scene() const { return vc->scene(); }
    const LauncherSceneReducer::Content& content() const {
        return vc->contentForTesting().content();
    }
    // The item view of `item` on the main surface, or null.
    LauncherItemView* viewOf(const core::LayoutItem& item) const {
        return vc->mainViewsForTesting().view(item);
    }
    // The centre of the icon of the shown main page's item in slot `slot`.
    base::Point iconCentre(std::size_t slot) const {
        const HitCell& cell = vc->mainCellsForTesting().at(slot);
        const LauncherItemView* view = viewOf(cell.item);
        const base::Rect icon = view->iconRect().offsetBy(cell.cell.minX(), cell.cell.minY());
        return {icon.midX(), icon.midY()};
    }
    std::string searchText() const {
        return vc->surfaceForTesting().searchField().textField().text();
    }
    QImage render() { return qt::QtWindowServer::renderToImage(window, 2); }

    base::ManualExecutor main;
    base::TemporaryDirectory folder;
    base::LiveFileSystem files;
    storage::LayoutStore store{folder.path(), files, main};
    std::unique_ptr<coordinator::LayoutCoordinator> coordinator;
    ui::ManualMediaClock clock;
    ui::Animator animator{clock};
    qt::QtWindowServer server{clock};
    qt::QtImageDecoder decoder;
    qt::QtWorkspaceIcons workspace;
    IconCache icons{IconCache::Services{&decoder, &server.imageRenderer(), &workspace, &main,
                                        [] { return std::optional(2.0); }}};
    DisplayCoordinator display{[] { return false; }, true};
    ui::Window window{server, base::Rect{{}, kScreen}, 0};
    std::optional<std::string> statusText = std::nullopt;
    std::vector<std::string> layoutLines;
    std::vector<std::string> viewLines;
    std::vector<DismissReason> dismissals;
    std::unique_ptr<LauncherViewController> vc;
};

} // namespace velmora::presentation::testing
