/*
 * Reduces the grey-level counts to five figures and prints them at fixed width. The mean must be
 * known before the second pass, which sums the powers of each bin's distance from it; a third pass
 * sums the entropy. Formatting gives each value exactly nine characters, so the columns stay under
 * their labels whatever the values are.
 */
#include "display/histogram_statistics.h"

#include <cmath>
#include <cstdio>

namespace bandscope {

HistogramStatistics ComputeStatistics(const HistogramCounts& counts, std::int32_t pixelCount,
                                      bool maskActive) {
  int bins = kBinCount;
  std::int32_t n = pixelCount;
  if (maskActive) {
    bins = kBinCount - 1;
    n -= counts[kMaskedGrey];
  }
  HistogramStatistics result;
  // Covers an empty area and one whose pixels are all masked; the divisions by the total below
  // rely on it.
  if (n <= 0) return result;

  // Moments over the bin numbers b = grey level + 1, as the screen counts them.
  std::int32_t weighted = 0;
  for (int b = 1; b <= bins; ++b) weighted += counts[b - 1] * b;
  const float total = static_cast<float>(n);
  const float m = static_cast<float>(weighted) / total;
  float m2 = 0.0F;
  float m3 = 0.0F;
  float m4 = 0.0F;
  for (int b = 1; b <= bins; ++b) {
    const float d = static_cast<float>(b) - m;
    const float t2 = static_cast<float>(counts[b - 1]) * d * d;
    const float t3 = d * t2;
    const float t4 = d * t3;
    m2 += t2;
    m3 += t3;
    m4 += t4;
  }
  const float variance = m2 / total;
  const float sd = std::sqrt(variance);
  // When all counted pixels share one grey level the variance is 0 and both ratios would divide by
  // it, so they keep their initial values.
  if (variance != 0.0F) {
    result.skewness = (m3 / total) / (variance * sd);
    result.pointedness = (m4 / total) / (variance * variance);
  }
  float e = 0.0F;
  const float logTotal = std::log(total);
  for (int b = 1; b <= bins; ++b) {
    const std::int32_t c = counts[b - 1];
    // Empty bins are skipped because the logarithm of 0 is infinite and would turn the sum into
    // NaN. Dividing by log 2 below gives bits: two levels of 50 pixels each give an entropy of 1.
    if (c != 0) e = (std::log(static_cast<float>(c)) - logTotal) * static_cast<float>(c) + e;
  }
  result.entropy = -e / (total * std::log(2.0F));
  result.standardDeviation = sd;
  // The moments used bin numbers; taking 1 off returns to grey levels. Pixels all at level 10 give
  // m = 11 and a mean of 10.
  result.mean = m - 1.0F;
  return result;
}

std::string FormatFixed9_4(float value) {
  constexpr int kWidth = 9;
  const std::string overflow(kWidth, '*');
  if (!std::isfinite(value)) return overflow;
  char text[64];
  const int length = std::snprintf(text, sizeof text, "%*.4f", kWidth, static_cast<double>(value));
  // The width given to snprintf is only a minimum: 1234.5678 fills the nine characters, while
  // 12345.6789 needs ten and becomes asterisks.
  if (length != kWidth) return overflow;
  std::string field(text, kWidth);
  // A value that rounds to zero is printed without a sign.
  if (field == "  -0.0000") field = "   0.0000";
  return field;
}

std::string FormatStatisticsRecord(const HistogramStatistics& statistics) {
  // The histogram display drops the first of these blanks, so the mean starts at column 4,
  // directly under its label.
  std::string record(5, ' ');
  record += FormatFixed9_4(statistics.mean);
  record += std::string(8, ' ');
  record += FormatFixed9_4(statistics.standardDeviation);
  record += std::string(6, ' ');
  record += FormatFixed9_4(statistics.skewness);
  record += std::string(6, ' ');
  record += FormatFixed9_4(statistics.pointedness);
  record += std::string(5, ' ');
  record += FormatFixed9_4(statistics.entropy);
  return record;
}

}  // namespace bandscope
