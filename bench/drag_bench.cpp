// A drag across a full page of the demo home at 2880 × 1800 pixels (1440 × 900 points at scale
// 2), stepped frame by frame at 120 Hz: the pointer event with its hover resolution and proxy
// move, the dwell and the gap's reflow, the animator's step and the compositor's frame. Beside it
// the bare compositor frame of the same page at rest (the floor), in the same run.
#include "QtBenchmarkMain.h"

#include "base/Clock.h"
#include "base/LiveFileSystem.h"
#include "base/ManualExecutor.h"
#include "base/TemporaryDirectory.h"
#include "catalog/AppDistributionService.h"
#include "catalog/CatalogService.h"
#include "coordinator/LayoutCoordinator.h"
#include "platform/qt/LayerCompositor.h"
#include "platform/qt/QtImageDecoder.h"
#include "platform/qt/QtWindowServer.h"
#include "platform/qt/QtWorkspaceIcons.h"
#include "platform/ui/Animator.h"
#include "platform/ui/KeyEvent.h"
#include "platform/ui/ManualMediaClock.h"
#include "platform/ui/MouseEvent.h"
#include "platform/ui/Window.h"
#include "presentation/display/DisplayCoordinator.h"
#include "presentation/launcher/LauncherViewController.h"
#include "presentation/views/IconCache.h"
#include "storage/LayoutStore.h"
#include "storage/StoreWritePolicy.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

namespace velmora {
namespace {

using presentation::LauncherViewController;

constexpr double kScale = 2;
constexpr base::Size kScreen{1440, 900};
constexpr double kFrame = 1.0 / 120;
constexpr int kDotsPerMeterAt96Dpi = 3780;
// The pointer travels to each slot in this many frames and rests there for the others, long
// enough for the dwell to open the gap and the reflow to settle.
constexpr int kTravelFrames = 12;
constexpr int kRestFrames = 36;

core::CatalogSnapshot demoCatalog() {
    base::ManualExecutor executor;
    base::LiveFileSystem files;
    const base::LiveWallClock clock;
    catalog::AppDistributionService distribution(executor, files);
    catalog::CatalogService service(executor,
                                    {std::filesystem::path(VELMORA_DEMO_HOME) / "Applications"},
                                    distribution, files, clock, {"en"});
    return base::runToCompletion(executor, service.refresh());
}

// A launcher on screen over the demo home as a first run lays it out, its icons loaded.
struct Launcher {
    base::ManualExecutor main;
    base::LiveFileSystem files;
    base::TemporaryDirectory folder;
    storage::LayoutStore store{folder.path(), files, main};
    std::unique_ptr<coordinator::LayoutCoordinator> coordinator;
    ui::ManualMediaClock clock;
    ui::Animator animator{clock};
    qt::QtWindowServer server{clock};
    qt::QtImageDecoder decoder;
    qt::QtWorkspaceIcons workspace;
    presentation::IconCache icons{presentation::IconCache::Services{
        &decoder, &server.imageRenderer(), &workspace, &main, [] { return std::optional(2.0); }}};
    presentation::DisplayCoordinator display{[] { return false; }, true};
    ui::Window window{server, base::Rect{{}, kScreen}, 0};
    core::CatalogSnapshot catalog = demoCatalog();
    std::unique_ptr<LauncherViewController> vc;

    Launcher() {
        base::runToCompletion(main, store.load());
        base::runToCompletion(main,
                              store.configureWritePolicy(storage::StoreWritePolicy::writable));
        core::LayoutDocument document = storage::LayoutStore::emptyDocument();
        document.revision = base::runToCompletion(main, store.save(document, 0));
        coordinator = std::make_unique<coordinator::LayoutCoordinator>(std::move(document), store,
                                                                       false, main);
        base::runToCompletion(main, coordinator->reconcile(catalog, false));
        vc = std::make_unique<LauncherViewController>(
            *coordinator, display, icons, presentation::VisualProfile::defaultProfile(),
            [] { return std::nullopt; }, LauncherViewController::Services{server, main, main});
        window.setContentView(vc->view());
        base::runToCompletion(main, icons.prewarm(catalog.apps, ui::ColorSpace::sRGB));
        vc->updateCatalog(catalog, false);
        window.orderFront();
        display.toggle();
        display.tick(1.0);
        main.runUntilIdle();
        main.advance(2);
    }
    ~Launcher() {
        vc->cancelInFlightDrag("benchmark");
        vc.reset();
        main.runUntilIdle();
    }

    void mouse(ui::MouseEvent::Type type, base::Point point) {
        ui::MouseEvent event;
        event.type = type;
        event.locationInWindow = vc->view()->convertToWindow(point);
        event.timestamp = clock.now();
        window.sendEvent(event);
    }
    // Moves the pointer and lets one display frame pass.
    void frame(base::Point point) {
        mouse(ui::MouseEvent::Type::leftMouseDragged, point);
        main.advance(kFrame);
        clock.advance(kFrame);
        animator.step();
        main.runUntilIdle();
    }
};

QImage target() {
    QImage image(static_cast<int>(kScreen.width * kScale),
                 static_cast<int>(kScreen.height * kScale), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(kScale);
    image.setDotsPerMeterX(kDotsPerMeterAt96Dpi);
    image.setDotsPerMeterY(kDotsPerMeterAt96Dpi);
    image.fill(Qt::black);
    return image;
}

void paint(qt::LayerCompositor& compositor, QImage& frame, const ui::Window& window) {
    QPainter painter(&frame);
    compositor.paintWindow(painter, window);
    painter.end();
    benchmark::DoNotOptimize(frame.constBits());
}

// The pointer's path across every slot of the page, row by row, to the left edge of each icon
// (where an insertion opens the gap), and back: one point per frame.
std::vector<base::Point> pathAcross(const presentation::GridLayoutEngine::Layout& layout) {
    std::vector<base::Point> stops;
    const std::int64_t count = layout.columns * layout.rows;
    for (std::int64_t slot = 1; slot < count; ++slot) {
        const base::Rect icon = layout.iconFrame(slot);
        stops.push_back({icon.minX() + icon.width() * 0.1, icon.midY()});
    }
    for (std::int64_t k = count - 2; k >= 1; --k) {
        stops.push_back(stops[static_cast<std::size_t>(k - 1)]);
    }
    std::vector<base::Point> path;
    base::Point at = stops.front();
    for (const base::Point& stop : stops) {
        for (int i = 1; i <= kTravelFrames; ++i) {
            const double t = static_cast<double>(i) / kTravelFrames;
            path.push_back({at.x + (stop.x - at.x) * t, at.y + (stop.y - at.y) * t});
        }
        path.insert(path.end(), kRestFrames, stop);
        at = stop;
    }
    return path;
}

// The largest and the 95th percentile of `frames` (seconds) as counters in milliseconds.
void reportFrames(benchmark::State& state, std::vector<double> frames) {
    if (frames.empty()) {
        return;
    }
    std::sort(frames.begin(), frames.end());
    state.counters["max_ms"] = frames.back() * 1000;
    state.counters["p95_ms"] =
        frames[std::min(frames.size() - 1, static_cast<std::size_t>(0.95 * frames.size()))] * 1000;
}

void BM_FloorCompositeStillPage(benchmark::State& state) {
    Launcher launcher;
    QImage frame = target();
    qt::LayerCompositor compositor;
    paint(compositor, frame, launcher.window); // the compositor's caches fill on the first frames
    paint(compositor, frame, launcher.window);
    for (auto _ : state) {
        paint(compositor, frame, launcher.window);
    }
}
BENCHMARK(BM_FloorCompositeStillPage)->Unit(benchmark::kMillisecond);

// The compositor as the benchmarks run it: turned layers from their upright pictures (argument
// 0), or every part of them drawn turned (argument 1), as the compositor drew them before it
// kept pictures.
qt::LayerCompositor compositorFor(const benchmark::State& state) {
    qt::LayerCompositor compositor;
    compositor.setDrawsTurnedLayersDirectlyForTesting(state.range(0) != 0);
    return compositor;
}

// The same page in edit mode, still but wiggling: what a drag shows besides itself, since the
// drag opens an edit session.
void BM_CompositeEditingPage(benchmark::State& state) {
    Launcher launcher;
    QImage frame = target();
    qt::LayerCompositor compositor = compositorFor(state);
    paint(compositor, frame, launcher.window); // the page as shown before edit mode
    paint(compositor, frame, launcher.window);
    ui::KeyEvent option;
    option.type = ui::KeyEvent::Type::flagsChanged;
    option.modifiers.option = true;
    launcher.window.makeFirstResponder(launcher.vc->view().get());
    launcher.window.sendEvent(option);
    launcher.main.runUntilIdle();
    // The first frame of edit mode makes the turned layers' pictures.
    launcher.clock.advance(kFrame);
    launcher.animator.step();
    const auto begin = std::chrono::steady_clock::now();
    paint(compositor, frame, launcher.window);
    state.counters["first_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    for (auto _ : state) {
        launcher.clock.advance(kFrame);
        launcher.animator.step();
        paint(compositor, frame, launcher.window);
    }
}
BENCHMARK(BM_CompositeEditingPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One iteration is one display frame of the drag: the pointer event, the timers due, the
// animator's step and the compositor's frame.
void BM_DragFrame(benchmark::State& state) {
    Launcher launcher;
    QImage frame = target();
    qt::LayerCompositor compositor = compositorFor(state);
    const std::vector<base::Point> path = pathAcross(*launcher.vc->mainLayoutForTesting());
    const base::Rect first = launcher.vc->mainLayoutForTesting()->iconFrame(1); // an application
    launcher.mouse(ui::MouseEvent::Type::leftMouseDown, {first.midX(), first.midY()});
    launcher.frame({first.midX() + 8, first.midY() + 8}); // the drag begins
    paint(compositor, frame, launcher.window);
    paint(compositor, frame, launcher.window);
    std::vector<double> frames;
    double controller = 0; // the event, the timers and the animator, without the compositor
    std::size_t step = 0;
    const int rendersBefore = launcher.vc->renderCountForTesting();
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        launcher.frame(path[step++ % path.size()]);
        const auto stepped = std::chrono::steady_clock::now();
        paint(compositor, frame, launcher.window);
        const auto end = std::chrono::steady_clock::now();
        controller += std::chrono::duration<double>(stepped - begin).count();
        frames.push_back(std::chrono::duration<double>(end - begin).count());
    }
    state.counters["controller_ms"] =
        frames.empty() ? 0 : controller * 1000 / static_cast<double>(frames.size());
    state.counters["renders"] = launcher.vc->renderCountForTesting() - rendersBefore;
    if (!launcher.vc->drag()) {
        state.SkipWithError("the drag did not run");
    }
    reportFrames(state, std::move(frames));
}
BENCHMARK(BM_DragFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace
} // namespace velmora

int main(int argc, char** argv) {
    return velmora::bench::runQtBenchmarks(argc, argv);
}
