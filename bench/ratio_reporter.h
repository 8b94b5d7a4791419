// A console reporter that also pairs each kernel's run with OpenCV's run of the same
// task and prints the two times and their ratio as a Markdown table at the end.
// Benchmarks are named "<task>/bandscope" and "<task>/opencv".
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bandscope::bench {

struct TaskTitle {
  std::string task;    // the benchmark's name before the slash
  std::string kernel;  // what bandscope runs
  std::string opencv;  // what OpenCV runs
};

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(std::vector<TaskTitle> titles) : titles_(std::move(titles)) {}
  void ReportRuns(const std::vector<Run>& runs) override;
  // The table, in microseconds per 512 x 256 image; ratio = bandscope / OpenCV.
  void PrintTable(std::ostream& out) const;

 private:
  struct Times {
    double bandscope = 0;
    double opencv = 0;
  };
  std::vector<TaskTitle> titles_;
  std::map<std::string, Times> times_;
};

}  // namespace bandscope::bench
