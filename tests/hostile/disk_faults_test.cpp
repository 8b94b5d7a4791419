// A disk that fails: a write that fails part-way, a disk that fills during a save, a
// read that fails part-way through a file. A failed save leaves every file that was
// there as it was and says so; a failed read leaves the state of a short file.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "files/files_script.h"
#include "host/replace_file.h"
#include "hostile_script.h"
#include "machine/machine.h"
#include "screen/image_store.h"

namespace bandscope::testing {
namespace {

namespace fs = std::filesystem;

// SCENE: 10 lines of 16 pixels, a 22-byte header and 160 bytes of data.
constexpr std::uint64_t kHeaderBytes = 22;
constexpr std::uint64_t kDataBytes = 160;
// The record that makes OUT.DAT and OUT.HDR one replacement: its first line, then a
// line for each file, ".OUT.DAT.XXXXXX.tmp<tab>OUT.DAT", and the same for OUT.HDR.
constexpr std::uint64_t kRecordBytes = 32 + 28 + 28;

bool ShowsWriteError(int row) {
  return Cells(row, kDialogColumn, static_cast<int>(kWriteError.size())) == kWriteError;
}

bool NoTemporaryFiles(const HeadlessSession& session) {
  for (const auto& entry : fs::directory_iterator(session.dir())) {
    const std::string name = entry.path().filename().string();
    if (IsTemporaryName(name) || name.ends_with(".pending")) return false;
  }
  return true;
}

// The session's files: SCENE to load, and an earlier save of each kind under OUT.
void WriteFiles(const HeadlessSession& session) {
  session.WriteImage("SCENE", 10, 16, 0, Pattern);
  session.WriteFile("OUT.DAT", "old data");
  session.WriteFile("OUT.HDR", "old header");
  session.WriteFile("OUT.STR", "old lut");
  session.WriteFile("OUT.PAL", "old palette");
}

struct SaveCase {
  std::string keys;  // after SCENE is loaded
  int row;
  std::uint64_t bytes;  // what the save writes
};

const SaveCase kSaves[] = {
    {SaveImageKeys("OUT.DAT"), kImageRow, kDataBytes + kHeaderBytes + kRecordBytes},
    {SaveLutKeys("OUT.STR"), kLutRow, 256},
    {SavePaletteKeys("OUT.PAL"), kPaletteRow, 20},
};

TEST(DiskFaults, AFailedSaveLeavesTheOldFilesAndSaysSo) {
  for (const SaveCase& save : kSaves) {
    // Faults at the first byte, inside the data, at its last byte, inside the header.
    for (const std::uint64_t after :
         {std::uint64_t{0}, std::uint64_t{1}, save.bytes / 2, save.bytes - 1}) {
      for (const bool full : {false, true}) {
        HeadlessSession session;
        WriteFiles(session);
        DiskFaults faults;
        (full ? faults.fullAfter : faults.writeFailAfter) = after;
        const std::string what =
            save.keys + (full ? " full after " : " fail after ") + std::to_string(after);
        EXPECT_EQ(
            RunWithDiskFaults(session, kPastTitle + LoadImageKeys("SCENE") + save.keys, faults), 3)
            << what;
        EXPECT_TRUE(ShowsWriteError(save.row))
            << what << ": " << HeadlessSession::TextRow(save.row);
        EXPECT_EQ(session.ReadFile("OUT.DAT"), "old data") << what;
        EXPECT_EQ(session.ReadFile("OUT.HDR"), "old header") << what;
        EXPECT_EQ(session.ReadFile("OUT.STR"), "old lut") << what;
        EXPECT_EQ(session.ReadFile("OUT.PAL"), "old palette") << what;
        EXPECT_TRUE(NoTemporaryFiles(session)) << what;
      }
    }
  }
}

TEST(DiskFaults, ASaveThatFitsBeforeTheFaultIsWhole) {
  for (const SaveCase& save : kSaves) {
    HeadlessSession session;
    WriteFiles(session);
    DiskFaults faults;
    faults.fullAfter = save.bytes;
    RunWithDiskFaults(session, kPastTitle + LoadImageKeys("SCENE") + save.keys, faults);
    EXPECT_FALSE(ShowsWriteError(save.row)) << save.keys;
    const std::uint64_t saved =
        save.row == kImageRow
            ? session.ReadFile("OUT.DAT").size() + session.ReadFile("OUT.HDR").size() + kRecordBytes
        : save.row == kLutRow ? session.ReadFile("OUT.STR").size()
                              : session.ReadFile("OUT.PAL").size();
    EXPECT_EQ(saved, save.bytes) << save.keys;
  }
}

// A write that fails once is a passing fault: the same save again succeeds. A full
// disk stays full.
TEST(DiskFaults, AfterAFailedWriteTheNextSaveWorksButAFullDiskStaysFull) {
  for (const bool full : {false, true}) {
    HeadlessSession session;
    WriteFiles(session);
    DiskFaults faults;
    (full ? faults.fullAfter : faults.writeFailAfter) = 100;
    RunWithDiskFaults(session,
                      kPastTitle + LoadImageKeys("SCENE") + SaveImageKeys("OUT.DAT") + "<Space>" +
                          "<Left>" + SaveImageKeys("OUT.DAT"),
                      faults);
    EXPECT_EQ(ShowsWriteError(kImageRow), full);
    EXPECT_EQ(session.ReadFile("OUT.DAT").size(), full ? 8u : kDataBytes);
    EXPECT_EQ(session.ReadFile("OUT.HDR"), full ? "old header" : "    1   10   16    0\r\n");
  }
}

std::array<std::uint8_t, 16> StoreRow(int row) {
  std::array<std::uint8_t, 16> bytes{};
  FetchImageRow(bytes, row, 16, 0, 16);
  return bytes;
}

int Other(int, int) {
  return 0xAA;
}

// A read that fails in the data file ends the reading there, as the end of a short
// file would: the records read are stored, the rest of the store keeps the image
// before, and the state is that of a full load.
TEST(DiskFaults, AReadThatFailsInTheDataFileLoadsAsAShortFile) {
  HeadlessSession session;
  session.WriteImage("OTHER", 10, 16, 0, Other);
  session.WriteImage("SCENE", 10, 16, 0, Pattern);
  DiskFaults faults;
  // OTHER is read whole; then SCENE's header and 5 records and 7 bytes of its data.
  faults.readFailAfter = kHeaderBytes + kDataBytes + kHeaderBytes + 5 * 16 + 7;
  EXPECT_EQ(RunWithDiskFaults(session, kPastTitle + LoadImageKeys("OTHER") + LoadImageKeys("SCENE"),
                              faults),
            3);
  const AppState& state = TestSession().state;
  EXPECT_TRUE(state.imageLoaded);
  EXPECT_FALSE(state.imageToggle);  // flipped by both loads
  EXPECT_EQ(state.imageSize.lineCount, 10);
  EXPECT_EQ(state.displayArea, (DisplayArea{1, 10, 1, 16, 312, 155, 312, 155}));
  for (int row = 0; row < 10; ++row) {
    const auto bytes = StoreRow(row);
    for (int p = 0; p < 16; ++p) {
      ASSERT_EQ(bytes[p], row < 5 ? Pattern(row, p) : 0xAA) << "row " << row << " pixel " << p;
    }
  }
  // The menu waits: nothing was said.
  EXPECT_NE(HeadlessSession::TextRow(kImageRow).find("Load image."), std::string::npos);
}

TEST(DiskFaults, AReadThatFailsAtTheHeaderIsAnEmptyHeader) {
  HeadlessSession session;
  session.WriteImage("SCENE", 10, 16, 0, Pattern);
  DiskFaults faults;
  faults.readFailAfter = 0;
  // As for an empty header the dialog ends quietly; the next load reads normally.
  EXPECT_EQ(
      RunWithDiskFaults(
          session, kPastTitle + LoadImageKeys("SCENE") + "<Shot none>" + LoadImageKeys("SCENE"),
          faults),
      3);
  EXPECT_TRUE(TestSession().state.imageLoaded);
  EXPECT_EQ(StoreRow(9)[3], Pattern(9, 3));
  EXPECT_NE(session.ReadFile("none.txt").find("Load image."), std::string::npos);
}

TEST(DiskFaults, AReadThatFailsInALutReplacesTheEntriesRead) {
  HeadlessSession session;
  session.WriteFile("GREY.STR", std::string(256, '\x0F'));
  DiskFaults faults;
  faults.readFailAfter = 100;
  RunWithDiskFaults(session, kPastTitle + LoadLutKeys("GREY"), faults);
  const Lut& lut = TestSession().state.lut;
  for (int g = 0; g < kLutSize; ++g) ASSERT_EQ(lut[g], g < 100 ? 15 : g / 16) << g;
}

TEST(DiskFaults, CountsAreOverTheRunAndAFaultStrikesOnce) {
  ResetMachine();
  Disk& disk = TheMachine().disk;
  disk.SetFaults(DiskFaults{10, std::nullopt, 10, std::nullopt, std::nullopt});
  EXPECT_EQ(disk.AdmitWrite(6), 6u);
  EXPECT_EQ(disk.AdmitWrite(6), 4u);
  EXPECT_EQ(disk.AdmitWrite(6), 6u);
  EXPECT_EQ(disk.AdmitRead(12), 10u);
  EXPECT_EQ(disk.AdmitRead(12), 12u);
  disk.SetFaults(DiskFaults{std::nullopt, 10, std::nullopt, std::nullopt, std::nullopt});
  EXPECT_EQ(disk.AdmitWrite(6), 6u);
  EXPECT_EQ(disk.AdmitWrite(6), 4u);
  EXPECT_EQ(disk.AdmitWrite(6), 0u);
  EXPECT_EQ(disk.AdmitRead(1000), 1000u);
}

TEST(DiskFaults, TheHeadlessOptionsSetThem) {
  const char* argv[] = {"bandscope",
                        "--headless",
                        "--keys",
                        "k",
                        "--disk-fail-after",
                        "5",
                        "--disk-full-after",
                        "7",
                        "--read-fail-after",
                        "9"};
  std::string error;
  const auto options =
      ParseHeadlessArguments(static_cast<int>(std::size(argv)), const_cast<char**>(argv), error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->diskFaults.writeFailAfter, 5u);
  EXPECT_EQ(options->diskFaults.fullAfter, 7u);
  EXPECT_EQ(options->diskFaults.readFailAfter, 9u);
  const char* twice[] = {"bandscope", "--headless",        "--keys", "k", "--read-fail-after",
                         "1",         "--read-fail-after", "2"};
  EXPECT_FALSE(ParseHeadlessArguments(4 + 4, const_cast<char**>(twice), error));
  EXPECT_EQ(error, "--read-fail-after is given twice");
}

}  // namespace
}  // namespace bandscope::testing
