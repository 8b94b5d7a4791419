/*
 * Checks the readers that turn queued key presses into field text or one-byte key codes. Each test
 * queues its keys first and then calls a reader, which takes them from the shared machine's
 * keyboard; the results are the returned code or buffer, the echo on the text page, the cursor and
 * the number of bell rings. The field reader ignores keys it cannot use, while the menu and action
 * readers beep and wait on. Keys must be queued before the call, because a reader that finds the
 * queue empty ends the session by throwing SessionEnded.
 */
#include "screen/key_input.h"

#include <array>
#include <string>
#include <vector>

#include "screen_fixture.h"

namespace bandscope::testing {
namespace {

constexpr KeyPress kEscKey{27, keycode::kEsc};
constexpr KeyPress kEnterKey{13, keycode::kEnter};
constexpr KeyPress kSpaceKey{' ', keycode::kSpace};
constexpr KeyPress kBackspaceKey{8, keycode::kBackspace};
// Arrow keys carry no character, only a key code; readers that return the character give 0 for
// them.
constexpr KeyPress kUpKey{0, keycode::kUp};
constexpr KeyPress kDownKey{0, keycode::kDown};
constexpr KeyPress kLeftKey{0, keycode::kLeft};
constexpr KeyPress kRightKey{0, keycode::kRight};

// The key code stays 0, so a reader that accepts such a press must have recognised it by its
// character.
KeyPress Letter(char c) {
  return KeyPress{static_cast<std::uint8_t>(c), 0};
}

// Adds short helpers for queuing keys and counting rings to the screen fixture. Push and Type only
// queue; nothing is read until a test calls a reader.
class KeyInputTest : public ScreenTest {
 protected:
  static void Push(KeyPress key) { TheMachine().keyboard.Push(key); }
  static void Type(std::string_view text) {
    for (char c : text) Push(Letter(c));
  }
  static std::string AsText(std::span<const std::uint8_t> buffer) {
    return std::string(buffer.begin(), buffer.end());
  }
  static unsigned long Rings() { return TheMachine().bell.Rings(); }
};

using ReadFieldTest = KeyInputTest;

TEST_F(ReadFieldTest, SingleKeyModeTakesOneKeyWithoutEnter) {
  std::array<std::uint8_t, 1> answer{};
  Type("yn");
  // The arguments are start column, row, end column, page with attribute, and buffer. Equal start
  // and end columns select the single-key mode, which returns after one key.
  ReadField(54, 7, 54, MakePageAttr(0, 45), answer);
  EXPECT_EQ(answer[0], 'y');
  EXPECT_EQ(Char(0, 7, 54), 'y');
  EXPECT_EQ(Attr(0, 7, 54), 45);
  EXPECT_EQ(TheMachine().keyboard.WaitKey().press, Letter('n'));  // the second key is still there
}

TEST_F(ReadFieldTest, SingleKeyModeStoresZeroForAKeyWithoutCharacter) {
  // The old 'x' shows that the zero is really written and not left over.
  std::array<std::uint8_t, 1> answer{'x'};
  Push(kUpKey);
  ReadField(10, 3, 10, MakePageAttr(0, 7), answer);
  EXPECT_EQ(answer[0], 0);
}

TEST_F(ReadFieldTest, EnterBlankFillsTheRestOfTheField) {
  std::array<std::uint8_t, 6> buffer;
  // Filled with 'x' so that the blanks after "ab" can only come from the reader.
  buffer.fill('x');
  Type("ab");
  Push(kEnterKey);
  // The end column is exclusive: 20 to 26 gives six places, as many as the buffer has.
  ReadField(20, 4, 26, MakePageAttr(1, 0x2E), buffer);
  EXPECT_EQ(AsText(buffer), "ab    ");
  EXPECT_EQ(Text(1, 4, 20, 2), "ab");
  EXPECT_EQ(Attr(1, 4, 21), 0x2E);
  EXPECT_EQ(video().Cursor(1).column, 22);  // the echo moves the cursor of the field's page
}

TEST_F(ReadFieldTest, FullFieldRestartsOnTheNextPrintableKey) {
  std::array<std::uint8_t, 3> buffer{};
  // The field holds three characters. The fourth key finds it full, so it empties the buffer and
  // moves the cursor back to column 10, but is itself neither stored nor echoed.
  Type("abcd");
  Push(kEnterKey);
  ReadField(10, 2, 13, MakePageAttr(0, 7), buffer);
  EXPECT_EQ(AsText(buffer), "   ");  // the d was dropped by the restart
  EXPECT_EQ(Text(0, 2, 10, 3), "abc");
  EXPECT_EQ(video().Cursor(0).column, 10);
}

TEST_F(ReadFieldTest, AfterARestartOnlyTheNewCharactersAreReturned) {
  std::array<std::uint8_t, 3> buffer{};
  // The d triggers the restart and is lost; the e is the first character of the new entry and
  // overwrites only the a on the screen.
  Type("abcde");
  Push(kEnterKey);
  ReadField(10, 2, 13, MakePageAttr(0, 7), buffer);
  EXPECT_EQ(AsText(buffer), "e  ");
  EXPECT_EQ(Text(0, 2, 10, 3), "ebc");  // old characters stay until overwritten
}

TEST_F(ReadFieldTest, BackspaceAtTheStartDoesNothing) {
  std::array<std::uint8_t, 4> buffer{};
  // Column 9 is just left of the field; a backspace that went past the start would wipe the Q.
  WriteString(kKeepCursor, "Q", 2, 9, 1, MakePageAttr(0, 7));
  Push(kBackspaceKey);
  Type("a");
  Push(kEnterKey);
  ReadField(10, 2, 14, MakePageAttr(0, 7), buffer);
  EXPECT_EQ(AsText(buffer), "a   ");
  EXPECT_EQ(Char(0, 2, 9), 'Q');
}

TEST_F(ReadFieldTest, BackspaceBlanksTheLastCharacterOnScreenAndInBuffer) {
  std::array<std::uint8_t, 4> buffer{};
  Type("ab");
  Push(kBackspaceKey);
  Push(kEnterKey);
  ReadField(10, 2, 14, MakePageAttr(0, 0x2E), buffer);
  EXPECT_EQ(AsText(buffer), "a   ");
  // The erased place becomes a blank in the field's own attribute, and the cursor steps back from
  // 12 to 11 onto it.
  EXPECT_EQ(Text(0, 2, 10, 2), "a ");
  EXPECT_EQ(Attr(0, 2, 11), 0x2E);
  EXPECT_EQ(video().Cursor(0).column, 11);
}

TEST_F(ReadFieldTest, EscAfterTypingPutsEscInTheFirstPlace) {
  std::array<std::uint8_t, 5> buffer{};
  Type("ab");
  Push(kEscKey);
  ReadField(10, 2, 15, MakePageAttr(0, 7), buffer);
  // Esc ends the entry and overwrites only the first place, so the b survives and the rest is
  // blank; a caller can recognise the cancel by the first byte alone. The literal is split because
  // b is a hex digit and would otherwise be read as part of the escape.
  EXPECT_EQ(AsText(buffer),
            "\x1b"
            "b   ");
}

TEST_F(ReadFieldTest, IgnoresControlCodesHighCodesAndKeysWithoutCharacter) {
  std::array<std::uint8_t, 4> buffer{};
  // An arrow without a character, a control code and a code above the ASCII range are all dropped
  // without a beep, unlike refused keys in the menu and action readers.
  Push(kLeftKey);
  Push(KeyPress{9, keycode::kTab});
  Push(KeyPress{200, 0});
  Type("z");
  Push(kEnterKey);
  ReadField(0, 0, 4, MakePageAttr(0, 7), buffer);
  EXPECT_EQ(AsText(buffer), "z   ");
  EXPECT_EQ(Rings(), 0u);
}

TEST_F(ReadFieldTest, AFieldWiderThanTheBufferStaysInTheBuffer) {
  std::array<std::uint8_t, 4> storage{'-', '-', '-', '-'};
  Type("abcde");
  Push(kEnterKey);
  // The screen field is 20 columns wide, but the reader is given only two bytes. So a and b fill
  // it, c causes the restart and is lost, and d and e are stored. The dashes behind the span must
  // stay untouched.
  ReadField(0, 0, 20, MakePageAttr(0, 7), std::span(storage).first(2));
  EXPECT_EQ(AsText(storage), "de--");
}

TEST_F(ReadFieldTest, RunningOutOfKeysEndsTheSession) {
  std::array<std::uint8_t, 4> buffer{};
  // No Enter follows, so after the b the reader waits on an empty queue; it must throw and not
  // hang.
  Type("ab");
  EXPECT_THROW(ReadField(0, 0, 4, MakePageAttr(0, 7), buffer), SessionEnded);
}

// One row of a reader table: the mode, the key, the lock toggles in force and the code the reader
// should return.
template <typename Mode>
struct KeyCase {
  Mode mode;
  KeyPress press;
  LockToggles toggles;
  // An int and not a byte, so that -1 cannot be mistaken for a key code.
  int expected;  // -1: the key is answered with a beep
};

constexpr LockToggles kNone{};
constexpr LockToggles kCaps{.caps = true};
constexpr LockToggles kScroll{.scroll = true};
constexpr LockToggles kBoth{.caps = true, .scroll = true};
constexpr LockToggles kNum{.num = true};
constexpr int kBeep = -1;
// With Num Lock on, the keypad sends a digit together with the key code of an arrow. This pair
// shows whether a mode goes by the character or by the key code.
constexpr KeyPress kKeypad8{'8', keycode::kUp};
constexpr KeyPress kKeypad2{'2', keycode::kDown};

// Each case pushes its key and then an Esc; a refused key leaves one ring and the Esc.
template <typename Mode>
void CheckCases(std::uint8_t (*reader)(Mode), const std::vector<KeyCase<Mode>>& cases) {
  for (const KeyCase<Mode>& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << static_cast<int>(c.mode) << " char "
                                      << int{c.press.charCode} << " key " << int{c.press.keyCode});
    // An accepted key leaves the Esc of its case in the queue, and rings would add up, so each
    // case starts from a fresh machine.
    ResetMachine();
    TheMachine().keyboard.Toggles() = c.toggles;
    TheMachine().keyboard.Push(c.press);
    // Gives the reader something to return after it refuses the key; without it, a refused key
    // would end in SessionEnded.
    TheMachine().keyboard.Push(kEscKey);
    const int result = reader(c.mode);
    if (c.expected == kBeep) {
      EXPECT_EQ(result, key::kEsc);
      // The ring tells a refused key from an accepted one, since an Esc under test returns the
      // same code without a beep.
      EXPECT_EQ(TheMachine().bell.Rings(), 1u);
    } else {
      EXPECT_EQ(result, c.expected);
      EXPECT_EQ(TheMachine().bell.Rings(), 0u);
    }
  }
}

TEST_F(KeyInputTest, ReadMenuKeyModes) {
  using enum MenuReadMode;
  // Plain arrows return their key codes, 72, 80, 75 and 77. Where Caps Lock counts it adds 64, so
  // right becomes 77 + 64 = 141; in the two stretch modes this holds for left and right only, and
  // kMenu ignores it. H and S return 35 and 31 in either case. kScrollText goes by the key code,
  // so keypad 8 under Num Lock scrolls up while a bare '8' is refused; kMenu refuses that same
  // keypad key.
  CheckCases<MenuReadMode>(ReadMenuKey, {
                                            {kAnyKey, Letter('a'), kNone, 'a'},
                                            {kAnyKey, kUpKey, kCaps, 0},
                                            {kAnyKey, Letter('5'), kNone, '5'},
                                            {kAnyKey, kEnterKey, kNone, 13},
                                            {kMenu, kEscKey, kNone, 27},
                                            {kMenu, kEnterKey, kNone, 13},
                                            {kMenu, kUpKey, kNone, 72},
                                            {kMenu, kDownKey, kNone, 80},
                                            {kMenu, kLeftKey, kCaps, 75},
                                            {kMenu, kRightKey, kBoth, 77},
                                            {kMenu, Letter('H'), kNone, 35},
                                            {kMenu, Letter('h'), kNone, 35},
                                            {kMenu, Letter('S'), kNone, kBeep},
                                            {kMenu, kSpaceKey, kNone, kBeep},
                                            {kMenu, Letter('5'), kNone, kBeep},
                                            {kMenu, kKeypad8, kNum, kBeep},
                                            {kManualStretch, kSpaceKey, kNone, 32},
                                            {kManualStretch, kEnterKey, kNone, 13},
                                            {kManualStretch, Letter('S'), kNone, 31},
                                            {kManualStretch, Letter('s'), kNone, 31},
                                            {kManualStretch, Letter('h'), kNone, 35},
                                            {kManualStretch, kRightKey, kCaps, 141},
                                            {kManualStretch, kLeftKey, kCaps, 139},
                                            {kManualStretch, kRightKey, kNone, 77},
                                            {kManualStretch, kUpKey, kCaps, 72},
                                            {kManualStretch, kDownKey, kCaps, 80},
                                            {kManualStretch, kRightKey, kScroll, 77},
                                            {kManualStretch, Letter('x'), kNone, kBeep},
                                            {kLinearStretch, kSpaceKey, kNone, 32},
                                            {kLinearStretch, kEnterKey, kNone, 13},
                                            {kLinearStretch, kLeftKey, kCaps, 139},
                                            {kLinearStretch, kRightKey, kNone, 77},
                                            {kLinearStretch, Letter('H'), kNone, 35},
                                            {kLinearStretch, kUpKey, kNone, kBeep},
                                            {kLinearStretch, kDownKey, kNone, kBeep},
                                            {kLinearStretch, Letter('s'), kNone, kBeep},
                                            {kScrollText, kUpKey, kNone, 72},
                                            {kScrollText, kDownKey, kCaps, 80},
                                            {kScrollText, kKeypad8, kNum, 72},
                                            {kScrollText, kKeypad2, kNum, 80},
                                            {kScrollText, kEscKey, kNone, 27},
                                            {kScrollText, kLeftKey, kNone, kBeep},
                                            {kScrollText, kEnterKey, kNone, kBeep},
                                            {kScrollText, Letter('h'), kNone, kBeep},
                                            {kScrollText, Letter('8'), kNum, kBeep},
                                        });
}

TEST_F(KeyInputTest, ReadActionKeyModes) {
  using enum ActionReadMode;
  // Caps Lock adds 64 and Scroll Lock 16 to an arrow's code. Only kCorners uses both: up is 72,
  // with Scroll Lock 88, with both 152. kCursor and kZoomFactors take Caps Lock but ignore Scroll
  // Lock, so right under both gives 141 in kCursor. kHistogramCursor and kMaskRange return the
  // plain code whatever the toggles. kAnyKey returns the character, which is 0 for an arrow.
  CheckCases<ActionReadMode>(ReadActionKey, {
                                                {kAnyKey, Letter('q'), kNone, 'q'},
                                                {kAnyKey, kRightKey, kNone, 0},
                                                {kCursor, kEnterKey, kNone, 13},
                                                {kCursor, kUpKey, kCaps, 136},
                                                {kCursor, kDownKey, kCaps, 144},
                                                {kCursor, kLeftKey, kCaps, 139},
                                                {kCursor, kRightKey, kCaps, 141},
                                                {kCursor, kRightKey, kScroll, 77},
                                                {kCursor, kRightKey, kBoth, 141},
                                                {kCursor, Letter('h'), kNone, 35},
                                                {kCursor, kSpaceKey, kNone, kBeep},
                                                {kCursor, kKeypad8, kNum, kBeep},
                                                {kConfirm, kSpaceKey, kNone, 32},
                                                {kConfirm, kEnterKey, kNone, 13},
                                                {kConfirm, Letter('H'), kNone, 35},
                                                {kConfirm, kUpKey, kNone, kBeep},
                                                {kConfirm, Letter('S'), kNone, kBeep},
                                                {kCorners, kSpaceKey, kNone, 32},
                                                {kCorners, kUpKey, kNone, 72},
                                                {kCorners, kLeftKey, kCaps, 139},
                                                {kCorners, kUpKey, kScroll, 88},
                                                {kCorners, kDownKey, kScroll, 96},
                                                {kCorners, kLeftKey, kScroll, 91},
                                                {kCorners, kRightKey, kScroll, 93},
                                                {kCorners, kUpKey, kBoth, 152},
                                                {kCorners, kDownKey, kBoth, 160},
                                                {kCorners, kLeftKey, kBoth, 155},
                                                {kCorners, kRightKey, kBoth, 157},
                                                {kCorners, kEnterKey, kNone, kBeep},
                                                {kZoomFactors, kEnterKey, kNone, 13},
                                                {kZoomFactors, kLeftKey, kCaps, 139},
                                                {kZoomFactors, kRightKey, kNone, 77},
                                                {kZoomFactors, kRightKey, kScroll, 77},
                                                {kZoomFactors, kUpKey, kNone, kBeep},
                                                {kZoomFactors, kSpaceKey, kNone, kBeep},
                                                {kHistogramCursor, kLeftKey, kCaps, 75},
                                                {kHistogramCursor, kRightKey, kBoth, 77},
                                                {kHistogramCursor, Letter('h'), kNone, 35},
                                                {kHistogramCursor, kEnterKey, kNone, kBeep},
                                                {kHistogramCursor, kDownKey, kNone, kBeep},
                                                {kMaskRange, kEnterKey, kNone, 13},
                                                {kMaskRange, kRightKey, kCaps, 77},
                                                {kMaskRange, kLeftKey, kNone, 75},
                                                {kMaskRange, kSpaceKey, kNone, kBeep},
                                                {kMaskRange, kUpKey, kNone, kBeep},
                                            });
}

// Marking corners reads every arrow with both toggles; decoding the code gives back
// the arrow and the toggles it was typed with.
TEST_F(KeyInputTest, CornerArrowCodesDecodeToTheArrowAndItsToggles) {
  const struct {
    KeyPress press;
    Arrow arrow;
  } arrows[] = {{kUpKey, Arrow::kUp},
                {kDownKey, Arrow::kDown},
                {kLeftKey, Arrow::kLeft},
                {kRightKey, Arrow::kRight}};
  for (const auto& a : arrows) {
    // Four arrows under four toggle states give the sixteen codes that the next test counts.
    for (const LockToggles toggles : {kNone, kCaps, kScroll, kBoth}) {
      ResetMachine();
      TheMachine().keyboard.Toggles() = toggles;
      Push(a.press);
      const auto decoded = DecodeArrow(ReadActionKey(ActionReadMode::kCorners));
      // An ASSERT, because the lines below dereference the result.
      ASSERT_TRUE(decoded.has_value());
      EXPECT_EQ(decoded->arrow, a.arrow);
      EXPECT_EQ(decoded->capsLock, toggles.caps);
      EXPECT_EQ(decoded->scrollLock, toggles.scroll);
    }
  }
}

TEST(ArrowCodes, OnlyTheSixteenArrowCodesDecodeAndEachEncodesBack) {
  int decoded = 0;
  for (int code = 0; code < 256; ++code) {
    const auto arrow = DecodeArrow(static_cast<std::uint8_t>(code));
    if (!arrow) continue;
    ++decoded;
    // Encoding back to the same number also proves that no two codes decode to the same arrow and
    // toggles.
    EXPECT_EQ(ArrowCode(*arrow), code);
  }
  // Exactly four arrows times four toggle states, so no other byte is taken for an arrow.
  EXPECT_EQ(decoded, 16);
  // These codes come from the same readers as the arrows, so a caller must be able to tell them
  // apart by the value alone.
  for (const std::uint8_t other : {key::kEsc, key::kEnter, key::kSpace, key::kHelp, key::kSave}) {
    EXPECT_FALSE(DecodeArrow(other)) << int{other};
  }
}

TEST_F(KeyInputTest, RefusedKeysBeepEachAndTheReaderWaitsOn) {
  // None of the digits is valid in this mode: each is used up with one beep, and the same call
  // then returns the arrow behind them.
  Type("123");
  Push(kUpKey);
  EXPECT_EQ(ReadMenuKey(MenuReadMode::kMenu), key::kUp);
  EXPECT_EQ(Rings(), 3u);
}

}  // namespace
}  // namespace bandscope::testing
