// The text rows of the load and save dialogs: where their messages stand, and the
// "try again [y/n] ?" retry rule.
#pragma once

#include <cstdint>
#include <string_view>

#include "screen/screen_colours.h"
#include "screen/text_services.h"

namespace bandscope {

// The dialog row of each kind of file.
inline constexpr int kImageDialogRow = 6;
inline constexpr int kLutDialogRow = 8;
inline constexpr int kPaletteDialogRow = 10;
inline constexpr int kDialogColumn = 17;
inline constexpr int kDialogTextLength = 45;
inline constexpr PageAttr kDialogAttr = MakePageAttr(0, colour::kDialog);
// The dialog colours, blinking: the banners shown while a file is read or written.
inline constexpr PageAttr kBannerAttr = MakePageAttr(0, colour::kDialogBanner);
// Where the key of the repeated "Please answer the question ..." is read.
inline constexpr int kPleaseAnswerKeyColumn = 52;
inline constexpr std::string_view kPleaseAnswerYesNo = "Please answer the question [y/n] !";

// Writes text blank-filled to 45 characters at column 17 of row (WriteString mode).
void WriteDialogText(int row, std::string_view text, PageAttr pageAttr = kDialogAttr,
                     int mode = kKeepCursor);

// Reads one key at (row, keyColumn) until it is one of the two letters (either case)
// or Esc; after any other key writes repeat on row (with repeatMode) and reads the next
// key at column 52. Returns the key as typed.
std::uint8_t ReadDialogAnswer(int row, int keyColumn, std::string_view letters,
                              std::string_view repeat, int repeatMode = kKeepCursor);

// Shows message on row and reads one key at keyColumn until the answer is y, Y, n, N
// or Esc, repeating with "Please answer the question [y/n] !" after any other key.
// Returns the answer; the caller tries again when it is y or Y.
std::uint8_t AskTryAgain(int row, std::string_view message, int keyColumn);

// Shows message on row and waits for any key.
void ShowUntilKey(int row, std::string_view message);

}  // namespace bandscope
