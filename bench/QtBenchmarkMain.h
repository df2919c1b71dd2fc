#pragma once

#include <QGuiApplication>
#include <QtGlobal>

#include <benchmark/benchmark.h>

namespace velmora::bench {

// Runs the registered benchmarks inside an offscreen Qt application, which Qt's painting needs.
inline int runQtBenchmarks(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace velmora::bench
