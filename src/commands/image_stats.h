// `bandscope stats`: the histogram screen's five statistics for a whole image, from
// the same kernels and the same formatting, or its 256 counts as CSV.
#pragma once

#include <ostream>
#include <string>

#include "display/histogram_kernels.h"
#include "files/native_image.h"

namespace bandscope {

HistogramCounts CountImage(const NativeImage& image);

// The two lines of the histogram screen: the labels, then the values.
std::string StatisticsText(const NativeImage& image);

// "grey,count" and one line for each grey level 0..255.
std::string CountsCsv(const HistogramCounts& counts);

}  // namespace bandscope
