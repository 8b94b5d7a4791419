// Shared pieces of the multi-image key-script tests: the ways into the menus, corner
// moves for area selection, and reading the result back from the image store.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "screen/image_store.h"
#include "support/headless_session.h"

namespace bandscope::testing {

// Past the title screen into the main menu, on its first item.
inline constexpr const char* kStart = "<Space>";
// From the main menu's first item into the multi-image menu.
inline constexpr const char* kToMultiMenu = "<Up*3><Enter>";

inline std::string Repeat(const char* key, int times) {
  if (times <= 0) return "";
  return "<" + std::string(key) + "*" + std::to_string(times) + ">";
}

// "Load image." from the main menu; the menu stays open on its first item.
inline std::string LoadFromMainMenu(const std::string& name) {
  return "<Enter>" + name + "<Enter>";
}

// From the multi-image menu's first item: Enter on item `item`.
inline std::string ChooseItem(int item) { return Repeat("Down", item - 1) + "<Enter>"; }

// Moves a corner of area selection by (dx, dy): steps of 20 with Caps Lock, the
// second corner with Scroll Lock.
inline std::string MoveCorner(int dx, int dy, bool secondCorner) {
  std::string keys = secondCorner ? "<ScrollLock>" : "";
  const auto axis = [&keys](int delta, const char* less, const char* more) {
    const char* key = delta < 0 ? less : more;
    const int steps = std::abs(delta);
    if (steps >= 20) keys += "<CapsLock>" + Repeat(key, steps / 20) + "<CapsLock>";
    keys += Repeat(key, steps % 20);
  };
  axis(dx, "Left", "Right");
  axis(dy, "Up", "Down");
  if (secondCorner) keys += "<ScrollLock>";
  return keys;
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
