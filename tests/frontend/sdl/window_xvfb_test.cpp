// The window front-end on a real (virtual) X display: the picture it shows, and the
// program driven by key presses from the title screen to its end. Skipped where
// Xvfb or xdotool is not installed.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "child_process.h"
#include "frontend/platform/console_font.h"
#include "frontend/sdl/window_runner.h"
#include "frontend/sdl/window_view.h"
#include "machine/machine.h"
#include "shell/program.h"

namespace bandscope {
namespace {

using namespace std::chrono_literals;
using testing::ChildProcess;
using testing::CommandResult;
using testing::HaveProgram;
using testing::RunCommand;
using testing::XvfbServer;

class WindowOnXvfb : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (HaveProgram("Xvfb")) server_ = std::make_unique<XvfbServer>();
  }
  static void TearDownTestSuite() { server_.reset(); }

  void SetUp() override {
    if (!server_) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(server_->ok()) << "Xvfb did not start";
  }

  static std::string Display() { return server_->display(); }

  static std::unique_ptr<XvfbServer> server_;
};

std::unique_ptr<XvfbServer> WindowOnXvfb::server_;

// The colour of a pixel of the window's back buffer.
std::array<std::uint8_t, 3> ReadPixel(SDL_Renderer* renderer, int x, int y) {
  std::array<std::uint8_t, 4> pixel{};
  const SDL_Rect r{x, y, 1, 1};
  SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_RGBA32, pixel.data(), 4);
  return {pixel[0], pixel[1], pixel[2]};
}

TEST_F(WindowOnXvfb, ShowsThePictureScaledAndLetterboxed) {
#if defined(__SANITIZE_ADDRESS__)
  // The X11 and D-Bus libraries keep memory until the process ends; it is not ours.
  __lsan::ScopedDisabler systemLibraries;
#endif
  setenv("DISPLAY", Display().c_str(), 1);
  // The software renderer keeps the presented picture readable.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  {
    ResetMachine();
    Video& video = TheMachine().video;
    video.SetMode(kGraphicsMode, true);
    GraphicsPage& page = video.Graphics(0);
    page.fill(1);  // blue
    page[0] = 15;  // white top-left pixel
    page[static_cast<std::size_t>(kGraphicsWidth * kGraphicsHeight - 1)] = 4;  // red
    video.Touch();

    WindowView view(WindowOptions{2, false});
    ASSERT_TRUE(view.ok()) << view.error();
    view.Show(video, BlinkPhase{});
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(view.renderer(), &w, &h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 700);
    const std::array<std::uint8_t, 3> white{0xFF, 0xFF, 0xFF};
    const std::array<std::uint8_t, 3> blue{0, 0, 0xAA};
    const std::array<std::uint8_t, 3> red{0xAA, 0, 0};
    EXPECT_EQ(ReadPixel(view.renderer(), 0, 0), white);
    EXPECT_EQ(ReadPixel(view.renderer(), 1, 1), white);  // one pixel is 2 x 2
    EXPECT_EQ(ReadPixel(view.renderer(), 2, 0), blue);
    EXPECT_EQ(ReadPixel(view.renderer(), 1279, 699), red);
    EXPECT_EQ(ReadPixel(view.renderer(), 1278, 698), red);

    // A wider window gets black bars beside the picture, which keeps scale 2.
    SDL_SetWindowSize(view.window(), 1500, 700);
    SDL_PumpEvents();
    view.Show(video, BlinkPhase{});
    SDL_GetRendererOutputSize(view.renderer(), &w, &h);
    ASSERT_EQ(w, 1500);
    const std::array<std::uint8_t, 3> black{0, 0, 0};
    EXPECT_EQ(ReadPixel(view.renderer(), 50, 300), black);
    EXPECT_EQ(ReadPixel(view.renderer(), 110, 0), white);
    EXPECT_EQ(ReadPixel(view.renderer(), 112, 0), blue);
    EXPECT_EQ(ReadPixel(view.renderer(), 1400, 300), black);
  }
  SDL_Quit();
}

// Runs the built program in a window on the virtual display, in a directory of its own.
class ProgramInWindow : public WindowOnXvfb {
 protected:
  void SetUp() override {
    WindowOnXvfb::SetUp();
    if (IsSkipped()) return;
    if (!HaveProgram("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    std::string error;
    if (!LoadConsoleFont(kDefaultFontPath, error)) GTEST_SKIP() << error;
    dir_ = std::filesystem::temp_directory_path() /
           ("bandscope-window-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    const auto help = AssetDirectory() / "HLPINF.TXT";
    if (std::filesystem::exists(help)) std::filesystem::copy_file(help, dir_ / "HLPINF.TXT");
  }
  void TearDown() override {
    program_.reset();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  std::vector<std::string> Environment() const {
    // No sound card is needed; the bell then plays into the void. In a sanitizer build
    // the leak check stays off: the X11 and D-Bus libraries keep memory until exit, and
    // the program's own code is leak-checked by the headless tests.
    return {"DISPLAY=" + Display(), "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"};
  }

  CommandResult Xdotool(std::vector<std::string> args) const {
    args.insert(args.begin(), "xdotool");
    return RunCommand(args, Environment(), 20s);
  }

  // Starts the program and returns its window's id once the window is visible.
  std::string Start() {
    program_ = std::make_unique<ChildProcess>(std::vector<std::string>{BANDSCOPE_BINARY},
                                              Environment(), dir_, dir_ / "stdout.txt");
    const CommandResult found = Xdotool({"search", "--sync", "--onlyvisible", "--name", "^bandscope"});
    EXPECT_EQ(found.exitStatus, 0) << "no window appeared";
    std::istringstream ids(found.output);
    std::string id;
    ids >> id;
    if (!id.empty()) Xdotool({"windowfocus", "--sync", id});
    return id;
  }

  void Keys(const std::vector<std::string>& keys) const {
    std::vector<std::string> args = {"key", "--delay", "100"};
    args.insert(args.end(), keys.begin(), keys.end());
    EXPECT_EQ(Xdotool(args).exitStatus, 0);
  }

  std::string WindowName(const std::string& id) const {
    std::string name = Xdotool({"getwindowname", id}).output;
    while (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
  }

  // Waits until the window title is `title`; generous, as a loaded machine is slow.
  bool WaitForTitle(const std::string& id, const std::string& title) const {
    for (int i = 0; i < 400; ++i) {
      if (WindowName(id) == title) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }

  std::string Output() const {
    std::ifstream in(dir_ / "stdout.txt");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path dir_;
  std::unique_ptr<ChildProcess> program_;
};

TEST_F(ProgramInWindow, TakesKeysFromTheTitleScreenToTheEnd) {
  const std::string id = Start();
  ASSERT_FALSE(id.empty());
  const CommandResult geometry = Xdotool({"getwindowgeometry", id});
  EXPECT_NE(geometry.output.find("1280x700"), std::string::npos) << geometry.output;

  // The title follows the keyboard's own Caps Lock.
  Keys({"Caps_Lock"});
  EXPECT_TRUE(WaitForTitle(id, "bandscope - Caps Lock")) << WindowName(id);
  Keys({"Caps_Lock"});
  EXPECT_TRUE(WaitForTitle(id, "bandscope")) << WindowName(id);

  // Any key leaves the title screen for the main menu, where Esc ends the program.
  Keys({"space", "Down", "Up", "Escape"});
  const auto status = program_->Wait(20s);
  ASSERT_TRUE(status) << "the program did not end";
  EXPECT_EQ(*status, 0);
  EXPECT_NE(Output().find("Stop - Program terminated."), std::string::npos) << Output();
}

TEST_F(ProgramInWindow, ClosingTheWindowEndsTheProgramCleanly) {
  const std::string id = Start();
  ASSERT_FALSE(id.empty());
  Keys({"space"});
  // SDL turns the termination request into the same quit event as closing the window.
  program_->Signal(SIGTERM);
  const auto status = program_->Wait(20s);
  ASSERT_TRUE(status) << "the program did not end";
  EXPECT_EQ(*status, 0);
  EXPECT_EQ(Output().find("Stop - Program terminated."), std::string::npos) << Output();
}

TEST_F(ProgramInWindow, EndsAtOnceOnSigtermWithThousandsOfKeysQueued) {
  const std::string id = Start();
  ASSERT_FALSE(id.empty());
  Keys({"space"});  // to the main menu, where Down only moves the selection
  // While the program is stopped everything that arrives queues up: thousands of keys,
  // then the termination request behind them. Working the keys off first would take
  // far longer than the wait below.
  program_->Signal(SIGSTOP);
  std::vector<std::string> keys = {"key", "--delay", "0"};
  keys.insert(keys.end(), 4000, "Down");
  EXPECT_EQ(Xdotool(keys).exitStatus, 0);
  program_->Signal(SIGTERM);
  program_->Signal(SIGCONT);
  const auto status = program_->Wait(20s);
  ASSERT_TRUE(status) << "the program did not end ahead of the queued keys";
  EXPECT_EQ(*status, 0);
  EXPECT_EQ(Output().find("Stop - Program terminated."), std::string::npos) << Output();
}

}  // namespace
}  // namespace bandscope
