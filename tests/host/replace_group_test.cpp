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
    ASSERT_TRUE(FinishInterruptedReplace(folder / "IMG.HDR"));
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

TEST(ReplacingFileGroup, ARecordItDidNotWriteIsLeftAlone) {
  const std::string kFirst = "bandscope pending replacement 1\n";
  const std::pair<const char*, std::string> kRecords[] = {
      {"another first line", "something else\n.IMG.DAT.Ab12Cd.tmp\tIMG.DAT\n"},
      {"a target outside the folder", kFirst + ".victim.Ab12Cd.tmp\t../victim\n"},
      {"a temporary not named for its target", kFirst + "IMG.GEO\tIMG.DAT\n"},
      {"a line without a tab", kFirst + ".IMG.DAT.Ab12Cd.tmp IMG.DAT\n"},
  };
  for (const auto& [what, record] : kRecords) {
    TempFolder folder;
    WriteOld(folder);
    folder.Write(".IMG.DAT.Ab12Cd.tmp", "planted");
    folder.Write("IMG.GEO", "planted");
    folder.Write(PendingRecordPath("IMG.HDR").filename().string(), record);
    EXPECT_TRUE(FinishInterruptedReplace(folder / "IMG.HDR")) << what;
    EXPECT_EQ(folder.Read("IMG.DAT"), "old data") << what;
    EXPECT_EQ(folder.Read(".IMG.DAT.Ab12Cd.tmp"), "planted") << what;
    EXPECT_TRUE(fs::exists(PendingRecordPath(folder / "IMG.HDR"))) << what;
  }
}

}  // namespace
}  // namespace bandscope::testing
