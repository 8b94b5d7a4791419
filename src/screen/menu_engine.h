// The one menu engine of every menu: its items written plain or highlighted, the
// arrows moving the highlight by the menu's rule, and Enter, Esc and H handed back to
// the caller, which knows what they mean on its screen.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "screen/key_input.h"
#include "screen/text_services.h"

namespace bandscope {

struct MenuItemText {
  std::string_view text;
  int row;
  int column;
};

enum class ArrowRule {
  kColumns,         // Up and Down step through the items, Left and Right to the other column
  kEveryArrowNext,  // every arrow moves on to the next item
  kUpDownOnly,      // Up and Down step through the items, Left and Right do nothing
  kRightUpNext,     // Right and Up move on to the next item, Left and Down back
};

struct MenuLook {
  std::span<const MenuItemText> items;  // item n (1-based) is items[n - 1]
  PageAttr plain;
  PageAttr highlight;
  int writeMode;  // kKeepCursor or kAdvanceCursor
  ArrowRule arrows;
  int rowsPerColumn = 0;  // kColumns: how far Left and Right move, around the end
  // Esc here ends the program (the main menu): a pointer never presses it.
  bool escEndsProgram = false;
};

enum class MenuKey { kMoved, kEnter, kEsc, kHelp, kOther, kUndo, kRedo };

// What a menu waiting in ReadMenuStep shows: its look and the highlighted item.
struct MenuShape {
  const MenuLook* look = nullptr;
  int item = 1;
};

void WriteMenuEntry(const MenuLook& look, int item, bool highlighted);

// Where an arrow key leads from item; item itself for any other key.
int ArrowTarget(const MenuLook& look, int item, std::uint8_t key);

// The fewest arrows that move the highlight from item from to item to by the menu's
// rule (none when to cannot be reached): what a click on an item presses, and how the
// tests reach an item.
std::vector<Arrow> FewestArrows(const MenuLook& look, int from, int to);

// The item whose text covers the text cell (row, column), or 0 for none.
int MenuItemAt(const MenuLook& look, int row, int column);

// Reads one menu key (ReadMenuKey in readMode). An arrow moves item and its highlight
// (kMoved); Enter, Esc and H are the caller's to act on; any other key does nothing.
// With undo given, a front-end's undo and redo are the caller's too (kUndo, kRedo).
MenuKey ReadMenuStep(const MenuLook& look, int& item, MenuReadMode readMode,
                     const UndoSteps* undo = nullptr);

}  // namespace bandscope
