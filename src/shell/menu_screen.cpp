#include "shell/menu_screen.h"

#include <array>
#include <string_view>

namespace bandscope {

namespace {

struct MenuItemPlace {
  std::string_view text;
  int row;
  int column;
};

constexpr std::array<MenuItemPlace, kMenuItemCount> kItems = {{
    {"Load image.", 6, 17},
    {"Load LUT.", 8, 17},
    {"Load palette.", 10, 17},
    {"Display image.", 12, 17},
    {"Histogram.", 14, 17},
    {"Modify LUT.", 16, 17},
    {"Modify image.", 18, 17},
    {"Modify palette.", 20, 17},
    {"Save image.", 6, 42},
    {"Save LUT.", 8, 42},
    {"Save palette.", 10, 42},
    {"Cursor.", 12, 42},
    {"Print image.", 14, 42},
    {"Multi-image.", 16, 42},
    {"Transect.", 18, 42},
    {"Undefined.", 20, 42},
}};

}  // namespace

void WriteMenuItem(int n, PageAttr pageAttr) {
  if (n > kMenuItemCount) n -= kMenuItemCount;
  if (n < 1 || n > kMenuItemCount) return;
  const MenuItemPlace& item = kItems[static_cast<std::size_t>(n - 1)];
  WriteString(kAdvanceCursor, item.text, item.row, item.column,
              static_cast<int>(item.text.size()), pageAttr);
}

void WriteMenuItemPlain(int n) { WriteMenuItem(n, MakePageAttr(kMenuPage, menu_attr::kItem)); }

void WriteMenuItemHighlighted(int n) {
  WriteMenuItem(n, MakePageAttr(kMenuPage, menu_attr::kHighlight));
}

}  // namespace bandscope
