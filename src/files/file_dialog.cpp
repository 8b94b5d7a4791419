/*
 * Writes the messages of the file dialogs in one fixed text field and reads the answers, leaving
 * it to the caller to act on them.
 */
#include "files/file_dialog.h"

#include "screen/answers.h"
#include "screen/key_input.h"

namespace bandscope {
void WriteDialogText(int row, std::string_view text, PageAttr pageAttr, int mode) {
  WriteString(mode, text, row, kDialogColumn, kDialogTextLength, pageAttr);
}

std::uint8_t ReadDialogAnswer(int row, int keyColumn, std::string_view letters,
                              std::string_view repeat, int repeatMode) {
  // The reminder goes over the same field as the question, and its key is read at another column
  // because its text has a different length.
  const RepeatedLine line{repeat, kDialogColumn, kDialogTextLength, kPleaseAnswerKeyColumn,
                          repeatMode};
  return ReadInsistedAnswer(row, keyColumn, kDialogAttr, letters, line);
}

std::uint8_t AskTryAgain(int row, std::string_view message, int keyColumn) {
  WriteDialogText(row, message);
  return ReadDialogAnswer(row, keyColumn, "yn", kPleaseAnswerYesNo);
}

void ShowUntilKey(int row, std::string_view message) {
  WriteDialogText(row, message);
  ReadMenuKey(MenuReadMode::kAnyKey);
}

}  // namespace bandscope
