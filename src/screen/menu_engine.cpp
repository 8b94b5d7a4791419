/*
 * Draws menu entries, works out where an arrow leads and reads one menu key at a time.
 * ReadMenuStep waits for a key, asks ArrowTarget for the next item and repaints the old and new
 * entries through WriteMenuEntry. FewestArrows searches over the same ArrowTarget, so its paths
 * follow the rule the keys obey. Items are numbered from 1, which leaves 0 free to mean none.
 */
#include "screen/menu_engine.h"

#include <array>
#include <deque>

#include "screen/key_input.h"

namespace bandscope {

void WriteMenuEntry(const MenuLook& look, int item, bool highlighted) {
  const MenuItemText& entry = look.items[static_cast<std::size_t>(item - 1)];
  WriteString(look.writeMode, entry.text, entry.row, entry.column,
              static_cast<int>(entry.text.size()), highlighted ? look.highlight : look.plain);
}

int ArrowTarget(const MenuLook& look, int item, std::uint8_t key) {
  const int count = static_cast<int>(look.items.size());
  // Wraps a 1-based number: with 5 items, 6 gives 5 % 5 + 1 = 1 and 0 gives 4 % 5 + 1 = 5.
  const auto around = [count](int n) { return (n - 1 + count) % count + 1; };
  const bool vertical = key == key::kUp || key == key::kDown;
  const bool sideways = key == key::kLeft || key == key::kRight;
  if (!vertical && !sideways) return item;
  switch (look.arrows) {
    case ArrowRule::kEveryArrowNext: return around(item + 1);
    case ArrowRule::kUpDownOnly:
      if (sideways) return item;
      break;
    case ArrowRule::kColumns:
      // Left and Right both add, relying on the wrap: with 10 items and 5 rows per column, 7 goes
      // to 12, hence 2.
      if (sideways) return around(item + look.rowsPerColumn);
      break;
    case ArrowRule::kRightUpNext:
      return around(key == key::kRight || key == key::kUp ? item + 1 : item - 1);
  }
  return around(key == key::kUp ? item - 1 : item + 1);
}

std::vector<Arrow> FewestArrows(const MenuLook& look, int from, int to) {
  constexpr std::array<Arrow, 4> kArrows = {Arrow::kUp, Arrow::kDown, Arrow::kLeft, Arrow::kRight};
  const auto count = look.items.size();
  // A breadth-first walk over the items: each item's previous item and the arrow into it.
  std::vector<int> previous(count + 1, 0);
  std::vector<Arrow> arrowIn(count + 1, Arrow::kUp);
  std::deque<int> queue{from};
  // The start is its own predecessor, since 0 marks an item not yet reached.
  previous[static_cast<std::size_t>(from)] = from;
  while (!queue.empty() && previous[static_cast<std::size_t>(to)] == 0) {
    const int item = queue.front();
    queue.pop_front();
    for (const Arrow arrow : kArrows) {
      const int next = ArrowTarget(look, item, ArrowCode({arrow}));
      // The first arrival used the fewest arrows, so later ones must not overwrite it.
      if (previous[static_cast<std::size_t>(next)] != 0) continue;
      previous[static_cast<std::size_t>(next)] = item;
      arrowIn[static_cast<std::size_t>(next)] = arrow;
      queue.push_back(next);
    }
  }
  std::vector<Arrow> path;
  if (previous[static_cast<std::size_t>(to)] == 0) return path;
  for (int item = to; item != from; item = previous[static_cast<std::size_t>(item)]) {
    path.push_back(arrowIn[static_cast<std::size_t>(item)]);
  }
  return {path.rbegin(), path.rend()};
}

int MenuItemAt(const MenuLook& look, int row, int column) {
  for (std::size_t n = 0; n < look.items.size(); ++n) {
    const MenuItemText& entry = look.items[n];
    const int length = static_cast<int>(entry.text.size());
    if (row == entry.row && column >= entry.column && column < entry.column + length) {
      return static_cast<int>(n) + 1;
    }
  }
  return 0;
}

MenuKey ReadMenuStep(const MenuLook& look, int& item, MenuReadMode readMode,
                     const UndoSteps* undo) {
  // The view points to look and copies item, so it must live until the key is read.
  const ShapeView<MenuShape> view({.look = &look, .item = item});
  const std::uint8_t key = ReadMenuKey(readMode, view, undo);
  if (undo != nullptr && key == key::kUndo) return MenuKey::kUndo;
  if (undo != nullptr && key == key::kRedo) return MenuKey::kRedo;
  if (key == key::kEnter) return MenuKey::kEnter;
  if (key == key::kEsc) return MenuKey::kEsc;
  if (key == key::kHelp) return MenuKey::kHelp;
  const int next = ArrowTarget(look, item, key);
  // Also taken when an arrow wraps back onto the only item.
  if (next == item) return MenuKey::kOther;
  // Unhighlight before item changes, while it still names the old entry.
  WriteMenuEntry(look, item, false);
  item = next;
  WriteMenuEntry(look, item, true);
  return MenuKey::kMoved;
}

}  // namespace bandscope
