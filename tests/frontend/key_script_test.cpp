/*
 * Checks how the text of a key script turns into steps and how mistakes in it are reported. Two
 * tables drive the parser: one pairs scripts with the exact steps expected, the other with the
 * line, column and part of the message of an error, in which case no steps may come back. Further
 * tests hold the step-by-step reader against the check of the whole script, keep repeats as
 * counts, and read pointer events back from their tokens. Toggles and keypad keys stay symbolic in
 * the steps, because the press they give depends on Num Lock at delivery.
 */
#include "frontend/script/key_script.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace bandscope {
namespace {

// Takes ints so that the tables can mix character literals and plain numbers. The first is the
// character code, 0 for keys such as the arrows; the second is the key code.
KeyPress Key(int charCode, int keyCode) {
  return KeyPress{static_cast<std::uint8_t>(charCode), static_cast<std::uint8_t>(keyCode)};
}

// Scripts shown in test names with control and non-ASCII bytes escaped.
std::string Printable(const std::string& script) {
  std::string text;
  for (const char c : script) {
    // Bytes from 0x80 up would be negative where char is signed and would print with extra digits.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      text += c;
    } else {
      // Room for the backslash, the x, two hex digits and the closing zero: byte 0xC3 becomes
      // \xC3.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      text += escaped;
    }
  }
  return text;
}

struct ParseCase {
  std::string script;
  // A bare key, toggle, shot or pointer event converts to a step with a count of 1, so the tables
  // spell out ScriptStep only for larger counts or a count on a toggle or keypad key.
  std::vector<ScriptStep> steps;
};

void PrintTo(const ParseCase& c, std::ostream* os) {
  *os << Printable(c.script);
}

class KeyScriptParses : public ::testing::TestWithParam<ParseCase> {};

TEST_P(KeyScriptParses, IntoSteps) {
  const ParseCase& c = GetParam();
  const ParsedKeyScript parsed = ParseKeyScript(c.script);
  // Stops the test here, since comparing steps after an error would only add noise. Describe is
  // reached only on failure, when there is an error to describe.
  ASSERT_FALSE(parsed.error) << parsed.error->Describe();
  EXPECT_EQ(parsed.steps, c.steps) << "script: " << c.script;
}

// The key code names the key and not the character: h and H share 35. A code-page-437 character
// without a US key gets key code 0, so the bytes C3 A9 give character 130 and key 0. A comment
// runs to the first ">", which is why the "<" inside one opens nothing.
INSTANTIATE_TEST_SUITE_P(
    Scripts, KeyScriptParses,
    ::testing::Values(
        // Plain characters carry the key code of their US key, shifted or not.
        ParseCase{"hH", {Key('h', 35), Key('H', 35)}},
        ParseCase{"s1!0)", {Key('s', 31), Key('1', 2), Key('!', 2), Key('0', 11), Key(')', 11)}},
        ParseCase{
            "-_=+[{]};:'\"",
            {Key('-', 12), Key('_', 12), Key('=', 13), Key('+', 13), Key('[', 26), Key('{', 26),
             Key(']', 27), Key('}', 27), Key(';', 39), Key(':', 39), Key('\'', 40), Key('"', 40)}},
        ParseCase{"`~\\|,.>/?@#$%^&*(",
                  {Key('`', 41), Key('~', 41), Key('\\', 43), Key('|', 43), Key(',', 51),
                   Key('.', 52), Key('>', 52), Key('/', 53), Key('?', 53), Key('@', 3), Key('#', 4),
                   Key('$', 5), Key('%', 6), Key('^', 7), Key('&', 8), Key('*', 9), Key('(', 10)}},
        ParseCase{"z m", {Key('z', 44), Key(' ', 57), Key('m', 50)}},
        // Line breaks of every convention are ignored.
        ParseCase{"a\nb\r\nc\rd", {Key('a', 30), Key('b', 48), Key('c', 46), Key('d', 32)}},
        // Named keys, case-insensitive, with repeats.
        ParseCase{"<Esc><ENTER><space><Backspace><Tab>",
                  {Key(27, 1), Key(13, 28), Key(' ', 57), Key(8, 14), Key(9, 15)}},
        ParseCase{"<Up><down><LEFT><Right>", {Key(0, 72), Key(0, 80), Key(0, 75), Key(0, 77)}},
        ParseCase{"<Home><End><PgUp><PgDn><Ins><Del>",
                  {Key(0, 71), Key(0, 79), Key(0, 73), Key(0, 81), Key(0, 82), Key(0, 83)}},
        ParseCase{"<F1><f5><F10>", {Key(0, 59), Key(0, 63), Key(0, 68)}},
        // A repeat stays one step that carries its count.
        ParseCase{"<Down*3>x", {ScriptStep{Key(0, 80), 3}, Key('x', 45)}},
        ParseCase{"<Lt><lt*2>", {Key('<', 51), ScriptStep{Key('<', 51), 2}}},
        ParseCase{"<Esc*1><Up*100000>", {Key(27, 1), ScriptStep{Key(0, 72), 100000}}},
        ParseCase{"<Down*2><Down*2>", {ScriptStep{Key(0, 80), 2}, ScriptStep{Key(0, 80), 2}}},
        // Toggles and keypad keys stay symbolic until they are delivered.
        ParseCase{"<CapsLock><numlock><ScrollLock>",
                  {LockToggle::kCaps, LockToggle::kNum, LockToggle::kScroll}},
        ParseCase{"<KP0><kp8*2>", {KeypadKey{0}, ScriptStep{KeypadKey{8}, 2}}},
        ParseCase{"<CapsLock*3>", {ScriptStep{LockToggle::kCaps, 3}}},
        // Snapshots and comments.
        ParseCase{"<Shot menu-1_A>", {ShotRequest{"menu-1_A"}}},
        ParseCase{"<shot  x >", {ShotRequest{"x"}}},
        ParseCase{"a<# press <nothing here>b", {Key('a', 30), Key('b', 48)}}, ParseCase{"<#>", {}},
        ParseCase{"", {}},
        // Non-ASCII characters become their code-page-437 character.
        ParseCase{"\xC3\xA9\xE2\x94\x82\xE2\x96\x88", {Key(130, 0), Key(179, 0), Key(219, 0)}},
        // A byte-order mark at the start is not a key.
        ParseCase{"\xEF\xBB\xBFq", {Key('q', 16)}},
        // Control characters typed into the file are their keys.
        ParseCase{"\t\x1B\x08\x01", {Key(9, 15), Key(27, 1), Key(8, 14), Key(1, 30)}},
        // Pointer events stay events until the program waits for them.
        ParseCase{
            "<Click 0 349><rightclick  639 0 ><DRAG 1 2 3 4><Wheel -3>",
            {PointerEvent{.kind = PointerEvent::Kind::kClick, .x = 0, .y = 349},
             PointerEvent{.kind = PointerEvent::Kind::kRightClick, .x = 639, .y = 0},
             PointerEvent{.kind = PointerEvent::Kind::kDrag, .x = 1, .y = 2, .toX = 3, .toY = 4},
             PointerEvent{.kind = PointerEvent::Kind::kWheel, .steps = -3}}}));

struct ErrorCase {
  std::string script;
  int line;
  int column;
  std::string messagePart;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << Printable(c.script);
}

class KeyScriptRejects : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(KeyScriptRejects, WithLineAndColumn) {
  const ErrorCase& c = GetParam();
  const ParsedKeyScript parsed = ParseKeyScript(c.script);
  // Must be an ASSERT, as the lines below dereference the error.
  ASSERT_TRUE(parsed.error) << "script: " << c.script;
  EXPECT_EQ(parsed.error->line, c.line) << parsed.error->Describe();
  EXPECT_EQ(parsed.error->column, c.column) << parsed.error->Describe();
  EXPECT_NE(parsed.error->message.find(c.messagePart), std::string::npos)
      << parsed.error->Describe();
  // Steps read before the mistake are dropped too: "ab" in front of an unclosed token yields
  // nothing.
  EXPECT_TRUE(parsed.steps.empty());
}

// 4294967297 is 2^32 + 1 and would pass as a count of 1 if cut to 32 bits. The two accented
// letters before <Bad> take four bytes but two columns, so the error is at column 3. The euro sign
// is valid UTF-8 without a code-page-437 character, so its message differs from that of a
// malformed byte.
INSTANTIATE_TEST_SUITE_P(
    Scripts, KeyScriptRejects,
    ::testing::Values(
        ErrorCase{"<Foo>", 1, 1, "unknown key name <Foo>"},
        ErrorCase{"ab\ncd<Esc", 2, 3, "not closed"}, ErrorCase{"<Esc\n>", 1, 1, "not closed"},
        ErrorCase{"<# no end\n>", 1, 1, "not closed"},
        ErrorCase{"x\r\n\r\n  <Esc*0>", 3, 3, "repeat count"},
        ErrorCase{"<Esc*x>", 1, 1, "repeat count"}, ErrorCase{"<Esc*>", 1, 1, "repeat count"},
        ErrorCase{"<Esc*100001>", 1, 1, "repeat count"},
        // Counts beyond every integer type are refused, never wrapped.
        ErrorCase{"<Down*2147483648>", 1, 1, "repeat count"},
        ErrorCase{"<Down*4294967297>", 1, 1, "repeat count"},
        ErrorCase{"a<Down*99999999999999999999>", 1, 2, "from 1 to 100000"},
        ErrorCase{"<Down*-1>", 1, 1, "repeat count"}, ErrorCase{"<Down*+5>", 1, 1, "repeat count"},
        ErrorCase{"<Down*5 >", 1, 1, "repeat count"}, ErrorCase{"<F11>", 1, 1, "unknown key name"},
        ErrorCase{"<F0>", 1, 1, "unknown key name"}, ErrorCase{"<KP10>", 1, 1, "unknown key name"},
        ErrorCase{"<Escape>", 1, 1, "unknown key name"},
        ErrorCase{"<Shot>", 1, 1, "needs a snapshot name"},
        ErrorCase{"<Click 640 0>", 1, 1, "X 0..639, Y 0..349"},
        ErrorCase{"x<Click 10 350>", 1, 2, "X 0..639, Y 0..349"},
        ErrorCase{"<Click 10>", 1, 1, "<Click X Y> takes 2 numbers"},
        ErrorCase{"<Drag 1 2 3>", 1, 1, "<Drag X1 Y1 X2 Y2> takes 4"},
        ErrorCase{"<RightClick 1 b>", 1, 1, "takes 2 numbers"},
        ErrorCase{"<Wheel 0>", 1, 1, "not 0"},
        ErrorCase{"<Wheel>", 1, 1, "<Wheel N> takes 1 number"},
        ErrorCase{"<Shot a.b>", 1, 1, "letters, digits"},
        ErrorCase{"<Shot ../x>", 1, 1, "letters, digits"},
        // Columns count characters, not bytes.
        ErrorCase{"\xC3\xA9\xC3\xA9<Bad>", 1, 3, "unknown key name"},
        ErrorCase{"ok\xE2\x82\xAC", 1, 3, "code-page-437"}, ErrorCase{"a\xFF", 1, 2, "UTF-8"},
        ErrorCase{"\xC0\xAF", 1, 1, "UTF-8"}, ErrorCase{"\xE2\x94", 1, 1, "UTF-8"}));

// Memory follows the text: lines of the largest repeat are a step a line, not the
// hundred thousand presses each asks for.
TEST(KeyScriptRepeats, StayOneStepWhateverTheirCount) {
  constexpr int kLines = 1000;
  std::string script;
  for (int line = 0; line < kLines; ++line) {
    script += line % 2 == 0 ? "<Down*100000>\n" : "<kp2*100000><CapsLock*100000>\n";
  }
  const ParsedKeyScript parsed = ParseKeyScript(script);
  ASSERT_FALSE(parsed.error) << parsed.error->Describe();
  // Even lines give one step and odd lines two, so each pair of lines gives three: 500 * 3 = 1500.
  // This holds only while kLines is even.
  ASSERT_EQ(parsed.steps.size(), std::size_t{kLines / 2 * 3});
  for (const ScriptStep& step : parsed.steps) EXPECT_EQ(step.count, kMaxRepeat);
  EXPECT_EQ(parsed.steps[0].action, ScriptAction{Key(0, keycode::kDown)});
  EXPECT_EQ(parsed.steps[1].action, ScriptAction{KeypadKey{2}});
  EXPECT_EQ(parsed.steps[2].action, ScriptAction{LockToggle::kCaps});
}

// Read step by step, a script gives the steps before its first mistake, then nothing,
// with the mistake's place; checked whole, it gives that mistake alone.
TEST(KeyScriptReader, GivesTheStepsBeforeAMistakeThenTheMistake) {
  const std::string script = "ab\n<Down*2><Bogus>c";
  KeyScriptReader reader(script);
  EXPECT_EQ(reader.Next(), (ScriptStep{KeyPressForCharacter('a')}));
  EXPECT_EQ(reader.Next(), (ScriptStep{KeyPressForCharacter('b')}));
  EXPECT_EQ(reader.Next(), (ScriptStep{Key(0, keycode::kDown), 2}));
  // The bad token comes next, yet no error is set until Next actually reaches it.
  EXPECT_FALSE(reader.Error());
  // An empty result can mean the end of the script or a mistake; Error tells which.
  EXPECT_EQ(reader.Next(), std::nullopt);
  ASSERT_TRUE(reader.Error());
  EXPECT_EQ(reader.Error()->line, 2);
  // <Down*2> fills columns 1 to 8 of the second line, so <Bogus> opens at column 9.
  EXPECT_EQ(reader.Error()->column, 9);
  // The reader does not resume after a mistake: the c behind the bad token is not given.
  EXPECT_EQ(reader.Next(), std::nullopt);

  const auto checked = CheckKeyScript(script);
  // The check returns the error, so an empty optional means that the script is good, as in the
  // last line of this test.
  ASSERT_TRUE(checked);
  EXPECT_EQ(checked->Describe(), reader.Error()->Describe());
  EXPECT_FALSE(CheckKeyScript("ab\n<Down*2>c"));
}

TEST(KeyScriptError, DescribesLineAndColumn) {
  EXPECT_EQ((KeyScriptError{4, 7, "unknown key name <X>"}).Describe(),
            "line 4, column 7: unknown key name <X>");
}

TEST(KeypadKeys, ReportDigitsWithNumLockAndNavigationWithout) {
  // Indexed by digit: keypad 8 has key code 72 either way, and Num Lock only decides whether the
  // character is '8' or 0.
  const int keyCodes[10] = {82, 79, 80, 81, 75, 76, 77, 71, 72, 73};
  for (int digit = 0; digit <= 9; ++digit) {
    EXPECT_EQ(KeypadKeyPress(KeypadKey{digit}, true), Key('0' + digit, keyCodes[digit]));
    EXPECT_EQ(KeypadKeyPress(KeypadKey{digit}, false), Key(0, keyCodes[digit]));
  }
  // Ties the numbers above to the named arrow codes that the program uses.
  EXPECT_EQ(KeypadKeyPress(KeypadKey{8}, false), Key(0, keycode::kUp));
  EXPECT_EQ(KeypadKeyPress(KeypadKey{2}, false), Key(0, keycode::kDown));
  EXPECT_EQ(KeypadKeyPress(KeypadKey{4}, false), Key(0, keycode::kLeft));
  EXPECT_EQ(KeypadKeyPress(KeypadKey{6}, false), Key(0, keycode::kRight));
}

TEST(KeyPressForCharacter, EveryPrintableAsciiCharacterHasItsKey) {
  // Runs from the space to "~", 126; 127 is a control character. A key code of 0 would mark a
  // character that no US key types.
  for (int c = ' '; c < 127; ++c) {
    EXPECT_NE(KeyPressForCharacter(static_cast<std::uint8_t>(c)).keyCode, 0)
        << "character " << static_cast<char>(c);
  }
}

}  // namespace
}  // namespace bandscope

namespace bandscope {
namespace {

// What --record writes for a pointer event reads back as that event.
TEST(PointerToken, ReadsBackAsTheSameEvent) {
  // Each kind sets only the fields it uses, and the others must come back at their defaults for
  // the events to be equal. The wheel case checks that a negative count keeps its sign.
  for (const PointerEvent& event :
       {PointerEvent{.kind = PointerEvent::Kind::kClick, .x = 17, .y = 349},
        PointerEvent{.kind = PointerEvent::Kind::kRightClick, .x = 639, .y = 0},
        PointerEvent{.kind = PointerEvent::Kind::kDrag, .x = 5, .y = 6, .toX = 600, .toY = 7},
        PointerEvent{.kind = PointerEvent::Kind::kWheel, .steps = -12}}) {
    const ParsedKeyScript parsed = ParseKeyScript(PointerToken(event));
    ASSERT_FALSE(parsed.error) << PointerToken(event);
    // Asserted before the first step is read, since indexing an empty vector is undefined.
    ASSERT_EQ(parsed.steps.size(), 1U);
    EXPECT_EQ(parsed.steps[0], ScriptStep(event)) << PointerToken(event);
  }
}

}  // namespace
}  // namespace bandscope
