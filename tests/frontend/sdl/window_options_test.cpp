// Window arguments, the picture's place in the window and the title.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frontend/sdl/window_key_source.h"
#include "frontend/sdl/window_runner.h"
#include "frontend/sdl/window_view.h"

namespace bandscope {
namespace {

// Runs the parser on args as a command line would give them. The program's name goes in front as
// argv[0], so a test lists just the arguments after it. args is taken by value because the char
// pointers in argv point into its strings: the name must be inserted before they are gathered, as
// growing the vector later could leave them dangling. argv gets no closing null pointer, so argc
// alone marks its end.
std::optional<WindowOptions> Parse(std::vector<std::string> args, std::string& error) {
  args.insert(args.begin(), "bandscope");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return ParseWindowArguments(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(WindowArguments, AcceptScaleAndFullscreen) {
  std::string error;
  const auto plain = Parse({}, error);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->scale, 2);
  EXPECT_FALSE(plain->fullscreen);
  const auto options = Parse({"--scale", "3", "--fullscreen"}, error);
  ASSERT_TRUE(options);
  EXPECT_EQ(options->scale, 3);
  EXPECT_TRUE(options->fullscreen);
}

// An option left out has its own value: empty paths, a false userFolder, and for visualBell no
// value at all, so that "not given" can be told from an explicit --no-visual-bell.
TEST(WindowArguments, AcceptTheWorkingFolderTheRecordAndTheVisualBell) {
  std::string error;
  const auto plain = Parse({}, error);
  ASSERT_TRUE(plain);
  EXPECT_TRUE(plain->workDir.empty());
  EXPECT_FALSE(plain->userFolder);
  EXPECT_TRUE(plain->recordFile.empty());
  EXPECT_EQ(plain->visualBell, std::nullopt);

  const auto options =
      Parse({"--workdir", "scenes", "--record", "session.keys", "--visual-bell"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->workDir, "scenes");
  // The record is the file of the folder the command started in, wherever the window works.
  EXPECT_EQ(options->recordFile, std::filesystem::current_path() / "session.keys");
  EXPECT_EQ(options->visualBell, true);

  const auto user = Parse({"--user-folder", "--visual-bell", "--no-visual-bell"}, error);
  ASSERT_TRUE(user) << error;
  EXPECT_TRUE(user->userFolder);
  EXPECT_EQ(user->visualBell, false) << "the last of the two wins";
}

// Covers options missing their value, scales out of range or with trailing text, unknown options,
// an empty folder name, and two choices of folder that exclude each other.
TEST(WindowArguments, RejectBadScalesAndUnknownArguments) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--scale"},
                                             {"--scale", "0"},
                                             {"--scale", "2x"},
                                             {"--scale", "99"},
                                             {"--scale", "-1"},
                                             {"--big"},
                                             {"--workdir"},
                                             {"--workdir", ""},
                                             {"--record"},
                                             {"--keys", "x"},
                                             {"--workdir", "a", "--user-folder"}}) {
    // Fresh for each case, so that a message left by an earlier one cannot satisfy the check
    // below.
    std::string error;
    EXPECT_FALSE(Parse(args, error)) << args.back();
    EXPECT_FALSE(error.empty());
  }
}

TEST(PictureRect, WholeScaleCentredWithBars) {
  struct Case {
    int w, h;
    SDL_Rect expected;
  };
  // The picture is 640 x 350 at scale 1. For 1920 x 1080 both 1920 / 640 and 1080 / 350 give 3 in
  // whole numbers, so it is 1920 x 1050 with (1080 - 1050) / 2 = 15 rows above. An odd remainder
  // rounds down: (1279 - 640) / 2 gives 319.
  const std::vector<Case> cases = {
      {1280, 700, {0, 0, 1280, 700}},     {640, 350, {0, 0, 640, 350}},
      {1920, 1080, {0, 15, 1920, 1050}},   // scale 3
      {1300, 1000, {10, 150, 1280, 700}},  // scale 2, bars on all sides
      {1279, 2000, {319, 825, 640, 350}},  // not quite wide enough for 2
      {320, 350, {0, 87, 320, 175}},       // shrunk in proportion
      {640, 175, {160, 0, 320, 175}},
  };
  for (const Case& c : cases) {
    const SDL_Rect r = PictureRect(c.w, c.h);
    EXPECT_EQ(r.x, c.expected.x) << c.w << "x" << c.h;
    EXPECT_EQ(r.y, c.expected.y) << c.w << "x" << c.h;
    EXPECT_EQ(r.w, c.expected.w) << c.w << "x" << c.h;
    EXPECT_EQ(r.h, c.expected.h) << c.w << "x" << c.h;
  }
}

// The scale asked for is an upper limit. In 1600 x 1000, 1600 / 640 and 1000 / 350 both allow 2,
// so 3 becomes 2 and the window is 1280 x 700 at (160, 150). Centring is within the usable area,
// whose own offset is added: a panel 40 high moves y to 40.
TEST(WindowPlace, TheLargestWholeScaleThatFitsTheDisplayNeverMore) {
  struct Case {
    const char* name;
    int scale;
    bool fullscreen;
    SDL_Rect usable;
    SDL_Rect expected;
  };
  const SDL_Rect full{0, 0, 1600, 1000};
  const std::vector<Case> cases = {
      {"scale 2 fits, centred", 2, false, {0, 0, 1600, 1000}, {160, 150, 1280, 700}},
      {"scale 3 on 1600 x 1000 is cut to 2", 3, false, {0, 0, 1600, 1000}, {160, 150, 1280, 700}},
      {"a panel's room left", 2, false, {0, 40, 1600, 700}, {160, 40, 1280, 700}},
      {"a display smaller than scale 1", 1, false, {0, 0, 600, 300}, {0, 0, 600, 300}},
      {"fullscreen covers the whole display", 3, true, {0, 40, 1600, 960}, full},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SDL_Rect r = WindowPlace(c.scale, c.fullscreen, c.usable, full);
    // SDL_Rect is a C struct with no equality operator; as vectors, all four numbers are compared
    // and printed together.
    EXPECT_EQ((std::vector<int>{r.x, r.y, r.w, r.h}),
              (std::vector<int>{c.expected.x, c.expected.y, c.expected.w, c.expected.h}));
  }
}

// The toggles are given in the order caps, num, scroll, which is also their order in the title.
TEST(WindowTitle, NamesTheTogglesThatAreOn) {
  EXPECT_EQ(WindowTitle({}), "bandscope");
  EXPECT_EQ(WindowTitle({true, false, false}), "bandscope - Caps Lock");
  EXPECT_EQ(WindowTitle({true, true, true}), "bandscope - Caps Lock, Num Lock, Scroll Lock");
  EXPECT_EQ(WindowTitle({false, false, true}), "bandscope - Scroll Lock");
}

// The parts keep a fixed order: bell mark, program name, status line, toggles. An empty part
// leaves no separator behind.
TEST(WindowTitle, ShowsTheStatusLineAndTheBellsFlash) {
  EXPECT_EQ(WindowTitle({}, "SCENE, 512 x 256 - saved SCENE2"),
            "bandscope - SCENE, 512 x 256 - saved SCENE2");
  EXPECT_EQ(WindowTitle({true, false, true}, "key refused"),
            "bandscope - key refused - Caps Lock, Scroll Lock");
  EXPECT_EQ(WindowTitle({}, "", true), std::string(kBellMark) + "bandscope");
  EXPECT_EQ(WindowTitle({false, true, false}, "ratio done", true),
            std::string(kBellMark) + "bandscope - ratio done - Num Lock");
}

}  // namespace
}  // namespace bandscope
