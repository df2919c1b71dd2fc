#pragma once

#include "base/Clock.h"
#include "base/FaultInjectingFileSystem.h"
#include "base/LiveFileSystem.h"
#include "base/ManualExecutor.h"
#include "base/SystemError.h"
#include "base/TemporaryDirectory.h"
#include "catalog/AppDistributionService.h"
#include "catalog/CatalogService.h"
#include "coordinator/LayoutCoordinator.h"
#include "core/model/CatalogSnapshot.h"
#include "core/model/LayoutDocument.h"
#include "features/launching/ApplicationLauncher.h"
#include "features/launching/ApplicationOpening.h"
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

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <functional>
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

// Twelve applications, "Alpha" to "Lima", with identifiers "bundle:alpha" and so on.
inline core::CatalogSnapshot smallCatalog(std::uint64_t generation = 1) {
    core::CatalogSnapshot snapshot{generation, {}};
    for (const char* name : {"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot", "Golf",
                             "Hotel", "India", "Juliet", "Kilo", "Lima"}) {
        std::string id = "bundle:" + std::string(name);
        for (char& c : id) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        snapshot.apps.push_back(app(id, name));
    }
    return snapshot;
}

// One main page holding the folder "Tools" (Kilo and Lima) and then Alpha to Juliet.
inline core::LayoutDocument smallLayout() {
    core::LayoutDocument document = storage::LayoutStore::emptyDocument();
    core::LayoutFolder tools{
        base::Uuid::random(),
        "Tools",
        core::FolderRole::user,
        {core::FolderPage{base::Uuid::random(), {"bundle:kilo", "bundle:lima"}}}};
    auto& items = document.pages.at(0).items;
    items.push_back(core::LayoutItem::folder(tools.id));
    for (const char* id : {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel",
                           "india", "juliet"}) {
        items.push_back(core::LayoutItem::app(std::string("bundle:") + id));
    }
    document.folders.push_back(std::move(tools));
    return document;
}

// Opens nothing; remembers what it was asked to open.
class RecordingOpener final : public launching::ApplicationOpening {
public:
    base::Task<void> open(core::AppRecord record) override {
        opened.push_back(record.id);
        co_return;
    }
    std::vector<std::string> opened;
};

// A window that remembers the keys no view took.
class RecordingWindow final : public ui::Window {
public:
    using ui::Window::Window;
    void keyDown(const ui::KeyEvent& event) override {
        unhandled.push_back(event);
        ui::Window::keyDown(event);
    }
    std::vector<ui::KeyEvent> unhandled;
};

// A launcher view controller in an offscreen window over a real layout store in a temporary
// folder. One manual executor runs the main thread, the store and the icon loads; a manual
// media clock steps the animations. Events go in through the window, as the platform sends them.
class LauncherHarness : public ::testing::Test {
public:
    LauncherHarness() {
        window.setBackgroundColor(ui::Color::white(0));
        display.onDismissRequested.add(
            [this](DismissReason reason) { dismissals.push_back(reason); });
    }
    ~LauncherHarness() override {
        vc.reset();
        launcher.reset();
        settle();
        coordinator.reset();
    }

    // Opens a writable store holding `document` (saved first) and builds the controller.
    // Any controller opened before goes first.
    void open(core::LayoutDocument document = storage::LayoutStore::emptyDocument(),
              bool readOnly = false) {
        vc.reset();
        launcher.reset();
        settle();
        coordinator.reset();
        store.reset();
        folder = std::make_unique<base::TemporaryDirectory>();
        store = std::make_unique<storage::LayoutStore>(folder->path(), files, main);
        base::runToCompletion(main, store->load());
        if (!readOnly) {
            base::runToCompletion(main,
                                  store->configureWritePolicy(storage::StoreWritePolicy::writable));
            document.revision = base::runToCompletion(main, store->save(document, 0));
        }
        coordinator = std::make_unique<coordinator::LayoutCoordinator>(std::move(document), *store,
                                                                       readOnly, main);
        coordinator->onDiagnostic = [this](const std::string& line) {
            layoutLines.push_back(line);
        };
        vc = std::make_unique<LauncherViewController>(
            *coordinator, display, icons, VisualProfile::defaultProfile(),
            [this] {
                if (onStatusAsked) {
                    onStatusAsked();
                }
                return statusText;
            }, LauncherViewController::Services{server, main, main});
        vc->onDiagnostic = [this](const std::string& line) { viewLines.push_back(line); };
        launcher = std::make_unique<launching::ApplicationLauncher>(
            main, [this] { return vc->contentForTesting().catalog(); }, opener,
            [this](const std::string& appID) { requested.push_back(appID); }, nullptr, nullptr,
            nullptr);
        vc->launcher = launcher.get();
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
    // The small layout on a grid of 4 × 2: the folder and Alpha to Golf on page 0, Hotel to
    // Juliet on page 1.
    void openSmall() {
        open(smallLayout());
        vc->applyDisplayOptions(DisplayOptions{{4, 2}, core::SortMode::custom, false});
        vc->updateCatalog(smallCatalog(), false);
        settle();
    }
    // The small layout with the folder "Tools" holding Kilo, Lima and 30 tools more: two folder
    // pages of 28.
    void openBigFolder() {
        core::CatalogSnapshot catalog = smallCatalog();
        core::LayoutDocument document = smallLayout();
        core::LayoutFolder& tools = document.folders.at(0);
        for (int i = 0; i < 30; ++i) {
            const std::string id = "bundle:tool" + std::to_string(10 + i);
            catalog.apps.push_back(app(id, "Tool " + std::to_string(10 + i)));
            tools.pages.at(0).appIDs.push_back(id);
        }
        tools.pages.push_back({base::Uuid::random(), {}});
        auto& first = tools.pages.at(0).appIDs;
        tools.pages.at(1).appIDs.assign(first.begin() + 28, first.end());
        first.erase(first.begin() + 28, first.end());
        open(document);
        vc->updateCatalog(catalog, false);
        settle();
    }
    // Puts the launcher on screen: the window ordered in and the launcher fully shown, so that
    // slides and zooms animate and the warm-up runs.
    void present() {
        window.orderFront();
        display.toggle();
        display.tick(1.0);
        settle();
    }
    // Makes every save fail from now on.
    void failSaves() {
        files.injectFailure(base::FaultInjectingFileSystem::Operation::createDirectories,
                            std::nullopt, base::SystemError::fromErrno(EIO));
    }
    // The layout as the store's file holds it now.
    core::LayoutDocument savedLayout() const {
        const auto bytes = live.readAll(folder->path() / "layout.json");
        const auto decoded = storage::LayoutStore::decodeDocument(bytes);
        EXPECT_TRUE(decoded.isSuccess());
        return decoded.document.value_or(core::LayoutDocument{});
    }
    // The first main page of `document`, as identifiers ("folder:<name>" for a folder).
    static std::vector<std::string> firstPageOf(const core::LayoutDocument& document) {
        std::vector<std::string> ids;
        for (const core::LayoutItem& item : document.pages.at(0).items) {
            if (item.isApp()) {
                ids.push_back(item.appID());
                continue;
            }
            for (const core::LayoutFolder& f : document.folders) {
                if (f.id == item.folderID()) {
                    ids.push_back("folder:" + f.name);
                }
            }
        }
        return ids;
    }
    // How many layout lines begin with `event`.
    int layoutEvents(const std::string& event) const {
        int count = 0;
        for (const std::string& line : layoutLines) {
            count += line.rfind(event, 0) == 0;
        }
        return count;
    }
    // The folder of the small layout.
    base::Uuid toolsID() const { return coordinator->committed().folders.at(0).id; }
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
    base::LiveFileSystem live;
    base::FaultInjectingFileSystem files{live}; // the store's: saves can be made to fail
    std::unique_ptr<base::TemporaryDirectory> folder;
    std::unique_ptr<storage::LayoutStore> store;
    std::unique_ptr<coordinator::LayoutCoordinator> coordinator;
    ui::ManualMediaClock clock;
    ui::Animator animator{clock};
    qt::QtWindowServer server{clock};
    qt::QtImageDecoder decoder;
    qt::QtWorkspaceIcons workspace;
    IconCache icons{IconCache::Services{&decoder, &server.imageRenderer(), &workspace, &main,
                                        [] { return std::optional(2.0); }}};
    DisplayCoordinator display{[] { return false; }, true};
    RecordingWindow window{server, base::Rect{{}, kScreen}, 0};
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
    std::unique_ptr<launching::ApplicationLauncher> launcher;
    std::vector<std::string> requested; // applications the launcher was asked to open
    std::optional<std::string> statusText = std::nullopt;
    std::function<void()> onStatusAsked = nullptr; // runs whenever the status text is asked for
    std::vector<std::string> layoutLines;
    std::vector<std::string> viewLines;
    std::vector<DismissReason> dismissals;
    std::unique_ptr<LauncherViewController> vc;
};

} // namespace velmora::presentation::testing
