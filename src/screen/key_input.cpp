// Key readers and line input. Each reader mode is a rule saying which keys it takes
// and which lock toggles count for which arrows; one function applies a rule to a
// key event. Arrows are recognised by key code with no character code, except where a
// rule takes any key reporting an arrow's key code (the keypad with Num Lock on).
#include "screen/key_input.h"

#include <algorithm>
#include <optional>

#include "machine/machine.h"
#include "screen/device_services.h"

namespace bandscope {
namespace {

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

// everyKey overrides the other fields, since Accept tests it first. An arrow named in capsArrows
// or scrollArrows must be in arrows as well, or it is refused before its toggles are looked at.
struct KeyRule {
  bool everyKey = false;  // any key, its character code
  bool esc = false;
  bool enter = false;
  bool space = false;
  bool help = false;
  bool save = false;
  unsigned arrows = kNoArrows;
  unsigned capsArrows = kNoArrows;    // arrows Caps Lock counts for
  unsigned scrollArrows = kNoArrows;  // arrows Scroll Lock counts for
  bool arrowByKeyCodeOnly = false;    // any key reporting an arrow's key code counts
};

constexpr KeyRule kEveryKey{.everyKey = true};

KeyRule MenuRule(MenuReadMode mode) {
  switch (mode) {
    case MenuReadMode::kAnyKey: return kEveryKey;
    case MenuReadMode::kMenu:
      return {.esc = true, .enter = true, .help = true, .arrows = kAllArrows};
    case MenuReadMode::kManualStretch:
      return {.esc = true,
              .enter = true,
              .space = true,
              .help = true,
              .save = true,
              .arrows = kAllArrows,
              .capsArrows = kHorizontal};
    case MenuReadMode::kLinearStretch:
      return {.esc = true,
              .enter = true,
              .space = true,
              .help = true,
              .arrows = kHorizontal,
              .capsArrows = kHorizontal};
    case MenuReadMode::kScrollText:
      return {.esc = true, .arrows = kVertical, .arrowByKeyCodeOnly = true};
  }
  // Reached only by a value that is none of the enumerators; such a mode takes every key.
  return kEveryKey;
}

KeyRule ActionRule(ActionReadMode mode) {
  switch (mode) {
    case ActionReadMode::kAnyKey: return kEveryKey;
    case ActionReadMode::kCursor:
      return {
          .esc = true, .enter = true, .help = true, .arrows = kAllArrows, .capsArrows = kAllArrows};
    case ActionReadMode::kConfirm: return {.esc = true, .enter = true, .space = true, .help = true};
    // Both locks can count at once here: Up with Caps Lock and Scroll Lock on gives its key code
    // plus 64 plus 16. Enter is not in the rule, so it is refused.
    case ActionReadMode::kCorners:
      return {.esc = true,
              .space = true,
              .help = true,
              .arrows = kAllArrows,
              .capsArrows = kAllArrows,
              .scrollArrows = kAllArrows};
    case ActionReadMode::kZoomFactors:
      return {.esc = true,
              .enter = true,
              .help = true,
              .arrows = kHorizontal,
              .capsArrows = kHorizontal};
    case ActionReadMode::kHistogramCursor:
      return {.esc = true, .help = true, .arrows = kHorizontal};
    case ActionReadMode::kMaskRange:
      return {.esc = true, .enter = true, .help = true, .arrows = kHorizontal};
  }
  return kEveryKey;
}

constexpr Arrow kArrowKeys[] = {Arrow::kUp, Arrow::kDown, Arrow::kLeft, Arrow::kRight};

std::optional<Arrow> ArrowOf(std::uint8_t keyCode) {
  for (const Arrow arrow : kArrowKeys) {
    if (static_cast<std::uint8_t>(arrow) == keyCode) return arrow;
  }
  return std::nullopt;
}

unsigned Bit(Arrow arrow) {
  switch (arrow) {
    case Arrow::kUp: return kUpArrow;
    case Arrow::kDown: return kDownArrow;
    case Arrow::kLeft: return kLeftArrow;
    case Arrow::kRight: return kRightArrow;
  }
  return kNoArrows;
}

// The result the rule gives this key, or nothing when the rule does not take it.
std::optional<std::uint8_t> Accept(const KeyRule& rule, const KeyEvent& event) {
  const std::uint8_t c = event.press.charCode;
  // An arrow without a character gives 0 here, so an any-key mode cannot tell one arrow from
  // another.
  if (rule.everyKey) return c;
  if (rule.esc && c == key::kEsc) return key::kEsc;
  if (rule.enter && c == key::kEnter) return key::kEnter;
  if (rule.space && c == key::kSpace) return key::kSpace;
  if (rule.help && (c == 'H' || c == 'h')) return key::kHelp;
  if (rule.save && (c == 'S' || c == 's')) return key::kSave;

  const std::optional<Arrow> arrow = ArrowOf(event.press.keyCode);
  // With Num Lock on, the keypad's 8 reports Up's key code together with the character '8'. The
  // character makes it no arrow, unless the rule goes by key code alone.
  if (!arrow || (c != 0 && !rule.arrowByKeyCodeOnly)) return std::nullopt;
  const unsigned bit = Bit(*arrow);
  if ((rule.arrows & bit) == 0) return std::nullopt;
  // A toggle that does not count for this arrow is dropped rather than making the key refused.
  // Under kManualStretch with Caps Lock on, Left gives its key code plus 64, while Up gives its
  // plain code.
  return ArrowCode({.arrow = *arrow,
                    .capsLock = event.toggles.caps && (rule.capsArrows & bit) != 0,
                    .scrollLock = event.toggles.scroll && (rule.scrollArrows & bit) != 0});
}

bool IsUndoOrRedo(KeyPress press) {
  return press == kUndoPress || press == kRedoPress;
}

// What was printed reaches its file before each wait, so whatever ends the run while it
// waits (a kill, a closed window, the end of a key script) leaves the whole printout. An
// undo or a redo where the wait does not take them is passed over, so that no screen's
// keys change.
KeyEvent WaitKeyIn(const KeyWait& wait) {
  Machine& machine = TheMachine();
  for (;;) {
    machine.printer.Flush();
    const KeyEvent event = machine.keyboard.WaitKey(&wait);
    if (wait.undo != nullptr || !IsUndoOrRedo(event.press)) return event;
  }
}

std::uint8_t ReadKey(const KeyRule& rule, const KeyWait& wait) {
  for (;;) {
    const KeyEvent event = WaitKeyIn(wait);
    if (IsUndoOrRedo(event.press)) return event.press.keyCode;
    if (const auto result = Accept(rule, event)) return *result;
    ReportEvent("key refused");
    Beep();
  }
}

void Echo(std::uint8_t c, int row, int column, PageAttr pageAttr) {
  // WriteString gets a view of this local, which is enough because the text is drawn before the
  // call returns.
  const char text = static_cast<char>(c);
  WriteString(kAdvanceCursor, std::string_view(&text, 1), row, column, 1, pageAttr);
}

}  // namespace

// A width larger than the buffer is cut to the buffer, so the field can never write
// past it.
void ReadField(int startColumn, int row, int endColumn, PageAttr pageAttr,
               std::span<std::uint8_t> buffer) {
  if (buffer.empty()) return;
  const int page = pageAttr >> 8;

  if (endColumn == startColumn) {
    buffer[0] = WaitKeyIn({.reader = KeyReader::kSingleKey}).press.charCode;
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
    const std::uint8_t c = WaitKeyIn({.reader = KeyReader::kField}).press.charCode;
    if (c >= kFirstPrintable && c <= kLastPrintable) {
      if (typed >= width) {
        restart();
        continue;
      }
      field[typed] = c;
      Echo(c, row, startColumn + typed, pageAttr);
      ++typed;
    } else if (c == kBackspaceCharacter) {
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

// Tries the 16 combinations of arrow and toggles against ArrowCode instead of undoing the sum, so
// the offsets are applied in one place only. The first match wins, so a change to the offsets must
// keep the 16 codes distinct.
std::optional<ArrowKey> DecodeArrow(std::uint8_t code) {
  for (const Arrow arrow : kArrowKeys) {
    for (const bool capsLock : {false, true}) {
      for (const bool scrollLock : {false, true}) {
        const ArrowKey key{arrow, capsLock, scrollLock};
        if (ArrowCode(key) == code) return key;
      }
    }
  }
  return std::nullopt;
}

std::uint8_t ReadMenuKey(MenuReadMode mode) {
  // The view stays null, so CurrentKeyWait shows the mode but no shape to point at.
  return ReadKey(MenuRule(mode), {.reader = KeyReader::kMenuKey, .menuMode = mode});
}

std::uint8_t ReadActionKey(ActionReadMode mode) {
  return ReadKey(ActionRule(mode), {.reader = KeyReader::kActionKey, .actionMode = mode});
}

std::uint8_t ReadMenuKey(MenuReadMode mode, const ScreenView& view, const UndoSteps* undo) {
  return ReadKey(MenuRule(mode),
                 {.reader = KeyReader::kMenuKey, .menuMode = mode, .view = &view, .undo = undo});
}

std::uint8_t ReadActionKey(ActionReadMode mode, const ScreenView& view) {
  return ReadKey(ActionRule(mode),
                 {.reader = KeyReader::kActionKey, .actionMode = mode, .view = &view});
}

// The result is never null: without a wait it refers to a constant whose reader is kNone. During a
// wait it refers to the reader's own KeyWait, so the reference must not be kept after that wait
// ends.
const KeyWait& CurrentKeyWait() {
  static constexpr KeyWait kNoWait{};
  const KeyWait* wait = TheMachine().keyboard.WaitInProgress();
  return wait != nullptr ? *wait : kNoWait;
}

}  // namespace bandscope
