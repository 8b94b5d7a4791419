// Two real programs on one folder: a save slowed at one of its steps, and a second
// save, a reader or a new replacement started meanwhile. They take turns: the saves
// end as one whole save after the other, the reader sees the old or the new group,
// and the slow save's temporaries are never taken for stale ones.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <thread>

#include "host/replace_group.h"
#include "host_fixture.h"

namespace bandscope::testing {
namespace {

namespace fs = std::filesystem;

constexpr auto kSlowStep = std::chrono::milliseconds(300);
const std::array<std::string, 2> kTargets = {"OUT.DAT", "OUT.HDR"};

using Pair = std::array<std::string, 2>;
const Pair kOld = {"old data", "old header"};
const Pair kSlow = {std::string(200000, 's'), "slow header"};
const Pair kFast = {std::string(100, 'f'), "fast header"};

// Tells the other process when the save reaches its slowed step, then dawdles there.
class SlowGate : public FileStepGate {
 public:
  SlowGate(FileStep slowAt, int signalFd) : slowAt_(slowAt), signalFd_(signalFd) {}
  bool Admit(FileStep step) override {
    if (step == slowAt_ && !signalled_) {
      signalled_ = true;
      EXPECT_EQ(::write(signalFd_, "!", 1), 1);
      std::this_thread::sleep_for(kSlowStep);
    }
    return true;
  }

 private:
  FileStep slowAt_;
  int signalFd_;
  bool signalled_ = false;
};

void WriteOld(const TempFolder& folder) {
  for (std::size_t i = 0; i < kTargets.size(); ++i) folder.Write(kTargets[i], kOld[i]);
}

bool Save(const TempFolder& folder, const Pair& contents, FileStepGate& gate) {
  ReplacingFileGroup group(folder / "OUT.HDR", gate);
  for (std::size_t i = 0; i < kTargets.size(); ++i)
    group.Add(folder / kTargets[i]).Write(contents[i]);
  return group.Commit();
}

Pair Read(const TempFolder& folder) {
  return {folder.Read(kTargets[0]).value_or("?"), folder.Read(kTargets[1]).value_or("?")};
}

// A child process that saves kSlow, slowed at step; returns once it is there.
pid_t StartSlowSave(const TempFolder& folder, FileStep step) {
  int pipeFds[2];
  EXPECT_EQ(::pipe(pipeFds), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    SlowGate gate(step, pipeFds[1]);
    ::_exit(Save(folder, kSlow, gate) ? 0 : 1);
  }
  ::close(pipeFds[1]);
  char signal = 0;
  EXPECT_EQ(::read(pipeFds[0], &signal, 1), 1) << "the slow save never reached its step";
  ::close(pipeFds[0]);
  return child;
}

bool EndedWell(pid_t child) {
  int status = 0;
  return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<std::string> Targets() {
  return {kTargets.begin(), kTargets.end()};
}

// Slowed while writing its data, while forcing it to the disk and between the record
// and the renames: wherever the slow save is, the fast one waits for it.
const FileStep kSlowSteps[] = {FileStep::kWrite, FileStep::kSync, FileStep::kRename};

TEST(SharedFolder, TwoSavesOfOneNameEndAsOneWholeSaveAfterTheOther) {
  for (const FileStep step : kSlowSteps) {
    TempFolder folder;
    WriteOld(folder);
    const pid_t slow = StartSlowSave(folder, step);
    EXPECT_TRUE(Save(folder, kFast, NoFileFaults())) << static_cast<int>(step);
    EXPECT_TRUE(EndedWell(slow)) << "both saves succeed; step " << static_cast<int>(step);
    EXPECT_EQ(Read(folder), kFast)
        << "the later save is the one left; step " << static_cast<int>(step);
    EXPECT_EQ(folder.Names(), Targets()) << static_cast<int>(step);
  }
}

TEST(SharedFolder, AReaderDuringASaveSeesTheOldPairOrTheNewNeverAMix) {
  for (const FileStep step : kSlowSteps) {
    TempFolder folder;
    WriteOld(folder);
    const pid_t slow = StartSlowSave(folder, step);
    Pair seen;
    {
      const ReadingTurn turn(folder / "OUT.HDR");
      ASSERT_TRUE(turn.ok()) << turn.error();
      seen = Read(folder);
    }
    EXPECT_TRUE(seen == kOld || seen == kSlow) << "step " << static_cast<int>(step);
    EXPECT_TRUE(EndedWell(slow));
    EXPECT_EQ(Read(folder), kSlow);
  }
}

// A replacement of a target removes the temporaries a killed run left, never the one
// a live program is still writing.
TEST(SharedFolder, OnlyTemporariesNoLiveProgramHoldsAreRemovedAsStale) {
  TempFolder folder;
  folder.Write("PALETTE.PAL", "old");
  int go[2];
  int ready[2];
  ASSERT_EQ(::pipe(go), 0);
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t writer = ::fork();
  if (writer == 0) {
    ::close(go[1]);
    ::close(ready[0]);
    ReplacingFile file(folder / "PALETTE.PAL");
    file.Write("slow");
    const bool finished = file.Finish();
    char c = '!';
    EXPECT_EQ(::write(ready[1], &c, 1), 1);
    EXPECT_EQ(::read(go[0], &c, 1), 1);
    ::_exit(finished && RenameFile(file.temporary(), file.target(), NoFileFaults()) ? 0 : 1);
  }
  ::close(go[0]);
  ::close(ready[1]);
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  folder.Write(".PALETTE.PAL.Dead01.tmp", "left by a killed run");
  const auto live = folder.Names();
  ASSERT_EQ(live.size(), 3u) << "the live temporary, the dead one and the target";
  std::string error;
  ASSERT_TRUE(ReplaceFileWithBytes(folder / "PALETTE.PAL", "fast", error)) << error;
  const auto after = folder.Names();
  EXPECT_EQ(std::count(after.begin(), after.end(), ".PALETTE.PAL.Dead01.tmp"), 0);
  EXPECT_EQ(after.size(), 2u) << "the live temporary stays beside the target";
  ASSERT_EQ(::write(go[1], "!", 1), 1);
  ::close(go[1]);
  ::close(ready[0]);
  EXPECT_TRUE(EndedWell(writer)) << "the live temporary was still there to rename";
  EXPECT_EQ(folder.Read("PALETTE.PAL"), "slow");
}

}  // namespace
}  // namespace bandscope::testing
