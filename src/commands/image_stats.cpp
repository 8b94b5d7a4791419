#include "commands/image_stats.h"

#include "display/histogram_statistics.h"

namespace bandscope {

HistogramCounts CountImage(const NativeImage& image) {
  HistogramCounts counts{};
  for (int line = 0; line < image.lines; ++line) AccumulateHistogram(counts, image.Row(line));
  return counts;
}

std::string StatisticsText(const NativeImage& image) {
  const HistogramStatistics statistics =
      ComputeStatistics(CountImage(image), image.width * image.lines, false);
  // The record's first character is its carriage control, which the screen drops.
  const std::string record = FormatStatisticsRecord(statistics);
  return std::string(kStatisticsLabelColumn, ' ') + std::string(kStatisticsLabels) + "\n" +
         record.substr(1) + "\n";
}

std::string CountsCsv(const HistogramCounts& counts) {
  std::string csv = "grey,count\n";
  for (int g = 0; g < kBinCount; ++g) {
    csv += std::to_string(g) + "," + std::to_string(counts[static_cast<std::size_t>(g)]) + "\n";
  }
  return csv;
}

}  // namespace bandscope
