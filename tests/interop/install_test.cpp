// `cmake --install` into a temporary prefix: the files land in their places, the
// installed program runs headless from another directory, finding its help file, and
// hands the window and the subcommands to the programs installed beside it.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "frontend/sdl/window_runner.h"
#include "program_run.h"

namespace bandscope::testing {
namespace {

namespace fs = std::filesystem;

// A gzip file's text; empty when it cannot be read as one.
std::string GzipText(const fs::path& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) return {};
  std::string text;
  char chunk[4096];
  int got = 0;
  while ((got = gzread(file, chunk, sizeof chunk)) > 0) {
    text.append(chunk, static_cast<std::size_t>(got));
  }
  // gzread ends the loop with 0 at the end of the data and with a negative value on an error;
  // after an error the text read so far is dropped.
  const bool complete = got == 0;
  gzclose(file);
  return complete ? text : std::string();
}

// Installs once for the whole suite, as the prefix is costly to fill. The tests share it, so one
// that changes an installed file has to put it back before it ends.
class InstallTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps runs at the same time apart; a folder left under the same id is cleared
    // first, so that no old file can pass for an installed one.
    root_ = fs::temp_directory_path() / ("bandscope-install-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    // Creates root_ as well, which the install below uses as its working directory.
    fs::create_directories(root_ / "elsewhere");
    // The result is only kept here; each test asserts its status first, so a failed install shows
    // up with its own error output.
    installed_ =
        RunIn(root_, BANDSCOPE_CMAKE,
              "--install '" BANDSCOPE_BUILD_DIR "' --prefix '" + (root_ / "prefix").string() + "'");
  }
  static void TearDownTestSuite() { fs::remove_all(root_); }

  static fs::path Prefix() { return root_ / "prefix"; }
  static fs::path Elsewhere() { return root_ / "elsewhere"; }

  static inline fs::path root_;
  static inline ProgramRun installed_;
};

TEST_F(InstallTest, FilesInTheirConventionalPlaces) {
  ASSERT_EQ(installed_.status, 0) << installed_.out << installed_.err;
  for (const char* file :
       {"bin/bandscope", "libexec/bandscope/bandscope-interop", "share/bandscope/HLPINF.TXT",
        "share/bandscope/samples/SCENE_R.HDR", "share/bandscope/samples/SCENE_R.DAT",
        "share/bandscope/samples/NIRSLICE.STR", "share/bandscope/samples/NATURAL.STR",
        "share/bandscope/samples/NATURAL.PAL", "share/bandscope/samples/GREY.PAL",
        "share/man/man1/bandscope.1.gz", "share/applications/bandscope.desktop",
        "share/icons/hicolor/scalable/apps/bandscope.svg", "share/doc/bandscope/interop.md",
        "share/doc/bandscope/copyright"}) {
    EXPECT_TRUE(fs::is_regular_file(Prefix() / file)) << file;
  }
  EXPECT_EQ(FileText(Prefix() / "share/bandscope/HLPINF.TXT"),
            FileText(fs::path(BANDSCOPE_SOURCE_DIR) / "assets" / "HLPINF.TXT"));
  // The man page is compressed, and only compressed.
  EXPECT_FALSE(fs::exists(Prefix() / "share/man/man1/bandscope.1"));
  const std::string manPage = GzipText(Prefix() / "share/man/man1/bandscope.1.gz");
  EXPECT_NE(manPage.find("bandscope " BANDSCOPE_VERSION), std::string::npos);
  EXPECT_NE(manPage.find(".B bandscope printout"), std::string::npos);
  // Position 0, not merely found: the file has to begin with this line.
  EXPECT_EQ(FileText(Prefix() / "share/doc/bandscope/copyright")
                .find("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"),
            0u);
}

TEST_F(InstallTest, EveryPictureTheGuideShowsIsInstalledBesideIt) {
  ASSERT_EQ(installed_.status, 0) << installed_.err;
  const fs::path docs = Prefix() / "share/doc/bandscope";
  const std::string guide = FileText(docs / "guide.md");
  // Group 1 is the path inside the parentheses: "![Menu](images/menu.png)" gives
  // "images/menu.png". Pictures outside images/ are not matched.
  const std::regex picture(R"(!\[[^\]]*\]\((images/[^)]+)\))");
  // A set, so a picture shown twice counts once towards the minimum below.
  std::set<std::string> shown;
  for (auto it = std::sregex_iterator(guide.begin(), guide.end(), picture);
       it != std::sregex_iterator(); ++it) {
    shown.insert((*it)[1].str());
  }
  // Without this floor an empty guide, or a pattern that matches nothing, would leave the loop
  // below with nothing to check and the test would pass.
  EXPECT_GE(shown.size(), 8u);
  for (const std::string& path : shown) {
    EXPECT_TRUE(fs::is_regular_file(docs / path)) << path;
    EXPECT_EQ(FileText(docs / path), FileText(fs::path(BANDSCOPE_SOURCE_DIR) / "docs" / path))
        << path;
  }
}

TEST_F(InstallTest, RunsHeadlessFromAnotherDirectory) {
  ASSERT_EQ(installed_.status, 0) << installed_.err;
  const std::string program = (Prefix() / "bin/bandscope").string();
  // A help file in the working directory could hide a failure to find the installed one.
  ASSERT_FALSE(fs::exists(Elsewhere() / "HLPINF.TXT"));
  // The temporary stream is closed at the end of the statement, so the keys are on disk before the
  // program starts.
  std::ofstream(Elsewhere() / "keys.txt") << "<Space>h<Esc><Esc>\n";
  const ProgramRun run = RunIn(Elsewhere(), program, "--headless --keys keys.txt");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Stop - Program terminated.\n");

  // Without its installed help file the program says where it looked: beside itself.
  const fs::path help = Prefix() / "share/bandscope/HLPINF.TXT";
  fs::rename(help, root_ / "HLPINF.TXT");
  const ProgramRun without = RunIn(Elsewhere(), program, "--headless --keys keys.txt");
  // Put back before the checks, so that a failing one cannot leave the shared prefix without its
  // help file.
  fs::rename(root_ / "HLPINF.TXT", help);
  EXPECT_EQ(without.status, 1);
  EXPECT_NE(without.err.find((Prefix() / "share/bandscope").string()), std::string::npos)
      << without.err;

  const ProgramRun version = RunIn(Elsewhere(), program, "--version");
  EXPECT_EQ(version.out, "bandscope " BANDSCOPE_VERSION "\n");
}

#if BANDSCOPE_WITH_SDL
// env -u takes the display variables out of the child's environment, so the outcome is the same on
// a desktop as on a machine without one.
TEST_F(InstallTest, TheInstalledCommandHandsTheWindowToItsOwnProgram) {
  ASSERT_EQ(installed_.status, 0) << installed_.err;
  EXPECT_TRUE(fs::is_regular_file(Prefix() / "libexec/bandscope/bandscope-window"));
  // Without a display the window program itself answers, with its message and status.
  const ProgramRun run = RunIn(Elsewhere(), "env",
                               "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" +
                                   (Prefix() / "bin/bandscope").string() + "' --scale 3");
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.err, std::string(kNoDisplayMessage) + "\n");
  EXPECT_EQ(run.out, "");
}
#endif

// The stream's bytes are ESC K, the column count low byte first (1, 0) and one column of 0xff. Its
// length 5 is given because the zero byte would otherwise end the string. The command names no
// stream, so LPT1.PRN is taken from the working directory.
TEST_F(InstallTest, InstalledProgramDrawsAPrintout) {
  ASSERT_EQ(installed_.status, 0) << installed_.err;
  // One bit-image column firing all pins.
  std::ofstream(Elsewhere() / "LPT1.PRN", std::ios::binary) << std::string("\x1bK\x01\x00\xff", 5);
  const ProgramRun run =
      RunIn(Elsewhere(), (Prefix() / "bin/bandscope").string(), "printout --dpi 60 page.png");
  EXPECT_EQ(run.status, 0) << run.err;
  // 8 inches of page width at 60 dpi make 480 pixels; the height is left open.
  EXPECT_EQ(run.out.find("wrote page.png: 480 x "), 0u) << run.out;
  EXPECT_TRUE(fs::is_regular_file(Elsewhere() / "page.png"));
}

}  // namespace
}  // namespace bandscope::testing
