// The command line as a new user meets it: import writes only names the program can
// load back and replaces an image only when told to, stats reports the file it is given
// or none, names go with or without their extension alike, and a headless run works in
// the window's own folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/files_script.h"
#include "program_run.h"
#include "raster_files.h"

// The rasters are written as designated initializers that leave the rest at their
// defaults, which GCC 12 warns about although the standard defines it.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace bandscope::testing {
namespace {

namespace fs = std::filesystem;

ProgramRun Bandscope(const HeadlessSession& session, const std::string& arguments) {
  return RunIn(session.dir(), BANDSCOPE_BINARY, arguments);
}

double Ramp(int, int x, int y) {
  return x + 2 * y;
}

TEST(CommandTraps, ImportRefusesNamesTheProgramCannotLoadAndSaysWhichRule) {
  const std::string longName = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789LONG";
  const struct {
    std::string name;
    const char* rule;
  } refused[] = {
      {longName, "has 40 characters, but the program's name field holds 29"},
      {"'my scene'", "holds a blank"},
      {"my.scene", "holds a full stop"},
      {"SCENE.GEO", "the extension of the image's sidecar"},
      {"' '", "the image needs a name"},
  };
  for (const auto& c : refused) {
    HeadlessSession session;
    WriteRaster(session.dir() / "small.tif", {8, 6}, Ramp);
    const ProgramRun run = Bandscope(session, "import --no-scale small.tif " + c.name);
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_NE(run.err.find(c.rule), std::string::npos) << c.name << ": " << run.err;
    for (const auto& entry : fs::directory_iterator(session.dir())) {
      EXPECT_NE(entry.path().extension(), ".HDR") << c.name << " wrote " << entry.path();
    }
  }
  // The longest name the field takes, and a name with its extension, load back.
  for (const std::string& name : {longName.substr(0, 29), std::string("SCENE.hdr")}) {
    HeadlessSession session;
    WriteRaster(session.dir() / "small.tif", {8, 6}, Ramp);
    ASSERT_EQ(Bandscope(session, "import --no-scale small.tif " + name).status, 0) << name;
    const std::string base = name.substr(0, name.find('.'));
    session.Run(kPastTitle + LoadImageKeys(base));
    EXPECT_TRUE(TestSession().state.imageLoaded) << name;
    EXPECT_EQ(TheMachine().statusLine.Text(), base + ", 8 x 6") << name;
  }
}

TEST(CommandTraps, ImportReplacesAnImageOfTheSameNameInAnyCaseOnlyWithForce) {
  HeadlessSession session;
  WriteRaster(session.dir() / "small.tif", {8, 6}, Ramp);
  WriteRaster(session.dir() / "other.tif", {8, 6}, [](int, int x, int) { return 200.0 + x; });
  ASSERT_EQ(Bandscope(session, "import --no-scale small.tif SCENE_N").status, 0);
  const std::string before = session.ReadFile("SCENE_N.DAT");
  const ProgramRun again = Bandscope(session, "import --no-scale other.tif scene_n");
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("SCENE_N.HDR is already there: give --force"), std::string::npos)
      << again.err;
  EXPECT_EQ(session.ReadFile("SCENE_N.DAT"), before);

  ASSERT_EQ(Bandscope(session, "import --force --no-scale other.tif scene_n").status, 0);
  session.Run(kPastTitle + LoadImageKeys("SCENE_N"));
  EXPECT_NE(session.ReadFile("SCENE_N.DAT"), before);
  EXPECT_EQ(static_cast<std::uint8_t>(session.ReadFile("SCENE_N.DAT")[3]), 203);
}

TEST(CommandTraps, StatsOfAFileThatIsNoImageSaysToImportItAndReportsNoOther) {
  HeadlessSession session;
  // SMALL, a bandscope image, beside small.tif: stats small.tif must not report SMALL.
  session.WriteImage("SMALL", 4, 4, 0, [](int, int) { return 9; });
  WriteRaster(session.dir() / "small.tif", {8, 6}, Ramp);
  WriteRaster(session.dir() / "dem utm.tif", {8, 6}, Ramp);
  for (const char* name : {"small.tif", "'dem utm.tif'"}) {
    const ProgramRun run = Bandscope(session, std::string("stats ") + name);
    EXPECT_EQ(run.status, 1) << name;
    EXPECT_EQ(run.out, "") << name;
    EXPECT_NE(run.err.find("is not an image of bandscope's"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("bandscope import"), std::string::npos) << run.err;
  }
  // The image itself, under its name with or without an extension.
  const std::string plain = Bandscope(session, "stats SMALL").out;
  EXPECT_NE(plain.find("9.0000"), std::string::npos) << plain;
  for (const char* name : {"SMALL.HDR", "SMALL.DAT", "small"}) {
    EXPECT_EQ(Bandscope(session, std::string("stats ") + name).out, plain) << name;
  }
}

TEST(CommandTraps, ExportTakesTheLutAndPaletteByTheNamesTheProgramGivesThem) {
  HeadlessSession session;
  session.WriteImage("IMG", 4, 8, 0, [](int, int p) { return p * 30; });
  std::string lut(256, '\0');
  lut[30] = 4;
  session.WriteFile("SLICE.STR", lut);
  for (const char* lutName : {"SLICE", "SLICE.STR"}) {
    const ProgramRun run =
        Bandscope(session, std::string("export --lut ") + lutName + " --palette GREY IMG out.png");
    EXPECT_NE(run.status, 0) << "GREY.PAL is not there";
    EXPECT_NE(run.err.find("cannot read GREY"), std::string::npos) << run.err;
    const ProgramRun ok =
        Bandscope(session, std::string("export --lut ") + lutName + " IMG out.png");
    EXPECT_EQ(ok.status, 0) << lutName << ": " << ok.err;
  }
}

TEST(CommandTraps, AHeadlessRunWorksInTheWindowsUserFolder) {
  HeadlessSession session;
  session.WriteFile("keys.txt", kPastTitle + LoadImageKeys("COAST") + "<Shot s>");
  const std::string data = (session.dir() / "data").string();
  const ProgramRun run = RunIn(session.dir(), "/usr/bin/env",
                               "XDG_DATA_HOME='" + data + "' '" + BANDSCOPE_BINARY +
                                   "' --headless --user-folder --keys keys.txt --shots shots");
  EXPECT_EQ(run.status, 3) << run.err;
  // The samples came into the folder, and the run loaded one of them there.
  EXPECT_TRUE(fs::exists(session.dir() / "data/bandscope/COAST.HDR"));
  const std::string shot = session.ReadFile("shots/s.json");
  EXPECT_NE(shot.find("\"status\": \"COAST, "), std::string::npos) << shot.substr(0, 200);
  const ProgramRun both =
      Bandscope(session, "--headless --user-folder --workdir . --keys keys.txt");
  EXPECT_EQ(both.status, 2);
  EXPECT_NE(both.err.find("give one"), std::string::npos) << both.err;
}

}  // namespace
}  // namespace bandscope::testing
