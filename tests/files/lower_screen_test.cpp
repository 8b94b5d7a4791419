// LoadFile called directly, as the multi-image dialog calls it: the lower-screen
// variant's rows and banner, next to the normal variant's.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/files_script.h"
#include "files/load_file.h"

namespace bandscope::testing {
namespace {

// Runs LoadFile in the session's directory on the typed keys.
std::uint8_t LoadWithKeys(const HeadlessSession& session, int& mode, const std::string& keys,
                          int inputColumn) {
  ResetMachine();
  TestSession().state = AppState{};
  for (const char c : keys) {
    TheMachine().keyboard.Push(KeyPress{static_cast<std::uint8_t>(c), 0});
  }
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(session.dir());
  std::uint8_t answer = 0;
  try {
    answer = LoadFile(TestSession().state, mode, "mask:", "      M A S K   F I L E   L O A D I N G",
                      inputColumn);
  } catch (const SessionEnded&) {
    answer = 0;  // the keys ran out at a question
  }
  std::filesystem::current_path(previous);
  return answer;
}

TEST(LoadFileVariants, BannerRows) {
  HeadlessSession session;
  session.WriteImage("SCENE", 10, 16, 0, Pattern);

  int mode = 1;
  EXPECT_EQ(LoadWithKeys(session, mode, "SCENE\r", 33), 'Y');
  EXPECT_EQ(Cells(6, 17, 35), "          I M A G E   L O A D I N G");
  EXPECT_EQ(HeadlessSession::Attr(6, 17), 0xAE);
  EXPECT_TRUE(TestSession().state.imageLoaded);

  mode = -1;
  EXPECT_EQ(LoadWithKeys(session, mode, "SCENE\r", 23), 'Y');
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(Cells(18, 17, 39), "      M A S K   F I L E   L O A D I N G");
  EXPECT_EQ(HeadlessSession::Attr(18, 17), 0xAE);
  EXPECT_EQ(Cells(19, 17, 45), std::string(45, ' '));
  EXPECT_EQ(HeadlessSession::Attr(19, 61), 0xAE);
  EXPECT_EQ(Cells(19, 17, 5), "     ");
  EXPECT_TRUE(TestSession().state.imageLoaded);
}

TEST(LoadFileVariants, LowerScreenAsksOnRowNineteen) {
  HeadlessSession session;
  int mode = -1;
  EXPECT_EQ(LoadWithKeys(session, mode, "NOSUCH\r", 23), 0);
  EXPECT_EQ(Cells(19, 17, 34), "File not found - try again [y/n] ?");
  mode = -1;
  EXPECT_EQ(LoadWithKeys(session, mode, "NOSUCH\rn", 23), 'n');
  EXPECT_FALSE(TestSession().state.imageLoaded);
  mode = -1;
  EXPECT_EQ(LoadWithKeys(session, mode, "\x1b", 23), 27);
}

// Only the image dialog moves down: a LUT or palette asks on its usual row.
TEST(LoadFileVariants, LowerScreenLutAndPaletteKeepTheirRows) {
  HeadlessSession session;
  const struct {
    int mode;
    int row;
  } cases[] = {{-2, 8}, {-3, 10}};
  for (const auto& c : cases) {
    int mode = c.mode;
    EXPECT_EQ(LoadWithKeys(session, mode, "NOSUCH\r", 33), 0);
    EXPECT_EQ(mode, -c.mode);
    EXPECT_EQ(Cells(c.row, 17, 34), "File not found - try again [y/n] ?") << c.mode;
    EXPECT_EQ(Cells(19, 17, 34), std::string(34, ' ')) << c.mode;
  }
}

// The name is the first 29 characters of a wider field.
TEST(LoadFileVariants, WideFieldKeepsTwentyNineCharacters) {
  HeadlessSession session;
  const std::string base(29, 'A');
  session.WriteImage(base, 10, 16, 0, Pattern);
  int mode = -1;
  EXPECT_EQ(LoadWithKeys(session, mode, base + "BCD\r", 23), 'Y');
  EXPECT_TRUE(TestSession().state.imageLoaded);
}

}  // namespace
}  // namespace bandscope::testing
