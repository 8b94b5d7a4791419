// `bandscope stats`: the histogram screen's five statistics for a whole image, from
// the same kernels and the same formatting, or its 256 counts as CSV.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "display/histogram_kernels.h"
#include "files/native_image.h"

namespace bandscope {

// The counts of the image's grey levels; the level noData stands for counts none.
HistogramCounts CountImage(const NativeImage& image, std::optional<int> noData = std::nullopt);

// The two lines of the histogram screen: the labels, then the values; with noData, the
// statistics of the other pixels and a third line saying how many were left out.
std::string StatisticsText(const NativeImage& image, std::optional<int> noData = std::nullopt);

// "grey,count" and one line for each grey level 0..255.
std::string CountsCsv(const HistogramCounts& counts);

}  // namespace bandscope
