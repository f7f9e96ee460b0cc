#pragma once

#include "run_times_reporter.h"

#include <QApplication>

// runBenchmarks inside a QApplication for benchmarks that drive widgets, on the offscreen platform
// unless QT_QPA_PLATFORM names another.
inline int runWidgetBenchmarks(int argc, char **argv, benchmark::BenchmarkReporter &reporter)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return runBenchmarks(argc, argv, reporter);
}
