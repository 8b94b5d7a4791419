#include "files/file_dialog.h"

#include <array>

#include "screen/key_input.h"

namespace bandscope {
namespace {

constexpr std::string_view kPleaseAnswer = "Please answer the question [y/n] !";

bool IsAnswer(std::uint8_t key) {
  return key == 'y' || key == 'Y' || key == 'n' || key == 'N' || key == key::kEsc;
}

std::uint8_t ReadOneKey(int row, int column) {
  std::array<std::uint8_t, 1> key{};
  ReadField(column, row, column, kDialogAttr, key);
  return key[0];
}

}  // namespace

void WriteDialogText(int row, std::string_view text, PageAttr pageAttr) {
  WriteString(kKeepCursor, text, row, kDialogColumn, kDialogTextLength, pageAttr);
}

std::uint8_t AskTryAgain(int row, std::string_view message, int keyColumn) {
  WriteDialogText(row, message);
  std::uint8_t answer = ReadOneKey(row, keyColumn);
  while (!IsAnswer(answer)) {
    WriteDialogText(row, kPleaseAnswer);
    answer = ReadOneKey(row, kPleaseAnswerKeyColumn);
  }
  return answer;
}

bool IsYes(std::uint8_t answer) {
  return answer == 'y' || answer == 'Y';
}

void ShowUntilKey(int row, std::string_view message) {
  WriteDialogText(row, message);
  ReadMenuKey(0);
}

}  // namespace bandscope
