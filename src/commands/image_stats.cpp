/*
 * Counts an image's grey levels row by row and writes them as statistics or CSV. The no-data level
 * is dropped from the counts before anything is computed, so both outputs leave it out in the same
 * way.
 */
#include "commands/image_stats.h"

#include "display/histogram_statistics.h"

namespace bandscope {

HistogramCounts CountImage(const NativeImage& image, std::optional<int> noData) {
  HistogramCounts counts{};
  for (int line = 0; line < image.lines; ++line) AccumulateHistogram(counts, image.Row(line));
  // The level is used as an index unchecked, so it must lie within the bins.
  if (noData) counts[static_cast<std::size_t>(*noData)] = 0;
  return counts;
}

std::string StatisticsText(const NativeImage& image, std::optional<int> noData) {
  const HistogramCounts counts = CountImage(image, noData);
  std::int32_t counted = 0;
  // The statistics must be given the number of pixels left in the counts, not the image's size.
  for (const std::int32_t n : counts) counted += n;
  const HistogramStatistics statistics = ComputeStatistics(counts, counted, false);
  // The record's first character is its carriage control, which the screen drops.
  const std::string record = FormatStatisticsRecord(statistics);
  std::string text = std::string(kStatisticsLabelColumn, ' ') + std::string(kStatisticsLabels) +
                     "\n" + record.substr(1) + "\n";
  if (noData) {
    // Whatever is missing from the counts was no data: a 100 by 100 image with 9999 counted
    // reports "1 pixel".
    const std::int32_t left = image.width * image.lines - counted;
    text += std::to_string(left) + (left == 1 ? " pixel" : " pixels") + " of no data (grey " +
            std::to_string(*noData) + ") left out\n";
  }
  return text;
}

std::string CountsCsv(const HistogramCounts& counts) {
  std::string csv = "grey,count\n";
  for (int g = 0; g < kBinCount; ++g) {
    csv += std::to_string(g) + "," + std::to_string(counts[static_cast<std::size_t>(g)]) + "\n";
  }
  return csv;
}

}  // namespace bandscope
