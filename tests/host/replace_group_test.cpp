// Replacing files as one group: after a failure or a kill at any step, the group reads
// as all the old files or all the new ones, and what a kill left is finished or
// cleaned by the next reader and writer.
#include "host/replace_group.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>

#include "host_fixture.h"

namespace bandscope::testing {
namespace {

namespace fs = std::filesystem;

// An image's three files, as an import writes them; the header is the key.
const std::array<std::string, 3> kTargets = {"IMG.DAT", "IMG.HDR", "IMG.GEO"};
const std::array<std::string, 3> kOld = {"old data", "old header", "old sidecar"};
const std::array<std::string, 3> kNew = {std::string(100000, 'd'), "new header", "new sidecar"};

void WriteOld(const TempFolder& folder) {
  for (std::size_t i = 0; i < kTargets.size(); ++i) folder.Write(kTargets[i], kOld[i]);
}

bool ReplaceAll(const TempFolder& folder, FileStepGate& gate) {
  ReplacingFileGroup group(folder / "IMG.HDR", gate);
  for (std::size_t i = 0; i < kTargets.size(); ++i) group.Add(folder / kTargets[i]).Write(kNew[i]);
  return group.Commit();
}

enum class Outcome { kAllOld, kAllNew, kMixed };

Outcome Contents(const TempFolder& folder) {
  std::array<std::string, 3> now;
  for (std::size_t i = 0; i < kTargets.size(); ++i) now[i] = folder.Read(kTargets[i]).value_or("?");
  return now == kOld ? Outcome::kAllOld : now == kNew ? Outcome::kAllNew : Outcome::kMixed;
}

std::vector<std::string> SortedTargets() {
  std::vector<std::string> names(kTargets.begin(), kTargets.end());
  std::sort(names.begin(), names.end());
  return names;
}

int HealthySteps() {
  TempFolder folder;
  WriteOld(folder);
  CountingGate gate;
  EXPECT_TRUE(ReplaceAll(folder, gate));
  EXPECT_EQ(Contents(folder), Outcome::kAllNew);
  EXPECT_EQ(folder.Names(), SortedTargets()) << "no record and no temporary left";
  return gate.steps;
}

TEST(ReplacingFileGroup, AKillAtAnyStepLeavesTheOldFilesOrTheNewOnes) {
  const int steps = HealthySteps();
  int finishedByTheReader = 0;
  for (int step = 1; step <= steps; ++step) {
    TempFolder folder;
    WriteOld(folder);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      CountingGate gate;
      gate.killAt = step;
      _exit(ReplaceAll(folder, gate) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "step " << step;
    const bool recordLeft = fs::exists(PendingRecordPath(folder / "IMG.HDR"));
    if (recordLeft) ++finishedByTheReader;
    // What the next reader of the image does before it reads the header.
    ASSERT_TRUE(ReadingTurn(folder / "IMG.HDR").ok()) << "step " << step;
    const Outcome outcome = Contents(folder);
    EXPECT_NE(outcome, Outcome::kMixed) << "step " << step;
    if (recordLeft) {
      EXPECT_EQ(outcome, Outcome::kAllNew) << "step " << step;
    }
    // The next replacement starts clean: nothing of the killed one is left after it.
    CountingGate healthy;
    ASSERT_TRUE(ReplaceAll(folder, healthy)) << "step " << step;
    EXPECT_EQ(folder.Names(), SortedTargets()) << "step " << step;
  }
  EXPECT_GT(finishedByTheReader, 0) << "no kill fell between the record and its removal";
}

TEST(ReplacingFileGroup, AFailureAtAnyStepLeavesTheOldFilesOrTheNewOnesAndNothingElse) {
  const int steps = HealthySteps();
  for (int step = 1; step <= steps; ++step) {
    TempFolder folder;
    WriteOld(folder);
    CountingGate gate;
    gate.failAt = step;
    const bool committed = ReplaceAll(folder, gate);
    // A rename that fails once is tried again; forcing a folder is best effort.
    EXPECT_EQ(Contents(folder), committed ? Outcome::kAllNew : Outcome::kAllOld) << "step " << step;
    EXPECT_EQ(folder.Names(), SortedTargets()) << "step " << step;
  }
}

constexpr std::string_view kFirstLine = "bandscope pending replacement 1\n";

// A record of IMG.HDR's group that is not this program's own, or names files of other
// groups, other users or links: reported, and nothing it names is touched.
TEST(ReplacingFileGroup, ARecordActsOnlyOnItsOwnGroup) {
  const std::string first(kFirstLine);
  struct Case {
    const char* what;
    std::string record;
    std::string named;  // what the message names
  };
  const Case kCases[] = {
      {"another first line", "something else\n.IMG.DAT.Ab12Cd.tmp\tIMG.DAT\n", ".IMG.HDR.pending"},
      {"a line without a tab", first + ".IMG.DAT.Ab12Cd.tmp IMG.DAT\n", ".IMG.HDR.pending"},
      {"a target outside the folder", first + ".victim.Ab12Cd.tmp\t../victim\n", "../victim"},
      {"a temporary not named for its target", first + "IMG.GEO\tIMG.DAT\n", "IMG.GEO"},
      {"a file of another group", first + ".LANDUSE.PAL.Ab12Cd.tmp\tLANDUSE.PAL\n", "LANDUSE.PAL"},
      {"a temporary that is a link", first + ".IMG.DAT.Li12nk.tmp\tIMG.DAT\n",
       ".IMG.DAT.Li12nk.tmp (a link)"},
      {"another user's temporary", first + ".IMG.DAT.Ot12er.tmp\tIMG.DAT\n",
       ".IMG.DAT.Ot12er.tmp (owned by another user)"},
      {"a removal of another group's file", first + "\tLANDUSE.PAL\n", "LANDUSE.PAL"},
  };
  for (const auto& [what, record, named] : kCases) {
    TempFolder folder;
    WriteOld(folder);
    folder.Write(".IMG.DAT.Ab12Cd.tmp", "planted");
    folder.Write(".LANDUSE.PAL.Ab12Cd.tmp", "planted");
    folder.Write("LANDUSE.PAL", "palette");
    folder.Write(".IMG.DAT.Ot12er.tmp", "planted");
    ASSERT_EQ(::chown((folder / ".IMG.DAT.Ot12er.tmp").c_str(), 65534, 65534), 0);
    fs::create_symlink(folder / "LANDUSE.PAL", folder / ".IMG.DAT.Li12nk.tmp");
    folder.Write(".IMG.HDR.pending", record);
    const auto before = folder.Names();
    std::string error;
    EXPECT_FALSE(FinishInterruptedReplace(folder / "IMG.HDR", error)) << what;
    EXPECT_NE(error.find("an interrupted save of " + (folder / "IMG.HDR").string() +
                         " left files that are not its own: "),
              std::string::npos)
        << what << ": " << error;
    EXPECT_NE(error.find(named), std::string::npos) << what << ": " << error;
    EXPECT_EQ(Contents(folder), Outcome::kAllOld) << what;
    EXPECT_EQ(folder.Read("LANDUSE.PAL"), "palette") << what;
    EXPECT_EQ(folder.Names(), before) << what;
    // A save of the name refuses to go ahead over it, and says why.
    {
      ReplacingFileGroup group(folder / "IMG.HDR");
      group.Add(folder / "IMG.DAT").Write("new");
      EXPECT_FALSE(group.Commit()) << what;
      EXPECT_EQ(group.error(), error) << what;
    }
    EXPECT_EQ(Contents(folder), Outcome::kAllOld) << what;
    EXPECT_EQ(folder.Names(), before) << what;
  }
}

TEST(ReplacingFileGroup, ADirectoryWhereTheRecordGoesIsNamed) {
  TempFolder folder;
  WriteOld(folder);
  fs::create_directory(folder / ".IMG.HDR.pending");
  CountingGate gate;
  EXPECT_FALSE(ReplaceAll(folder, gate));
  ReplacingFileGroup group(folder / "IMG.HDR");
  EXPECT_NE(group.error().find(".IMG.HDR.pending (a directory)"), std::string::npos)
      << group.error();
  EXPECT_EQ(Contents(folder), Outcome::kAllOld);
}

// Records written by a save of the name in another case are finished by a reader of
// any spelling, as loads find files.
TEST(ReplacingFileGroup, ARecordIsFoundWhateverTheCaseOfItsName) {
  TempFolder folder;
  folder.Write(".img.dat.Ab12Cd.tmp", "new data");
  folder.Write(".img.hdr.Ef34Gh.tmp", "new header");
  folder.Write(
      ".img.hdr.pending",
      std::string(kFirstLine) + ".img.dat.Ab12Cd.tmp\timg.dat\n.img.hdr.Ef34Gh.tmp\timg.hdr\n");
  EXPECT_TRUE(ReadingTurn(folder / "IMG.HDR").ok());
  EXPECT_EQ(folder.Read("img.dat"), "new data");
  EXPECT_EQ(folder.Read("img.hdr"), "new header");
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"img.dat", "img.hdr"}));
}

// A reader that reads a name's files in a turn and calls on code that takes its own
// turn of the same name (export around the image's read) is not kept waiting by itself.
TEST(ReplacingFileGroup, ATurnWithinATurnOfTheSameNameGoesAheadAtOnce) {
  TempFolder folder;
  folder.Write(".IMG.DAT.Ab12Cd.tmp", "new data");
  folder.Write(".IMG.HDR.pending", std::string(kFirstLine) + ".IMG.DAT.Ab12Cd.tmp\tIMG.DAT\n");
  const ReadingTurn outer(folder / "IMG.HDR");
  ASSERT_TRUE(outer.ok()) << outer.error();
  const ReadingTurn inner(folder / "IMG.HDR");
  EXPECT_TRUE(inner.ok()) << inner.error();
  EXPECT_EQ(folder.Read("IMG.DAT"), "new data");
}

// A record that stands but cannot be carried out: the reader is told and reads
// nothing; the record stays for a later try, which finishes it.
TEST(ReplacingFileGroup, ARecordThatCannotBeFinishedStopsTheReaderAndStays) {
  TempFolder folder;
  WriteOld(folder);
  // The record's own rename goes through; every rename after it fails.
  struct RenamesFailAfterTheRecord : FileStepGate {
    int renames = 0;
    bool Admit(FileStep step) override { return step != FileStep::kRename || ++renames == 1; }
  } noRenames;
  EXPECT_FALSE(ReplaceAll(folder, noRenames));
  const auto record = PendingRecordPath(folder / "IMG.HDR");
  ASSERT_TRUE(fs::exists(record)) << "a failed group leaves its record";
  {
    const ReadingTurn refused(folder / "IMG.HDR", noRenames);
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "an interrupted save of " + (folder / "IMG.HDR").string() +
                                   " could not be finished: Input/output error");
    EXPECT_TRUE(fs::exists(record));
  }
  EXPECT_TRUE(ReadingTurn(folder / "IMG.HDR").ok());
  EXPECT_EQ(Contents(folder), Outcome::kAllNew);
  EXPECT_EQ(folder.Names(), SortedTargets());
}

// A group whose new picture has no world file removes the old one with the commit.
TEST(ReplacingFileGroup, RemovesAFileTheGroupNoLongerHasWithTheCommit) {
  TempFolder folder;
  folder.Write("W.PNG", "old picture");
  folder.Write("W.PGW", "old world");
  {
    ReplacingFileGroup group(folder / "W.PNG");
    group.Add(folder / "W.PNG").Write("new picture");
    group.Remove(folder / "W.PGW");
    ASSERT_TRUE(group.Commit()) << group.error();
  }
  EXPECT_EQ(folder.Read("W.PNG"), "new picture");
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"W.PNG"}));
}

}  // namespace
}  // namespace bandscope::testing
