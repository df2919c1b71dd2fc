// The icon cache over 1,000 generated bundles, each with a 256-pixel PNG icon of varying pixels:
// a cold prewarm at the scale of a 1× and of a 2× main screen, beside the floor of decoding the
// same files one after another on one thread; and what the cache holds once a render has pruned
// it to 800 applications and 60 folders, with the cost of that pruning pass.
#include "base/ManualExecutor.h"
#include "base/SerialExecutor.h"
#include "base/Task.h"
#include "base/TemporaryDirectory.h"
#include "core/model/AppRecord.h"
#include "core/model/LayoutFolder.h"
#include "platform/qt/QtImageDecoder.h"
#include "platform/qt/QtImageRenderer.h"
#include "platform/qt/QtWorkspaceIcons.h"
#include "platform/ui/ImageDecoding.h"
#include "presentation/scene/VisualProfile.h"
#include "presentation/views/IconCache.h"

#include <QImage>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using presentation::IconCache;

constexpr int kApps = 1000;
constexpr int kKept = 800;
constexpr int kFolders = 60;
constexpr int kMembersPerFolder = 12;
constexpr int kIconSide = 256;

// 1,000 bundles in a temporary folder, made once.
class Bundles {
public:
    static const Bundles& shared() {
        static const Bundles bundles;
        return bundles;
    }

    std::vector<core::AppRecord> apps;
    std::vector<core::LayoutFolder> folders; // over the first kKept applications

private:
    Bundles() {
        std::uint32_t state = 7;
        for (int i = 0; i < kApps; ++i) {
            core::AppRecord app;
            app.id = "bundle:bench.app" + std::to_string(i);
            app.displayName = "App " + std::to_string(i);
            app.url = folder_.path() / (app.displayName + ".app");
            app.iconURL = app.url / "Contents" / "Resources" / "AppIcon.png";
            fs::create_directories(app.iconURL->parent_path());
            QImage image(kIconSide, kIconSide, QImage::Format_ARGB32);
            for (int y = 0; y < kIconSide; ++y) {
                auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
                for (int x = 0; x < kIconSide; ++x) {
                    state = state * 1664525u + 1013904223u;
                    row[x] =
                        0xFF000000u | ((state >> 8) & 0x3F3F3Fu) | (i * 2654435761u & 0xC0C0C0u);
                }
            }
            image.save(QString::fromStdString(app.iconURL->string()));
            apps.push_back(std::move(app));
        }
        for (int f = 0; f < kFolders; ++f) {
            core::FolderPage page{base::Uuid::random(), {}};
            for (int m = 0; m < kMembersPerFolder; ++m) {
                page.appIDs.push_back(apps[static_cast<std::size_t>((f * 13 + m) % kKept)].id);
            }
            folders.push_back(core::LayoutFolder{
                base::Uuid::random(), "Folder", core::FolderRole::user, {std::move(page)}});
        }
    }

    base::TemporaryDirectory folder_;
};

struct Backend {
    qt::QtImageDecoder decoder;
    qt::QtImageRenderer renderer;
    qt::QtWorkspaceIcons workspace;
    base::SerialExecutor loader;
    base::ManualExecutor main;

    IconCache::Services services(double scale) {
        return {&decoder, &renderer, &workspace, &loader,
                [scale] { return std::optional<double>(scale); }};
    }
    // Runs the prewarm to its end, the main queue driven here.
    void prewarm(IconCache& cache, const std::vector<core::AppRecord>& apps) {
        auto handle = base::startTask(main, cache.prewarm(apps, ui::ColorSpace::sRGB));
        while (!handle.isDone()) {
            if (main.runUntilIdle() == 0) {
                std::this_thread::yield();
            }
        }
        main.runUntilIdle();
    }
};

// The floor: the same files decoded at the same size, one after another.
void BM_DecodeFilesFloor(benchmark::State& state) {
    const Bundles& bundles = Bundles::shared();
    const qt::QtImageDecoder decoder;
    ui::ImageDecoding::Options options;
    options.maximumPixelSize = static_cast<int>(IconCache::iconPointSide * state.range(0));
    for (auto _ : state) {
        for (const core::AppRecord& app : bundles.apps) {
            benchmark::DoNotOptimize(decoder.decodeFile(app.iconURL->string(), options));
        }
    }
    state.SetItemsProcessed(state.iterations() * kApps);
}

// A cold prewarm of every icon: loaded on the serial executor, merged on the main queue.
void BM_PrewarmCold(benchmark::State& state) {
    const Bundles& bundles = Bundles::shared();
    Backend backend;
    std::optional<IconCache> cache;
    for (auto _ : state) {
        cache.emplace(backend.services(static_cast<double>(state.range(0))));
        backend.prewarm(*cache, bundles.apps);
        benchmark::DoNotOptimize(cache->usage().icons);
        state.PauseTiming();
        cache.reset(); // freeing 1,000 bitmaps is not the prewarm's cost
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kApps);
}

// What the cache holds after a render pruned it to 800 applications and 60 folder tiles; the
// time is that of one pruning pass (nothing left to drop, as on most renders).
void BM_RetainAfterPruning(benchmark::State& state) {
    const Bundles& bundles = Bundles::shared();
    Backend backend;
    IconCache cache(backend.services(static_cast<double>(state.range(0))));
    backend.prewarm(cache, bundles.apps);
    const std::vector<core::AppRecord> kept(bundles.apps.begin(), bundles.apps.begin() + kKept);
    const auto& profile = presentation::VisualProfile::defaultProfile();
    const IconCache::AppIndex index = IconCache::indexByID(kept);
    for (const core::LayoutFolder& folder : bundles.folders) {
        cache.folderIcon(IconCache::folderTileKey(folder.pages, index, profile), profile,
                         ui::ColorSpace::sRGB);
    }
    const IconCache::Usage before = cache.usage();
    cache.retainCurrentDirectory(kept, bundles.folders, profile);
    for (auto _ : state) {
        cache.retainCurrentDirectory(kept, bundles.folders, profile);
    }
    const IconCache::Usage after = cache.usage();
    state.counters["bytesBefore"] = static_cast<double>(before.imageBytes);
    state.counters["bytesHeld"] = static_cast<double>(after.imageBytes);
    state.counters["icons"] = static_cast<double>(after.icons);
    state.counters["tiles"] = static_cast<double>(after.folderTiles);
    state.counters["bytesPerIcon"] = static_cast<double>(after.imageBytes) /
                                     static_cast<double>(after.icons + after.folderTiles);
}

} // namespace
} // namespace velmora

BENCHMARK(velmora::BM_DecodeFilesFloor)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(velmora::BM_PrewarmCold)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(velmora::BM_RetainAfterPruning)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
