// The launcher view controller over the demo home at 2880 × 1800 pixels (1440 × 900 points at
// scale 2): a render of a full page after a catalog change, and a page slide stepped frame by
// frame at 120 Hz (the controller's work, the animator's step and the compositor's frame),
// beside the bare compositor frame of the same page at rest (the floor), in the same run.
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
#include "platform/ui/ManualMediaClock.h"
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
#include <string>
#include <vector>

namespace velmora {
namespace {

using presentation::LauncherViewController;

constexpr double kScale = 2;
constexpr base::Size kScreen{1440, 900};
constexpr double kFrame = 1.0 / 120;
constexpr int kDotsPerMeterAt96Dpi = 3780;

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

// A launcher on screen over the demo home as a first run lays it out, with its icons loaded and
// the views of the page off screen built by the idle warm-up.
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
    std::uint64_t generation = catalog.generation;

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
        main.advance(2); // idle: the warm-up builds the views of the page off screen
    }
    ~Launcher() {
        vc.reset();
        main.runUntilIdle();
    }

    // The same catalog again, one application fewer every other time, under a new generation.
    core::CatalogSnapshot changedCatalog() {
        core::CatalogSnapshot next = catalog;
        next.generation = ++generation;
        if (generation % 2 == 0) {
            next.apps.pop_back();
        }
        return next;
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

// The value below which a share `q` of `samples` (sorted) lies.
double percentile(const std::vector<double>& samples, double q) {
    return samples[std::min(samples.size() - 1, static_cast<std::size_t>(q * samples.size()))];
}

double seconds(std::chrono::steady_clock::time_point begin,
               std::chrono::steady_clock::time_point end) {
    return std::chrono::duration<double>(end - begin).count();
}

// The largest and the 95th percentile of `frames` (seconds) as counters in milliseconds,
// named after `what`, and, given a floor, as multiples of it.
void reportFrames(benchmark::State& state, const std::string& what, std::vector<double> frames,
                  double floor = 0) {
    if (frames.empty()) {
        return;
    }
    std::sort(frames.begin(), frames.end());
    state.counters[what + "_max_ms"] = frames.back() * 1000;
    state.counters[what + "_p95_ms"] = percentile(frames, 0.95) * 1000;
    if (floor > 0) {
        state.counters[what + "_median_x"] = percentile(frames, 0.5) / floor;
        state.counters[what + "_p95_x"] = percentile(frames, 0.95) / floor;
        state.counters[what + "_max_x"] = frames.back() / floor;
    }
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

void BM_RenderAfterCatalogChange(benchmark::State& state) {
    Launcher launcher;
    for (auto _ : state) {
        state.PauseTiming();
        core::CatalogSnapshot next = launcher.changedCatalog();
        state.ResumeTiming();
        launcher.vc->updateCatalog(std::move(next), false); // takes it and renders
    }
}
BENCHMARK(BM_RenderAfterCatalogChange)->Unit(benchmark::kMillisecond);

void BM_RenderAndCompositeAfterCatalogChange(benchmark::State& state) {
    Launcher launcher;
    QImage frame = target();
    qt::LayerCompositor compositor;
    paint(compositor, frame, launcher.window);
    paint(compositor, frame, launcher.window);
    for (auto _ : state) {
        state.PauseTiming();
        core::CatalogSnapshot next = launcher.changedCatalog();
        state.ResumeTiming();
        launcher.vc->updateCatalog(std::move(next), false);
        paint(compositor, frame, launcher.window);
    }
}
BENCHMARK(BM_RenderAndCompositeAfterCatalogChange)->Unit(benchmark::kMillisecond);

// One iteration is one display frame of a page slide between the demo's two pages: a turn
// starts from the keyboard whenever none runs (its render of both pages is in that frame), then
// the clock moves a 120th of a second, the animator steps and the compositor draws. Before each
// turn from the full first page, the page at rest is composited three times outside the timing:
// the floor of the same moments, so that the ratios hold while the load of the machine moves.
void BM_PageSlideFrame(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Launcher launcher;
    QImage frame = target();
    qt::LayerCompositor compositor;
    paint(compositor, frame, launcher.window);
    paint(compositor, frame, launcher.window);
    std::vector<double> frames;
    std::vector<double> firstSlide; // the frames of the launcher's first slide, also in frames
    std::vector<double> controls;   // the controller's and the animator's part of each frame
    std::vector<double> floor;
    int slides = 0;
    for (auto _ : state) {
        if (!launcher.vc->slideStateForTesting().showsNeighbourPages &&
            launcher.vc->scene().page == 0) {
            state.PauseTiming();
            for (int i = 0; i < 3; ++i) {
                const auto still = Clock::now();
                paint(compositor, frame, launcher.window);
                floor.push_back(seconds(still, Clock::now()));
            }
            state.ResumeTiming();
        }
        const auto begin = Clock::now();
        if (!launcher.vc->slideStateForTesting().showsNeighbourPages) {
            launcher.vc->turnPageFromKeyboard(launcher.vc->scene().page == 0 ? 1 : -1);
            ++slides;
        }
        launcher.clock.advance(kFrame);
        launcher.animator.step();
        launcher.main.runUntilIdle();
        const auto stepped = Clock::now();
        paint(compositor, frame, launcher.window);
        const auto end = Clock::now();
        controls.push_back(seconds(begin, stepped));
        frames.push_back(seconds(begin, end));
        if (slides == 1) {
            firstSlide.push_back(frames.back());
        }
    }
    std::sort(floor.begin(), floor.end());
    const double stillFrame = floor.empty() ? 0 : percentile(floor, 0.5);
    state.counters["slides"] = slides;
    state.counters["floor_ms"] = stillFrame * 1000;
    reportFrames(state, "frame", std::move(frames), stillFrame);
    reportFrames(state, "first_slide", std::move(firstSlide), stillFrame);
    reportFrames(state, "control", std::move(controls));
}
BENCHMARK(BM_PageSlideFrame)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora

int main(int argc, char** argv) {
    return velmora::bench::runQtBenchmarks(argc, argv);
}
