// Both submenus follow one scheme, described by a SubmenuSpec made from the operation
// table: the window around the items, the item that opened it and the main-menu items
// the window covers; their items, arrows, codes and help topics are the table's too.
#include "shell/submenus.h"

#include <algorithm>
#include <array>
#include <vector>

#include "help/help_viewer.h"
#include "machine/video.h"
#include "screen/graphics_services.h"
#include "screen/key_input.h"
#include "screen/menu_engine.h"
#include "shell/menu_screen.h"
#include "shell/operation_table.h"

namespace bandscope {

namespace {

// Slots 1 and 2 change places, so the blue menu turns green and the green window blue.
constexpr std::array<std::uint8_t, kPaletteSize> kSubmenuPalette = {
    0, 2, 1, 3, 4, 5, 63, 7, 56, 57, 58, 62, 60, 61, 59, 62, 0};

// The window spans the main menu's box less its margins; its rows reach one beyond the
// first and the last item's, so an item on a new row grows it.
constexpr std::int16_t kWindowLeft = 15;
constexpr std::int16_t kWindowRight = 63;

struct SubmenuSpec {
  Menu menu;
  WindowSpec window;
  MenuSelection parent;           // the main-menu item Esc returns to
  std::vector<int> coveredItems;  // main-menu items under the window besides parent
};

SubmenuSpec SpecOf(Menu menu) {
  const auto texts = MenuTexts(menu);
  const auto [top, bottom] = std::minmax_element(
      texts.begin(), texts.end(),
      [](const MenuItemText& a, const MenuItemText& b) { return a.row < b.row; });
  SubmenuSpec submenu{menu,
                      {kMenuPage, kWindowLeft, static_cast<std::int16_t>(top->row - 1),
                       kWindowRight, static_cast<std::int16_t>(bottom->row + 1), menu_attr::kPopup},
                      OpenerOf(menu).code,
                      {}};
  const auto mainItems = MenuTexts(Menu::kMain);
  for (int n = 1; n <= static_cast<int>(mainItems.size()); ++n) {
    const MenuItemText& item = mainItems[static_cast<std::size_t>(n - 1)];
    if (n != submenu.parent && item.row >= submenu.window.top &&
        item.row <= submenu.window.bottom && item.column >= submenu.window.left &&
        item.column <= submenu.window.right) {
      submenu.coveredItems.push_back(n);
    }
  }
  return submenu;
}

MenuLook LookOf(const SubmenuSpec& submenu) {
  return {MenuTexts(submenu.menu),
          MakePageAttr(kMenuPage, menu_attr::kSubmenuItem),
          MakePageAttr(kMenuPage, menu_attr::kSubmenuHighlight),
          kKeepCursor,
          ArrowsOf(submenu.menu),
          RowsPerColumn(submenu.menu)};
}

void LoadStandardPalette() {
  SetPalette(kStandardPalette);
}

void RunSubmenu(Menu menu, MenuSelection& selection, const FrameChars& frame) {
  const SubmenuSpec submenu = SpecOf(menu);
  SetPalette(kSubmenuPalette);
  const MenuLook look = LookOf(submenu);
  int item = 1;
  selection = static_cast<MenuSelection>(item);
  ClearWindow(submenu.window);
  DrawFrame(submenu.window, frame);
  WriteMenuEntry(look, 1, true);
  for (int other = 2; other <= static_cast<int>(look.items.size()); ++other) {
    WriteMenuEntry(look, other, false);
  }

  for (;;) {
    const MenuKey key = ReadMenuStep(look, item, MenuReadMode::kMenu);
    selection = static_cast<MenuSelection>(item);
    switch (key) {
      case MenuKey::kHelp:
        LoadStandardPalette();
        PrepareHelpWindow();
        SetDisplayPage(1);
        ShowHelp(EntryAt(submenu.menu, item).helpTopic);
        SetPalette(kSubmenuPalette);
        SetDisplayPage(0);
        break;
      case MenuKey::kEnter: selection = EntryAt(submenu.menu, item).code; return;
      case MenuKey::kEsc: {
        selection = submenu.parent;
        LoadStandardPalette();
        WindowSpec closing = submenu.window;
        closing.attribute = menu_attr::kItem;
        ClearWindow(closing);
        WriteMenuItemHighlighted(submenu.parent);
        for (const int covered : submenu.coveredItems) WriteMenuItemPlain(covered);
        return;
      }
      case MenuKey::kMoved:
      case MenuKey::kOther:
      case MenuKey::kUndo:  // only the main menu asks for these
      case MenuKey::kRedo: break;
    }
  }
}

}  // namespace

void ModifyLutMenu(MenuSelection& selection, const FrameChars& frame) {
  RunSubmenu(Menu::kModifyLut, selection, frame);
}

void ModifyImageMenu(MenuSelection& selection, const FrameChars& frame) {
  RunSubmenu(Menu::kModifyImage, selection, frame);
}

}  // namespace bandscope
