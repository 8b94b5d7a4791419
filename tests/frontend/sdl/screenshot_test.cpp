// F12 screenshots: the file the shared renderer and PNG writer make, its numbering,
// and the key in a real window on a virtual display (skipped without Xvfb/xdotool).
#include "frontend/sdl/screenshot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "child_process.h"
#include "frontend/platform/png_writer.h"
#include "frontend/render/screen_renderer.h"
#include "machine/machine.h"
#include "shell/program.h"

namespace bandscope {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A file that cannot be opened reads as an empty string, so two missing files would compare equal;
// the pictures are compared only after both writes have succeeded.
std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class ScreenshotTest : public ::testing::Test {
 protected:
  ScreenshotTest()
      : dir_(fs::temp_directory_path() /
             ("bandscope-shot-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::create_directories(dir_);
  }
  ~ScreenshotTest() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(ScreenshotTest, TheRenderedScreenUnderTheFirstFreeNumber) {
  ResetMachine();
  Video& video = TheMachine().video;
  video.WriteCharacter(0, 0, 0, 'A', 0x1E);
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // save looks for a free number. It holds no PNG: the name alone makes the number taken.
  std::ofstream(dir_ / "bandscope-0001.png") << "taken";

  std::string error;
  const auto name = SaveScreenshot(video, dir_, error);
  ASSERT_TRUE(name) << error;
  EXPECT_EQ(*name, "bandscope-0002.png");
  EXPECT_EQ(Bytes(dir_ / "bandscope-0001.png"), "taken");

  // The same bytes as the renderer's picture written by the PNG writer.
  std::vector<std::uint8_t> rgb(kScreenRgbBytes);
  // The bytes match only if the save drew with the default blink phase too, whatever the time was.
  RenderScreen(video, BlinkPhase{}, rgb);
  ASSERT_TRUE(WritePng(dir_ / "expected.png", kGraphicsWidth, kGraphicsHeight, 3, rgb, error));
  EXPECT_EQ(Bytes(dir_ / "bandscope-0002.png"), Bytes(dir_ / "expected.png"));

  EXPECT_EQ(SaveScreenshot(video, dir_, error), "bandscope-0003.png");
  EXPECT_FALSE(SaveScreenshot(video, dir_ / "missing", error));
  EXPECT_FALSE(error.empty());
}

TEST_F(ScreenshotTest, F12InTheWindowSavesAndSaysSoInTheTitle) {
  using testing::HaveProgram;
  if (!HaveProgram("Xvfb") || !HaveProgram("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
  testing::XvfbServer server;
  ASSERT_TRUE(server.ok());
  fs::copy_file(AssetDirectory() / "HLPINF.TXT", dir_ / "HLPINF.TXT");
  const std::vector<std::string> environment = {
      "DISPLAY=" + server.display(), "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"};
  const auto xdotool = [&](std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    return testing::RunCommand(args, environment, 20s);
  };
  testing::ChildProcess program({BANDSCOPE_BINARY}, environment, dir_, dir_ / "stdout.txt");
  const auto found = xdotool({"search", "--sync", "--onlyvisible", "--name", "^bandscope"});
  std::istringstream ids(found.output);
  std::string id;
  ids >> id;
  ASSERT_FALSE(id.empty()) << "no window appeared";
  xdotool({"windowfocus", "--sync", id});
  xdotool({"key", "--delay", "100", "space", "F12"});

  std::string title;
  // Generous, as a loaded machine is slow to start the window.
  for (int i = 0; i < 400 && title != "bandscope - saved bandscope-0001.png"; ++i) {
    std::this_thread::sleep_for(50ms);
    title = xdotool({"getwindowname", id}).output;
    while (!title.empty() && title.back() == '\n') title.pop_back();
  }
  EXPECT_EQ(title, "bandscope - saved bandscope-0001.png");
  EXPECT_TRUE(fs::is_regular_file(dir_ / "bandscope-0001.png"));
  // F12 reaches the program as no key: Esc still ends it from the main menu.
  xdotool({"key", "Escape"});
  EXPECT_EQ(program.Wait(20s), 0);
}

}  // namespace
}  // namespace bandscope
