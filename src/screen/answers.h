// The one way a question is answered: a single key read where the answer goes, and
// what that key says. Dialogs that insist repeat a line such as "Please answer the
// question [y/n] !" until the key is one they take.
#pragma once

#include <cstdint>
#include <string_view>

#include "screen/text_services.h"

namespace bandscope {

// What a key says to a yes/no question: y or Y, n or N, Esc, or nothing.
enum class Answer { kYes, kNo, kEsc, kNone };

Answer YesNoAnswer(std::uint8_t key);

// Reads one key at (row, column), echoed in pageAttr; returns its character code.
std::uint8_t ReadAnswerKey(int row, int column, PageAttr pageAttr);

// Where an insisting dialog writes its repeated line and reads the keys after it.
struct RepeatedLine {
  std::string_view text;
  int column;     // where the line starts
  int width;      // blank-filled to this many characters
  int keyColumn;  // where the next key is read
  int mode;       // WriteString mode
};

// Reads a key at keyColumn of row until it is one of the two letters (either case) or
// Esc; after any other key writes the repeated line on row and reads at its keyColumn.
// Returns the key as typed.
std::uint8_t ReadInsistedAnswer(int row, int keyColumn, PageAttr pageAttr, std::string_view letters,
                                const RepeatedLine& repeat);

}  // namespace bandscope
