/*
 * Turns key-script text into steps, one at a time, and pointer events back into script tokens.
 * KeyScriptReader passes its calls to KeyScriptParser, whose Next() runs Step() until a step or an
 * error comes out; Step() handles line ends and plain characters itself and hands '<' to
 * Bracket(), which sorts out comments, snapshots, pointer words and key names. The cursor moves
 * only after a construct has parsed, so an error carries the position where the faulty construct
 * begins. The first error is kept and ends the reading. ParseKeyScript and CheckKeyScript are
 * loops over the same reader, so they agree on what is an error.
 */
#include "frontend/script/key_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <memory>

#include "machine/cp437.h"

namespace bandscope {
namespace {

// Named keys that type a character, pressed as that character is typed.
struct NamedCharacterKey {
  std::string_view name;  // lower case
  std::uint8_t character;
};

// Since '<' opens a construct, "lt" is the way to type that character itself.
constexpr NamedCharacterKey kNamedCharacterKeys[] = {
    {"esc", kEscCharacter}, {"enter", kEnterCharacter},
    {"space", ' '},         {"backspace", kBackspaceCharacter},
    {"tab", kTabCharacter}, {"lt", '<'},
};

// Named keys without a character.
struct NamedKey {
  std::string_view name;  // lower case
  std::uint8_t keyCode;
};

constexpr NamedKey kNamedKeys[] = {
    {"up", keycode::kUp},
    {"down", keycode::kDown},
    {"left", keycode::kLeft},
    {"right", keycode::kRight},
    {"home", keycode::kHome},
    {"end", keycode::kEnd},
    {"pgup", keycode::kPgUp},
    {"pgdn", keycode::kPgDn},
    {"ins", keycode::kIns},
    {"del", keycode::kDel},
    // A front-end's undo and redo: no key, though they travel as one.
    {"undo", keycode::kUndo},
    {"redo", keycode::kRedo},
};

constexpr int kFunctionKeys = 10;

struct NamedToggle {
  std::string_view name;
  LockToggle toggle;
};

constexpr NamedToggle kNamedToggles[] = {
    {"capslock", LockToggle::kCaps},
    {"numlock", LockToggle::kNum},
    {"scrolllock", LockToggle::kScroll},
};

constexpr std::string_view kShotWord = "shot";

// The pointer words and the numbers each takes.
struct PointerWord {
  std::string_view name;  // lower case
  // The spelling for error messages and for PointerToken; name is only for matching.
  std::string_view written;
  PointerEvent::Kind kind;
  // The exact count required; 4 also marks the word that carries a second point.
  int numbers;
};

// Used in both directions: BracketContents finds a word by its name, PointerToken by its kind, so
// each kind should stand here once.
constexpr PointerWord kPointerWords[] = {
    {"click", "Click", PointerEvent::Kind::kClick, 2},
    {"rightclick", "RightClick", PointerEvent::Kind::kRightClick, 2},
    {"drag", "Drag", PointerEvent::Kind::kDrag, 4},
    {"wheel", "Wheel", PointerEvent::Kind::kWheel, 1},
};

// Signed whole numbers separated by blanks; nothing when the text holds anything else.
std::optional<std::vector<int>> Numbers(std::string_view text) {
  std::vector<int> numbers;
  std::size_t pos = 0;
  for (;;) {
    pos = text.find_first_not_of(' ', pos);
    // Blank text ends here at once with an empty list, not with a failure; the caller's check of
    // the count turns that down.
    if (pos == std::string_view::npos) return numbers;
    // The last number has no blank after it, and min turns the npos of that search into the end of
    // the text.
    const std::size_t end = std::min(text.find(' ', pos), text.size());
    int value = 0;
    const char* first = text.data() + pos;
    const char* last = text.data() + end;
    const auto [stop, ec] = std::from_chars(first, last, value);
    // The stop test refuses a number with something attached, such as "10x"; ec catches text that
    // is no number or does not fit an int.
    if (ec != std::errc{} || stop != last) return std::nullopt;
    numbers.push_back(value);
    pos = end;
  }
}
constexpr char32_t kByteOrderMark = 0xFEFF;

// Works byte by byte and keeps the length, so an offset found in the lowered text is valid in the
// original too; BracketContents relies on that.
std::string Lower(std::string_view text) {
  std::string lower(text);
  // The parameter is unsigned char because tolower is undefined for negative values, which bytes
  // of 0x80 and up would be where char is signed.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// The number that follows prefix in text ("f10" after "f"), without leading zeros.
std::optional<int> NumberAfter(std::string_view text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return std::nullopt;
  const std::string_view digits = text.substr(prefix.size());
  // "f01" is refused, while the single 0 of "kp0" is allowed.
  if (digits.empty() || (digits.size() > 1 && digits.front() == '0')) return std::nullopt;
  int number = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  return number;
}

std::optional<ScriptAction> NamedAction(std::string_view lowerName) {
  for (const NamedCharacterKey& key : kNamedCharacterKeys) {
    if (key.name == lowerName) return KeyPressForCharacter(key.character);
  }
  for (const NamedKey& key : kNamedKeys) {
    if (key.name == lowerName) return KeyPress{0, key.keyCode};
  }
  for (const NamedToggle& toggle : kNamedToggles) {
    if (toggle.name == lowerName) return toggle.toggle;
  }
  // from_chars accepts a minus sign, so the lower limit here and for "kp" also turns away names
  // like "f-1". "f10" gives kF1 + 9, which needs the function keys' codes to be consecutive.
  if (const auto f = NumberAfter(lowerName, "f"); f && *f >= 1 && *f <= kFunctionKeys) {
    return KeyPress{0, static_cast<std::uint8_t>(keycode::kF1 + *f - 1)};
  }
  if (const auto kp = NumberAfter(lowerName, "kp"); kp && *kp >= 0 && *kp <= 9) {
    return KeypadKey{*kp};
  }
  return std::nullopt;
}

bool IsShotNameCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
}

}  // namespace

// Walks the text one character at a time, keeping the line and column of the
// character under the cursor.
class KeyScriptParser {
 public:
  // A byte order mark is stepped over without counting a column, so the first visible character is
  // still column 1. On empty text the decoded length is 0 and the cursor stays put.
  explicit KeyScriptParser(std::string_view text) : text_(text) {
    if (DecodeAt(0).codePoint == kByteOrderMark) pos_ = DecodeAt(0).length;
  }

  std::optional<ScriptStep> Next() {
    std::optional<ScriptStep> step;
    while (!step && !error_ && pos_ < text_.size()) error_ = Step(step);
    if (error_) return std::nullopt;
    return step;
  }

  const std::optional<KeyScriptError>& Error() const { return error_; }

 private:
  struct Decoded {
    char32_t codePoint = 0;
    std::size_t length = 0;  // 0: not valid UTF-8
  };

  // The return value is the error and step is the result; with neither set, the text was consumed
  // without producing an action.
  std::optional<KeyScriptError> Step(std::optional<ScriptStep>& step) {
    const char c = text_[pos_];
    if (c == '\n' || c == '\r') {
      // CR LF is one line end, and a lone CR or LF counts as one too. Line ends type nothing:
      // Enter has to be written as <Enter>.
      const bool crLf = c == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n';
      pos_ += crLf ? 2 : 1;
      ++line_;
      column_ = 1;
      return std::nullopt;
    }
    if (c == '<') return Bracket(step);
    const Decoded decoded = DecodeAt(pos_);
    if (decoded.length == 0) return Fault("the text is not valid UTF-8");
    std::uint8_t code = 0;
    if (decoded.codePoint < 0x80) {
      code = static_cast<std::uint8_t>(decoded.codePoint);
    } else if (const auto cp437 = UnicodeToCp437(decoded.codePoint)) {
      // Only code points from 0x80 up are looked up; those below are their own code.
      code = *cp437;
    } else {
      return Fault("this character has no code-page-437 equivalent");
    }
    step.emplace(KeyPressForCharacter(code));
    SkipTo(pos_ + decoded.length);
    return std::nullopt;
  }

  // One <...> construct, its closing '>' on the same line.
  std::optional<KeyScriptError> Bracket(std::optional<ScriptStep>& step) {
    // The first '>' closes the construct, in comments too: after <# a > b> the characters " b>"
    // are read as keys.
    const std::size_t close = text_.find_first_of(">\r\n", pos_ + 1);
    if (close == std::string_view::npos || text_[close] != '>') {
      return Fault("'<' is not closed by '>' on its line (type < itself as <Lt>)");
    }
    const std::string_view inside = text_.substr(pos_ + 1, close - pos_ - 1);
    // Returning before SkipTo leaves the cursor on the '<'.
    if (auto error = BracketContents(inside, step)) return error;
    SkipTo(close + 1);
    return std::nullopt;
  }

  std::optional<KeyScriptError> BracketContents(std::string_view inside,
                                                std::optional<ScriptStep>& step) {
    if (inside.starts_with('#')) return std::nullopt;
    const std::string lower = Lower(inside);
    // The word must end here, or a longer name such as "shots" would be taken for a snapshot. The
    // name itself is cut from inside, not from lower, to keep its case.
    if (lower.starts_with(kShotWord) &&
        (lower.size() == kShotWord.size() || lower[kShotWord.size()] == ' ')) {
      return Shot(inside.substr(kShotWord.size()), step);
    }
    // Without a blank, find gives npos and substr takes the whole text.
    const std::string_view word = std::string_view(lower).substr(0, lower.find(' '));
    for (const PointerWord& pointer : kPointerWords) {
      if (pointer.name == word) return Pointer(pointer, inside.substr(word.size()), step);
    }
    // For "down*5" star is 4: the name is "down" and the digits start at 5. Without a star the
    // whole text is the name and the count stays 1.
    const std::size_t star = lower.find('*');
    const std::string_view name = std::string_view(lower).substr(0, star);
    int repeat = 1;
    if (star != std::string::npos) {
      const char* first = lower.data() + star + 1;
      const char* last = lower.data() + lower.size();
      // A count too large for an int is out of range here, the same error as 100001.
      const auto [end, ec] = std::from_chars(first, last, repeat);
      // The ec test is what catches a number too large: from_chars then leaves repeat at its valid
      // 1 and end at last. The end test refuses "5x".
      if (ec != std::errc{} || end != last || first == last || repeat < 1 || repeat > kMaxRepeat) {
        return Fault("the repeat count in <" + std::string(inside) +
                     "> must be a number from 1 to " + std::to_string(kMaxRepeat));
      }
    }
    const auto action = NamedAction(name);
    if (!action) return Fault("unknown key name <" + std::string(inside) + ">");
    step.emplace(*action, repeat);
    return std::nullopt;
  }

  std::optional<KeyScriptError> Pointer(const PointerWord& word, std::string_view rest,
                                        std::optional<ScriptStep>& step) {
    const std::string usage = word.kind == PointerEvent::Kind::kWheel ? " N"
                              : word.numbers == 4                     ? " X1 Y1 X2 Y2"
                                                                      : " X Y";
    const auto numbers = Numbers(rest);
    // Past this check n holds exactly word.numbers values, so the fixed indexes below stay in
    // range. It also refuses a repeat: in <Click 1 2*3> the "2*3" is no whole number.
    if (!numbers || static_cast<int>(numbers->size()) != word.numbers) {
      return Fault("<" + std::string(word.written) + usage + "> takes " +
                   std::to_string(word.numbers) + (word.numbers == 1 ? " number" : " numbers"));
    }
    const std::vector<int>& n = *numbers;
    PointerEvent event{.kind = word.kind};
    if (word.kind == PointerEvent::Kind::kWheel) {
      if (n[0] == 0 || n[0] < -kMaxRepeat || n[0] > kMaxRepeat) {
        return Fault("<Wheel N> takes a number of steps from " + std::to_string(-kMaxRepeat) +
                     " to " + std::to_string(kMaxRepeat) + ", not 0");
      }
      event.steps = n[0];
    } else {
      for (std::size_t i = 0; i < n.size(); ++i) {
        // Even positions are X and odd ones Y, for both points of a drag: <Drag 0 0 639 349>
        // passes, <Drag 0 0 640 349> fails on its third number.
        const int limit = i % 2 == 0 ? kScreenWidth : kScreenHeight;
        if (n[i] < 0 || n[i] >= limit) {
          return Fault("<" + std::string(word.written) + usage +
                       "> is at screen coordinates: X 0..639, Y 0..349");
        }
      }
      event.x = n[0];
      event.y = n[1];
      if (word.numbers == 4) {
        event.toX = n[2];
        event.toY = n[3];
      }
    }
    step.emplace(event);
    return std::nullopt;
  }

  std::optional<KeyScriptError> Shot(std::string_view rest, std::optional<ScriptStep>& step) {
    const std::size_t first = rest.find_first_not_of(' ');
    const std::size_t last = rest.find_last_not_of(' ');
    if (first == std::string_view::npos) return Fault("<Shot NAME> needs a snapshot name");
    // Blanks around the name are dropped; one inside it fails the character test.
    const std::string_view name = rest.substr(first, last - first + 1);
    if (!std::all_of(name.begin(), name.end(), IsShotNameCharacter)) {
      return Fault("a snapshot name is made of letters, digits, - and _: <Shot " +
                   std::string(name) + ">");
    }
    step.emplace(ShotRequest{std::string(name)});
    return std::nullopt;
  }

  // Decodes the character at byte p without moving the cursor. The lead byte gives the length and
  // the top bits, and each following byte adds six: C3 A9 is 3 << 6 | 0x29 = 0xE9. Past the end of
  // the text, or on malformed bytes, the length is 0.
  Decoded DecodeAt(std::size_t p) const {
    if (p >= text_.size()) return {};
    const auto lead = static_cast<unsigned char>(text_[p]);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t value = 0;
    if ((lead & 0xE0) == 0xC0) {
      length = 2;
      value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      value = lead & 0x07;
    } else {
      return {};
    }
    if (p + length > text_.size()) return {};
    for (std::size_t i = 1; i < length; ++i) {
      const auto next = static_cast<unsigned char>(text_[p + i]);
      if ((next & 0xC0) != 0x80) return {};
      value = (value << 6) | (next & 0x3F);
    }
    // Indexed by length, this refuses a character written in more bytes than it needs: C0 80
    // decodes to 0, below the 0x80 that two bytes start at. Single bytes have returned already, so
    // the first two entries are never reached.
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    if (value < kSmallest[length] || value > 0x10FFFF || surrogate) return {};
    return {value, length};
  }

  // Moves to byte end of the current line, counting a column per character.
  void SkipTo(std::size_t end) {
    for (; pos_ < end; ++pos_) {
      // Bytes of the form 10xxxxxx continue a character and add no column.
      if ((static_cast<unsigned char>(text_[pos_]) & 0xC0) != 0x80) ++column_;
    }
  }

  // Only builds the error; Next() is what stores it in error_ and so stops the reading.
  KeyScriptError Fault(std::string message) const { return {line_, column_, std::move(message)}; }

  // A view, not a copy, so the text has to stay alive and unchanged while it is read.
  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
  int column_ = 1;
  std::optional<KeyScriptError> error_;
};

KeyScriptReader::KeyScriptReader(std::string_view text)
    : parser_(std::make_unique<KeyScriptParser>(text)) {
}
// The destructor and the moves are defined here, where KeyScriptParser is complete, as unique_ptr
// needs in order to delete it.
KeyScriptReader::~KeyScriptReader() = default;
// The reader moved from is left without a parser, so Next() and Error() must not be called on it
// until another reader is assigned to it.
KeyScriptReader::KeyScriptReader(KeyScriptReader&&) noexcept = default;
KeyScriptReader& KeyScriptReader::operator=(KeyScriptReader&&) noexcept = default;

std::optional<ScriptStep> KeyScriptReader::Next() {
  return parser_->Next();
}

const std::optional<KeyScriptError>& KeyScriptReader::Error() const {
  return parser_->Error();
}

std::string KeyScriptError::Describe() const {
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
}

ParsedKeyScript ParseKeyScript(std::string_view text) {
  ParsedKeyScript result;
  KeyScriptReader reader(text);
  while (auto step = reader.Next()) result.steps.push_back(std::move(*step));
  result.error = reader.Error();
  // All or nothing: steps read before the error are dropped, so a faulty script cannot be played
  // in part.
  if (result.error) result.steps.clear();
  return result;
}

std::optional<KeyScriptError> CheckKeyScript(std::string_view text) {
  KeyScriptReader reader(text);
  while (reader.Next()) {
  }
  return reader.Error();
}

// Pointer() reads the token back to the same event if the values are within its limits, which are
// not checked here. A kind missing from the table gives an empty string.
std::string PointerToken(const PointerEvent& event) {
  const auto number = [](int n) { return " " + std::to_string(n); };
  for (const PointerWord& word : kPointerWords) {
    if (word.kind != event.kind) continue;
    std::string text = "<" + std::string(word.written);
    if (word.kind == PointerEvent::Kind::kWheel) return text + number(event.steps) + ">";
    text += number(event.x) + number(event.y);
    if (word.numbers == 4) text += number(event.toX) + number(event.toY);
    return text + ">";
  }
  return {};
}

KeyPress KeypadKeyPress(KeypadKey key, bool numLock) {
  // The remainder keeps a digit of 0 or more within '0' to '9': 12 becomes '2'.
  return KeypadPress(static_cast<char>('0' + key.digit % 10), numLock);
}

}  // namespace bandscope
