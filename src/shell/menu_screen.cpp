/*
 * Writes single main-menu items at the row and column the operation table gives them.
 */
#include "shell/menu_screen.h"

#include "shell/operation_table.h"

namespace bandscope {

void WriteMenuItem(int n, PageAttr pageAttr) {
  // Wraps once only: 17 becomes 1, while 33 becomes 17 and is dropped by the range check below.
  if (n > kMenuItemCount) n -= kMenuItemCount;
  if (n < 1 || n > kMenuItemCount) return;
  const MenuItemText& item = MenuTexts(Menu::kMain)[static_cast<std::size_t>(n - 1)];
  WriteString(kAdvanceCursor, item.text, item.row, item.column, static_cast<int>(item.text.size()),
              pageAttr);
}

void WriteMenuItemPlain(int n) {
  WriteMenuItem(n, MakePageAttr(kMenuPage, menu_attr::kItem));
}

void WriteMenuItemHighlighted(int n) {
  WriteMenuItem(n, MakePageAttr(kMenuPage, menu_attr::kHighlight));
}

}  // namespace bandscope
