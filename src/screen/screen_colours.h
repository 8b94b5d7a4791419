// The text attributes every screen shares, named once: the menu screens (the main
// menu, its pop-ups and submenus, the multi-image menu) and the dialogs drawn over
// them. An attribute byte is background in the high nibble, foreground in the low one,
// bit 7 blinking.
#pragma once

namespace bandscope::colour {

inline constexpr int kMenuScreen = 0x1B;        // light cyan on blue: background, frames
inline constexpr int kMenuItem = 0x1F;          // white on blue: items; blanks a closed pop-up
inline constexpr int kMenuHighlight = 0x1C;     // light red on blue: the highlighted item
inline constexpr int kDialog = 0x2E;            // yellow on green: pop-ups, dialogs, their texts
inline constexpr int kDialogBanner = 0xAE;      // the dialog colours, blinking: work in progress
inline constexpr int kAnswerEcho = 0x2D;        // light magenta on green: a typed y/n answer
inline constexpr int kSubmenuItem = 0x26;       // brown on green (blue after the submenu palette)
inline constexpr int kSubmenuHighlight = 0x2C;  // light red on green

}  // namespace bandscope::colour
