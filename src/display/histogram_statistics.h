// The five statistics of the histogram screen and their formatted console record.
#pragma once

#include <string>
#include <string_view>

#include "display/histogram_kernels.h"
#include "state/app_state.h"

namespace bandscope {

// Statistics of counts over an area of pixelCount pixels, in single precision. With
// maskActive the masked grey level is left out of the count and of every sum. With no
// pixels left every value is 0.
HistogramStatistics ComputeStatistics(const HistogramCounts& counts, std::int32_t pixelCount,
                                      bool maskActive);

// The console record "(5X,F9.4,8X,F9.4,6X,F9.4,6X,F9.4,5X,F9.4)" of the five values:
// 75 characters, the first being the carriage control blank. A value too wide for its
// nine characters shows as nine asterisks.
std::string FormatStatisticsRecord(const HistogramStatistics& statistics);

// The labels above the five values, as the histogram screen shows them from column 4.
inline constexpr std::string_view kStatisticsLabels =
    "Mean value     Std. deviation     Skewness     Pointedness     Entropy";
inline constexpr int kStatisticsLabelColumn = 4;

// One F9.4 field.
std::string FormatFixed9_4(float value);

}  // namespace bandscope
