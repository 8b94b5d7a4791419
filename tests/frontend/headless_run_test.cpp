// Whole runs of the program on the headless front-end: the snapshot files, the toggles
// and keypad as the script delivers them, and the exit statuses of the command line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "frontend/headless/headless_key_source.h"
#include "frontend/headless/headless_runner.h"
#include "frontend/render/screen_renderer.h"
#include "machine/cp437.h"
#include "machine/machine.h"
#include "shell/menu_screen.h"
#include "state/app_state.h"
#include "support/headless_session.h"
#include "support/menu_keys.h"
#include "support/png_reader.h"

namespace bandscope::testing {
namespace {

using nlohmann::json;

constexpr int kNormalEnd = 0;
// Covers more than a script that does not parse: the tests below expect 2 for an unknown, repeated
// or valueless option and for an unreadable script file too. A working folder that cannot be
// entered ends with 1 instead.
constexpr int kBadScript = 2;
constexpr int kScriptRanOut = 3;

// One space answers the title screen's key wait, so what follows in a script is played at the main
// menu. It is a plain C string, which is why it is wrapped in std::string before a literal is
// added to it.
constexpr const char* kPastTitle = " ";
// From the main menu: load SCENE, then display it.
const std::string kLoadAndDisplayScene =
    LoadImageKeys("SCENE") + ChooseItem(selection::kDisplayImage);

// Renders the machine as it stands at the moment of the call. The machine is global and keeps its
// screen after a run, so the result matches a snapshot only when that shot was the last thing in
// the script to touch the screen.
std::vector<std::uint8_t> RenderedNow() {
  std::vector<std::uint8_t> rgb(kScreenRgbBytes);
  RenderScreen(TheMachine().video, BlinkPhase{}, rgb);
  return rgb;
}

// The UTF-8 text the snapshot should hold for the displayed page.
std::string ExpectedText() {
  std::string text;
  // Every row ends in a newline, the last one included, so the text has as many newlines as the
  // screen has rows.
  for (int row = 0; row < kTextRows; ++row) {
    for (const char c : HeadlessSession::TextRow(row)) {
      // Without the cast, codes from 128 up would be negative where char is signed, and the lookup
      // would get the wrong character.
      text += EncodeUtf8(Cp437ToUnicode(static_cast<std::uint8_t>(c)));
    }
    text += '\n';
  }
  return text;
}

TEST(HeadlessSnapshot, TextModeWritesPictureTextAndStateButNoPgm) {
  HeadlessSession session;
  // The shot is the last step, so the run ends with status 3 right after it and the machine can
  // still be compared with the files.
  ASSERT_EQ(session.Run(std::string(kPastTitle) + "<CapsLock><Shot menu>"), kScriptRanOut)
      << session.Errors();
  ASSERT_TRUE(session.HasFile("menu.png"));
  EXPECT_FALSE(session.HasFile("menu.pgm"));
  // No file with the .part suffix may stay beside the finished picture.
  EXPECT_FALSE(session.HasFile("menu.png.part"));

  const RgbPicture picture = ReadPngRgb(session.dir() / "menu.png");
  EXPECT_EQ(picture.width, kGraphicsWidth);
  EXPECT_EQ(picture.height, kGraphicsHeight);
  // Comparing to a bool makes a failure print the message instead of a stretch of pixel bytes.
  EXPECT_TRUE(picture.rgb == RenderedNow()) << "the PNG is not the rendered screen";

  const std::string text = session.ReadFile("menu.txt");
  EXPECT_EQ(text, ExpectedText());
  EXPECT_NE(text.find(" M A I N   M E N U "), std::string::npos);

  const json snapshot = json::parse(session.ReadFile("menu.json"));
  const Video& video = TheMachine().video;
  EXPECT_EQ(snapshot["mode"], kTextMode);
  EXPECT_EQ(snapshot["page"], video.DisplayedPage());
  // The size is asserted before an element is read because operator[] on a const json does not
  // check bounds.
  ASSERT_EQ(snapshot["palette"].size(), 17u);
  EXPECT_EQ(snapshot["palette"][6], 20);
  EXPECT_EQ(snapshot["cursor"]["row"], video.Cursor(video.DisplayedPage()).row);
  EXPECT_EQ(snapshot["cursor"]["col"], video.Cursor(video.DisplayedPage()).column);
  EXPECT_EQ(snapshot["cursor"]["visible"], video.CursorVisible());
  // A braced list of name and value pairs builds a JSON object. Only caps is on, as the script
  // flipped it once before the shot.
  EXPECT_EQ(snapshot["toggles"], (json{{"caps", true}, {"num", false}, {"scroll", false}}));
  EXPECT_EQ(snapshot["beeps"], TheMachine().bell.Rings());
  ASSERT_EQ(snapshot["attributes"].size(), 25u);
  for (int row = 0; row < kTextRows; ++row) {
    const std::string hex = snapshot["attributes"][row];
    // Two hex digits a cell make 160 for the 80 columns: column 5, for example, is read from
    // digits 10 and 11.
    ASSERT_EQ(hex.size(), 160u);
    for (int column = 0; column < kTextColumns; ++column) {
      EXPECT_EQ(std::stoi(hex.substr(2 * column, 2), nullptr, 16),
                HeadlessSession::Attr(row, column))
          << row << "," << column;
    }
  }
  const json& state = snapshot["state"];
  // The live session state still holds what the run left, so it can be compared with the copy in
  // the snapshot.
  EXPECT_EQ(state["selection"], TestSession().state.selection);
  EXPECT_EQ(state["lut"].size(), 256u);
  EXPECT_EQ(state["lut"][255], 15);
  // The program's state has a palette of its own with 20 entries, separate from the 17 at the top
  // level of the snapshot.
  EXPECT_EQ(state["palette"].size(), 20u);
  EXPECT_EQ(state["displayArea"].size(), 8u);
  EXPECT_EQ(state["histogramArea"].size(), 8u);
  EXPECT_EQ(state["imageSize"].size(), 3u);
  EXPECT_EQ(state["areaRect"].size(), 4u);
  EXPECT_EQ(state["histogram"].size(), 256u);
  EXPECT_EQ(state["barHeights"].size(), 256u);
  EXPECT_EQ(state["stretchLeftBin"], 0);
  EXPECT_EQ(state["screenToggle"], true);
  // No image has been loaded at this point, so these flags must still be off.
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
  // With a maximum value of 15 a binary PGM takes one byte a pixel, so 224000 bytes follow the
  // header. The size is asserted first because the loop below indexes up to the last of them.
  ASSERT_EQ(pgm.size(), header.size() + 640u * 350u);
  EXPECT_EQ(pgm.substr(0, header.size()), header);
  // Counts the pixels that are not 0. Without it, a blank page and a blank PGM would agree pixel
  // by pixel and the test would pass with no image on the screen.
  int lit = 0;
  for (int y = 0; y < kGraphicsHeight; ++y) {
    for (int x = 0; x < kGraphicsWidth; ++x) {
      const int slot = static_cast<unsigned char>(pgm[header.size() + y * 640 + x]);
      // Stops at the first difference; an EXPECT here could report up to 224000 failures.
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
  // The text file is written in graphics mode as well, from the same text rows.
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
  // The title's prompt in a.txt shows that the shot came before the space was delivered. The equal
  // text of b.txt shows that flipping a toggle leaves the screen text alone.
  EXPECT_NE(session.ReadFile("a.txt").find("Press any key to continue"), std::string::npos);
  EXPECT_EQ(session.ReadFile("a.txt"), session.ReadFile("b.txt"));
}

TEST(HeadlessSnapshot, AShotAfterTheQuittingKeyShowsTheEndScreen) {
  HeadlessSession session;
  // The Esc ends the program, so no further key wait comes to take the shot; it is still written,
  // and the status is that of a normal end, not of a script that ran out.
  ASSERT_EQ(session.Run(std::string(kPastTitle) + "<Esc><Shot end>"), kNormalEnd);
  // The expected message is 26 characters long; the rest of the screen is left out of the
  // comparison.
  EXPECT_EQ(session.ReadFile("end.txt").substr(0, 26), "Stop - Program terminated.");
}

TEST(HeadlessKeys, KeypadKeysFollowNumLockWhenDelivered) {
  // The lock toggles live in the global machine, so one left on by an earlier test would change
  // the first keypad press.
  ResetMachine();
  HeadlessKeySource source("<KP8><NumLock><KP8><KP0><NumLock><KP2>", ".", TestSession().state);
  EXPECT_EQ(source.NextKey(), (KeyPress{0, keycode::kUp}));
  // NextKey applied the NumLock step on its way and returned only the key after it. The key code
  // stays that of the first press; the character changes from 0 to '8'.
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

// The presses a source plays until the script runs out, each with the toggles it
// was delivered under.
struct Delivered {
  KeyPress key;
  // Scroll lock is not recorded, so two scripts that differ only in that toggle compare as equal.
  bool caps = false;
  bool num = false;

  friend bool operator==(const Delivered&, const Delivered&) = default;
};

// GoogleTest finds this through the type's namespace and uses it in failure messages. The codes
// are turned into ints because byte-sized values would be printed as characters.
void PrintTo(const Delivered& d, std::ostream* os) {
  *os << "(" << int{d.key.charCode} << "," << int{d.key.keyCode} << (d.caps ? " caps" : "")
      << (d.num ? " num" : "") << ")";
}

// Starts from a reset machine, so two calls can be compared with each other. An empty result means
// the script held no presses, as toggles leave no entry of their own.
std::vector<Delivered> PlayAll(const std::string& script) {
  ResetMachine();
  const auto error = CheckKeyScript(script);
  // The message is evaluated only when the check fails, so the empty optional of a good script is
  // not dereferenced.
  EXPECT_FALSE(error) << error->Describe();
  HeadlessKeySource source(script, ".", TestSession().state);
  std::vector<Delivered> delivered;
  try {
    // The loop has no exit of its own: NextKey throws SessionEnded when the script is used up. The
    // toggles are read after the call because NextKey may have flipped them before returning the
    // press.
    for (;;) {
      const KeyPress key = source.NextKey();
      const LockToggles& toggles = TheMachine().keyboard.Toggles();
      delivered.push_back({key, toggles.caps, toggles.num});
    }
  } catch (const SessionEnded& ended) {
    EXPECT_EQ(ended.exitStatus, kScriptRanOut);
  }
  return delivered;
}

TEST(HeadlessKeys, RepeatsPlayPressByPressAsIfSpelledOut) {
  struct Case {
    std::string repeated;
    std::string spelledOut;
  };
  // A repeated toggle flips once for each count, so odd counts act as one flip and even counts as
  // none. In the CapsLock case, *3 turns caps on for q, *2 leaves it on for w and *1 turns it off
  // for e.
  const Case cases[] = {
      {"<Down*3>x", "<Down><Down><Down>x"},
      {"a<Esc*2>b<Esc*1>", "a<Esc><Esc>b<Esc>"},
      {"<KP8*2><NumLock><kp8*3><NumLock*2><KP2>", "<KP8><KP8><NumLock><KP8><KP8><KP8><KP2>"},
      {"<CapsLock*3>q<CapsLock*2>w<CapsLock*1>e", "<CapsLock>qw<CapsLock>e"},
      {"<Lt*2><NumLock*4><Lt>", "<Lt><Lt><Lt>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlayAll(c.repeated), PlayAll(c.spelledOut)) << c.repeated;
  }
  // The table compares two plays with each other, so a fault common to both would go unnoticed;
  // this checks the presses themselves.
  const std::vector<Delivered> downs = PlayAll("<Down*3>");
  EXPECT_EQ(downs, std::vector<Delivered>(3, Delivered{KeyPress{0, keycode::kDown}}));
}

// The whole script is checked before the program starts, although it is read step by
// step as it plays: a mistake on the last line runs nothing, not even the shot before it.
TEST(HeadlessRun, AScriptThatDoesNotParseDoesNotStartTheProgram) {
  HeadlessSession session;
  EXPECT_EQ(session.Run("<Shot early>ab\n  <Bogus>"), kBadScript);
  // The wrong token stands after two spaces on the second line, hence column 3.
  EXPECT_NE(session.Errors().find("line 2, column 3"), std::string::npos) << session.Errors();
  EXPECT_EQ(session.Output(), "");
  EXPECT_FALSE(std::filesystem::exists(session.dir() / "early.txt"));
}

TEST(HeadlessRun, PrinterAndDiskSettingsReachTheMachine) {
  HeadlessSession session;
  session.printerFailAfter = 2;
  session.diskFree = 8192;
  // An empty script ends at the title screen's key wait, by which time the settings are in the
  // machine, and they stay there for the checks below.
  ASSERT_EQ(session.Run(""), kScriptRanOut);
  const DiskInfo info = TheMachine().disk.FreeSpace(0);
  // The first factor is widened to 64 bits, which makes the whole product 64-bit.
  EXPECT_EQ(std::uint64_t{info.sectorsPerCluster} * info.bytesPerSector * info.freeClusters, 8192u);
  Printer& printer = TheMachine().printer;
  EXPECT_EQ(printer.Send('a').value, PrinterStatus::kReady);
  EXPECT_EQ(printer.Send('b').value, PrinterStatus::kReady);
  // With the limit at 2, the first two bytes are accepted and the third reports paper out, so only
  // "ab" may reach the file.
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

// Standard input comes from the file input of the session directory. A run that hangs
// is stopped and reported as status 124, so a hang fails the test instead of stalling
// the suite.
ProgramRun RunProgram(const HeadlessSession& session, const std::string& arguments,
                      const std::string& script, const std::string& input = "/dev/null") {
  // Written on every call, even when the arguments do not name it, so a script from an earlier run
  // in the same session does not linger.
  session.WriteFile("keys.txt", script);
  // Because of the cd, relative paths in the arguments, the input and the output files count from
  // the session directory. The arguments go in unquoted so that the shell splits them, and a
  // caller can pass an empty one as ''. BANDSCOPE_BINARY must be a string literal, as it is joined
  // to its neighbours.
  const std::string command = "cd '" + session.dir().string() +
                              "' && timeout 100 '" BANDSCOPE_BINARY "' --headless " + arguments +
                              " > out.txt 2> err.txt < '" + input + "'";
  const int raw = std::system(command.c_str());
  ProgramRun run;
  // The value -1 means that the shell did not exit normally or could not be started, and it
  // matches none of the expected statuses.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  // The next run overwrites both files, so their contents are copied into the result now.
  run.out = session.ReadFile("out.txt");
  run.err = session.ReadFile("err.txt");
  return run;
}

TEST(HeadlessProgram, ExitStatusesOfTheCommandLine) {
  HeadlessSession session;

  const ProgramRun quit = RunProgram(session, "--keys keys.txt", " <Esc>");
  EXPECT_EQ(quit.status, kNormalEnd) << quit.err;
  EXPECT_EQ(quit.out, "Stop - Program terminated.\n");

  // The test makes no folder named shots, yet expects the files inside it.
  const ProgramRun ranOut = RunProgram(session, "--keys keys.txt --shots shots", " <Shot m>");
  EXPECT_EQ(ranOut.status, kScriptRanOut) << ranOut.err;
  EXPECT_TRUE(session.HasFile("shots/m.png"));
  EXPECT_TRUE(session.HasFile("shots/m.json"));

  // The token that is never closed opens at column 2, after the x.
  const ProgramRun badScript = RunProgram(session, "--keys keys.txt", "x<Esc");
  EXPECT_EQ(badScript.status, kBadScript);
  EXPECT_NE(badScript.err.find("line 1, column 2"), std::string::npos) << badScript.err;

  for (const char* arguments :
       {"", "--keys", "--keys keys.txt --bogus", "--keys keys.txt --disk-free lots",
        "--keys keys.txt --keys keys.txt", "--keys missing.txt"}) {
    // The empty script is valid and would end with status 3, so a status of 2 here has to come
    // from the arguments.
    const ProgramRun bad = RunProgram(session, arguments, "");
    EXPECT_EQ(bad.status, kBadScript) << arguments;
    EXPECT_FALSE(bad.err.empty()) << arguments;
  }
}

TEST(HeadlessProgram, PlaysMillionsOfRepeatedKeysFromAFewLines) {
  HeadlessSession session;
  constexpr int kLines = 10;
  std::string script = " ";
  // One token may ask for at most 100000 presses, so larger totals take several. These lines and
  // the last token make 10 * 100000 + 99999 = 1099999.
  for (int line = 0; line < kLines; ++line) script += "<Down*100000>\n";
  script += "<Down*99999><Shot end>\n";
  const ProgramRun run = RunProgram(session, "--keys keys.txt", script);
  ASSERT_EQ(run.status, kScriptRanOut) << run.err;
  // Every press moved the main menu's highlight one item down, round its items.
  const int presses = kLines * 100000 + 99999;
  const json end = json::parse(session.ReadFile("end.json"));
  // The selection counts from 1 and starts there, so a full round of kMenuItemCount presses comes
  // back to 1 and only the remainder moves it.
  EXPECT_EQ(end["state"]["selection"], 1 + presses % kMenuItemCount);
}

TEST(HeadlessProgram, RefusesAKeyScriptThatIsNotARegularFile) {
  HeadlessSession session;
  ASSERT_EQ(::mkfifo((session.dir() / "keys.fifo").c_str(), 0600), 0);
  // Nothing ever writes to the FIFO: waiting on it would hang the run.
  for (const char* keys : {"keys.fifo", "/dev/zero", "."}) {
    // Reading /dev/zero would not come to an end, and "." is a directory. A run that waited or
    // read on would be stopped with status 124 instead of 2. The message must repeat the path as
    // it was typed.
    const ProgramRun run = RunProgram(session, std::string("--keys ") + keys, "");
    EXPECT_EQ(run.status, kBadScript) << keys << ": " << run.err;
    EXPECT_NE(run.err.find(std::string("cannot read the key script ") + keys), std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "") << keys;
  }
}

// A comment as long as the script: it parses into nothing, so the run ends at the
// title screen's first key wait.
std::string CommentScriptOfBytes(std::size_t size) {
  // The opening "<#" and the closing ">" take 3 bytes. The size must be at least 3, since the
  // unsigned subtraction would wrap below that.
  return "<#" + std::string(size - 3, 'x') + ">";
}

TEST(HeadlessProgram, ReadsKeyScriptsUpToTheirLimitAndRefusesLarger) {
  struct Case {
    const char* arguments;
    const char* input;
  };
  HeadlessSession session;
  // The second case feeds the same keys.txt, written by RunProgram, through standard input, so
  // both ways of reading are held to one limit.
  for (const Case c : {Case{"--keys keys.txt", "/dev/null"}, Case{"--keys -", "keys.txt"}}) {
    const ProgramRun atLimit =
        RunProgram(session, c.arguments, CommentScriptOfBytes(kMaxKeyScriptBytes), c.input);
    EXPECT_EQ(atLimit.status, kScriptRanOut) << c.arguments << ": " << atLimit.err;

    // A single byte more than the accepted size is refused, which pins the limit as inclusive.
    const ProgramRun over =
        RunProgram(session, c.arguments, CommentScriptOfBytes(kMaxKeyScriptBytes + 1), c.input);
    EXPECT_EQ(over.status, kBadScript) << c.arguments;
    EXPECT_NE(over.err.find("is larger than 16 MiB"), std::string::npos) << over.err;
    EXPECT_EQ(over.out, "") << c.arguments;
  }
}

TEST(HeadlessProgram, ReadsTheKeyScriptFromStandardInput) {
  HeadlessSession session;
  session.WriteFile("typed.txt", " <Esc>");
  // RunProgram leaves keys.txt empty here. Had that been read, the run would end with status 3, so
  // the normal end shows that typed.txt was played.
  const ProgramRun run = RunProgram(session, "--keys -", "", "typed.txt");
  EXPECT_EQ(run.status, kNormalEnd) << run.err;
  EXPECT_EQ(run.out, "Stop - Program terminated.\n");
}

TEST(HeadlessProgram, WorksInTheFolderWorkdirNames) {
  HeadlessSession session;
  std::filesystem::create_directory(session.dir() / "work");
  session.WriteImage("work/SCENE", 4, 8, 0, [](int line, int p) { return line * 8 + p; });
  // Loads SCENE, saves it as COPY and prints it, all in the working folder.
  const std::string script = std::string(kPastTitle) + LoadImageKeys("SCENE") +
                             ChooseItem(selection::kSaveImage) + "COPY<Enter>" +
                             ChooseItem(selection::kPrintImage, selection::kSaveImage) + "<Shot s>";
  struct Case {
    const char* arguments;
    const char* shot;     // where the snapshot goes
    const char* printer;  // where the printout goes
  };
  // The keys file lies in the starting folder, not in work, so each case also checks where --keys
  // is taken from. The last case puts --workdir at the end to show that the order of the options
  // does not matter.
  const Case cases[] = {
      // What the run writes by default goes to the working folder ...
      {"--workdir work --keys keys.txt", "work/s.json", "work/LPT1.PRN"},
      // ... and the paths typed on the command line are taken from where it starts.
      {"--workdir work --keys keys.txt --shots shots --printer out.prn", "shots/s.json", "out.prn"},
      {"--keys keys.txt --printer work/out.prn --shots work --workdir work", "work/s.json",
       "work/out.prn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ProgramRun run = RunProgram(session, c.arguments, script);
    ASSERT_EQ(run.status, kScriptRanOut) << run.err;
    EXPECT_TRUE(session.HasFile("work/COPY.HDR"));
    EXPECT_FALSE(session.HasFile("COPY.HDR"));
    const json shot = json::parse(session.ReadFile(c.shot));
    // The image has 4 lines of 8 pixels and is reported width first. The printer appears by file
    // name alone, so work/out.prn shows as out.prn.
    EXPECT_EQ(shot["status"], "SCENE, 8 x 4 - printed 1 strip to " +
                                  std::filesystem::path(c.printer).filename().string());
    EXPECT_FALSE(session.ReadFile(c.printer).empty());
    // The first and last cases write the same work/s.json, and all three save COPY. Files left
    // behind would let a later case pass without writing anything.
    std::filesystem::remove(session.dir() / c.shot);
    std::filesystem::remove(session.dir() / c.printer);
    std::filesystem::remove(session.dir() / "work/COPY.HDR");
    std::filesystem::remove(session.dir() / "work/COPY");
  }
}

TEST(HeadlessProgram, AWorkdirThatCannotBeEnteredStopsTheRun) {
  HeadlessSession session;
  session.WriteFile("plain-file", "");
  const struct {
    const char* folder;
    const char* reason;
  } cases[] = {{"missing", "No such file or directory"}, {"plain-file", "Not a directory"}};
  for (const auto& c : cases) {
    const ProgramRun run =
        RunProgram(session, std::string("--keys keys.txt --workdir ") + c.folder, " <Esc>");
    // The command line itself is well formed, so the status is 1 rather than the 2 of a usage
    // mistake.
    EXPECT_EQ(run.status, 1) << c.folder;
    EXPECT_EQ(run.err, std::string("bandscope: cannot work in the folder ") + c.folder + ": " +
                           c.reason + "\n");
    EXPECT_EQ(run.out, "") << c.folder;
  }
  // The option lacks its value, has an empty one, or is given twice.
  for (const char* arguments : {"--keys keys.txt --workdir", "--keys keys.txt --workdir ''",
                                "--keys keys.txt --workdir . --workdir ."}) {
    const ProgramRun bad = RunProgram(session, arguments, "");
    EXPECT_EQ(bad.status, kBadScript) << arguments;
    EXPECT_NE(bad.err.find("--workdir"), std::string::npos) << bad.err;
  }
}

TEST(HeadlessArguments, ParsesEveryOption) {
  const char* argv[] = {"bandscope", "--headless",           "--keys", "-",           "--printer",
                        "out.prn",   "--printer-fail-after", "12",     "--disk-free", "4096"};
  std::string error;
  // The cast only fits the literals to the char** that main receives; writing through those
  // pointers is undefined, so the parser must leave the strings as they are.
  const auto options =
      ParseHeadlessArguments(static_cast<int>(std::size(argv)), const_cast<char**>(argv), error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->keysPath, "-");
  EXPECT_EQ(options->printerPath, "out.prn");
  EXPECT_EQ(options->printerFailAfter, 12u);
  EXPECT_EQ(options->diskFree, 4096u);
  // Neither --shots nor --workdir was given, so these are the defaults.
  EXPECT_EQ(options->shotsDir, ".");
  EXPECT_TRUE(options->workDir.empty());
}

TEST(HeadlessArguments, WorkdirAnchorsOnlyThePathsGiven) {
  const std::filesystem::path here = std::filesystem::current_path();
  struct Case {
    std::vector<const char*> arguments;
    std::string keys;
    std::filesystem::path shots;
    std::filesystem::path printer;
  };
  // Paths typed along with --workdir become absolute from the current folder, while defaults stay
  // relative and so fall inside the working folder. "-" is not a path and /tmp/p is absolute
  // already, so both stay as typed. Without --workdir nothing is rewritten.
  const Case cases[] = {
      {{"--keys", "k.txt", "--workdir", "w"}, (here / "k.txt").string(), ".", "LPT1.PRN"},
      {{"--keys", "-", "--shots", "s", "--workdir", "w", "--printer", "/tmp/p"},
       "-",
       here / "s",
       "/tmp/p"},
      {{"--keys", "k.txt", "--shots", "s"}, "k.txt", "s", "LPT1.PRN"},
  };
  for (const Case& c : cases) {
    // No null pointer closes this array, so the parser has to stop at the count it is given.
    std::vector<const char*> argv = {"bandscope", "--headless"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    std::string error;
    const auto options = ParseHeadlessArguments(static_cast<int>(argv.size()),
                                                const_cast<char**>(argv.data()), error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->keysPath, c.keys);
    EXPECT_EQ(options->shotsDir, c.shots);
    EXPECT_EQ(options->printerPath, c.printer);
  }
}

// The headless program is the command itself: the window's and the subcommands'
// libraries belong to the programs it hands over to, and loading them would make every
// headless start pay for them.
TEST(HeadlessProgram, LoadsNeitherTheWindowsNorTheRasterLibraries) {
  HeadlessSession session;
  // The dynamic loader lists what it loads and stops before the program runs.
  const std::string command = "LD_TRACE_LOADED_OBJECTS=1 '" BANDSCOPE_BINARY "' > '" +
                              (session.dir() / "loaded.txt").string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string loaded = session.ReadFile("loaded.txt");
  // Finding the C library proves that the list was really produced; an empty list would pass the
  // checks below.
  EXPECT_NE(loaded.find("libc.so"), std::string::npos) << loaded;
  for (const char* library : {"libSDL2", "libX11", "libasound", "libgdal"}) {
    EXPECT_EQ(loaded.find(library), std::string::npos) << library << " in\n" << loaded;
  }
}

}  // namespace
}  // namespace bandscope::testing
