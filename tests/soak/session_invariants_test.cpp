// The soak's checks must catch what they are for: a state that points outside its
// image, and files that a save left wrong. Each case is a hand-made fault.
#include "session_invariants.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <utility>

#include "files/header_format.h"
#include "machine/machine.h"
#include "screen/image_store.h"
#include "support/headless_session.h"

namespace bandscope::soak {
namespace {

// A 4-line image of 12 pixels (records of 16 bytes) wholly shown, and its store rows.
AppState ShownImage() {
  ResetMachine();
  AppState state;
  state.imageLoaded = true;
  state.imageSize = ImageSize{4, 12, 3};
  state.displayArea = DisplayArea{1, 4, 1, 12, 0, 0, 0, 0};
  for (int r = 1; r <= kScreenRows; ++r)
    state.rowOffsets[r] = static_cast<std::int16_t>(80 * (r - 1));
  std::array<std::uint8_t, 12> row{};
  for (int line = 0; line < 4; ++line) {
    for (int p = 0; p < 12; ++p) row[p] = static_cast<std::uint8_t>(line * 16 + p);
    StoreImageRow(row, line, 12);
  }
  return state;
}

std::string SavedData() {
  std::string data;
  for (int line = 0; line < 4; ++line) {
    for (int p = 0; p < 16; ++p) data.push_back(static_cast<char>(p < 12 ? line * 16 + p : 0));
  }
  return data;
}

TEST(StateInvariants, HoldForAShownImageAndCatchEachBreak) {
  EXPECT_TRUE(CheckStateInvariants(ShownImage()).empty());
  const auto broken = [](auto change) {
    AppState state = ShownImage();
    change(state);
    return CheckStateInvariants(state).size();
  };
  EXPECT_EQ(broken([](AppState& s) { s.displayArea.lastLine = 5; }), 1u);
  EXPECT_EQ(broken([](AppState& s) { s.displayArea.firstPixel = 0; }), 1u);
  EXPECT_EQ(broken([](AppState& s) { s.displayArea.firstLine = 3, s.displayArea.lastLine = 2; }),
            1u);
  EXPECT_EQ(broken([](AppState& s) { s.imageSize.lineCount = 300; }), 1u);
  EXPECT_EQ(broken([](AppState& s) { s.imageSize.quadCount = 4; }), 1u);
  EXPECT_EQ(broken([](AppState& s) { s.rowOffsets[7] = 1; }), 1u);
}

TEST(SavedFiles, AGoodSaveOfEachKindPasses) {
  testing::HeadlessSession session;
  SavedFileChecker files(session.dir());
  const AppState state = ShownImage();
  session.WriteFile("OUT.DAT", SavedData());
  session.WriteFile("OUT.HDR", FormatImageHeader(ImageHeader{1, 4, 16, 4}) + "\r\n");
  EXPECT_TRUE(files.CheckChanges(state).empty());
  session.WriteFile("GREY.STR", std::string(state.lut.begin(), state.lut.end()));
  EXPECT_TRUE(files.CheckChanges(state).empty());
  session.WriteFile("WARM.PAL", std::string(state.palette.begin(), state.palette.end()));
  EXPECT_TRUE(files.CheckChanges(state).empty());
  // A table saved under a header's name is a table.
  session.WriteFile("ODD.HDR", std::string(state.lut.begin(), state.lut.end()));
  EXPECT_TRUE(files.CheckChanges(state).empty());
  // Names a user may type, though they look like a save's temporary file or a header:
  // the data goes under the typed name, the header under its base name.
  session.WriteFile("A.tmp.HDR", std::string(state.lut.begin(), state.lut.end()));
  session.WriteFile("B.tmp", std::string(state.palette.begin(), state.palette.end()));
  EXPECT_TRUE(files.CheckChanges(state).empty());
  for (const auto& [dataName, headerName] : {std::pair{"C.tmp.HDR", "C.HDR"}, {"D.tmp", "D.HDR"}}) {
    session.WriteFile(dataName, SavedData());
    session.WriteFile(headerName, FormatImageHeader(ImageHeader{1, 4, 16, 4}) + "\r\n");
    EXPECT_TRUE(files.CheckChanges(state).empty()) << dataName;
  }
  EXPECT_EQ(files.SavesChecked(), 11);
}

TEST(SavedFiles, FaultySavesAreCaught) {
  struct Case {
    const char* what;
    std::string header;
    std::string data;
  };
  const std::string goodHeader = FormatImageHeader(ImageHeader{1, 4, 16, 4}) + "\r\n";
  std::string changedPixel = SavedData();
  changedPixel[20] = 99;
  const Case cases[] = {
      {"data one record short", goodHeader, SavedData().substr(0, 48)},
      {"a pixel that is not the image's", goodHeader, changedPixel},
      {"a header with the wrong fill", FormatImageHeader(ImageHeader{1, 4, 16, 0}), SavedData()},
      {"a header that does not read", "    1    4  16X    4", SavedData()},
      {"a header without data", goodHeader, ""},
      {"data without a header", "", SavedData()},
  };
  for (const Case& c : cases) {
    testing::HeadlessSession session;
    SavedFileChecker files(session.dir());
    if (!c.header.empty()) session.WriteFile("OUT.HDR", c.header);
    if (!c.data.empty()) session.WriteFile("OUT.DAT", c.data);
    EXPECT_FALSE(files.CheckChanges(ShownImage()).empty()) << c.what;
  }
  testing::HeadlessSession session;
  SavedFileChecker files(session.dir());
  // A temporary is a leftover even when it holds a whole LUT.
  const AppState& shown = ShownImage();
  session.WriteFile(".OUT.STR.Ab12Cd.tmp", std::string(shown.lut.begin(), shown.lut.end()));
  session.WriteFile(".OUT.HDR.pending", "bandscope pending replacement 1\n");
  session.WriteFile("ODD.STR", std::string(256, '\x07'));
  EXPECT_EQ(files.CheckChanges(ShownImage()).size(), 3u);  // two leftovers and the odd LUT
}

TEST(SavedFiles, InputsAndIgnoredFilesAreNotSaves) {
  testing::HeadlessSession session;
  session.WriteFile("INPUT.DAT", "anything");
  SavedFileChecker files(session.dir());
  files.Ignore("LPT1.PRN");
  session.WriteFile("LPT1.PRN", "printed");
  EXPECT_TRUE(files.CheckChanges(ShownImage()).empty());
  EXPECT_EQ(files.SavesChecked(), 0);
}

}  // namespace
}  // namespace bandscope::soak
