// Shared pieces of the multi-image key-script tests: the ways into the menus, corner
// moves for area selection, and reading the result back from the image store.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "screen/image_store.h"
#include "support/headless_session.h"
#include "support/menu_keys.h"

namespace bandscope::testing {

// From the main menu's first item into the multi-image menu.
inline const std::string kToMultiMenu = ChooseItem(selection::kMultiImage);

// From the multi-image menu's first item: Enter on item `item`.
inline std::string ChooseMultiItem(int item) {
  return Press("Down", item - 1) + "<Enter>";
}

// From the start rectangle `from` to `to`, then Space and Enter to accept it.
inline std::string MarkRectangle(const AreaRect& from, const AreaRect& to) {
  return MoveCorner(to.x1 - from.x1, to.y1 - from.y1, false) +
         MoveCorner(to.x2 - from.x2, to.y2 - from.y2, true) + "<Space><Enter>";
}

// Image row `row` (0-based) of the store after a run.
inline std::vector<std::uint8_t> StoreRow(int row, int width) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width));
  FetchImageRow(bytes, row, width, 0, width);
  return bytes;
}

inline std::string Cells(int row, int column, int count) {
  return HeadlessSession::TextRow(row).substr(static_cast<std::size_t>(column),
                                              static_cast<std::size_t>(count));
}

// The start rectangle of a freshly loaded full 256 x 512 image (placed at 64, 32).
inline constexpr AreaRect kFullImageStartRect = {234, 117, 370, 185};
inline constexpr int kFullLines = 256;
inline constexpr int kFullLength = 512;

}  // namespace bandscope::testing
