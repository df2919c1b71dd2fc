// Projection of a layout of 100, 1,000 and 10,000 applications into 7 x 5 screens under each
// sort order. A first projection of a snapshot folds its names; every later one reuses them, and
// the benchmark measures those later ones, as the launcher renders them.
#include "BenchCatalog.h"

#include "core/model/LayoutProjection.h"
#include "core/model/LayoutReconciliation.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace velmora {
namespace {

constexpr core::GridSize grid{7, 5};

void BM_Projection(benchmark::State& state) {
    const auto count = static_cast<std::uint32_t>(state.range(0));
    const auto sort = static_cast<core::SortMode>(state.range(1));
    const core::CatalogSnapshot snapshot = bench::syntheticCatalog(count);
    core::LayoutDocument document = bench::emptyLayout();
    core::ReconcileDiagnostics diagnostics;
    core::LayoutReconciliation::appendInFirstLayoutOrder(snapshot.apps, document, 35,
                                                         bench::idsOf(snapshot), diagnostics);
    // Dates for most applications; every seventh has none, and some share a date.
    core::AppDatesByID dates;
    const base::WallTime start{};
    for (std::size_t i = 0; i < snapshot.apps.size(); ++i) {
        if (i % 7 == 3) {
            continue;
        }
        const auto added = start + std::chrono::hours(static_cast<long>(i % 400));
        dates[snapshot.apps[i].id] = core::AppDates{added, added + std::chrono::minutes(i % 90)};
    }

    for (auto _ : state) {
        auto screens = core::LayoutProjection::screens(document, snapshot, grid, sort, dates);
        benchmark::DoNotOptimize(screens.data());
    }
    state.SetLabel(std::string(core::toString(sort)));
}

void everyOrderAtEveryScale(benchmark::internal::Benchmark* benchmark) {
    for (const int count : {100, 1000, 10000}) {
        for (const auto sort : {core::SortMode::custom, core::SortMode::name,
                                core::SortMode::dateAdded, core::SortMode::lastOpened}) {
            benchmark->Args({count, static_cast<int>(sort)});
        }
    }
}
BENCHMARK(BM_Projection)->Apply(everyOrderAtEveryScale)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace velmora

BENCHMARK_MAIN();
