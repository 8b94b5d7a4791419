#include "frontend/session/key_script_writer.h"

#include <optional>
#include <vector>

#include "frontend/script/key_script.h"
#include "machine/cp437.h"
#include "machine/keyboard_layout.h"

namespace bandscope {
namespace {

constexpr std::size_t kLineWidth = 80;
constexpr std::uint8_t kLineFeed = 10;
constexpr int kFunctionKeys = 10;
constexpr int kKeypadDigits = 10;
// The named key written for a press without character or arrow that has no name.
constexpr const char* kKeyWithoutCharacter = "<F10>";
constexpr const char* kEnterToken = "<Enter>";

struct NamedPress {
  std::string name;
  KeyPress press;
};

// Every named key of the language with the press it gives.
const std::vector<NamedPress>& NamedPresses() {
  static const std::vector<NamedPress> named = [] {
    std::vector<NamedPress> list = {
        {"Esc", KeyPressForCharacter(kEscCharacter)},
        {"Enter", KeyPressForCharacter(kEnterCharacter)},
        {"Backspace", KeyPressForCharacter(kBackspaceCharacter)},
        {"Tab", KeyPressForCharacter(kTabCharacter)},
        {"Up", {0, keycode::kUp}},
        {"Down", {0, keycode::kDown}},
        {"Left", {0, keycode::kLeft}},
        {"Right", {0, keycode::kRight}},
        {"Home", {0, keycode::kHome}},
        {"End", {0, keycode::kEnd}},
        {"PgUp", {0, keycode::kPgUp}},
        {"PgDn", {0, keycode::kPgDn}},
        {"Ins", {0, keycode::kIns}},
        {"Del", {0, keycode::kDel}},
        {"Undo", kUndoPress},
        {"Redo", kRedoPress},
    };
    for (int f = 1; f <= kFunctionKeys; ++f) {
      list.push_back(
          {"F" + std::to_string(f), KeyPress{0, static_cast<std::uint8_t>(keycode::kF1 + f - 1)}});
    }
    return list;
  }();
  return named;
}

// Line feed and carriage return only lay a script out; character 0 would be a NUL in
// the text.
bool TypedAsItself(std::uint8_t c) {
  return c != 0 && c != kLineFeed && c != kEnterCharacter;
}

// The script text that types character c. A blank is named: one at the end of a line
// would be lost to an editor that trims lines.
std::string CharacterText(std::uint8_t c) {
  if (c == '<') return "<Lt>";
  if (c == ' ') return "<Space>";
  if (c < 0x80) return std::string(1, static_cast<char>(c));
  return EncodeUtf8(Cp437ToUnicode(c));
}

struct Token {
  std::string text;
  bool folds = false;
};

// The text whose press is exactly this one, with Num Lock as given, if there is one.
std::optional<Token> ExactToken(KeyPress press, bool numLock) {
  for (const NamedPress& named : NamedPresses()) {
    if (named.press == press) return Token{"<" + named.name + ">", true};
  }
  for (int digit = 0; digit < kKeypadDigits; ++digit) {
    if (KeypadKeyPress(KeypadKey{digit}, numLock) == press) {
      return Token{"<KP" + std::to_string(digit) + ">", true};
    }
  }
  const std::uint8_t c = press.charCode;
  if (TypedAsItself(c) && KeyPressForCharacter(c) == press) {
    return Token{CharacterText(c), c == '<' || c == ' '};
  }
  return std::nullopt;
}

// A press the program's readers cannot tell from this one, after a comment naming it.
std::string StandInText(KeyPress press) {
  const std::uint8_t c = press.charCode;
  const std::string comment =
      "<# character " + std::to_string(c) + " with key code " + std::to_string(press.keyCode);
  if (c == 0) return comment + ">" + kKeyWithoutCharacter;
  if (c == kEnterCharacter) return comment + ">" + kEnterToken;
  if (!TypedAsItself(c)) return comment + ": no key script types it>";
  return comment + ">" + CharacterText(c);
}

}  // namespace

void KeyScriptWriter::Add(const KeyEvent& event) {
  AddToggle(event.toggles.caps, toggles_.caps, "<CapsLock>");
  AddToggle(event.toggles.num, toggles_.num, "<NumLock>");
  AddToggle(event.toggles.scroll, toggles_.scroll, "<ScrollLock>");
  if (const auto token = ExactToken(event.press, event.toggles.num)) {
    Append(token->text, token->folds);
  } else {
    Append(StandInText(event.press), false);
  }
}

void KeyScriptWriter::AddPointer(const PointerEvent& event) {
  Append(PointerToken(event), false);
}

void KeyScriptWriter::AddToggle(bool now, bool& before, const char* name) {
  if (now == before) return;
  before = now;
  Append(name, false);
}

void KeyScriptWriter::Append(const std::string& token, bool folds) {
  if (folds && token == lastToken_ && lastCount_ < kMaxRepeat) {
    ++lastCount_;
    text_.resize(lastStart_);
    // "<Down>" pressed N times is "<Down*N>".
    text_ += token.substr(0, token.size() - 1) + "*" + std::to_string(lastCount_) + ">";
  } else {
    // Line breaks are not keys: long lines are broken between tokens to be read.
    const std::size_t lineStart = text_.find_last_of('\n') + 1;  // 0 on the first line
    if (text_.size() > lineStart && text_.size() - lineStart + token.size() > kLineWidth) {
      text_ += '\n';
    }
    lastToken_ = folds ? token : std::string();
    lastStart_ = text_.size();
    lastCount_ = 1;
    text_ += token;
  }
  if (token == kEnterToken) text_ += '\n';
}

}  // namespace bandscope
