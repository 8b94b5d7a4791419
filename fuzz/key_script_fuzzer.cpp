// The key-script parser: any text as a script. A script either parses or names a
// line and column that lie inside the text; a parsed script has no more steps than
// the text has bytes, each repeat count in range, and its snapshot names are made of
// the characters the language allows.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "frontend/script/key_script.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// Line breaks are LF, CR LF and a lone CR.
int LineCount(std::string_view text) {
  int lines = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
      ++lines;
    }
  }
  return lines;
}

bool IsShotNameCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace bandscope;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ParsedKeyScript script = ParseKeyScript(text);
  if (script.error) {
    const KeyScriptError& error = *script.error;
    Require(error.line >= 1 && error.line <= LineCount(text));
    Require(error.column >= 1 && static_cast<std::size_t>(error.column) <= size + 1);
    Require(!error.message.empty());
    Require(error.Describe().starts_with("line "));
    return 0;
  }
  Require(script.steps.size() <= size);
  for (const ScriptStep& step : script.steps) {
    Require(step.count >= 1 && step.count <= kMaxRepeat);
    if (const auto* shot = std::get_if<ShotRequest>(&step.action)) {
      Require(step.count == 1);
      Require(!shot->name.empty());
      Require(std::all_of(shot->name.begin(), shot->name.end(), IsShotNameCharacter));
    } else if (const auto* keypad = std::get_if<KeypadKey>(&step.action)) {
      Require(keypad->digit >= 0 && keypad->digit <= 9);
    }
  }
  return 0;
}
