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
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "child_process.h"
#include "frontend/platform/console_font.h"
#include "frontend/sdl/window_runner.h"
#include "frontend/sdl/window_view.h"
#include "frontend/sdl/x11_requests.h"
#include "frontend/sdl/x11_wake_up_errors.h"
#include "machine/machine.h"
#include "shell/program.h"
#include "support/png_reader.h"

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

    WindowView view(WindowOptions{});  // scale 2, in a window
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
// SDL's wake-up of a waiting window can reach the server after the window has gone when
// the program ends; that error must not turn a clean end into exit status 1.
TEST_F(WindowOnXvfb, AWakeUpOfAClosedWindowDoesNotEndTheProgram) {
#if defined(__SANITIZE_ADDRESS__)
  __lsan::ScopedDisabler systemLibraries;
#endif
  // The check runs in a program of its own: without the filter Xlib ends the process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  setenv("DISPLAY", Display().c_str(), 1);
  const auto wakeUpOfAClosedWindow = [this] {
    testing::SendEventToAClosedWindow(Display());
    std::exit(0);
  };
  IgnoreWakeUpsOfClosedWindows();
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  EXPECT_EXIT(wakeUpOfAClosedWindow(), ::testing::ExitedWithCode(0), "") << "while SDL runs";
  // SDL reads its second connection's last errors as its video ends, after it has put back
  // the handler it found when it started.
  SDL_Quit();
  EXPECT_EXIT(wakeUpOfAClosedWindow(), ::testing::ExitedWithCode(0), "") << "as SDL ends";
}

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
    std::vector<std::string> environment = {"DISPLAY=" + Display(), "SDL_AUDIODRIVER=dummy",
                                            "ASAN_OPTIONS=detect_leaks=0"};
    environment.insert(environment.end(), extraEnvironment_.begin(), extraEnvironment_.end());
    return environment;
  }

  CommandResult Xdotool(std::vector<std::string> args) const {
    args.insert(args.begin(), "xdotool");
    return RunCommand(args, Environment(), 20s);
  }

  // Starts the program with these arguments and returns its window's id once the
  // window is visible.
  std::string Start(const std::vector<std::string>& arguments = {}) {
    std::vector<std::string> command = {BANDSCOPE_BINARY};
    command.insert(command.end(), arguments.begin(), arguments.end());
    program_ = std::make_unique<ChildProcess>(command, Environment(), dir_, dir_ / "stdout.txt");
    const CommandResult found =
        Xdotool({"search", "--sync", "--onlyvisible", "--name", "^bandscope"});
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

  // The key script the window recorded in session.keys.
  std::string Recorded() const {
    std::ifstream in(dir_ / "session.keys");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Plays the recorded keys headless, where they run out at the wait the window was
  // closed in, and expects it to end on the screen the window saved with F12.
  void ExpectReplayEndsOnTheWindowsScreenshot(const std::string& recorded) const {
    std::ofstream(dir_ / "replay.keys") << recorded << "<Shot end>";
    const CommandResult replay =
        RunCommand({BANDSCOPE_BINARY, "--headless", "--workdir", dir_.string(), "--keys",
                    (dir_ / "replay.keys").string(), "--shots", (dir_ / "shots").string()},
                   {"ASAN_OPTIONS=detect_leaks=0"}, 60s);
    EXPECT_EQ(replay.exitStatus, 3) << "the replay runs out at the wait the window was closed in";
    const testing::RgbPicture window = testing::ReadPngRgb(dir_ / "bandscope-0001.png");
    const testing::RgbPicture headless = testing::ReadPngRgb(dir_ / "shots" / "end.png");
    ASSERT_FALSE(window.rgb.empty());
    ASSERT_FALSE(headless.rgb.empty());
    EXPECT_TRUE(window.rgb == headless.rgb) << "the replay ends on another screen";
  }

  std::string Output() const {
    std::ifstream in(dir_ / "stdout.txt");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Ends the program as closing its window does, and waits for it.
  void Close() {
    program_->Signal(SIGTERM);
    const auto status = program_->Wait(20s);
    ASSERT_TRUE(status) << "the program did not end";
    EXPECT_EQ(*status, 0);
  }

  // A 16 x 8 image NAME.HDR / NAME.DAT in folder.
  static void WriteImage(const std::filesystem::path& folder, const std::string& name) {
    std::ofstream(folder / (name + ".HDR")) << "    1    8   16    0\n";
    std::string data;
    for (int i = 0; i < 16 * 8; ++i) data.push_back(static_cast<char>(i * 2));
    std::ofstream(folder / (name + ".DAT"), std::ios::binary) << data;
  }

  std::filesystem::path dir_;
  std::vector<std::string> extraEnvironment_;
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

TEST_F(ProgramInWindow, ARecordedSessionPlaysHeadlessToTheSameScreen) {
  WriteImage(dir_, "SCENE");
  const std::string id = Start({"--record", "session.keys"});
  ASSERT_FALSE(id.empty());
  // Past the title screen, load the image: the title names it.
  Keys({"space", "Return", "s", "c", "e", "n", "e", "Return"});
  EXPECT_TRUE(WaitForTitle(id, "bandscope - scene, 16 x 8")) << WindowName(id);
  // The main menu refuses x with a beep, and the title says so.
  Keys({"x"});
  EXPECT_TRUE(WaitForTitle(id, "bandscope - scene, 16 x 8 - key refused")) << WindowName(id);
  // Display the image and take the window's own picture of it (F12 is not recorded).
  Keys({"Down", "Down", "Down", "Return", "F12"});
  ASSERT_TRUE(
      WaitForTitle(id, "bandscope - scene, 16 x 8 - key refused - saved bandscope-0001.png"))
      << WindowName(id);
  Close();

  const std::string recorded = Recorded();
  ASSERT_NE(recorded.find("scene<Enter>"), std::string::npos) << recorded;
  ExpectReplayEndsOnTheWindowsScreenshot(recorded);
  std::ifstream json(dir_ / "shots" / "end.json");
  std::ostringstream text;
  text << json.rdbuf();
  EXPECT_NE(text.str().find("\"status\": \"scene, 16 x 8 - key refused\""), std::string::npos)
      << text.str();
}

// Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y at the main menu take the display back and forward,
// the title says so, the record holds them as <Undo> and <Redo>, and it plays headless
// to the same screen.
TEST_F(ProgramInWindow, UndoAndRedoKeysAreRecordedAndPlayToTheSameScreen) {
  WriteImage(dir_, "SCENE");
  const std::string id = Start({"--record", "session.keys"});
  ASSERT_FALSE(id.empty());
  Keys({"space", "Return", "s", "c", "e", "n", "e", "Return", "Down", "Down", "Down", "Return",
        "space"});
  Keys({"ctrl+z"});
  EXPECT_TRUE(WaitForTitle(id, "bandscope - scene, 16 x 8 - undid Display image"))
      << WindowName(id);
  Keys({"ctrl+shift+z"});
  EXPECT_TRUE(WaitForTitle(id, "bandscope - scene, 16 x 8 - redid Display image"))
      << WindowName(id);
  Keys({"ctrl+z", "ctrl+z", "ctrl+y", "F12"});
  ASSERT_TRUE(
      WaitForTitle(id, "bandscope - scene, 16 x 8 - redid Load image - saved bandscope-0001.png"))
      << WindowName(id);
  Close();

  const std::string recorded = Recorded();
  EXPECT_NE(recorded.find("<Undo><Redo><Undo*2><Redo>"), std::string::npos) << recorded;
  ExpectReplayEndsOnTheWindowsScreenshot(recorded);
}

// The mouse through the window's scale: clicks on the title screen and on menu items
// drive the program as their keys do, the record holds them as pointer tokens, and the
// record plays headless to the same screen.
TEST_F(ProgramInWindow, MouseClicksWorkTheMenusAndAreRecordedAsClicks) {
  WriteImage(dir_, "SCENE");
  const std::string id = Start({"--record", "session.keys"});
  ASSERT_FALSE(id.empty());
  // At scale 2 the screen point (x, y) is the window point (2x, 2y).
  const auto click = [&](int x, int y) {
    EXPECT_EQ(Xdotool({"mousemove", "--window", id, std::to_string(2 * x), std::to_string(2 * y),
                       "click", "1"})
                  .exitStatus,
              0);
  };
  click(300, 300);  // any key leaves the title screen
  click(140, 91);   // "Load image."
  Keys({"s", "c", "e", "n", "e", "Return"});
  EXPECT_TRUE(WaitForTitle(id, "bandscope - scene, 16 x 8")) << WindowName(id);
  click(140, 175);  // "Display image."
  Keys({"F12"});
  ASSERT_TRUE(WaitForTitle(id, "bandscope - scene, 16 x 8 - saved bandscope-0001.png"))
      << WindowName(id);
  Close();

  const std::string recorded = Recorded();
  EXPECT_NE(recorded.find("<Click 300 300><Click 140 91>scene<Enter>"), std::string::npos)
      << recorded;
  ExpectReplayEndsOnTheWindowsScreenshot(recorded);
}

TEST_F(ProgramInWindow, WorksInTheFolderItIsGiven) {
  struct Case {
    std::vector<std::string> arguments;
    std::string folder;  // under the test's folder
  };
  const std::vector<Case> cases = {
      {{"--workdir", "work"}, "work"},
      {{"--user-folder"}, "data/bandscope"},
  };
  std::filesystem::create_directories(dir_ / "work");
  extraEnvironment_ = {"XDG_DATA_HOME=" + (dir_ / "data").string()};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const std::string id = Start(c.arguments);
    ASSERT_FALSE(id.empty());
    Keys({"F12"});
    EXPECT_TRUE(WaitForTitle(id, "bandscope - saved bandscope-0001.png")) << WindowName(id);
    Close();
    EXPECT_TRUE(std::filesystem::exists(dir_ / c.folder / "bandscope-0001.png"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "bandscope-0001.png"));
  }
}

TEST_F(ProgramInWindow, TheUserFolderGetsTheSamplesItLacksAndKeepsTheUsersFiles) {
  const std::filesystem::path samples = AssetDirectory() / "samples";
  if (!std::filesystem::is_directory(samples)) GTEST_SKIP() << "no samples in " << samples;
  const std::filesystem::path folder = dir_ / "data" / "bandscope";
  std::filesystem::create_directories(folder);
  // A sample the user has changed, under its own name.
  const std::filesystem::path first = std::filesystem::directory_iterator(samples)->path();
  std::ofstream(folder / first.filename()) << "the user's own";
  extraEnvironment_ = {"XDG_DATA_HOME=" + (dir_ / "data").string()};
  ASSERT_FALSE(Start({"--user-folder"}).empty());
  Close();
  for (const auto& sample : std::filesystem::directory_iterator(samples)) {
    const std::filesystem::path copy = folder / sample.path().filename();
    if (sample.path().filename() == first.filename()) continue;
    EXPECT_EQ(std::filesystem::file_size(copy), std::filesystem::file_size(sample.path())) << copy;
  }
  std::ifstream kept(folder / first.filename());
  std::string text;
  std::getline(kept, text);
  EXPECT_EQ(text, "the user's own");
}

TEST(WindowWithoutDisplay, SaysSoAndEndsAtOnce) {
  // Standard error joins the output; the settings without a value are removed.
  const CommandResult run = RunCommand(
      {"sh", "-c", "exec \"$0\" 2>&1", BANDSCOPE_BINARY},
      {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "ASAN_OPTIONS=detect_leaks=0"}, 20s);
  EXPECT_EQ(run.exitStatus, 1);
  // Only bandscope's own line: nothing that SDL, the display clients or ALSA said.
  EXPECT_EQ(run.output, std::string(kNoDisplayMessage) + "\n");
}

TEST(WindowWithoutDisplay, NamesADisplayThatDoesNotAnswer) {
  const CommandResult run = RunCommand(
      {"sh", "-c", "exec \"$0\" 2>&1", BANDSCOPE_BINARY},
      {"DISPLAY=:55", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "ASAN_OPTIONS=detect_leaks=0"}, 20s);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.output, CannotOpenDisplayMessage(":55") + "\n");
}

}  // namespace
}  // namespace bandscope
