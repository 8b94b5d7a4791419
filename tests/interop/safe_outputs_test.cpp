// What import and export write replaces the old files safely: never through a link,
// and the files that belong together (an image's header, data and sidecar; a PNG and
// its world file) all or none. What they read must be a regular file: a FIFO would
// wait for a writer forever.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "interop/raster_export.h"
#include "interop/raster_import.h"
#include "raster_files.h"
#include "support/headless_session.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace bandscope::testing {
namespace {

namespace fs = std::filesystem;

// Adds 1 per column and 3 per row. The 40 x 20 source ends at 39 + 57 = 96, so nothing wraps at
// 256 there.
int Ramp(int, int x, int y) {
  return (x + y * 3) % 256;
}

// Each test starts from a folder in which src.tif has already been imported as SCENE, and then
// plants links, folders or FIFOs where the next import or export must read or write.
class SafeOutputs : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteRaster(session.dir() / "src.tif", {40, 20}, Ramp);
    ImportOptions options{.source = Path("src.tif"), .name = Path("SCENE"), .noScale = true};
    ASSERT_TRUE(ImportRaster(options, output, error)) << error;
  }
  std::string Path(const std::string& name) const { return (session.dir() / name).string(); }
  // Clears the error first, so the text a test searches comes from this call; output and warnings
  // go on collecting.
  bool Export(const std::string& to) {
    error.clear();
    return ExportRaster({.name = Path("SCENE"), .output = Path(to)}, output, warnings, error);
  }
  // Counts any entry whose name starts with a dot, which is how the temporary and record names in
  // these tests begin. Subfolders are not searched.
  bool LeftoversIn(const fs::path& dir) const {
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with('.')) return true;
    }
    return false;
  }

  HeadlessSession session;
  // A second folder for the targets of links, so that a write through a link shows up outside the
  // session's own folder.
  HeadlessSession elsewhere;
  std::ostringstream output;
  std::ostringstream warnings;
  std::string error;
};

TEST_F(SafeOutputs, ExportReplacesALinkAndNeverWritesItsTarget) {
  elsewhere.WriteFile("victim", "precious");
  // Links stand both at the output's name and at a dot name derived from it, so a predictable
  // temporary would be caught too.
  for (const char* name : {"out.tif", ".out.tif.partial"}) {
    fs::create_symlink(elsewhere.dir() / "victim", session.dir() / name);
  }
  ASSERT_TRUE(Export("out.tif")) << error;
  EXPECT_EQ(elsewhere.ReadFile("victim"), "precious");
  EXPECT_FALSE(fs::is_symlink(session.dir() / "out.tif"));
  // The new file must be a readable export with the width of src.tif, not merely something that
  // took the link's place.
  EXPECT_EQ(ReadRaster(session.dir() / "out.tif").width, 40);
}

TEST_F(SafeOutputs, APngAndItsWorldFileAreWrittenTogetherOrNotAtAll) {
  ASSERT_TRUE(Export("out.png")) << error;
  const std::string picture = session.ReadFile("out.png");
  const std::string worldFile = session.ReadFile("out.pgw");
  // 30 is the pixel width of kUtmGrid, carried from src.tif through the import into the world
  // file.
  EXPECT_NE(worldFile.find("30.0"), std::string::npos) << worldFile;
  // A world file that cannot be replaced (a folder of its name) stops the picture too.
  fs::remove(session.dir() / "out.pgw");
  fs::create_directory(session.dir() / "out.pgw");
  // Exporting the same image again could give the same bytes, so a rewrite would go unseen; this
  // text makes any replacement show.
  session.WriteFile("out.png", "old picture");
  EXPECT_FALSE(Export("out.png"));
  EXPECT_NE(error.find("out.pgw"), std::string::npos) << error;
  EXPECT_EQ(session.ReadFile("out.png"), "old picture");
  EXPECT_FALSE(LeftoversIn(session.dir()));
}

TEST_F(SafeOutputs, AnImportWhoseSidecarCannotBeWrittenReplacesNothing) {
  const std::string header = session.ReadFile("SCENE.HDR");
  const std::string data = session.ReadFile("SCENE.DAT");
  // The size differs from the 40 x 20 of SCENE, so a header or data file that was replaced after
  // all could not equal the saved one.
  WriteRaster(session.dir() / "other.tif", {30, 10}, Ramp);
  fs::remove(session.dir() / "SCENE.GEO");
  fs::create_directory(session.dir() / "SCENE.GEO");
  ImportOptions options{
      .source = Path("other.tif"), .name = Path("SCENE"), .noScale = true, .force = true};
  EXPECT_FALSE(ImportRaster(options, output, error));
  // The error has to name the sidecar; a refusal for some other reason would prove nothing about
  // the group.
  EXPECT_NE(error.find("SCENE.GEO"), std::string::npos) << error;
  EXPECT_EQ(session.ReadFile("SCENE.HDR"), header);
  EXPECT_EQ(session.ReadFile("SCENE.DAT"), data);
  EXPECT_FALSE(LeftoversIn(session.dir()));
}

TEST_F(SafeOutputs, SpecialFilesAreNotReadAsImagesOrSidecars) {
  // Each row names the file to turn into a FIFO and the export that would read it: the header, the
  // data, and a sidecar given explicitly.
  const std::pair<const char*, ExportOptions> kCases[] = {
      {"SCENE.HDR", {.name = Path("SCENE"), .output = Path("out.tif")}},
      {"SCENE.DAT", {.name = Path("SCENE"), .output = Path("out.tif")}},
      {"OTHER.GEO",
       {.name = Path("SCENE"), .output = Path("out.tif"), .sidecarFile = Path("OTHER.GEO")}},
  };
  for (const auto& [special, options] : kCases) {
    // OTHER.GEO does not exist beforehand, so its kept text is empty and nothing is written back
    // for it below.
    const std::string kept = session.HasFile(special) ? session.ReadFile(special) : "";
    // mkfifo fails on a name that is already taken.
    fs::remove(session.dir() / special);
    ASSERT_EQ(mkfifo((session.dir() / special).c_str(), 0600), 0) << special;
    // ExportRaster is called directly here, so the clearing that Export does has to be done by
    // hand.
    error.clear();
    // If the export opened the FIFO and waited for a writer, this test would hang instead of
    // failing.
    EXPECT_FALSE(ExportRaster(options, output, warnings, error)) << special;
    EXPECT_NE(error.find(special), std::string::npos) << error;
    EXPECT_FALSE(session.HasFile("out.tif")) << special;
    fs::remove(session.dir() / special);
    // The next row needs this file back: the SCENE.DAT case only tests the data file if SCENE.HDR
    // is regular again.
    if (!kept.empty()) session.WriteFile(special, kept);
  }
}

TEST_F(SafeOutputs, APictureWithoutAPlaceTakesTheOlderWorldFileAwayWithIt) {
  ASSERT_TRUE(Export("out.png")) << error;
  ASSERT_TRUE(session.HasFile("out.pgw"));
  // Without its sidecar the image has no position, so the second export has no world file to write
  // and must remove the first one's.
  fs::remove(session.dir() / "SCENE.GEO");
  ASSERT_TRUE(Export("out.png")) << error;
  EXPECT_FALSE(session.HasFile("out.pgw"))
      << "a world file of another picture would place this one";
  EXPECT_FALSE(LeftoversIn(session.dir()));
}

TEST_F(SafeOutputs, NamesHoldingControlCharactersAreRefused) {
  const auto before = fs::directory_iterator(session.dir());
  const std::size_t entries =
      static_cast<std::size_t>(std::distance(before, fs::directory_iterator()));
  ImportOptions tab{.source = Path("src.tif"), .name = Path("A\tB"), .noScale = true};
  EXPECT_FALSE(ImportRaster(tab, output, error));
  // The message shows the tab as a backslash and a t, so the refused name cannot disturb the
  // terminal or split the line.
  EXPECT_NE(error.find("A\\tB.DAT: a file name may not hold control characters"), std::string::npos)
      << error;
  EXPECT_FALSE(Export("new\nline.png"));
  EXPECT_NE(error.find("new\\nline.png: a file name may not hold control characters"),
            std::string::npos)
      << error;
  // Counting used up the first iterator, since copies of a directory iterator share their
  // position; a new one is needed here.
  const auto after = fs::directory_iterator(session.dir());
  EXPECT_EQ(static_cast<std::size_t>(std::distance(after, fs::directory_iterator())), entries);
}

// A record planted beside an image, naming another name's file and a temporary that
// links elsewhere: a read of the image refuses it, and neither file changes.
TEST_F(SafeOutputs, APlantedRecordRenamesNoFileOfTheFolder) {
  session.WriteFile("NIRSLICE.STR", "the user's LUT");
  session.WriteFile("LANDUSE.PAL", "the user's palette");
  elsewhere.WriteFile("victim", "precious");
  // The two temporaries differ on purpose: a plain file, whose rename would replace the user's
  // LUT, and a link, whose rename would turn the palette into a link.
  session.WriteFile(".NIRSLICE.STR.abcdef.tmp", "planted LUT");
  fs::create_symlink(elsewhere.dir() / "victim", session.dir() / ".LANDUSE.PAL.abcdef.tmp");
  // The record has a heading line, then one line per file: the temporary, a tab, and the name it
  // is to take. It lies under the name of SCENE's header, so reading SCENE comes upon it.
  session.WriteFile(".SCENE.HDR.pending",
                    "bandscope pending replacement 1\n.NIRSLICE.STR.abcdef.tmp\tNIRSLICE.STR\n"
                    ".LANDUSE.PAL.abcdef.tmp\tLANDUSE.PAL\n");
  EXPECT_FALSE(Export("out.tif"));
  EXPECT_NE(error.find("left files that are not its own: NIRSLICE.STR (not a file of this group)"),
            std::string::npos)
      << error;
  EXPECT_FALSE(session.HasFile("out.tif"));
  EXPECT_EQ(session.ReadFile("NIRSLICE.STR"), "the user's LUT");
  // Checked apart from the text, because ReadFile would follow a link.
  EXPECT_FALSE(fs::is_symlink(session.dir() / "LANDUSE.PAL"));
  EXPECT_EQ(session.ReadFile("LANDUSE.PAL"), "the user's palette");
  EXPECT_EQ(elsewhere.ReadFile("victim"), "precious");
}

}  // namespace
}  // namespace bandscope::testing
