// Every menu entry in one table: its menu and place, its text, the selection code it
// leaves, its help topic, what it needs, what it invalidates and what runs it. The
// main menu, the submenus, the pop-ups, the main loop's dispatch and help all read it,
// so adding an operation is its kernel, its function and one row (and its help text).
#pragma once

#include <span>

#include "screen/menu_engine.h"
#include "state/app_state.h"

namespace bandscope {

enum class Menu { kMain, kModifyLut, kModifyImage };

enum class Needs { kNothing, kImageLoaded, kImageDisplayed };

enum class EntryKind {
  kNoAction,   // Enter does nothing
  kMenuWork,   // carried out inside the menu: a load or save dialog, a submenu
  kOperation,  // handed to the main loop, which runs it
};

struct MenuEntry {
  Menu menu;
  int place;  // 1-based; the main menu's left column holds places 1..8
  MenuItemText item;
  MenuSelection code;
  int helpTopic;
  EntryKind kind;
  Needs needs;
  // Where the "No image loaded" and "No image displayed" pop-ups open (1..9).
  int popupPosition;
  bool invalidatesHistogram;  // the operation rewrites the stored image
  void (*run)(AppState&);
};

std::span<const MenuEntry> MenuEntries();

// The entry at place of menu; the entry of code (nullptr for a code no entry leaves).
const MenuEntry& EntryAt(Menu menu, int place);
const MenuEntry* EntryOf(MenuSelection code);
int EntryCount(Menu menu);

// The texts and places of a menu's items, in place order, for the menu engine.
std::span<const MenuItemText> MenuTexts(Menu menu);

// Whether the state lets the entry run now (an image loaded, displayed).
bool NeedsMet(const MenuEntry& entry, const AppState& state);

}  // namespace bandscope
