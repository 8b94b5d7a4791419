/*
 * Collects CPU times while the benchmarks run and prints them as a table afterwards. ReportRuns
 * files each time under its task name in times_; PrintTable, called after the runs, walks titles_
 * so that the rows keep the order of the titles.
 */
#include "ratio_reporter.h"

#include <cstdio>
#include <ostream>

namespace bandscope::bench {

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    // With repetitions only the median counts; a single run counts as it is.
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    if (run.run_type == Run::RT_Aggregate && !median) continue;
    const std::string& name = run.run_name.function_name;
    const std::size_t slash = name.find('/');
    if (slash == std::string::npos) continue;
    // The adjusted time is in the run's own unit and the multiplier is units per second: 2 ms
    // gives 2 * (1e6 / 1e3) = 2000.
    const double micros =
        run.GetAdjustedCPUTime() * (1e6 / benchmark::GetTimeUnitMultiplier(run.time_unit));
    Times& times = times_[name.substr(0, slash)];
    (name.substr(slash + 1) == "opencv" ? times.opencv : times.bandscope) = micros;
  }
}

namespace {

std::string Fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

void RatioReporter::PrintTable(std::ostream& out) const {
  out << "\n| kernel | bandscope (us) | OpenCV | OpenCV (us) | ratio |\n"
      << "|---|---:|---|---:|---:|\n";
  for (const TaskTitle& title : titles_) {
    const auto found = times_.find(title.task);
    if (found == times_.end()) continue;
    const Times& t = found->second;
    // A task whose OpenCV run was filtered out keeps the initial 0 there, so the ratio prints as
    // 0.00.
    const double ratio = t.opencv > 0 ? t.bandscope / t.opencv : 0.0;
    out << "| " << title.kernel << " | " << Fixed(t.bandscope, 1) << " | " << title.opencv << " | "
        << Fixed(t.opencv, 1) << " | " << Fixed(ratio, 2) << " |\n";
  }
}

}  // namespace bandscope::bench
