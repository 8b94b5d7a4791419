// Marking a line (transect) or a rectangle (subimage, zoom, band ratio, scattergram)
// on the displayed image.
#pragma once

#include <cstdint>

#include "screen/screen_view.h"
#include "state/app_state.h"

namespace bandscope {

inline constexpr std::int16_t kAreaModeTransect = 1;
inline constexpr std::int16_t kAreaModeSubimage = 2;
inline constexpr std::int16_t kAreaModeZoom = 3;

// Returns areaSelected: true when the user accepted a rectangle (written to
// state.areaRect). Mode 1 runs the transects itself. within: the view of what the
// corners are marked on, published with them (MarkedCorners::within).
bool SelectArea(AppState& state, std::int16_t areaMode, const ScreenView* within = nullptr);

}  // namespace bandscope
