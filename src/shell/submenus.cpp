// Both submenus follow one scheme, described by a SubmenuSpec: the window, the items,
// where each arrow leads, the code base of their results and the main-menu items the
// window covers.
#include "shell/submenus.h"

#include <array>
#include <span>
#include <string_view>

#include "machine/video.h"
#include "screen/graphics_services.h"
#include "screen/key_input.h"
#include "help/help_viewer.h"
#include "shell/menu_screen.h"

namespace bandscope {

namespace {

// Slots 1 and 2 change places, so the blue menu turns green and the green window blue.
constexpr std::array<std::uint8_t, kPaletteSize> kSubmenuPalette = {
    0, 2, 1, 3, 4, 5, 63, 7, 56, 57, 58, 62, 60, 61, 59, 62, 0};

struct SubmenuItem {
  std::string_view text;
  int row;
  int column;
};

struct SubmenuSpec {
  WindowSpec window;
  std::span<const SubmenuItem> items;
  // New item for the current item (index item - 1), per arrow.
  std::span<const int> up;
  std::span<const int> down;
  std::span<const int> sideways;
  int codeBase;           // Enter leaves codeBase + item; also the help topic
  MenuSelection parent;   // the main-menu item Esc returns to
  std::array<int, 3> coveredItems;  // main-menu items under the window besides parent
};

constexpr std::array<SubmenuItem, 3> kLutItems = {{
    {"Linear stretch.", 16, 22},
    {"Histogram equalization.", 18, 28},
    {"Manual stretch.", 16, 42},
}};
// Every arrow moves on to the next item.
constexpr std::array<int, 3> kLutNext = {2, 3, 1};

constexpr std::array<SubmenuItem, 4> kImageItems = {{
    {"Subimage.", 18, 22},
    {"Zoom.", 20, 22},
    {"Smooth.", 18, 42},
    {"Gradients.", 20, 42},
}};
constexpr std::array<int, 4> kImageUp = {4, 1, 2, 3};
constexpr std::array<int, 4> kImageDown = {2, 3, 4, 1};
constexpr std::array<int, 4> kImageSideways = {3, 4, 1, 2};

const SubmenuSpec kLutMenu = {
    {kMenuPage, 15, 15, 63, 19, menu_attr::kPopup},
    kLutItems, kLutNext, kLutNext, kLutNext,
    16, selection::kModifyLut, {14, 7, 15}};

const SubmenuSpec kImageMenu = {
    {kMenuPage, 15, 17, 63, 21, menu_attr::kPopup},
    kImageItems, kImageUp, kImageDown, kImageSideways,
    19, selection::kModifyImage, {15, 8, 16}};

void WriteSubmenuItem(const SubmenuSpec& submenu, int item, int attribute) {
  const SubmenuItem& entry = submenu.items[static_cast<std::size_t>(item - 1)];
  WriteString(kKeepCursor, entry.text, entry.row, entry.column,
              static_cast<int>(entry.text.size()), MakePageAttr(kMenuPage, attribute));
}

void LoadStandardPalette() { SetPalette(kStandardPalette); }

void RunSubmenu(const SubmenuSpec& submenu, MenuSelection& selection, const FrameChars& frame) {
  SetPalette(kSubmenuPalette);
  selection = static_cast<MenuSelection>(1);
  ClearWindow(submenu.window);
  DrawFrame(submenu.window, frame);
  WriteSubmenuItem(submenu, 1, menu_attr::kSubmenuHighlight);
  for (int item = 2; item <= static_cast<int>(submenu.items.size()); ++item) {
    WriteSubmenuItem(submenu, item, menu_attr::kSubmenuItem);
  }

  for (;;) {
    const std::uint8_t key = ReadMenuKey(1);
    const auto index = static_cast<std::size_t>(selection - 1);
    switch (key) {
      case key::kHelp:
        LoadStandardPalette();
        PrepareHelpWindow();
        SetDisplayPage(1);
        ShowHelp(submenu.codeBase + selection);
        SetPalette(kSubmenuPalette);
        SetDisplayPage(0);
        break;
      case key::kEnter:
        selection = static_cast<MenuSelection>(submenu.codeBase + selection);
        return;
      case key::kEsc: {
        selection = submenu.parent;
        LoadStandardPalette();
        WindowSpec closing = submenu.window;
        closing.attribute = menu_attr::kItem;
        ClearWindow(closing);
        WriteMenuItemHighlighted(submenu.parent);
        for (const int item : submenu.coveredItems) WriteMenuItemPlain(item);
        return;
      }
      default: {
        int next = selection;
        if (key == key::kUp) next = submenu.up[index];
        if (key == key::kDown) next = submenu.down[index];
        if (key == key::kLeft || key == key::kRight) next = submenu.sideways[index];
        WriteSubmenuItem(submenu, selection, menu_attr::kSubmenuItem);
        selection = static_cast<MenuSelection>(next);
        WriteSubmenuItem(submenu, selection, menu_attr::kSubmenuHighlight);
        break;
      }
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
