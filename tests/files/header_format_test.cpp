// The 5-column header fields and the typed-name rules, below the dialogs.
#include "files/header_format.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "files/file_names.h"

namespace bandscope {
namespace {

struct FieldsCase {
  const char* line;
  std::optional<std::array<std::int32_t, 4>> fields;  // nullopt: not integers
};

TEST(HeaderFields, FourFieldsOfFiveColumns) {
  // Fields are cut by column, not by separators. Blanks inside a field are dropped, so "2 5 6"
  // reads as 256; a missing or blank field reads as 0, and columns past the last field, such as a
  // trailing carriage return, are ignored. A comma, a letter, a tab or a sign between digits makes
  // the whole line unreadable. Ranges are not checked here: 99999 passes.
  const FieldsCase cases[] = {
      {"    1  256  512    0", std::array<std::int32_t, 4>{1, 256, 512, 0}},
      {"    1  200  304    4\r", std::array<std::int32_t, 4>{1, 200, 304, 4}},
      {"   11  100   64", std::array<std::int32_t, 4>{11, 100, 64, 0}},  // short line
      {"", std::array<std::int32_t, 4>{0, 0, 0, 0}},
      {"1    2 5 6  - 3", std::array<std::int32_t, 4>{1, 256, -3, 0}},  // inner blanks
      {"   +7   -2    0    0    99", std::array<std::int32_t, 4>{7, -2, 0, 0}},
      {"99999", std::array<std::int32_t, 4>{99999, 0, 0, 0}},
      {"  1,2  256  512    0", std::nullopt},
      {"    1  25x  512    0", std::nullopt},
      {"    1  2-5  512    0", std::nullopt},
      {"\t1  256  512    0", std::nullopt},
  };
  for (const FieldsCase& c : cases) {
    // The -9 fill shows that a refused line leaves the caller's array untouched, even when the
    // fields before the bad one were readable.
    std::array<std::int32_t, 4> fields{-9, -9, -9, -9};
    const bool read = ParseHeaderFields(c.line, fields);
    EXPECT_EQ(read, c.fields.has_value()) << '"' << c.line << '"';
    if (c.fields) {
      EXPECT_EQ(fields, *c.fields) << '"' << c.line << '"';
    } else {
      EXPECT_EQ(fields, (std::array<std::int32_t, 4>{-9, -9, -9, -9})) << c.line;
    }
  }
}

TEST(HeaderFields, ThreeFieldsIgnoreTheFourth) {
  // The array size decides how many fields are parsed, so the question marks in columns 16 to 20
  // are never looked at.
  std::array<std::int32_t, 3> fields{};
  ASSERT_TRUE(ParseHeaderFields("    1  200  304  ???", fields));
  EXPECT_EQ(fields, (std::array<std::int32_t, 3>{1, 200, 304}));
}

TEST(HeaderFields, WrittenLineReadsBack) {
  const std::string line = FormatImageHeader({1, 120, 304, 3});
  EXPECT_EQ(line, "    1  120  304    3");
  std::array<std::int32_t, 4> fields{};
  ASSERT_TRUE(ParseHeaderFields(line, fields));
  EXPECT_EQ(fields, (std::array<std::int32_t, 4>{1, 120, 304, 3}));
}

TEST(TypedNames, BaseAndExtension) {
  const struct {
    const char* typed;
    const char* header;
  } cases[] = {
      {"SCENE", "SCENE.HDR"},
      {"SCENE.DAT", "SCENE.HDR"},
      {"SCENE.XYZ", "SCENE.HDR"},
      {"SCENE X", "SCENE.HDR"},
      {"SCENE                        ", "SCENE.HDR"},
      {"", ".HDR"},
      {"                             ", ".HDR"},
      {"../data/scene", "../data/scene.HDR"},
      {"../data/scene.dat", "../data/scene.HDR"},
      {"my dir/scene x", "my dir/scene.HDR"},
      {"B:SCENE.DAT", "B:SCENE.HDR"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZABC", "ABCDEFGHIJKLMNOPQRSTUVWXYZABC.HDR"},
  };
  // A dot or blank ends the base only after the last slash, so "../data" and "my dir" survive.
  // Letter case and long names are kept as typed.
  for (const auto& c : cases) EXPECT_EQ(NameWithExtension(c.typed, "HDR"), c.header) << c.typed;
}

// 0 means no drive; letters count from A = 1 in either case. A digit before the colon is no drive,
// and a one-character name must be handled too.
TEST(TypedNames, DriveLetters) {
  EXPECT_EQ(DriveOfName("SCENE.DAT"), 0);
  EXPECT_EQ(DriveOfName("A:SCENE"), 1);
  EXPECT_EQ(DriveOfName("b:scene.dat"), 2);
  EXPECT_EQ(DriveOfName("C:SCENE"), 3);
  EXPECT_EQ(DriveOfName("1:SCENE"), 0);
  EXPECT_EQ(DriveOfName("S"), 0);
}

}  // namespace
}  // namespace bandscope
