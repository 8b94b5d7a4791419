// Every menu entry in one table: its menu and place, its text, the selection code it
// leaves, its help topic, what it needs, what it invalidates and what runs it. The
// main menu, the submenus, the pop-ups, the main loop's dispatch and help all read it,
// so adding an operation is its kernel, its function and one row (and its help text;
// docs/architecture.md lists every place).
#pragma once

#include <optional>
#include <span>
#include <vector>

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
  int helpTopic;  // HelpTopicNamed of its topic
  EntryKind kind;
  Needs needs = Needs::kNothing;
  // Where the "No image loaded" and "No image displayed" pop-ups open (1..9); 0 when
  // the entry needs nothing.
  int popupPosition = 0;
  bool invalidatesHistogram = false;  // the operation rewrites the stored image
  void (*run)(AppState&) = nullptr;
  std::optional<Menu> opens = std::nullopt;  // the submenu Enter opens
};

std::span<const MenuEntry> MenuEntries();

// The entry at place of menu; the entry of code (nullptr for a code no entry leaves).
const MenuEntry& EntryAt(Menu menu, int place);
const MenuEntry* EntryOf(MenuSelection code);
int EntryCount(Menu menu);

// The texts and places of a menu's items, in place order, for the menu engine.
std::span<const MenuItemText> MenuTexts(Menu menu);

// How a menu's arrows move: its rule, and for kColumns how many items a column holds
// (those in the first item's column).
ArrowRule ArrowsOf(Menu menu);
int RowsPerColumn(Menu menu);

// The main-menu entry whose Enter opens submenu.
const MenuEntry& OpenerOf(Menu submenu);

// The fewest arrows that move the menu's highlight from place from to place to.
std::vector<Arrow> ArrowsBetween(Menu menu, int from, int to);

// Whether the state lets the entry run now (an image loaded, displayed).
bool NeedsMet(const MenuEntry& entry, const AppState& state);

}  // namespace bandscope
