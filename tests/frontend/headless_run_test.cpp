// Whole runs of the program on the headless front-end: the snapshot files, the toggles
// and keypad as the script delivers them, and the exit statuses of the command line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "frontend/headless/headless_key_source.h"
#include "frontend/headless/headless_runner.h"
#include "frontend/render/screen_renderer.h"
#include "machine/cp437.h"
#include "machine/machine.h"
#include "shell/app_state.h"
#include "support/headless_session.h"
#include "support/png_reader.h"

namespace bandscope::testing {
namespace {

using nlohmann::json;

constexpr int kNormalEnd = 0;
constexpr int kBadScript = 2;
constexpr int kScriptRanOut = 3;

constexpr const char* kPastTitle = " ";
// From the main menu: load SCENE (item 1), then display it (item 4).
constexpr const char* kLoadAndDisplayScene = "<Enter>SCENE<Enter><Down*3><Enter>";

std::vector<std::uint8_t> RenderedNow() {
  std::vector<std::uint8_t> rgb(kScreenRgbBytes);
  RenderScreen(TheMachine().video, BlinkPhase{}, rgb);
  return rgb;
}

// The UTF-8 text the snapshot should hold for the displayed page.
std::string ExpectedText() {
  std::string text;
  for (int row = 0; row < kTextRows; ++row) {
    for (const char c : HeadlessSession::TextRow(row)) {
      text += EncodeUtf8(Cp437ToUnicode(static_cast<std::uint8_t>(c)));
    }
    text += '\n';
  }
  return text;
}

TEST(HeadlessSnapshot, TextModeWritesPictureTextAndStateButNoPgm) {
  HeadlessSession session;
  ASSERT_EQ(session.Run(std::string(kPastTitle) + "<CapsLock><Shot menu>"), kScriptRanOut)
      << session.Errors();
  ASSERT_TRUE(session.HasFile("menu.png"));
  EXPECT_FALSE(session.HasFile("menu.pgm"));
  EXPECT_FALSE(session.HasFile("menu.png.part"));

  const RgbPicture picture = ReadPngRgb(session.dir() / "menu.png");
  EXPECT_EQ(picture.width, kGraphicsWidth);
  EXPECT_EQ(picture.height, kGraphicsHeight);
  EXPECT_TRUE(picture.rgb == RenderedNow()) << "the PNG is not the rendered screen";

  const std::string text = session.ReadFile("menu.txt");
  EXPECT_EQ(text, ExpectedText());
  EXPECT_NE(text.find(" M A I N   M E N U "), std::string::npos);

  const json snapshot = json::parse(session.ReadFile("menu.json"));
  const Video& video = TheMachine().video;
  EXPECT_EQ(snapshot["mode"], kTextMode);
  EXPECT_EQ(snapshot["page"], video.DisplayedPage());
  ASSERT_EQ(snapshot["palette"].size(), 17u);
  EXPECT_EQ(snapshot["palette"][6], 20);
  EXPECT_EQ(snapshot["cursor"]["row"], video.Cursor(video.DisplayedPage()).row);
  EXPECT_EQ(snapshot["cursor"]["col"], video.Cursor(video.DisplayedPage()).column);
  EXPECT_EQ(snapshot["cursor"]["visible"], video.CursorVisible());
  EXPECT_EQ(snapshot["toggles"], (json{{"caps", true}, {"num", false}, {"scroll", false}}));
  EXPECT_EQ(snapshot["beeps"], TheMachine().bell.Rings());
  ASSERT_EQ(snapshot["attributes"].size(), 25u);
  for (int row = 0; row < kTextRows; ++row) {
    const std::string hex = snapshot["attributes"][row];
    ASSERT_EQ(hex.size(), 160u);
    for (int column = 0; column < kTextColumns; ++column) {
      EXPECT_EQ(std::stoi(hex.substr(2 * column, 2), nullptr, 16),
                HeadlessSession::Attr(row, column))
          << row << "," << column;
    }
  }
  const json& state = snapshot["state"];
  EXPECT_EQ(state["selection"], TheAppState().selection);
  EXPECT_EQ(state["lut"].size(), 256u);
  EXPECT_EQ(state["lut"][255], 15);
  EXPECT_EQ(state["palette"].size(), 20u);
  EXPECT_EQ(state["displayArea"].size(), 8u);
  EXPECT_EQ(state["histogramArea"].size(), 8u);
  EXPECT_EQ(state["imageSize"].size(), 3u);
  EXPECT_EQ(state["areaRect"].size(), 4u);
  EXPECT_EQ(state["histogram"].size(), 256u);
  EXPECT_EQ(state["barHeights"].size(), 256u);
  EXPECT_EQ(state["stretchLeftBin"], 0);
  EXPECT_EQ(state["screenToggle"], true);
  for (const char* flag : {"statisticsValid", "maskActive", "pixelExactDisplay", "imageLoaded",
                           "imageDisplayed", "imageToggle"}) {
    EXPECT_EQ(state[flag], false) << flag;
  }
}

TEST(HeadlessSnapshot, GraphicsModeAddsThePgmOfTheDisplayedPage) {
  HeadlessSession session;
  session.WriteImage("SCENE", 16, 16, 0, [](int line, int p) { return line * 16 + p; });
  ASSERT_EQ(session.Run(std::string(kPastTitle) + kLoadAndDisplayScene + "<Shot pic>"),
            kScriptRanOut)
      << session.Errors();
  const Video& video = TheMachine().video;
  ASSERT_EQ(video.Mode(), kGraphicsMode);

  const std::string pgm = session.ReadFile("pic.pgm");
  const std::string header = "P5\n640 350\n15\n";
  ASSERT_EQ(pgm.size(), header.size() + 640u * 350u);
  EXPECT_EQ(pgm.substr(0, header.size()), header);
  int lit = 0;
  for (int y = 0; y < kGraphicsHeight; ++y) {
    for (int x = 0; x < kGraphicsWidth; ++x) {
      const int slot = static_cast<unsigned char>(pgm[header.size() + y * 640 + x]);
      ASSERT_EQ(slot, HeadlessSession::Pixel(video.DisplayedPage(), x, y)) << x << "," << y;
      lit += slot != 0;
    }
  }
  EXPECT_GT(lit, 0) << "the displayed image should show in the PGM";

  const RgbPicture picture = ReadPngRgb(session.dir() / "pic.png");
  EXPECT_TRUE(picture.rgb == RenderedNow()) << "the PNG is not the rendered screen";
  const json snapshot = json::parse(session.ReadFile("pic.json"));
  EXPECT_EQ(snapshot["mode"], kGraphicsMode);
  EXPECT_EQ(snapshot["page"], video.DisplayedPage());
  EXPECT_EQ(snapshot["state"]["imageLoaded"], true);
  EXPECT_EQ(snapshot["state"]["imageDisplayed"], true);
  EXPECT_EQ(snapshot["state"]["imageSize"], (json{16, 16, 4}));
  EXPECT_EQ(session.ReadFile("pic.txt"), ExpectedText());
}

TEST(HeadlessSnapshot, ShotsWaitForTheNextKeyWaitAndFollowTheToggles) {
  HeadlessSession session;
  // Both shots are taken at the title screen's wait, before the space is delivered,
  // each seeing the toggles flipped before it.
  ASSERT_EQ(session.Run("<Shot a><ScrollLock><Shot b> "), kScriptRanOut);
  const json a = json::parse(session.ReadFile("a.json"));
  const json b = json::parse(session.ReadFile("b.json"));
  EXPECT_EQ(a["toggles"]["scroll"], false);
  EXPECT_EQ(b["toggles"]["scroll"], true);
  EXPECT_NE(session.ReadFile("a.txt").find("Press any key to continue"), std::string::npos);
  EXPECT_EQ(session.ReadFile("a.txt"), session.ReadFile("b.txt"));
}

TEST(HeadlessSnapshot, AShotAfterTheQuittingKeyShowsTheEndScreen) {
  HeadlessSession session;
  ASSERT_EQ(session.Run(std::string(kPastTitle) + "<Esc><Shot end>"), kNormalEnd);
  EXPECT_EQ(session.ReadFile("end.txt").substr(0, 26), "Stop - Program terminated.");
}

TEST(HeadlessKeys, KeypadKeysFollowNumLockWhenDelivered) {
  ResetMachine();
  HeadlessKeySource source({KeypadKey{8}, LockToggle::kNum, KeypadKey{8}, KeypadKey{0},
                            LockToggle::kNum, KeypadKey{2}},
                           ".");
  EXPECT_EQ(source.NextKey(), (KeyPress{0, keycode::kUp}));
  EXPECT_EQ(source.NextKey(), (KeyPress{'8', keycode::kUp}));
  EXPECT_EQ(source.NextKey(), (KeyPress{'0', keycode::kIns}));
  EXPECT_EQ(source.NextKey(), (KeyPress{0, keycode::kDown}));
  EXPECT_FALSE(TheMachine().keyboard.Toggles().num);
  try {
    source.NextKey();
    FAIL() << "the end of the script should end the session";
  } catch (const SessionEnded& ended) {
    EXPECT_EQ(ended.exitStatus, kScriptRanOut);
  }
}

TEST(HeadlessRun, AScriptThatDoesNotParseDoesNotStartTheProgram) {
  HeadlessSession session;
  EXPECT_EQ(session.Run("ab\n  <Bogus>"), kBadScript);
  EXPECT_NE(session.Errors().find("line 2, column 3"), std::string::npos) << session.Errors();
  EXPECT_EQ(session.Output(), "");
}

TEST(HeadlessRun, PrinterAndDiskSettingsReachTheMachine) {
  HeadlessSession session;
  session.printerFailAfter = 2;
  session.diskFree = 8192;
  ASSERT_EQ(session.Run(""), kScriptRanOut);
  const DiskInfo info = TheMachine().disk.FreeSpace(0);
  EXPECT_EQ(std::uint64_t{info.sectorsPerCluster} * info.bytesPerSector * info.freeClusters,
            8192u);
  Printer& printer = TheMachine().printer;
  EXPECT_EQ(printer.Send('a').value, PrinterStatus::kReady);
  EXPECT_EQ(printer.Send('b').value, PrinterStatus::kReady);
  EXPECT_EQ(printer.Send('c').value, PrinterStatus::kPaperOut);
  printer.Flush();
  EXPECT_EQ(session.ReadFile("LPT1.PRN"), "ab");
}

// The built program, run in the session directory; returns its exit status.
struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};

ProgramRun RunProgram(const HeadlessSession& session, const std::string& arguments,
                      const std::string& script) {
  session.WriteFile("keys.txt", script);
  const std::string command = "cd '" + session.dir().string() + "' && '" BANDSCOPE_BINARY
                              "' --headless " +
                              arguments + " > out.txt 2> err.txt < /dev/null";
  const int raw = std::system(command.c_str());
  ProgramRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = session.ReadFile("out.txt");
  run.err = session.ReadFile("err.txt");
  return run;
}

TEST(HeadlessProgram, ExitStatusesOfTheCommandLine) {
  HeadlessSession session;

  const ProgramRun quit = RunProgram(session, "--keys keys.txt", " <Esc>");
  EXPECT_EQ(quit.status, kNormalEnd) << quit.err;
  EXPECT_EQ(quit.out, "Stop - Program terminated.\n");

  const ProgramRun ranOut = RunProgram(session, "--keys keys.txt --shots shots", " <Shot m>");
  EXPECT_EQ(ranOut.status, kScriptRanOut) << ranOut.err;
  EXPECT_TRUE(session.HasFile("shots/m.png"));
  EXPECT_TRUE(session.HasFile("shots/m.json"));

  const ProgramRun badScript = RunProgram(session, "--keys keys.txt", "x<Esc");
  EXPECT_EQ(badScript.status, kBadScript);
  EXPECT_NE(badScript.err.find("line 1, column 2"), std::string::npos) << badScript.err;

  for (const char* arguments : {"", "--keys", "--keys keys.txt --bogus",
                                "--keys keys.txt --disk-free lots",
                                "--keys keys.txt --keys keys.txt", "--keys missing.txt"}) {
    const ProgramRun bad = RunProgram(session, arguments, "");
    EXPECT_EQ(bad.status, kBadScript) << arguments;
    EXPECT_FALSE(bad.err.empty()) << arguments;
  }
}

TEST(HeadlessArguments, ParsesEveryOption) {
  const char* argv[] = {"bandscope",  "--headless",           "--keys", "-",
                        "--printer",  "out.prn",              "--printer-fail-after",
                        "12",         "--disk-free",          "4096"};
  std::string error;
  const auto options =
      ParseHeadlessArguments(static_cast<int>(std::size(argv)), const_cast<char**>(argv), error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->keysPath, "-");
  EXPECT_EQ(options->printerPath, "out.prn");
  EXPECT_EQ(options->printerFailAfter, 12u);
  EXPECT_EQ(options->diskFree, 4096u);
  EXPECT_EQ(options->shotsDir, ".");
}

}  // namespace
}  // namespace bandscope::testing
