// Projection of a 1,000-application layout into 7 x 5 screens under each sort order.
#include "BenchCatalog.h"

#include "core/model/LayoutProjection.h"
#include "core/model/LayoutReconciliation.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace velmora {
namespace {

constexpr core::GridSize grid{7, 5};

void BM_Projection(benchmark::State& state) {
    const auto sort = static_cast<core::SortMode>(state.range(0));
    const core::CatalogSnapshot snapshot = bench::syntheticCatalog(1000);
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
BENCHMARK(BM_Projection)
    ->Arg(static_cast<int>(core::SortMode::custom))
    ->Arg(static_cast<int>(core::SortMode::name))
    ->Arg(static_cast<int>(core::SortMode::dateAdded))
    ->Arg(static_cast<int>(core::SortMode::lastOpened))
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace velmora

BENCHMARK_MAIN();
