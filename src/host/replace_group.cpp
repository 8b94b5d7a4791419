#include "host/replace_group.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <sstream>

#include "host/checked_read.h"

namespace bandscope {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kRecordFirstLine = "bandscope pending replacement 1";
constexpr std::size_t kMaxRecordBytes = 4096;

fs::path FolderOf(const fs::path& path) {
  return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

struct PendingRename {
  std::string temporary;
  std::string target;
};

bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// The renames a record names, or nothing when it is not one of ours: its temporaries
// must be named as this program names them, for a target in the same folder.
std::optional<std::vector<PendingRename>> ParseRecord(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  if (!std::getline(lines, line) || line != kRecordFirstLine) return std::nullopt;
  std::vector<PendingRename> renames;
  while (std::getline(lines, line)) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) return std::nullopt;
    PendingRename rename{line.substr(0, tab), line.substr(tab + 1)};
    if (!IsPlainName(rename.temporary) || !IsPlainName(rename.target) ||
        !IsTemporaryOf(rename.temporary, rename.target)) {
      return std::nullopt;
    }
    renames.push_back(std::move(rename));
  }
  return renames;
}

bool Exists(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

fs::path PendingRecordPath(const fs::path& key) {
  return FolderOf(key) / ("." + key.filename().string() + ".pending");
}

bool FinishInterruptedReplace(const fs::path& key, FileStepGate& gate) {
  const fs::path record = PendingRecordPath(key);
  if (!Exists(record)) return true;
  std::string text;
  if (ReadWholeFile(record, kMaxRecordBytes, text) != ReadResult::kRead) return true;
  const auto renames = ParseRecord(text);
  if (!renames) return true;
  const fs::path folder = FolderOf(key);
  // A temporary that is gone was renamed before the run stopped.
  for (const PendingRename& rename : *renames) {
    const fs::path temporary = folder / rename.temporary;
    if (Exists(temporary) && !RenameFile(temporary, folder / rename.target, gate)) return false;
  }
  SyncFolder(folder, gate);
  // Every target is new now. A removal that fails is tried once more; a record left
  // even then names only temporaries that are gone, and the next reader removes it.
  const auto remove = [&] { return gate.Admit(FileStep::kRemove) && ::unlink(record.c_str()) == 0; };
  if (!remove()) remove();
  SyncFolder(folder, gate);
  return true;
}

ReplacingFileGroup::ReplacingFileGroup(fs::path key, FileStepGate& gate)
    : key_(std::move(key)), gate_(gate) {
  if (!FinishInterruptedReplace(key_, gate_)) {
    ok_ = false;
    error_ = key_.string() + ": an earlier replacement cannot be completed: " + std::strerror(errno);
  }
}

ReplacingFile& ReplacingFileGroup::Add(fs::path target) {
  if (FolderOf(target) != FolderOf(key_)) {
    ok_ = false;
    if (error_.empty()) error_ = target.string() + ": not in the folder of " + key_.string();
  }
  files_.push_back(std::make_unique<ReplacingFile>(std::move(target), gate_));
  return *files_.back();
}

bool ReplacingFileGroup::Commit() {
  std::string record(kRecordFirstLine);
  record += '\n';
  for (const auto& file : files_) {
    if (ok_ && !file->Finish()) {
      ok_ = false;
      error_ = file->error();
    }
    record += file->temporary().filename().string() + '\t' + file->target().filename().string() + '\n';
  }
  if (ok_) ok_ = ReplaceFileWithBytes(PendingRecordPath(key_), record, error_, gate_);
  if (!ok_) {
    for (const auto& file : files_) file->Discard();
    return false;
  }
  for (const auto& file : files_) file->Release();
  // Decided: a rename that fails is tried once more before the record is left behind.
  if (FinishInterruptedReplace(key_, gate_) || FinishInterruptedReplace(key_, gate_)) return true;
  error_ = key_.string() + ": " + std::strerror(errno);
  return false;
}

}  // namespace bandscope
