// The histogram of the displayed area, counted from the ImageStore and kept until the
// displayed area changes, with what is derived from it.
#pragma once

#include "display/histogram_kernels.h"
#include "display/histogram_statistics.h"
#include "state/app_state.h"

namespace bandscope {

// Pixels of the displayed area.
std::int32_t AreaPixelCount(const DisplayArea& area);

// Counts the displayed area row by row into state.histogram, scales the bars and
// computes the percentages, then records the area in state.histogramArea. An area
// outside the stored image counts nothing.
void ComputeHistogram(AppState& state, BinPercents& binPercents);

// Recounts only when the displayed area is not the one last counted, into
// state.histogramCache; a recount makes the statistics invalid.
void RefreshHistogram(AppState& state);

}  // namespace bandscope
