// Key-script pieces shared by the end-to-end tests: leaving the title screen, reaching a
// menu item by the keys the operation table gives, loading an image from the main menu,
// and moving a corner or cursor of area selection.
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "screen/key_input.h"
#include "shell/operation_table.h"

namespace bandscope::testing {

// Any key leaves the title screen; the main menu then stands on "Load image.".
inline const std::string kPastTitle = "<Space>";

// The script text of arrows.
inline std::string ArrowKeys(const std::vector<Arrow>& arrows) {
  std::string keys;
  for (const Arrow arrow : arrows) {
    switch (arrow) {
      case Arrow::kUp: keys += "<Up>"; break;
      case Arrow::kDown: keys += "<Down>"; break;
      case Arrow::kLeft: keys += "<Left>"; break;
      case Arrow::kRight: keys += "<Right>"; break;
    }
  }
  return keys;
}

// The keys that move the main menu's highlight from item from to the item of code, or,
// for an entry of a submenu, to the item that opens it, Enter, and on to the entry:
// the fewest arrows by each menu's rule, as the operation table places the items. The
// last Enter is the caller's (ChooseItem).
inline std::string KeysToItem(MenuSelection code, MenuSelection from = selection::kLoadImage) {
  const MenuEntry* entry = EntryOf(code);
  const int start = EntryOf(from)->place;
  if (entry->menu == Menu::kMain) {
    return ArrowKeys(ArrowsBetween(Menu::kMain, start, entry->place));
  }
  return ArrowKeys(ArrowsBetween(Menu::kMain, start, OpenerOf(entry->menu).place)) + "<Enter>" +
         ArrowKeys(ArrowsBetween(entry->menu, 1, entry->place));
}

inline std::string ChooseItem(MenuSelection code, MenuSelection from = selection::kLoadImage) {
  return KeysToItem(code, from) + "<Enter>";
}

// "Load image." from the main menu's first item, typing name; the menu stays open
// on its first item.
inline std::string LoadImageKeys(std::string_view name) {
  return "<Enter>" + std::string(name) + "<Enter>";
}

// The named key pressed `times` times (nothing for 0 or fewer).
inline std::string Press(std::string_view key, int times) {
  if (times <= 0) return "";
  return "<" + std::string(key) + "*" + std::to_string(times) + ">";
}

// Moves by (dx, dy) pixels in steps of 20 (Caps Lock) and 1; the second corner of area
// selection is moved with Scroll Lock on. The toggles end as they started (off).
inline std::string MoveCorner(int dx, int dy, bool secondCorner = false) {
  std::string keys;
  const auto axis = [&keys](int delta, std::string_view negative, std::string_view positive) {
    const std::string_view name = delta < 0 ? negative : positive;
    const int size = std::abs(delta);
    if (size >= 20) keys += "<CapsLock>" + Press(name, size / 20) + "<CapsLock>";
    keys += Press(name, size % 20);
  };
  axis(dx, "Left", "Right");
  axis(dy, "Up", "Down");
  if (secondCorner && !keys.empty()) keys = "<ScrollLock>" + keys + "<ScrollLock>";
  return keys;
}

}  // namespace bandscope::testing
