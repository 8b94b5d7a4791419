// Replacing several files as one, so that after a crash at any moment a reader finds
// either all the old files or all the new ones (an image's data and header, say).
//
// Each file is written to its own temporary and made complete on the disk (see
// replace_file.h). Only then is a small record written beside the group's key file,
// ".KEY.pending", naming each temporary and its target (and each old file the group
// no longer has): once the record stands, the replacement is decided. The temporaries
// are renamed over their targets and the record removed. A run killed in between
// leaves the record; whoever next reads or writes the key file finishes it first.
// Killed before the record stood, a run leaves only temporaries, which the next
// replacement of their targets removes.
//
// A writer holds the key's exclusive lock (name_lock.h) from its first step to its last,
// a reader a shared one while it opens the files, so programs sharing a folder take
// turns. A record is acted on only when it is this user's own and names nothing but
// its own group's files; anything else is reported and left as it is.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/name_lock.h"
#include "host/replace_file.h"

namespace bandscope {

// Where the record of a group known by key is written.
std::filesystem::path PendingRecordPath(const std::filesystem::path& key);

// Completes a replacement of key's group that a crash (or a failed rename) left
// unfinished, with key's exclusive lock held. False, with error saying why, when a
// record is not this group's own ("an interrupted save of KEY left files that are not
// its own: ...") or cannot be finished ("... could not be finished: ..."): the files
// must then not be read, and the record stays for the next try.
bool FinishInterruptedReplace(const std::filesystem::path& key, std::string& error,
                              FileStepGate& gate = NoFileFaults());

// A turn to read the group of key: a shared lock held while it lasts, after what an
// interrupted save left has been finished.
class ReadingTurn {
 public:
  explicit ReadingTurn(const std::filesystem::path& key, FileStepGate& gate = NoFileFaults());
  // False when the group must not be read; error says why.
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  NameLock lock_;
  std::string error_;
};

class ReplacingFileGroup {
 public:
  // key is one of the targets, in the folder of all of them.
  explicit ReplacingFileGroup(std::filesystem::path key, FileStepGate& gate = NoFileFaults());

  // The file that will replace target; write to it, then Commit the group.
  ReplacingFile& Add(std::filesystem::path target);
  // A file of the group that goes with the commit (a world file the new picture has
  // not), when it is there.
  void Remove(std::filesystem::path target);

  // All the files, or (false) none of them and the targets as they were; the one case
  // in between is a rename that fails twice after the record stood: the record stays
  // and the next reader or writer of the key completes the group or says why not.
  bool Commit();
  const std::string& error() const { return error_; }

 private:
  std::filesystem::path key_;
  FileStepGate& gate_;
  NameLock lock_;
  std::vector<std::unique_ptr<ReplacingFile>> files_;
  std::vector<std::filesystem::path> removed_;
  bool ok_ = true;
  std::string error_;
};

}  // namespace bandscope
