#pragma once

// The shared main() of the benchmarks: the Qt application they need and
// Google Benchmark's flags and runs.

#include <QApplication>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

// Runs the registered benchmarks. `widgets`: a QApplication on the offscreen
// platform (windows, fonts, printing), else a QCoreApplication. `before` runs
// once the flags are read, `after` once every benchmark has run.
inline int runBenchmarks(int argc, char **argv, bool widgets, const std::function<void()> &before = {},
    const std::function<void()> &after = {})
{
    std::unique_ptr<QCoreApplication> app;
    if (widgets) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (before)
        before();
    benchmark::RunSpecifiedBenchmarks();
    if (after)
        after();
    benchmark::Shutdown();
    return 0;
}
