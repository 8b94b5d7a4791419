// The file dialog of the multi-image menu: which image is the current one (loading
// it when needed), the name of the second image, its header and the checks against
// the current image.
#pragma once

#include <optional>

#include "multi/second_image.h"
#include "state/app_state.h"

namespace bandscope {

inline constexpr int kItemMasking = 1;
inline constexpr int kItemRatio = 2;
inline constexpr int kItemScattergram = 3;
inline constexpr int kItemArithmetic = 4;
inline constexpr int kItemUndefined = 5;

struct DialogResult {
  // Set when both images are ready for the item's operation.
  std::optional<SecondImage> image;
  // Where to go otherwise: the menu keys (the window erased) or the main loop.
  MultiOutcome outcome = MultiOutcome::kMenuKeys;
};

// Runs the dialog for menu item `item` (1..5) in the window below the menu.
DialogResult RunSecondImageDialog(AppState& state, int item);

}  // namespace bandscope
