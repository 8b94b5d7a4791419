// The JSON the sidecar is read with: what it accepts, what it refuses and where, and
// numbers and strings that come back exactly as they went out.
#include "files/json_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace bandscope {
namespace {

TEST(JsonText, ReadsEveryKindOfValue) {
  std::string error;
  const auto value = ParseJson(
      " {\"a\": [1, -2.5e3, 0.125], \"s\": \"x\\\"y\\\\z\\/\\n\\u00e9\\ud83d\\ude00\","
      " \"t\": true, \"f\": false, \"n\": null, \"o\": {}, \"e\": []}\r\n",
      error);
  ASSERT_TRUE(value) << error;
  ASSERT_EQ(value->kind, JsonValue::Kind::kObject);
  const JsonValue* a = value->Member("a");
  // The checks are chained in one fatal assertion so that the element reads below cannot run on a
  // null pointer or a short array.
  ASSERT_TRUE(a != nullptr && a->kind == JsonValue::Kind::kArray && a->values.size() == 3u);
  EXPECT_EQ(a->values[0].number, 1.0);
  EXPECT_EQ(a->values[1].number, -2500.0);
  EXPECT_EQ(a->values[2].number, 0.125);
  EXPECT_EQ(value->Member("s")->text, "x\"y\\z/\n\xc3\xa9\xf0\x9f\x98\x80");
  EXPECT_TRUE(value->Member("t")->boolean);
  EXPECT_EQ(value->Member("f")->kind, JsonValue::Kind::kBool);
  EXPECT_FALSE(value->Member("f")->boolean);
  EXPECT_EQ(value->Member("n")->kind, JsonValue::Kind::kNull);
  EXPECT_EQ(value->Member("o")->kind, JsonValue::Kind::kObject);
  EXPECT_TRUE(value->Member("e")->values.empty());
  EXPECT_EQ(value->Member("missing"), nullptr);
}

// Each problem is only searched for within the message, so the position is checked just where the
// case names it. Bytes count from 0: in "[1,]" the bracket that stands where a value should is
// byte 3, and an object cut off after seven bytes is reported at byte 7. "01" ends as the number 0
// followed by stray text.
TEST(JsonText, RefusesWhatIsNotJsonAndSaysWhere) {
  const struct {
    std::string text;
    const char* problem;
  } cases[] = {
      {"", "not a JSON value at byte 0"},
      {"{\"a\": 1", "expected ',' or '}' at byte 7"},
      {"[1, 2", "expected ',' or ']'"},
      {"[1,]", "not a JSON value at byte 3"},
      {"{\"a\" 1}", "expected ':'"},
      {"{a: 1}", "expected a key"},
      {"\"open", "unterminated string"},
      {"\"tab\there\"", "control character in a string"},
      {"\"\\x\"", "bad escape"},
      {"\"\\u12g4\"", "bad \\u escape"},
      {"\"\\ud800\"", "lone surrogate"},
      {"\"\\udc00\"", "lone surrogate"},
      {"01", "text after the value"},
      {"1.", "bad number"},
      {"1e", "bad number"},
      {"-", "not a JSON value"},
      {"+1", "not a JSON value"},
      {"1e999", "number out of range"},
      {"nul", "not a JSON value"},
      {"NaN", "not a JSON value"},
      {"1 2", "text after the value"},
      {std::string(33, '[') + std::string(33, ']'), "nested too deeply"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseJson(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.problem), std::string::npos) << c.text << ": " << error;
  }
  std::string error;
  // The depth limit is tested from both sides: 32 open arrays parse, 33 do not.
  EXPECT_TRUE(ParseJson(std::string(32, '[') + std::string(32, ']'), error)) << error;
}

TEST(JsonText, NumbersAndStringsComeBackExactly) {
  const double numbers[] = {0.0, -0.0, 1.0, 170.0, 500030.0, -30.0, 0.1, 1.0 / 3.0, 4199970.25,
                            1.5e-5, 6.02214076e23, 123456789012345678.0,
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::denorm_min()};
  for (const double n : numbers) {
    const std::string text = JsonNumber(n);
    std::string error;
    const auto back = ParseJson(text, error);
    ASSERT_TRUE(back) << text << ": " << error;
    EXPECT_EQ(back->number, n) << text;
    // -0.0 compares equal to 0.0, so the sign bit needs a check of its own.
    EXPECT_EQ(std::signbit(back->number), std::signbit(n)) << text;
  }
  // Whole numbers read as people write them.
  EXPECT_EQ(JsonNumber(170.0), "170");
  EXPECT_EQ(JsonNumber(500030.0), "500030");
  EXPECT_EQ(JsonNumber(0.1), "0.1");

  // The zero byte is appended as a character because inside the literal it would end the text
  // there. The parser refuses raw control characters in strings, so JsonString has to escape them.
  const std::string text = std::string("quote \" backslash \\ newline \n nul ") + '\0' +
                           " \x1f UTF-8 \xc3\xa9";
  const std::string quoted = JsonString(text);
  EXPECT_EQ(quoted.find('\n'), std::string::npos);
  std::string error;
  const auto back = ParseJson(quoted, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->text, text);
}

}  // namespace
}  // namespace bandscope
