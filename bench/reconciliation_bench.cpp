// Placement of a catalog into the layout: a first layout of 100, 1,000 and 10,000 applications,
// and a later catalog in which a fiftieth of them were removed and as many added (20 of 1,000).
// The floor is the fold and sort of the same names with the same comparison, which any
// placement in name order has to pay.
#include "BenchCatalog.h"

#include "core/model/LayoutMutationAlgorithms.h"
#include "core/model/LayoutReconciliation.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace velmora {
namespace {

using core::LayoutReconciliation;

constexpr std::int64_t capacity = 35; // 7 x 5

void atEveryScale(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(100)->Arg(1000)->Arg(10000);
}

std::uint32_t sizeOf(const benchmark::State& state) {
    return static_cast<std::uint32_t>(state.range(0));
}

core::LayoutDocument firstLayoutOf(const core::CatalogSnapshot& snapshot) {
    core::LayoutDocument document = bench::emptyLayout();
    core::ReconcileDiagnostics diagnostics;
    LayoutReconciliation::appendInFirstLayoutOrder(snapshot.apps, document, capacity,
                                                   bench::idsOf(snapshot), diagnostics);
    return document;
}

void BM_FirstLayoutOrderFloor(benchmark::State& state) {
    const core::CatalogSnapshot snapshot = bench::syntheticCatalog(sizeOf(state));
    for (auto _ : state) {
        std::vector<LayoutReconciliation::FirstLayoutKey> keys;
        keys.reserve(snapshot.apps.size());
        for (const core::AppRecord& record : snapshot.apps) {
            keys.push_back(LayoutReconciliation::firstLayoutKey(record));
        }
        std::sort(keys.begin(), keys.end(), LayoutReconciliation::precedesInFirstLayout);
        benchmark::DoNotOptimize(keys.data());
    }
}
BENCHMARK(BM_FirstLayoutOrderFloor)->Apply(atEveryScale)->Unit(benchmark::kMicrosecond);

// The sort alone, with the names folded beforehand.
void BM_FirstLayoutSortOfFoldedKeys(benchmark::State& state) {
    const core::CatalogSnapshot snapshot = bench::syntheticCatalog(sizeOf(state));
    std::vector<LayoutReconciliation::FirstLayoutKey> folded;
    for (const core::AppRecord& record : snapshot.apps) {
        folded.push_back(LayoutReconciliation::firstLayoutKey(record));
    }
    for (auto _ : state) {
        std::vector<LayoutReconciliation::FirstLayoutKey> keys = folded;
        std::sort(keys.begin(), keys.end(), LayoutReconciliation::precedesInFirstLayout);
        benchmark::DoNotOptimize(keys.data());
    }
}
BENCHMARK(BM_FirstLayoutSortOfFoldedKeys)->Apply(atEveryScale)->Unit(benchmark::kMicrosecond);

void BM_FirstLayoutPlacement(benchmark::State& state) {
    const core::CatalogSnapshot snapshot = bench::syntheticCatalog(sizeOf(state));
    for (auto _ : state) {
        core::LayoutDocument document = bench::emptyLayout();
        core::ReconcileDiagnostics diagnostics;
        LayoutReconciliation::appendInFirstLayoutOrder(snapshot.apps, document, capacity,
                                                       bench::idsOf(snapshot), diagnostics);
        benchmark::DoNotOptimize(document.pages.data());
    }
}
BENCHMARK(BM_FirstLayoutPlacement)->Apply(atEveryScale)->Unit(benchmark::kMicrosecond);

// What a reconciliation does with a later snapshot, short of saving: work on a copy, find what is
// new and what is missing, place the new applications and validate the result.
void BM_ReconcileAFiftiethAddedAndRemoved(benchmark::State& state) {
    const std::uint32_t size = sizeOf(state);
    const std::uint32_t changed = size / 50;
    const core::LayoutDocument committed = firstLayoutOf(bench::syntheticCatalog(size));
    core::CatalogSnapshot snapshot = bench::syntheticCatalog(size - changed, changed);
    const core::CatalogSnapshot added = bench::syntheticCatalog(changed, 5 * size);
    snapshot.apps.insert(snapshot.apps.end(), added.apps.begin(), added.apps.end());

    for (auto _ : state) {
        core::LayoutDocument copy = committed;
        const core::AppIDSet installed = bench::idsOf(snapshot);
        const core::AppIDSet stored = copy.allAppIDs();
        const auto missing =
            std::count_if(stored.begin(), stored.end(),
                          [&](const std::string& id) { return !installed.contains(id); });
        for (const core::AppRecord& record : snapshot.apps) {
            if (stored.contains(record.id)) {
                continue;
            }
            if (record.isAppStoreGame) {
                LayoutReconciliation::appendToGamesFolder(copy, record.id, capacity, installed);
            } else {
                core::LayoutMutationAlgorithms::appendToMainPages(copy, core::LayoutItem::app(record.id),
                                                         capacity, installed);
            }
        }
        copy.validated();
        benchmark::DoNotOptimize(missing);
        benchmark::DoNotOptimize(copy.pages.data());
    }
}
BENCHMARK(BM_ReconcileAFiftiethAddedAndRemoved)->Apply(atEveryScale)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace velmora

BENCHMARK_MAIN();
