// Replacing one file: the target is whole, old or new, whatever step fails; links are
// replaced, not followed; permissions are kept; only the program's own stale
// temporaries are cleaned.
#include "host/replace_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host_fixture.h"

namespace bandscope::testing {
namespace {

namespace fs = std::filesystem;

// Larger than the replacement's buffer, so that the bytes take several writes.
std::string NewBytes() {
  std::string bytes(200 * 1024, '\0');
  // The pattern repeats every 251 bytes, a prime, so it never lines up with blocks of a
  // power-of-two size: a lost, doubled or swapped block changes the bytes and the comparison
  // notices.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
  return bytes;
}

bool Replace(const fs::path& target, const std::string& bytes, FileStepGate& gate) {
  ReplacingFile file(target, gate);
  // The result of the write is not looked at here, because a failure during it has to surface in
  // Commit, which must then refuse to replace the target.
  file.Write(bytes);
  return file.Commit();
}

TEST(ReplacingFile, ReplacesTheTargetWholeAndLeavesNothingBeside) {
  TempFolder folder;
  folder.Write("OUT", "old");
  CountingGate gate;
  EXPECT_TRUE(Replace(folder / "OUT", NewBytes(), gate));
  EXPECT_EQ(folder.Read("OUT"), NewBytes());
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"OUT"});
  // Created, written in several pieces, synced and closed before the rename.
  EXPECT_EQ(gate.seen.front(), FileStep::kCreate);
  EXPECT_GT(std::count(gate.seen.begin(), gate.seen.end(), FileStep::kWrite), 1);
  const auto rename = std::find(gate.seen.begin(), gate.seen.end(), FileStep::kRename);
  ASSERT_NE(rename, gate.seen.end());
  // The search stops at the rename and returns that position when nothing is found, so inequality
  // means that the sync came earlier. Renaming before the data is forced out could leave a new
  // name on incomplete bytes after a power loss.
  EXPECT_NE(std::find(gate.seen.begin(), rename, FileStep::kSync), rename);
  EXPECT_NE(std::find(gate.seen.begin(), rename, FileStep::kClose), rename);
  EXPECT_EQ(gate.seen.back(), FileStep::kSyncFolder);
}

TEST(ReplacingFile, AFailureAtAnyStepLeavesTheOldFileAndNoTemporary) {
  CountingGate healthy;
  {
    TempFolder folder;
    // This run only counts and records the steps. It has no old OUT, unlike the runs below, so the
    // step numbers agree only while an existing target adds no gated step of its own.
    ASSERT_TRUE(Replace(folder / "OUT", NewBytes(), healthy));
  }
  for (int step = 1; step <= healthy.steps; ++step) {
    TempFolder folder;
    folder.Write("OUT", "old");
    CountingGate gate;
    gate.failAt = step;
    ReplacingFile file(folder / "OUT", gate);
    file.Write(NewBytes());
    const bool committed = file.Commit();
    // Forcing the folder comes after the rename: the file is already replaced then.
    const bool afterRename =
        healthy.seen[static_cast<std::size_t>(step - 1)] == FileStep::kSyncFolder;
    // A failed folder sync still counts as a commit, since the new file is already in place under
    // its name; a failure at any other step must report false and keep the old bytes.
    EXPECT_EQ(committed, afterRename) << "step " << step;
    EXPECT_EQ(folder.Read("OUT"), afterRename ? NewBytes() : "old") << "step " << step;
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"OUT"}) << "step " << step;
    EXPECT_EQ(file.error().empty(), committed) << "step " << step;
  }
}

TEST(ReplacingFile, AFullDiskFailsTheSaveAfterTheBytesItTook) {
  struct FullAfter : FileStepGate {
    std::size_t room = 100;
    std::size_t AdmitWrite(std::size_t count) override {
      // The disk takes 100 bytes in total: a first write of more than that is cut to 100 and
      // leaves room at 0, and the next is granted 0, which has to end the save as a full disk
      // rather than be retried forever.
      const std::size_t taken = std::min(room, count);
      room -= taken;
      return taken;
    }
  } full;
  TempFolder folder;
  folder.Write("OUT", "old");
  ReplacingFile file(folder / "OUT", full);
  file.Write(NewBytes());
  EXPECT_FALSE(file.Commit());
  EXPECT_NE(file.error().find("No space left"), std::string::npos) << file.error();
  EXPECT_EQ(folder.Read("OUT"), "old");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"OUT"});
}

TEST(ReplacingFile, KeepsThePermissionsOfTheFileItReplaces) {
  TempFolder folder;
  folder.Write("OUT", "old");
  ASSERT_EQ(::chmod((folder / "OUT").c_str(), 0600), 0);
  std::string error;
  ASSERT_TRUE(ReplaceFileWithBytes(folder / "OUT", "new", error)) << error;
  struct stat info {};
  ASSERT_EQ(::stat((folder / "OUT").c_str(), &info), 0);
  // The mask drops the file type bits, so a regular file's 0100600 compares as 0600, while the
  // set-id and sticky bits still take part.
  EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST(ReplacingFile, ReplacesALinkAndNeverWritesTheFileItPointsTo) {
  TempFolder folder;
  TempFolder elsewhere;
  elsewhere.Write("victim", "precious");
  fs::create_symlink(elsewhere / "victim", folder / "OUT");
  std::string error;
  ASSERT_TRUE(ReplaceFileWithBytes(folder / "OUT", "new", error)) << error;
  // Writing through the link would have changed this file in the other folder; the rename swaps
  // the directory entry itself, so OUT ends as a regular file.
  EXPECT_EQ(elsewhere.Read("victim"), "precious");
  EXPECT_FALSE(fs::is_symlink(folder / "OUT"));
  EXPECT_EQ(folder.Read("OUT"), "new");
}

TEST(ReplacingFile, TargetsThatCannotBeReplacedFailWithAReason) {
  TempFolder folder;
  fs::create_directory(folder / "FOLDER");
  // Three ways to fail: a directory stands at the target, the folder to write in does not exist,
  // and the path is empty. The first could leave a temporary beside FOLDER, which the listing at
  // the end rules out.
  for (const fs::path& target : {folder / "FOLDER", folder / "missing" / "OUT", fs::path()}) {
    std::string error;
    EXPECT_FALSE(ReplaceFileWithBytes(target, "new", error)) << target;
    EXPECT_FALSE(error.empty()) << target;
  }
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"FOLDER"});
}

TEST(ReplacingFile, CleansOnlyItsTargetsOwnStaleTemporaries) {
  TempFolder folder;
  // This list is compared directly with Names(), so it must stay in sorted order. It includes OUT,
  // which survives as the replaced target, and near misses such as ".OUT.short.tmp", whose middle
  // part has five characters instead of six.
  const std::vector<std::string> kept = {".OTHER.Ab12Cd.tmp", ".OUT.short.tmp", "OUT", "OUT.tmp",
                                         "OUT.tmp3"};
  for (const char* name : {".OUT.Ab12Cd.tmp", ".OUT.zz99ZZ.tmp"}) folder.Write(name, "stale");
  for (const std::string& name : kept) folder.Write(name, "user's");
  std::string error;
  ASSERT_TRUE(ReplaceFileWithBytes(folder / "OUT", "new", error)) << error;
  EXPECT_EQ(folder.Names(), kept);
}

TEST(ReplacingFile, TemporaryNamesAreRecognised) {
  // A temporary is a dot, a non-empty target name, a dot, six letters or digits and ".tmp". The
  // target may itself begin with a dot, as ".X.HDR.pending" does, which gives the two leading
  // dots.
  const std::pair<const char*, bool> kCases[] = {
      {".OUT.Ab12Cd.tmp", true},  {"..X.HDR.pending.000000.tmp", true},
      {"OUT.Ab12Cd.tmp", false},  {".OUT.Ab12C.tmp", false},
      {".OUT.Ab1-Cd.tmp", false}, {".OUTAb12Cd.tmp", false},
      {"OUT.tmp", false},         {".Ab12Cd.tmp", false},
  };
  for (const auto& [name, temporary] : kCases) EXPECT_EQ(IsTemporaryName(name), temporary) << name;
  EXPECT_TRUE(IsTemporaryOf(".OUT.Ab12Cd.tmp", "OUT"));
  // The target's name must match in full: neither a shorter prefix nor a longer name counts, or
  // cleaning up for one file would delete another's temporaries.
  EXPECT_FALSE(IsTemporaryOf(".OUT.Ab12Cd.tmp", "OU"));
  EXPECT_FALSE(IsTemporaryOf(".OUTX.Ab12Cd.tmp", "OUT"));
}

}  // namespace
}  // namespace bandscope::testing
