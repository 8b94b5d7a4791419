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
constexpr KeyPress kUpKey{0, keycode::kUp};
constexpr KeyPress kDownKey{0, keycode::kDown};
constexpr KeyPress kLeftKey{0, keycode::kLeft};
constexpr KeyPress kRightKey{0, keycode::kRight};

KeyPress Letter(char c) {
  return KeyPress{static_cast<std::uint8_t>(c), 0};
}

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
  ReadField(54, 7, 54, MakePageAttr(0, 45), answer);
  EXPECT_EQ(answer[0], 'y');
  EXPECT_EQ(Char(0, 7, 54), 'y');
  EXPECT_EQ(Attr(0, 7, 54), 45);
  EXPECT_EQ(TheMachine().keyboard.WaitKey(), Letter('n'));  // the second key is still there
}

TEST_F(ReadFieldTest, SingleKeyModeStoresZeroForAKeyWithoutCharacter) {
  std::array<std::uint8_t, 1> answer{'x'};
  Push(kUpKey);
  ReadField(10, 3, 10, MakePageAttr(0, 7), answer);
  EXPECT_EQ(answer[0], 0);
}

TEST_F(ReadFieldTest, EnterBlankFillsTheRestOfTheField) {
  std::array<std::uint8_t, 6> buffer;
  buffer.fill('x');
  Type("ab");
  Push(kEnterKey);
  ReadField(20, 4, 26, MakePageAttr(1, 0x2E), buffer);
  EXPECT_EQ(AsText(buffer), "ab    ");
  EXPECT_EQ(Text(1, 4, 20, 2), "ab");
  EXPECT_EQ(Attr(1, 4, 21), 0x2E);
  EXPECT_EQ(video().Cursor(1).column, 22);  // the echo moves the cursor of the field's page
}

TEST_F(ReadFieldTest, FullFieldRestartsOnTheNextPrintableKey) {
  std::array<std::uint8_t, 3> buffer{};
  Type("abcd");
  Push(kEnterKey);
  ReadField(10, 2, 13, MakePageAttr(0, 7), buffer);
  EXPECT_EQ(AsText(buffer), "   ");  // the d was dropped by the restart
  EXPECT_EQ(Text(0, 2, 10, 3), "abc");
  EXPECT_EQ(video().Cursor(0).column, 10);
}

TEST_F(ReadFieldTest, AfterARestartOnlyTheNewCharactersAreReturned) {
  std::array<std::uint8_t, 3> buffer{};
  Type("abcde");
  Push(kEnterKey);
  ReadField(10, 2, 13, MakePageAttr(0, 7), buffer);
  EXPECT_EQ(AsText(buffer), "e  ");
  EXPECT_EQ(Text(0, 2, 10, 3), "ebc");  // old characters stay until overwritten
}

TEST_F(ReadFieldTest, BackspaceAtTheStartDoesNothing) {
  std::array<std::uint8_t, 4> buffer{};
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
  EXPECT_EQ(Text(0, 2, 10, 2), "a ");
  EXPECT_EQ(Attr(0, 2, 11), 0x2E);
  EXPECT_EQ(video().Cursor(0).column, 11);
}

TEST_F(ReadFieldTest, EscAfterTypingPutsEscInTheFirstPlace) {
  std::array<std::uint8_t, 5> buffer{};
  Type("ab");
  Push(kEscKey);
  ReadField(10, 2, 15, MakePageAttr(0, 7), buffer);
  EXPECT_EQ(AsText(buffer),
            "\x1b"
            "b   ");
}

TEST_F(ReadFieldTest, IgnoresControlCodesHighCodesAndKeysWithoutCharacter) {
  std::array<std::uint8_t, 4> buffer{};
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
  ReadField(0, 0, 20, MakePageAttr(0, 7), std::span(storage).first(2));
  EXPECT_EQ(AsText(storage), "de--");
}

TEST_F(ReadFieldTest, RunningOutOfKeysEndsTheSession) {
  std::array<std::uint8_t, 4> buffer{};
  Type("ab");
  EXPECT_THROW(ReadField(0, 0, 4, MakePageAttr(0, 7), buffer), SessionEnded);
}

struct KeyCase {
  int mode;
  KeyPress press;
  LockToggles toggles;
  int expected;  // -1: the key is answered with a beep
};

constexpr LockToggles kNone{};
constexpr LockToggles kCaps{.caps = true};
constexpr LockToggles kScroll{.scroll = true};
constexpr LockToggles kBoth{.caps = true, .scroll = true};
constexpr LockToggles kNum{.num = true};
constexpr int kBeep = -1;
constexpr KeyPress kKeypad8{'8', keycode::kUp};
constexpr KeyPress kKeypad2{'2', keycode::kDown};

// Each case pushes its key and then an Esc; a refused key leaves one ring and the Esc.
void CheckCases(std::uint8_t (*reader)(int), const std::vector<KeyCase>& cases) {
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " char " << int{c.press.charCode}
                                      << " key " << int{c.press.keyCode});
    ResetMachine();
    TheMachine().keyboard.Toggles() = c.toggles;
    TheMachine().keyboard.Push(c.press);
    TheMachine().keyboard.Push(kEscKey);
    const int result = reader(c.mode);
    if (c.expected == kBeep) {
      EXPECT_EQ(result, key::kEsc);
      EXPECT_EQ(TheMachine().bell.Rings(), 1u);
    } else {
      EXPECT_EQ(result, c.expected);
      EXPECT_EQ(TheMachine().bell.Rings(), 0u);
    }
  }
}

TEST_F(KeyInputTest, ReadMenuKeyModes) {
  CheckCases(ReadMenuKey, {
                              {0, Letter('a'), kNone, 'a'},   {0, kUpKey, kCaps, 0},
                              {7, Letter('5'), kNone, '5'},   {-1, kEnterKey, kNone, 13},
                              {1, kEscKey, kNone, 27},        {1, kEnterKey, kNone, 13},
                              {1, kUpKey, kNone, 72},         {1, kDownKey, kNone, 80},
                              {1, kLeftKey, kCaps, 75},       {1, kRightKey, kBoth, 77},
                              {1, Letter('H'), kNone, 35},    {1, Letter('h'), kNone, 35},
                              {1, Letter('S'), kNone, kBeep}, {1, kSpaceKey, kNone, kBeep},
                              {1, Letter('5'), kNone, kBeep}, {1, kKeypad8, kNum, kBeep},
                              {2, kSpaceKey, kNone, 32},      {2, kEnterKey, kNone, 13},
                              {2, Letter('S'), kNone, 31},    {2, Letter('s'), kNone, 31},
                              {2, Letter('h'), kNone, 35},    {2, kRightKey, kCaps, 141},
                              {2, kLeftKey, kCaps, 139},      {2, kRightKey, kNone, 77},
                              {2, kUpKey, kCaps, 72},         {2, kDownKey, kCaps, 80},
                              {2, kRightKey, kScroll, 77},    {2, Letter('x'), kNone, kBeep},
                              {3, kSpaceKey, kNone, 32},      {3, kEnterKey, kNone, 13},
                              {3, kLeftKey, kCaps, 139},      {3, kRightKey, kNone, 77},
                              {3, Letter('H'), kNone, 35},    {3, kUpKey, kNone, kBeep},
                              {3, kDownKey, kNone, kBeep},    {3, Letter('s'), kNone, kBeep},
                              {4, kUpKey, kNone, 72},         {4, kDownKey, kCaps, 80},
                              {4, kKeypad8, kNum, 72},        {4, kKeypad2, kNum, 80},
                              {4, kEscKey, kNone, 27},        {4, kLeftKey, kNone, kBeep},
                              {4, kEnterKey, kNone, kBeep},   {4, Letter('h'), kNone, kBeep},
                              {4, Letter('8'), kNum, kBeep},
                          });
}

TEST_F(KeyInputTest, ReadActionKeyModes) {
  CheckCases(ReadActionKey, {
                                {0, Letter('q'), kNone, 'q'},   {9, kRightKey, kNone, 0},
                                {1, kEnterKey, kNone, 13},      {1, kUpKey, kCaps, 136},
                                {1, kDownKey, kCaps, 144},      {1, kLeftKey, kCaps, 139},
                                {1, kRightKey, kCaps, 141},     {1, kRightKey, kScroll, 77},
                                {1, kRightKey, kBoth, 141},     {1, Letter('h'), kNone, 35},
                                {1, kSpaceKey, kNone, kBeep},   {1, kKeypad8, kNum, kBeep},
                                {2, kSpaceKey, kNone, 32},      {2, kEnterKey, kNone, 13},
                                {2, Letter('H'), kNone, 35},    {2, kUpKey, kNone, kBeep},
                                {2, Letter('S'), kNone, kBeep}, {3, kSpaceKey, kNone, 32},
                                {3, kUpKey, kNone, 72},         {3, kLeftKey, kCaps, 139},
                                {3, kUpKey, kScroll, 88},       {3, kDownKey, kScroll, 96},
                                {3, kLeftKey, kScroll, 91},     {3, kRightKey, kScroll, 93},
                                {3, kUpKey, kBoth, 152},        {3, kDownKey, kBoth, 160},
                                {3, kLeftKey, kBoth, 155},      {3, kRightKey, kBoth, 157},
                                {3, kEnterKey, kNone, kBeep},   {4, kEnterKey, kNone, 13},
                                {4, kLeftKey, kCaps, 139},      {4, kRightKey, kNone, 77},
                                {4, kRightKey, kScroll, 77},    {4, kUpKey, kNone, kBeep},
                                {4, kSpaceKey, kNone, kBeep},   {5, kLeftKey, kCaps, 75},
                                {5, kRightKey, kBoth, 77},      {5, Letter('h'), kNone, 35},
                                {5, kEnterKey, kNone, kBeep},   {5, kDownKey, kNone, kBeep},
                                {6, kEnterKey, kNone, 13},      {6, kRightKey, kCaps, 77},
                                {6, kLeftKey, kNone, 75},       {6, kSpaceKey, kNone, kBeep},
                                {6, kUpKey, kNone, kBeep},
                            });
}

TEST_F(KeyInputTest, RefusedKeysBeepEachAndTheReaderWaitsOn) {
  Type("123");
  Push(kUpKey);
  EXPECT_EQ(ReadMenuKey(1), key::kUp);
  EXPECT_EQ(Rings(), 3u);
}

}  // namespace
}  // namespace bandscope::testing
