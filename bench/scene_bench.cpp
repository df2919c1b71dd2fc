// The per-frame scene work of a drag: resolving the pointer, and laying the grid out again.
// Both must stay far inside the 8.3 ms frame of a 120 Hz display (goal: under 1 %, 83 us).
#include "presentation/scene/DragDropResolver.h"
#include "presentation/scene/GridLayoutEngine.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

using presentation::DragDropResolver;
using presentation::GridLayoutEngine;

constexpr base::Size referenceScreen{1512, 982};

void BM_GridLayout(benchmark::State& state) {
    const GridLayoutEngine engine;
    for (auto _ : state) {
        GridLayoutEngine::Layout layout = engine.layout(referenceScreen, 12, 7, 5);
        benchmark::DoNotOptimize(layout);
    }
}
BENCHMARK(BM_GridLayout)->Unit(benchmark::kMicrosecond);

void BM_FolderGeometry(benchmark::State& state) {
    const GridLayoutEngine engine;
    for (auto _ : state) {
        GridLayoutEngine::FolderGeometry folder = engine.folderGeometry(referenceScreen, 3);
        benchmark::DoNotOptimize(folder);
    }
}
BENCHMARK(BM_FolderGeometry)->Unit(benchmark::kMicrosecond);

// A full page less the dragged application, a placeholder, and pointer positions spread over
// the whole grid and beyond it, visited in turn.
void BM_DragHover(benchmark::State& state) {
    DragDropResolver::Context context;
    context.kind = DragDropResolver::ContextKind::mainPage(base::Uuid::random());
    for (int i = 0; i < 34; ++i) {
        context.items.push_back(i % 9 == 4
                                    ? core::LayoutItem::folder(base::Uuid::random())
                                    : core::LayoutItem::app("bundle:app." + std::to_string(i)));
    }
    context.grid = GridLayoutEngine().layout(referenceScreen, 3);
    context.placeholder = 12;
    context.surfaceBounds = base::Rect::make(0, 0, referenceScreen.width, referenceScreen.height);
    std::vector<base::Point> points;
    for (double y = -20; y < 1000; y += 37) {
        for (double x = -20; x < 1530; x += 41) {
            points.push_back({x, y});
        }
    }
    const core::LayoutItem dragged = core::LayoutItem::app("bundle:dragged");

    std::size_t next = 0;
    for (auto _ : state) {
        DragDropResolver::Hover hover = DragDropResolver::hover(dragged, points[next], context);
        benchmark::DoNotOptimize(hover);
        next = next + 1 == points.size() ? 0 : next + 1;
    }
}
BENCHMARK(BM_DragHover)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace velmora

BENCHMARK_MAIN();
