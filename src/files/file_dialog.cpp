#include "files/file_dialog.h"

#include <array>
#include <cctype>

#include "screen/key_input.h"

namespace bandscope {
namespace {

std::uint8_t ReadOneKey(int row, int column) {
  std::array<std::uint8_t, 1> key{};
  ReadField(column, row, column, kDialogAttr, key);
  return key[0];
}

}  // namespace

void WriteDialogText(int row, std::string_view text, PageAttr pageAttr, int mode) {
  WriteString(mode, text, row, kDialogColumn, kDialogTextLength, pageAttr);
}

std::uint8_t ReadDialogAnswer(int row, int keyColumn, std::string_view letters,
                              std::string_view repeat, int repeatMode) {
  std::uint8_t key = ReadOneKey(row, keyColumn);
  for (;;) {
    const auto lower = static_cast<std::uint8_t>(std::tolower(key));
    if (key == key::kEsc || lower == letters[0] || lower == letters[1]) return key;
    WriteDialogText(row, repeat, kDialogAttr, repeatMode);
    key = ReadOneKey(row, kPleaseAnswerKeyColumn);
  }
}

std::uint8_t AskTryAgain(int row, std::string_view message, int keyColumn) {
  WriteDialogText(row, message);
  return ReadDialogAnswer(row, keyColumn, "yn", kPleaseAnswerYesNo);
}

bool IsYes(std::uint8_t answer) {
  return answer == 'y' || answer == 'Y';
}

void ShowUntilKey(int row, std::string_view message) {
  WriteDialogText(row, message);
  ReadMenuKey(0);
}

}  // namespace bandscope
