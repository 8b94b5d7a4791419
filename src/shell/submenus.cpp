// Both submenus follow one scheme, described by a SubmenuSpec: the window, how the
// arrows move, and the main-menu items the window covers; their items, codes and help
// topics come from the operation table.
#include "shell/submenus.h"

#include <array>

#include "machine/video.h"
#include "screen/graphics_services.h"
#include "screen/key_input.h"
#include "screen/menu_engine.h"
#include "help/help_viewer.h"
#include "shell/menu_screen.h"
#include "shell/operation_table.h"

namespace bandscope {

namespace {

// Slots 1 and 2 change places, so the blue menu turns green and the green window blue.
constexpr std::array<std::uint8_t, kPaletteSize> kSubmenuPalette = {
    0, 2, 1, 3, 4, 5, 63, 7, 56, 57, 58, 62, 60, 61, 59, 62, 0};

struct SubmenuSpec {
  Menu menu;
  WindowSpec window;
  ArrowRule arrows;
  int rowsPerColumn;
  MenuSelection parent;             // the main-menu item Esc returns to
  std::array<int, 3> coveredItems;  // main-menu items under the window besides parent
};

const SubmenuSpec kLutMenu = {Menu::kModifyLut,
                              {kMenuPage, 15, 15, 63, 19, menu_attr::kPopup},
                              ArrowRule::kEveryArrowNext,
                              0,
                              selection::kModifyLut,
                              {14, 7, 15}};

const SubmenuSpec kImageMenu = {Menu::kModifyImage,
                                {kMenuPage, 15, 17, 63, 21, menu_attr::kPopup},
                                ArrowRule::kColumns,
                                2,
                                selection::kModifyImage,
                                {15, 8, 16}};

MenuLook LookOf(const SubmenuSpec& submenu) {
  return {MenuTexts(submenu.menu), MakePageAttr(kMenuPage, menu_attr::kSubmenuItem),
          MakePageAttr(kMenuPage, menu_attr::kSubmenuHighlight), kKeepCursor, submenu.arrows,
          submenu.rowsPerColumn};
}

void LoadStandardPalette() { SetPalette(kStandardPalette); }

void RunSubmenu(const SubmenuSpec& submenu, MenuSelection& selection, const FrameChars& frame) {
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
      case MenuKey::kEnter:
        selection = EntryAt(submenu.menu, item).code;
        return;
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
      case MenuKey::kRedo:
        break;
    }
  }
}

}  // namespace

void ModifyLutMenu(MenuSelection& selection, const FrameChars& frame) {
  RunSubmenu(kLutMenu, selection, frame);
}

void ModifyImageMenu(MenuSelection& selection, const FrameChars& frame) {
  RunSubmenu(kImageMenu, selection, frame);
}

}  // namespace bandscope
