// Key readers and line input. Each reader mode is a rule saying which keys it takes
// and which lock toggles it adds to which arrows; one function applies a rule to a
// key press. Arrows are recognised by key code with no character code, except where a
// rule takes any key reporting an arrow's key code (the keypad with Num Lock on).
#include "screen/key_input.h"

#include <algorithm>
#include <optional>

#include "machine/machine.h"

namespace bandscope {
namespace {

constexpr std::uint8_t kBackspaceChar = 8;
constexpr std::uint8_t kFirstPrintable = 32;
constexpr std::uint8_t kLastPrintable = 127;
constexpr std::uint8_t kBlank = ' ';

// Arrow sets, one bit per arrow.
enum Arrows : unsigned {
  kNoArrows = 0,
  kUpArrow = 1,
  kDownArrow = 2,
  kLeftArrow = 4,
  kRightArrow = 8,
  kVertical = kUpArrow | kDownArrow,
  kHorizontal = kLeftArrow | kRightArrow,
  kAllArrows = kVertical | kHorizontal,
};

struct KeyRule {
  bool everyKey = false;  // mode 0: any key, its character code
  bool esc = false;
  bool enter = false;
  bool space = false;
  bool help = false;
  bool save = false;
  unsigned arrows = kNoArrows;
  unsigned capsArrows = kNoArrows;    // arrows that gain 64 with Caps Lock on
  unsigned scrollArrows = kNoArrows;  // arrows that gain 16 with Scroll Lock on
  bool arrowByKeyCodeOnly = false;    // any key reporting an arrow's key code counts
};

constexpr KeyRule kEveryKey{.everyKey = true};

KeyRule MenuRule(int mode) {
  switch (mode) {
    case 1: return {.esc = true, .enter = true, .help = true, .arrows = kAllArrows};
    case 2:
      return {.esc = true,
              .enter = true,
              .space = true,
              .help = true,
              .save = true,
              .arrows = kAllArrows,
              .capsArrows = kHorizontal};
    case 3:
      return {.esc = true,
              .enter = true,
              .space = true,
              .help = true,
              .arrows = kHorizontal,
              .capsArrows = kHorizontal};
    case 4: return {.esc = true, .arrows = kVertical, .arrowByKeyCodeOnly = true};
    default: return kEveryKey;
  }
}

KeyRule ActionRule(int mode) {
  switch (mode) {
    case 1:
      return {
          .esc = true, .enter = true, .help = true, .arrows = kAllArrows, .capsArrows = kAllArrows};
    case 2: return {.esc = true, .enter = true, .space = true, .help = true};
    case 3:
      return {.esc = true,
              .space = true,
              .help = true,
              .arrows = kAllArrows,
              .capsArrows = kAllArrows,
              .scrollArrows = kAllArrows};
    case 4:
      return {.esc = true,
              .enter = true,
              .help = true,
              .arrows = kHorizontal,
              .capsArrows = kHorizontal};
    case 5: return {.esc = true, .help = true, .arrows = kHorizontal};
    case 6: return {.esc = true, .enter = true, .help = true, .arrows = kHorizontal};
    default: return kEveryKey;
  }
}

unsigned ArrowOf(std::uint8_t keyCode) {
  switch (keyCode) {
    case keycode::kUp: return kUpArrow;
    case keycode::kDown: return kDownArrow;
    case keycode::kLeft: return kLeftArrow;
    case keycode::kRight: return kRightArrow;
    default: return kNoArrows;
  }
}

// The result the rule gives this key press, or nothing when the rule does not take it.
std::optional<std::uint8_t> Accept(const KeyRule& rule, KeyPress press,
                                   const LockToggles& toggles) {
  const std::uint8_t c = press.charCode;
  if (rule.everyKey) return c;
  if (rule.esc && c == key::kEsc) return key::kEsc;
  if (rule.enter && c == key::kEnter) return key::kEnter;
  if (rule.space && c == key::kSpace) return key::kSpace;
  if (rule.help && (c == 'H' || c == 'h')) return key::kHelp;
  if (rule.save && (c == 'S' || c == 's')) return key::kSave;

  const unsigned arrow = ArrowOf(press.keyCode);
  const bool isArrow = arrow != kNoArrows && (c == 0 || rule.arrowByKeyCodeOnly);
  if (!isArrow || (rule.arrows & arrow) == 0) return std::nullopt;
  int result = press.keyCode;
  if (toggles.caps && (rule.capsArrows & arrow) != 0) result += key::kCapsStep;
  if (toggles.scroll && (rule.scrollArrows & arrow) != 0) result += key::kScrollStep;
  return static_cast<std::uint8_t>(result);
}

std::uint8_t ReadKey(const KeyRule& rule) {
  Keyboard& keyboard = TheMachine().keyboard;
  for (;;) {
    const KeyPress press = keyboard.WaitKey();
    if (const auto result = Accept(rule, press, keyboard.Toggles())) return *result;
    Beep();
  }
}

void Echo(std::uint8_t c, int row, int column, PageAttr pageAttr) {
  const char text = static_cast<char>(c);
  WriteString(kAdvanceCursor, std::string_view(&text, 1), row, column, 1, pageAttr);
}

}  // namespace

// A width larger than the buffer is cut to the buffer, so the field can never write
// past it.
void ReadField(int startColumn, int row, int endColumn, PageAttr pageAttr,
               std::span<std::uint8_t> buffer) {
  if (buffer.empty()) return;
  Keyboard& keyboard = TheMachine().keyboard;
  const int page = pageAttr >> 8;

  if (endColumn == startColumn) {
    buffer[0] = keyboard.WaitKey().charCode;
    Echo(buffer[0], row, startColumn, pageAttr);
    return;
  }

  const int width = std::clamp(endColumn - startColumn, 0, static_cast<int>(buffer.size()));
  const auto field = buffer.first(static_cast<std::size_t>(width));
  int typed = 0;  // characters in the field; the next one goes to field[typed]
  const auto restart = [&] {
    std::fill(field.begin(), field.end(), kBlank);
    SetCursorPosition(page, row, startColumn);
    typed = 0;
  };

  restart();
  for (;;) {
    const std::uint8_t c = keyboard.WaitKey().charCode;
    if (c >= kFirstPrintable && c <= kLastPrintable) {
      if (typed >= width) {
        restart();
        continue;
      }
      field[typed] = c;
      Echo(c, row, startColumn + typed, pageAttr);
      ++typed;
    } else if (c == kBackspaceChar) {
      if (typed == 0) continue;
      --typed;
      field[typed] = kBlank;
      WriteString(kKeepCursor, " ", row, startColumn + typed, 1, pageAttr);
      SetCursorPosition(page, row, startColumn + typed);
    } else if (c == key::kEnter) {
      std::fill(field.begin() + typed, field.end(), kBlank);
      return;
    } else if (c == key::kEsc) {
      buffer[0] = key::kEsc;
      return;
    }
  }
}

std::uint8_t ReadMenuKey(int mode) {
  return ReadKey(MenuRule(mode));
}

std::uint8_t ReadActionKey(int mode) {
  return ReadKey(ActionRule(mode));
}

}  // namespace bandscope
