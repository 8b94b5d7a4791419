/*
 * Turns the text of a key script into a list of steps (key presses, lock toggles, keypad keys and
 * snapshot requests) and finds the key code that goes with a character. The parser makes one pass,
 * in which a plain character or a <...> construct gives at most one step, and stops at the first
 * error with its line and column. Characters get their key codes from an ASCII table built from
 * the US keyboard layout on first use. Keypad keys stay unresolved in the steps, because their
 * character depends on Num Lock, which KeypadKeyPress takes as an argument.
 */
#include "frontend/headless/key_script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "machine/cp437.h"

namespace bandscope {
namespace {

// Characters of the US keyboard by key code: plain, then with Shift.
struct KeyCap {
  std::uint8_t keyCode;
  char plain;
  char shifted;
};

// Both characters of an entry index a table of 128 codes in BuildAsciiKeyCodes, so they must be
// ASCII.
constexpr KeyCap kUsKeyCaps[] = {
    {2, '1', '!'},   {3, '2', '@'},   {4, '3', '#'},   {5, '4', '$'},   {6, '5', '%'},
    {7, '6', '^'},   {8, '7', '&'},   {9, '8', '*'},   {10, '9', '('},  {11, '0', ')'},
    {12, '-', '_'},  {13, '=', '+'},  {16, 'q', 'Q'},  {17, 'w', 'W'},  {18, 'e', 'E'},
    {19, 'r', 'R'},  {20, 't', 'T'},  {21, 'y', 'Y'},  {22, 'u', 'U'},  {23, 'i', 'I'},
    {24, 'o', 'O'},  {25, 'p', 'P'},  {26, '[', '{'},  {27, ']', '}'},  {30, 'a', 'A'},
    {31, 's', 'S'},  {32, 'd', 'D'},  {33, 'f', 'F'},  {34, 'g', 'G'},  {35, 'h', 'H'},
    {36, 'j', 'J'},  {37, 'k', 'K'},  {38, 'l', 'L'},  {39, ';', ':'},  {40, '\'', '"'},
    {41, '`', '~'},  {43, '\\', '|'}, {44, 'z', 'Z'},  {45, 'x', 'X'},  {46, 'c', 'C'},
    {47, 'v', 'V'},  {48, 'b', 'B'},  {49, 'n', 'N'},  {50, 'm', 'M'},  {51, ',', '<'},
    {52, '.', '>'},  {53, '/', '?'},  {57, ' ', ' '},
};

constexpr char kCtrlLetterBase = '@';  // Ctrl with a letter gives letter - '@'
constexpr std::uint8_t kEscChar = 27;
constexpr std::uint8_t kDelChar = 127;

std::array<std::uint8_t, 128> BuildAsciiKeyCodes() {
  // Starts at zero, which stays the code of a character that no key gives.
  std::array<std::uint8_t, 128> codes{};
  for (const KeyCap& cap : kUsKeyCaps) {
    codes[static_cast<unsigned char>(cap.plain)] = cap.keyCode;
    codes[static_cast<unsigned char>(cap.shifted)] = cap.keyCode;
  }
  // Ctrl with a key of the upper row of characters @ A .. Z [ \ ] ^ _
  for (int c = 0; c < 32; ++c) {
    // Reads entries filled by the loop above, so it must run second. For c = 1 the partner is 'A',
    // lowered to 'a', and Ctrl+A gets key code 30.
    const char partner = static_cast<char>(std::tolower(c + kCtrlLetterBase));
    codes[c] = codes[static_cast<unsigned char>(partner)];
  }
  // These must follow the loop, which has just given them the codes of Ctrl with a letter: '\b' is
  // 8, the place of Ctrl+H, and had received 35.
  codes['\b'] = keycode::kBackspace;
  codes['\t'] = keycode::kTab;
  codes['\r'] = keycode::kEnter;
  codes[kEscChar] = keycode::kEsc;
  codes[kDelChar] = keycode::kBackspace;  // Ctrl+Backspace
  return codes;
}

struct NamedKey {
  std::string_view name;  // lower case
  KeyPress press;
};

// Keys that type no character carry 0 as theirs. "lt" is the way to type '<', which otherwise
// opens a bracket; 51 is the key it shares with the comma.
constexpr NamedKey kNamedKeys[] = {
    {"esc", {kEscChar, keycode::kEsc}},
    {"enter", {'\r', keycode::kEnter}},
    {"space", {' ', keycode::kSpace}},
    {"backspace", {'\b', keycode::kBackspace}},
    {"tab", {'\t', keycode::kTab}},
    {"up", {0, keycode::kUp}},
    {"down", {0, keycode::kDown}},
    {"left", {0, keycode::kLeft}},
    {"right", {0, keycode::kRight}},
    {"home", {0, keycode::kHome}},
    {"end", {0, keycode::kEnd}},
    {"pgup", {0, keycode::kPgUp}},
    {"pgdn", {0, keycode::kPgDn}},
    {"ins", {0, keycode::kIns}},
    {"del", {0, keycode::kDel}},
    {"lt", {'<', 51}},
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

// Key codes of the keypad keys 0..9, laid out as on the keyboard.
constexpr std::array<std::uint8_t, 10> kKeypadKeyCodes = {82, 79, 80, 81, 75, 76, 77, 71, 72, 73};

// Compared with lowered text, so it must be lower case itself.
constexpr std::string_view kShotWord = "shot";
constexpr char32_t kByteOrderMark = 0xFEFF;

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The unsigned char matters: tolower is undefined for the negative values that bytes above 127
  // can have as char.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// The number that follows prefix in text ("f10" after "f"), without leading zeros.
std::optional<int> NumberAfter(std::string_view text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return std::nullopt;
  const std::string_view digits = text.substr(prefix.size());
  // "f01" is refused here, while "f0" passes as 0. A minus sign also gets through from_chars, so
  // callers must check both ends of their range.
  if (digits.empty() || (digits.size() > 1 && digits.front() == '0')) return std::nullopt;
  int number = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  return number;
}

// Expects a name already in lower case. F keys are counted from kF1, so "f5" gives kF1 + 4.
std::optional<ScriptAction> NamedAction(std::string_view lowerName) {
  for (const NamedKey& key : kNamedKeys) {
    if (key.name == lowerName) return key.press;
  }
  for (const NamedToggle& toggle : kNamedToggles) {
    if (toggle.name == lowerName) return toggle.toggle;
  }
  if (const auto f = NumberAfter(lowerName, "f"); f && *f >= 1 && *f <= kFunctionKeys) {
    return KeyPress{0, static_cast<std::uint8_t>(keycode::kF1 + *f - 1)};
  }
  if (const auto kp = NumberAfter(lowerName, "kp"); kp && *kp >= 0 && *kp <= 9) {
    return KeypadKey{*kp};
  }
  return std::nullopt;
}

// WriteSnapshot makes file names from these names, so dots and slashes are refused.
bool IsShotNameCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
}

// Walks the text one character at a time, keeping the line and column of the
// character under the cursor.
class Parser {
 public:
  // Only a view is kept, so the text must outlive the parser.
  explicit Parser(std::string_view text) : text_(text) {}

  ParsedKeyScript Run() {
    ParsedKeyScript result;
    // A byte order mark at the very start is skipped without counting a column and presses no key.
    if (DecodeAt(0).codePoint == kByteOrderMark) pos_ = DecodeAt(0).length;
    // A step that succeeds moves pos_ forward, which is what ends the loop.
    while (!result.error && pos_ < text_.size()) {
      result.error = Step(result.steps);
    }
    // An error leaves no partial list that a caller could play by mistake.
    if (result.error) result.steps.clear();
    return result;
  }

 private:
  struct Decoded {
    char32_t codePoint = 0;
    std::size_t length = 0;  // 0: not valid UTF-8
  };

  std::optional<KeyScriptError> Step(std::vector<ScriptStep>& steps) {
    const char c = text_[pos_];
    if (c == '\n' || c == '\r') {
      // A CR LF pair is one line end; counted singly it would put later errors a line too far
      // down. Line ends press no key, so Enter has to be written as <Enter>.
      const bool crLf = c == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n';
      pos_ += crLf ? 2 : 1;
      ++line_;
      column_ = 1;
      return std::nullopt;
    }
    if (c == '<') return Bracket(steps);
    const Decoded decoded = DecodeAt(pos_);
    if (decoded.length == 0) return Error("the text is not valid UTF-8");
    std::uint8_t code = 0;
    // ASCII goes through unchanged, control characters such as a tab included. Others are
    // translated: é, U+00E9, becomes 130 in code page 437.
    if (decoded.codePoint < 0x80) {
      code = static_cast<std::uint8_t>(decoded.codePoint);
    } else if (const auto cp437 = UnicodeToCp437(decoded.codePoint)) {
      code = *cp437;
    } else {
      return Error("this character has no code-page-437 equivalent");
    }
    steps.emplace_back(KeyPressForCharacter(code));
    SkipTo(pos_ + decoded.length);
    return std::nullopt;
  }

  // One <...> construct, its closing '>' on the same line.
  std::optional<KeyScriptError> Bracket(std::vector<ScriptStep>& steps) {
    // Line ends are searched for too, so an unclosed '<' is reported where it stands instead of
    // running on to a '>' further down.
    const std::size_t close = text_.find_first_of(">\r\n", pos_ + 1);
    if (close == std::string_view::npos || text_[close] != '>') {
      return Error("'<' is not closed by '>' on its line (type < itself as <Lt>)");
    }
    const std::string_view inside = text_.substr(pos_ + 1, close - pos_ - 1);
    // The cursor is still on the '<' here, so an error inside the brackets is reported at their
    // opening.
    if (auto error = BracketContents(inside, steps)) return error;
    SkipTo(close + 1);
    return std::nullopt;
  }

  std::optional<KeyScriptError> BracketContents(std::string_view inside,
                                                std::vector<ScriptStep>& steps) {
    // A comment gives no step and ends at the first '>', like any other bracket.
    if (inside.starts_with('#')) return std::nullopt;
    const std::string lower = Lower(inside);
    // The word must end there or be followed by a space, so <Shots> is looked up as a key name,
    // while a bare <Shot> gets the message about its missing name.
    if (lower.starts_with(kShotWord) &&
        (lower.size() == kShotWord.size() || lower[kShotWord.size()] == ' ')) {
      // Cut from inside, not from lower, so the snapshot name keeps its capitals. The offset fits
      // both because lowering works byte by byte.
      return Shot(inside.substr(kShotWord.size()), steps);
    }
    const std::size_t star = lower.find('*');
    // With no star the position is npos and the name is the whole text. For "down*3" the star is
    // at 4, the name is "down" and the repeat is 3.
    const std::string_view name = std::string_view(lower).substr(0, star);
    int repeat = 1;
    if (star != std::string::npos) {
      const char* first = lower.data() + star + 1;
      const char* last = lower.data() + lower.size();
      // A count too large for an int is out of range here, the same error as 100001.
      const auto [end, ec] = std::from_chars(first, last, repeat);
      // Refuses "up*", "up*3x" and "up*0" alike.
      if (ec != std::errc{} || end != last || first == last || repeat < 1 ||
          repeat > kMaxRepeat) {
        return Error("the repeat count in <" + std::string(inside) +
                     "> must be a number from 1 to " + std::to_string(kMaxRepeat));
      }
    }
    const auto action = NamedAction(name);
    if (!action) return Error("unknown key name <" + std::string(inside) + ">");
    // A repeated key is one step with a count, so a large repeat does not lengthen the list.
    steps.emplace_back(*action, repeat);
    return std::nullopt;
  }

  std::optional<KeyScriptError> Shot(std::string_view rest, std::vector<ScriptStep>& steps) {
    const std::size_t first = rest.find_first_not_of(' ');
    const std::size_t last = rest.find_last_not_of(' ');
    if (first == std::string_view::npos) return Error("<Shot NAME> needs a snapshot name");
    // Only outer spaces are dropped: " menu " has first 1 and last 4, giving "menu". A space
    // inside the name fails the check below.
    const std::string_view name = rest.substr(first, last - first + 1);
    if (!std::all_of(name.begin(), name.end(), IsShotNameCharacter)) {
      return Error("a snapshot name is made of letters, digits, - and _: <Shot " +
                   std::string(name) + ">");
    }
    steps.push_back(ShotRequest{std::string(name)});
    return std::nullopt;
  }

  Decoded DecodeAt(std::size_t p) const {
    if (p >= text_.size()) return {};
    const auto lead = static_cast<unsigned char>(text_[p]);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t value = 0;
    // The top bits of the lead byte tell the length, and the rest begin the value. For é, C3 A9,
    // the lead leaves 3, and 3 << 6 with 29 (hex) added gives E9.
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
    // A sequence cut off by the end of the text is invalid, and the loop below must not read past
    // it.
    if (p + length > text_.size()) return {};
    for (std::size_t i = 1; i < length; ++i) {
      const auto next = static_cast<unsigned char>(text_[p + i]);
      if ((next & 0xC0) != 0x80) return {};
      value = (value << 6) | (next & 0x3F);
    }
    // The smallest value that needs each length, indexed by length. It rejects overlong forms: C0
    // AF would decode to 2F, below the 80 (hex) that two bytes start at.
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    if (value < kSmallest[length] || value > 0x10FFFF || surrogate) return {};
    return {value, length};
  }

  // Moves to byte end of the current line, counting a column per character.
  void SkipTo(std::size_t end) {
    for (; pos_ < end; ++pos_) {
      // Continuation bytes are passed over, so é moves the column by one, not two.
      if ((static_cast<unsigned char>(text_[pos_]) & 0xC0) != 0x80) ++column_;
    }
  }

  // Uses the position at the time of the call, so it must be called before SkipTo moves on.
  KeyScriptError Error(std::string message) const { return {line_, column_, std::move(message)}; }

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
  int column_ = 1;
};

}  // namespace

std::string KeyScriptError::Describe() const {
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
}

ParsedKeyScript ParseKeyScript(std::string_view text) { return Parser(text).Run(); }

KeyPress KeyPressForCharacter(std::uint8_t c) {
  static const std::array<std::uint8_t, 128> kAsciiKeyCodes = BuildAsciiKeyCodes();
  // Codes from 128 up lie outside the table and get key code 0.
  return KeyPress{c, c < kAsciiKeyCodes.size() ? kAsciiKeyCodes[c] : std::uint8_t{0}};
}

KeyPress KeypadKeyPress(KeypadKey key, bool numLock) {
  // The remainder keeps the index inside the table; the parser itself only yields digits 0 to 9.
  // Digit 7 has key code 71 in both Num Lock states, with the character '7' when it is on and 0
  // when it is off.
  const std::uint8_t keyCode = kKeypadKeyCodes[static_cast<std::size_t>(key.digit) % 10];
  if (numLock) return KeyPress{static_cast<std::uint8_t>('0' + key.digit % 10), keyCode};
  return KeyPress{0, keyCode};
}

}  // namespace bandscope
