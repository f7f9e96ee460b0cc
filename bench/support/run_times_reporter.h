#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Google Benchmark's console table that also keeps each run's real time by its full name
// ("BM_PointerMove/1000"), so a program can print ratios between runs it measured itself.
class RunTimesReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

protected:
    // The real time of a run, or 0 when it did not run.
    double timeOf(const std::string &name) const
    {
        const auto found = m_times.find(name);
        return found == m_times.end() ? 0.0 : found->second;
    }
    // a's time over b's, or 0 when either did not run.
    double ratio(const std::string &a, const std::string &b) const
    {
        return timeOf(a) > 0 && timeOf(b) > 0 ? timeOf(a) / timeOf(b) : 0.0;
    }

private:
    std::map<std::string, double> m_times;
};

// Reads the benchmark options from the command line, refusing any it does not know, and runs the
// program's benchmarks through reporter; the program's exit status.
inline int runBenchmarks(int &argc, char **argv, benchmark::BenchmarkReporter &reporter)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
