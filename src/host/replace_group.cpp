#include "host/replace_group.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sstream>

#include "host/checked_read.h"

namespace bandscope {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kRecordFirstLine = "bandscope pending replacement 1";
constexpr std::string_view kRecordEnding = ".pending";
constexpr std::size_t kMaxRecordBytes = 4096;

fs::path FolderOf(const fs::path& path) {
  return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// What the files of one group share: the name up to its first blank or full stop
// (IMG of IMG.DAT, IMG.HDR and IMG.GEO; W of W.PNG and W.PGW).
std::string_view GroupStem(std::string_view name) {
  return name.substr(0, std::min(name.find_first_of(" ."), name.size()));
}

// One line of a record: a temporary renamed over its target, or (no temporary) a
// target removed.
struct PendingChange {
  std::string temporary;
  std::string target;
};

bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// The changes a record names, or nothing when it is not written as this program
// writes records.
std::optional<std::vector<PendingChange>> ParseRecord(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  if (!std::getline(lines, line) || line != kRecordFirstLine) return std::nullopt;
  std::vector<PendingChange> changes;
  while (std::getline(lines, line)) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) return std::nullopt;
    changes.push_back(PendingChange{line.substr(0, tab), line.substr(tab + 1)});
  }
  return changes;
}

bool Exists(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// Why a file a record names is not one it may act on; "" when it may. A file that
// is not there is fine: a temporary gone was renamed before the run stopped.
std::string Unfit(const fs::path& path, bool mustBeRegular) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return "";
  if (S_ISDIR(info.st_mode)) return "a directory";
  if (mustBeRegular && S_ISLNK(info.st_mode)) return "a link";
  if (mustBeRegular && !S_ISREG(info.st_mode)) return "not a regular file";
  if (info.st_uid != ::geteuid()) return "owned by another user";
  return "";
}

// The records of key's group, whatever the case their names were written in.
std::vector<fs::path> RecordsOf(const fs::path& key) {
  const std::string wanted = PendingRecordPath(key).filename().string();
  std::vector<fs::path> records;
  std::error_code ec;
  for (fs::directory_iterator it(FolderOf(key), ec), end; !ec && it != end; it.increment(ec)) {
    if (SameIgnoringCase(it->path().filename().string(), wanted)) records.push_back(it->path());
  }
  std::sort(records.begin(), records.end());
  return records;
}

// The record's changes when every file it names is its group's own; otherwise
// nothing, and problems lists what is not.
std::optional<std::vector<PendingChange>> OwnChanges(const fs::path& record, const fs::path& key,
                                                     std::string& problems) {
  const auto note = [&](const std::string& name, const std::string& why) {
    problems += (problems.empty() ? "" : ", ") + Printable(name) + " (" + why + ")";
  };
  const std::string recordName = record.filename().string();
  if (const std::string why = Unfit(record, true); !why.empty()) {
    note(recordName, why);
    return std::nullopt;
  }
  std::string text;
  const auto changes = ReadWholeFile(record, kMaxRecordBytes, text) == ReadResult::kRead
                           ? ParseRecord(text)
                           : std::nullopt;
  if (!changes) {
    note(recordName, "not a record this program wrote");
    return std::nullopt;
  }
  const fs::path folder = FolderOf(key);
  const std::string keyName = key.filename().string();
  const std::string_view stem = GroupStem(keyName);
  for (const PendingChange& change : *changes) {
    if (!IsPlainName(change.target) || !SameIgnoringCase(GroupStem(change.target), stem)) {
      note(change.target, "not a file of this group");
    } else if (const std::string why = Unfit(folder / change.target, false); !why.empty()) {
      note(change.target, why);
    }
    if (change.temporary.empty()) continue;
    if (!IsPlainName(change.temporary) || !IsTemporaryOf(change.temporary, change.target)) {
      note(change.temporary, "not a temporary of " + change.target);
    } else if (const std::string why = Unfit(folder / change.temporary, true); !why.empty()) {
      note(change.temporary, why);
    }
  }
  if (!problems.empty()) return std::nullopt;
  return changes;
}

bool RemoveThroughGate(const fs::path& path, FileStepGate& gate) {
  if (!gate.Admit(FileStep::kRemove)) {
    errno = EIO;
    return false;
  }
  return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

// Renames what is left; false (errno kept) when a change fails.
bool Apply(const std::vector<PendingChange>& changes, const fs::path& folder, FileStepGate& gate) {
  for (const PendingChange& change : changes) {
    const fs::path target = folder / change.target;
    if (change.temporary.empty()) {
      if (Exists(target) && !RemoveThroughGate(target, gate)) return false;
      continue;
    }
    const fs::path temporary = folder / change.temporary;
    if (Exists(temporary) && !RenameFile(temporary, target, gate)) return false;
  }
  return true;
}

}  // namespace

fs::path PendingRecordPath(const fs::path& key) {
  return FolderOf(key) / ("." + key.filename().string() + std::string(kRecordEnding));
}

bool FinishInterruptedReplace(const fs::path& key, std::string& error, FileStepGate& gate) {
  const std::string name = Printable(key.string());
  const fs::path folder = FolderOf(key);
  for (const fs::path& record : RecordsOf(key)) {
    std::string problems;
    const auto changes = OwnChanges(record, key, problems);
    if (!changes) {
      error = "an interrupted save of " + name + " left files that are not its own: " + problems;
      return false;
    }
    if (!Apply(*changes, folder, gate)) {
      error = "an interrupted save of " + name + " could not be finished: " + std::strerror(errno);
      return false;
    }
    SyncFolder(folder, gate);
    // Every target is new now. A removal that fails is tried once more; a record left
    // even then names only temporaries that are gone, and the next access removes it.
    if (!RemoveThroughGate(record, gate)) RemoveThroughGate(record, gate);
    SyncFolder(folder, gate);
  }
  return true;
}

ReadingTurn::ReadingTurn(const fs::path& key, FileStepGate& gate) : lock_(key, LockKind::kShared) {
  if (!lock_.ok()) {
    error_ = lock_.error();
    return;
  }
  if (RecordsOf(key).empty()) return;
  // Finishing renames files: that takes the writers' turn.
  if (!lock_.Change(LockKind::kExclusive)) {
    error_ = lock_.error();
    return;
  }
  if (FinishInterruptedReplace(key, error_, gate) && !lock_.Change(LockKind::kShared)) {
    error_ = lock_.error();
  }
}

ReplacingFileGroup::ReplacingFileGroup(fs::path key, FileStepGate& gate)
    : key_(std::move(key)), gate_(gate), lock_(key_, LockKind::kExclusive) {
  if (!lock_.ok()) {
    ok_ = false;
    error_ = lock_.error();
  } else if (!FinishInterruptedReplace(key_, error_, gate_)) {
    ok_ = false;
  }
}

ReplacingFile& ReplacingFileGroup::Add(fs::path target) {
  if (FolderOf(target) != FolderOf(key_) && ok_) {
    ok_ = false;
    error_ = target.string() + ": not in the folder of " + key_.string();
  }
  // A group that cannot go ahead touches nothing, not even the stale temporaries.
  files_.push_back(std::make_unique<ReplacingFile>(ok_ ? std::move(target) : fs::path(), gate_));
  return *files_.back();
}

void ReplacingFileGroup::Remove(fs::path target) {
  if (FolderOf(target) != FolderOf(key_) && ok_) {
    ok_ = false;
    error_ = target.string() + ": not in the folder of " + key_.string();
  }
  if (Exists(target)) removed_.push_back(std::move(target));
}

bool ReplacingFileGroup::Commit() {
  std::string record(kRecordFirstLine);
  record += '\n';
  for (const auto& file : files_) {
    if (ok_ && !file->Finish()) {
      ok_ = false;
      error_ = file->error();
    }
    record +=
        file->temporary().filename().string() + '\t' + file->target().filename().string() + '\n';
  }
  for (const fs::path& target : removed_) record += '\t' + target.filename().string() + '\n';
  if (ok_) ok_ = ReplaceFileWithBytes(PendingRecordPath(key_), record, error_, gate_);
  if (!ok_) {
    for (const auto& file : files_) file->Discard();
    return false;
  }
  for (const auto& file : files_) file->Release();
  // Decided: a change that fails is tried once more before the record is left behind.
  std::string firstError;
  if (FinishInterruptedReplace(key_, firstError, gate_) ||
      FinishInterruptedReplace(key_, error_, gate_)) {
    error_.clear();
    return true;
  }
  return false;
}

}  // namespace bandscope
