// Prints each benchmark as usual, then the ratio of each measured
// operation against its peer from the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vektoria::bench {

// Google Benchmark's flags with the defaults that ratios need on a shared
// machine: nine repetitions of each benchmark, run in random interleaved
// order so that a slow spell of the machine hits ours and the peer alike,
// and the medians printed.  Flags given on the command line come after
// these and win.
inline void InitializeWithRatioDefaults(int& argc, char**& argv) {
    static std::vector<std::string> texts = {"--benchmark_repetitions=9",
                                             "--benchmark_enable_random_interleaving=true",
                                             "--benchmark_report_aggregates_only=true"};
    static std::vector<char*> args;
    args.assign(argv, argv + 1);
    for (std::string& text : texts) args.push_back(text.data());
    args.insert(args.end(), argv + 1, argv + argc);
    args.push_back(nullptr);
    argc = static_cast<int>(args.size()) - 1;
    argv = args.data();
    benchmark::Initialize(&argc, argv);
}

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // The median of repetitions where there are some, else the one run.
        for (const Run& run : runs) {
            const double seconds =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.run_type == Run::RT_Iteration && !medians_.count(run.run_name.str()))
                times_[run.benchmark_name()] = seconds;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                times_[run.run_name.str()] = seconds;
                medians_.insert(run.run_name.str());
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints "ours / peer", with the verdict against the goal when there is one.
    void PrintRatio(const std::string& ours, const std::string& peer, double goal = 0) const {
        const auto a = times_.find(ours);
        const auto b = times_.find(peer);
        if (a == times_.end() || b == times_.end()) return;
        const double ratio = a->second / b->second;
        std::printf("ratio %-28s / %-20s = %6.2f", ours.c_str(), peer.c_str(), ratio);
        if (goal > 0) std::printf(" (goal <= %.1f: %s)", goal, ratio <= goal ? "met" : "missed");
        std::printf("\n");
    }

    // Seconds per iteration, or -1 when the benchmark did not run.
    double Seconds(const std::string& name) const {
        const auto it = times_.find(name);
        return it == times_.end() ? -1 : it->second;
    }

  private:
    std::map<std::string, double> times_;
    std::set<std::string> medians_;
};

}  // namespace vektoria::bench
