// `bandscope stats`: the histogram screen's five statistics for a whole image, from
// the same kernels and the same formatting, or its 256 counts as CSV.
#pragma once

#include <ostream>
#include <string>

#include "display/histogram_kernels.h"
#include "interop/native_image.h"

namespace bandscope {

// The labels above the statistics, as the histogram screen shows them from column 4.
inline constexpr std::string_view kStatisticsLabels =
    "Mean value     Std. deviation     Skewness     Pointedness     Entropy";
inline constexpr int kStatisticsLabelColumn = 4;

HistogramCounts CountImage(const NativeImage& image);

// The two lines of the histogram screen: the labels, then the values.
std::string StatisticsText(const NativeImage& image);

// "grey,count" and one line for each grey level 0..255.
std::string CountsCsv(const HistogramCounts& counts);

}  // namespace bandscope
