/*
 * Reads one-key answers at a screen position and interprets them, either once or in a loop that
 * ends only on an accepted key.
 */
#include "screen/answers.h"

#include <array>
#include <cctype>

#include "screen/key_input.h"

namespace bandscope {

Answer YesNoAnswer(std::uint8_t key) {
  if (key == 'y' || key == 'Y') return Answer::kYes;
  if (key == 'n' || key == 'N') return Answer::kNo;
  if (key == key::kEsc) return Answer::kEsc;
  return Answer::kNone;
}

std::uint8_t ReadAnswerKey(int row, int column, PageAttr pageAttr) {
  std::array<std::uint8_t, 1> key{};
  ReadField(column, row, column, pageAttr, key);
  return key[0];
}

std::uint8_t ReadInsistedAnswer(int row, int keyColumn, PageAttr pageAttr, std::string_view letters,
                                const RepeatedLine& repeat) {
  std::uint8_t key = ReadAnswerKey(row, keyColumn, pageAttr);
  for (;;) {
    // Only the key is lowered, so letters must be two lower-case characters: 'Y' matches "yn", but
    // with "YN" neither 'y' nor 'Y' would end the loop.
    const auto lower = static_cast<std::uint8_t>(std::tolower(key));
    if (key == key::kEsc || lower == letters[0] || lower == letters[1]) return key;
    WriteString(repeat.mode, repeat.text, row, repeat.column, repeat.width, pageAttr);
    key = ReadAnswerKey(row, repeat.keyColumn, pageAttr);
  }
}

}  // namespace bandscope
