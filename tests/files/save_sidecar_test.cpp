// "Save image." and the sidecar NAME.GEO: the saved part's georeferencing moved to
// where the part lies, none for an image without one (and no older image's place
// left under the name), and a failed or killed save that keeps the old three files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/files_script.h"
#include "ops/ops_scripts.h"
#include "sidecar_fixture.h"
#include "support/step_faults.h"

namespace bandscope::testing {
namespace {

namespace fs = std::filesystem;

const std::string kWriteError = "Write error - file not saved !";

bool ShowsWriteError() {
  return Cells(6, 17, static_cast<int>(kWriteError.size())) == kWriteError;
}

std::optional<Sidecar> SidecarIn(const HeadlessSession& session, const std::string& name) {
  std::string error;
  return ReadSidecar((session.dir() / name).string(), error);
}

// The scene's record for the part of width x lines from pixel x, line y, written out.
Sidecar Part(int x, int y, int width, int lines) {
  Sidecar s = SceneSidecar();
  s.windowX = x;
  s.windowY = y;
  s.windowWidth = s.width = width;
  s.windowHeight = s.lines = lines;
  s.geoTransform =
      std::array<double, 6>{500000.0 + 30.0 * x, 30.0, 0.0, 4200000.0 - 30.0 * y, 0.0, -30.0};
  return s;
}

struct PartCase {
  const char* name;
  std::string keys;  // after SCENE is loaded and displayed, back on the main menu
  Sidecar saved;
};

class SavedPart : public ::testing::TestWithParam<PartCase> {};

// The 40 x 30 scene is placed at (304, 145); area selection starts at the corners
// (317, 155) and (327, 162): image pixels 13..23 of lines 9..16, 0-based.
const std::string kSubimage = std::string(kSubimageItem) + "<Space><Enter>x";

TEST_P(SavedPart, GridStartsWhereThePartLies) {
  HeadlessSession session;
  WriteScene(session);
  session.Run(LoadAndDisplay("SCENE") + GetParam().keys + SaveImageKeys("OUT.DAT") + kQuit);
  EXPECT_EQ(SidecarIn(session, "OUT.GEO"), GetParam().saved);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, SavedPart,
    ::testing::Values(PartCase{"AsLoaded", "", SceneSidecar()},
                      // Zoom only shows the part enlarged: the stored image keeps its place.
                      PartCase{"Zoom", std::string(kZoomItem) + "<Space><Enter><Enter><Esc>",
                               SceneSidecar()},
                      PartCase{"Subimage", kSubimage, Part(13, 9, 11, 8)},
                      // Smoothing drops a pixel on every side.
                      PartCase{"Smooth", std::string(kSmoothItem) + "x", Part(1, 1, 38, 28)},
                      // Gradients drop the last line and pixel: the first ones keep their place.
                      PartCase{"Gradients", std::string(kGradientsItem) + "x", Part(0, 0, 39, 29)},
                      PartCase{"SubimageThenSmooth", kSubimage + std::string(kSmoothItem) + "x",
                               Part(14, 10, 9, 6)}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(SaveSidecar, ASavedPartLoadsWithItsOwnSidecarAndSavesOnFromThere) {
  HeadlessSession session;
  WriteScene(session);
  // After the save the menu stands on "Save image.", right of its first item.
  session.Run(LoadAndDisplay("SCENE") + kSubimage + SaveImageKeys("PART.DAT") + "<Left>" +
              LoadAndDisplay("PART").substr(1) + std::string(kSmoothItem) + "x" +
              SaveImageKeys("INNER.DAT") + kQuit);
  EXPECT_EQ(SidecarIn(session, "INNER.GEO"), Part(14, 10, 9, 6));
}

TEST(SaveSidecar, AnImageWithoutOneSavesNoneAndLeavesNoOtherImagesPlace) {
  struct Case {
    const char* name;
    std::string sceneSidecar;  // beside SCENE, "" for none
    bool outHadOne;            // OUT.GEO of an older image stands
  };
  const Case cases[] = {
      {"no sidecar anywhere", "", false},
      // A sidecar of another size belongs to no image the program holds.
      {"sidecar of another size", SidecarJson(Part(0, 0, 20, 30)), false},
      {"unreadable sidecar", "{\"format\": \"bandscope sidecar\"", false},
      {"over an older image's sidecar", "", true},
  };
  for (const Case& c : cases) {
    HeadlessSession session;
    WriteScene(session);
    session.WriteFile("SCENE.GEO", c.sceneSidecar);
    if (c.sceneSidecar.empty()) fs::remove(session.dir() / "SCENE.GEO");
    if (c.outHadOne) WriteScene(session, "OUT");
    session.Run(LoadAndDisplay("SCENE") + SaveImageKeys("OUT.DAT") + kQuit);
    ASSERT_TRUE(session.HasFile("OUT.HDR")) << c.name;
    EXPECT_FALSE(TestSession().state.imageSidecar) << c.name;
    ASSERT_EQ(session.HasFile("OUT.GEO"), c.outHadOne) << c.name;
    if (!c.outHadOne) continue;
    // Replaced with the image's files by a record of no place at all.
    const auto none = SidecarIn(session, "OUT.GEO");
    ASSERT_TRUE(none) << c.name;
    EXPECT_EQ(none->source, "") << c.name;
    EXPECT_FALSE(none->geoTransform) << c.name;
    EXPECT_EQ(none->projection, "") << c.name;
    EXPECT_EQ(none->scaling, ScalingMode::kNone) << c.name;
    EXPECT_EQ(none->width, kSceneWidth) << c.name;
    EXPECT_EQ(none->lines, kSceneLines) << c.name;
  }
}

TEST(SaveSidecar, ADataNameThatIsTheSidecarsIsRefused) {
  HeadlessSession session;
  WriteScene(session);
  session.WriteFile("OUT.GEO", "old sidecar");
  session.Run(LoadAndDisplay("SCENE") + SaveImageKeys("OUT.GEO"));
  EXPECT_TRUE(ShowsWriteError());
  EXPECT_EQ(session.ReadFile("OUT.GEO"), "old sidecar");
  EXPECT_FALSE(session.HasFile("OUT.HDR"));
}

// OUT as it stood before the save: an older image with a sidecar of its own.
struct OutFiles {
  std::string data;
  std::string header;
  std::string sidecar;
  friend bool operator==(const OutFiles&, const OutFiles&) = default;
};

OutFiles Out(const HeadlessSession& session) {
  return {session.ReadFile("OUT.DAT"), session.ReadFile("OUT.HDR"), session.ReadFile("OUT.GEO")};
}

void WriteOldOut(const HeadlessSession& session) {
  WriteScene(session);
  session.WriteImage("OUT", 8, 24, 0, Pattern);
  Sidecar old = Part(0, 0, 24, 8);
  old.source = "older.tif";
  session.WriteFile("OUT.GEO", SidecarJson(old));
}

const std::string kSave = kPastTitle + LoadImageKeys("SCENE") + SaveImageKeys("OUT.DAT");

OutFiles Saved(bool afterTheSave) {
  HeadlessSession session;
  WriteOldOut(session);
  if (afterTheSave) {
    EXPECT_EQ(session.Run(kSave), 3);
  }
  return Out(session);
}

TEST(SaveSidecar, AFailedStepKeepsTheOldSidecarWithTheOldImage) {
  const OutFiles old = Saved(false);
  const OutFiles saved = Saved(true);
  ASSERT_NE(old.sidecar, saved.sidecar);
  int failures = 0;
  for (int step = 1; step <= 30; ++step) {
    HeadlessSession session;
    WriteOldOut(session);
    const std::string what = "step " + std::to_string(step);
    ASSERT_EQ(RunFailingAtStep(session, kSave, step), 3) << what;
    const bool failed = ShowsWriteError();
    failures += failed ? 1 : 0;
    EXPECT_EQ(Out(session), failed ? old : saved) << what;
    EXPECT_TRUE(LeavesNothingBehind(session)) << what;
  }
  // The three files' writes and syncs and the record's all come before the renames.
  EXPECT_GE(failures, 16);
}

TEST(SaveSidecar, AKilledSaveLeavesTheOldThreeFilesOrTheNewThree) {
  const OutFiles old = Saved(false);
  const OutFiles saved = Saved(true);
  int step = 1;
  for (;; ++step) {
    HeadlessSession session;
    WriteOldOut(session);
    if (!KilledAtStep(session, kSave, step)) break;
    // The next load finishes a replacement whose record stood.
    const std::string what = "killed at step " + std::to_string(step);
    ASSERT_EQ(session.Run(kPastTitle + LoadImageKeys("OUT")), 3) << what;
    const OutFiles now = Out(session);
    EXPECT_TRUE(now == old || now == saved) << what << ": header " << now.header;
    ASSERT_TRUE(TestSession().state.imageSidecar) << what;
    EXPECT_EQ(TestSession().state.imageSidecar->source,
              now == old ? "older.tif" : SceneSidecar().source)
        << what;
  }
  EXPECT_GT(step, 20);
}

}  // namespace
}  // namespace bandscope::testing
