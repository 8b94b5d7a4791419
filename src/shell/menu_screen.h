// What the main menu and its pop-ups share: the attributes of the menu screen, the
// frame of the pop-ups and submenus, and the writer of one main-menu item.
#pragma once

#include <cstdint>

#include "screen/text_services.h"

namespace bandscope {

inline constexpr int kMenuPage = 0;

namespace menu_attr {
inline constexpr int kScreen = 27;         // background and menu box
inline constexpr int kItem = 31;           // item text; also blanks a closed pop-up
inline constexpr int kHighlight = 28;      // the highlighted main-menu item
inline constexpr int kPopup = 46;          // pop-up windows and their texts
inline constexpr int kAnswerEcho = 45;     // echo of the y/n answer
inline constexpr int kSubmenuItem = 38;
inline constexpr int kSubmenuHighlight = 44;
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
