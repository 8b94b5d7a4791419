// Replacing several files as one, so that after a crash at any moment a reader finds
// either all the old files or all the new ones (an image's data and header, say).
//
// Each file is written to its own temporary and made complete on the disk (see
// replace_file.h). Only then is a small record written beside the group's key file,
// ".KEY.pending", naming each temporary and its target: once the record stands, the
// replacement is decided. The temporaries are renamed over their targets and the
// record removed. A run killed in between leaves the record; whoever next reads or
// writes the key file calls FinishInterruptedReplace, which renames what is left and
// removes the record. Killed before the record stood, a run leaves only temporaries,
// which the next replacement of their targets removes.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/replace_file.h"

namespace bandscope {

// Where the record of a group known by key lies.
std::filesystem::path PendingRecordPath(const std::filesystem::path& key);

// Completes a replacement of key's group that a crash (or a failed rename) left
// unfinished; false when a rename still fails, and the record then stays for the next
// try. A record this program did not write is left alone.
bool FinishInterruptedReplace(const std::filesystem::path& key, FileStepGate& gate = NoFileFaults());

class ReplacingFileGroup {
 public:
  // key is one of the targets, in the folder of all of them.
  explicit ReplacingFileGroup(std::filesystem::path key, FileStepGate& gate = NoFileFaults());

  // The file that will replace target; write to it, then Commit the group.
  ReplacingFile& Add(std::filesystem::path target);

  // All the files, or (false) none of them and the targets as they were; the one case
  // in between is a rename that fails twice after the record stood: the record stays
  // and the next FinishInterruptedReplace completes the group.
  bool Commit();
  const std::string& error() const { return error_; }

 private:
  std::filesystem::path key_;
  FileStepGate& gate_;
  std::vector<std::unique_ptr<ReplacingFile>> files_;
  bool ok_ = true;
  std::string error_;
};

}  // namespace bandscope
