// What the main menu and its pop-ups share: the attributes of the menu screen, the
// frame of the pop-ups and submenus, and the writer of one main-menu item.
#pragma once

#include <cstdint>

#include "screen/screen_colours.h"
#include "screen/text_services.h"

namespace bandscope {

inline constexpr int kMenuPage = 0;

namespace menu_attr {
inline constexpr int kScreen = colour::kMenuScreen;
inline constexpr int kItem = colour::kMenuItem;
inline constexpr int kHighlight = colour::kMenuHighlight;
inline constexpr int kPopup = colour::kDialog;
inline constexpr int kAnswerEcho = colour::kAnswerEcho;
inline constexpr int kSubmenuItem = colour::kSubmenuItem;
inline constexpr int kSubmenuHighlight = colour::kSubmenuHighlight;
}  // namespace menu_attr

inline constexpr const FrameChars& kPopupFrame = frame::kSingleVerticalDoubleHorizontal;

inline constexpr int kMenuItemCount = 16;

// Writes main-menu item n (1..16; a number above 16 means n - 16, the item beside n - 8
// in the other column) with the attribute of pageAttr.
void WriteMenuItem(int n, PageAttr pageAttr);

// Item n in the plain or the highlight attribute.
void WriteMenuItemPlain(int n);
void WriteMenuItemHighlighted(int n);

}  // namespace bandscope
