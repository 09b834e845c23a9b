// Running a benchmark program's registered benchmarks with the usual console
// table, keeping what each run reported by its benchmark's name so that the
// program can print its figures and ratio afterwards.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

/// What each benchmark reported, by the name given with ->Name().
class BenchResults {
public:
  /// The run's adjusted real time in the benchmark's own unit (per iteration); 0 when it did not run.
  [[nodiscard]] double time(const std::string& name) const {
    const auto found = runs_.find(name);
    return found == runs_.end() ? 0.0 : found->second.time;
  }

  /// The run's counter (user counters, "items_per_second", ...); 0 when absent.
  [[nodiscard]] double counter(const std::string& name, const std::string& counterName) const {
    const auto found = runs_.find(name);
    if (found == runs_.end()) return 0.0;
    const auto value = found->second.counters.find(counterName);
    return value == found->second.counters.end() ? 0.0 : value->second.value;
  }

  void record(const benchmark::BenchmarkReporter::Run& run) {
    runs_[run.run_name.function_name] = {run.GetAdjustedRealTime(), run.counters};
  }

private:
  struct Recorded {
    double time;  // adjusted real time, in the benchmark's unit
    benchmark::UserCounters counters;
  };

  std::map<std::string, Recorded> runs_;  // by benchmark name; the last run of a name wins
};

/// Prints the usual table and records every run (not the aggregates of repetitions).
class RecordingReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration) results.record(run);
    }
  }

  BenchResults results;
};

/// Parses the benchmark flags from argv, runs the registered benchmarks and returns what they reported.
inline BenchResults runAndReport(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.results;
}

}  // namespace bench
