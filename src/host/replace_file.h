// Replacing a file so that its target holds, across any failure and any crash, either
// all of its old bytes or all of the new ones.
//
// The new bytes go to a temporary file created exclusively beside the target (never
// through a link, under a name no one can predict), with the old file's permissions.
// Commit writes every byte, forces it to the disk, closes the file and checks each
// step, and only then renames the temporary over the target and forces the folder;
// anything that fails removes the temporary and leaves the target as it was. A target
// that is a link is itself replaced: the file it points to is never written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/file_steps.h"

namespace bandscope {

// True for a regular file, not a link, owned by the user running the program.
bool IsOwnRegularFile(const std::filesystem::path& path);
// True for a name holding a character below blank or DEL, refused by every writer.
bool HoldsControlCharacters(std::string_view name);
// The name with its control characters written out (\t, \n, \x1b), for a message.
std::string Printable(std::string_view name);

// True for a file name the replacement gives its temporaries (".NAME.XXXXXX.tmp").
bool IsTemporaryName(std::string_view fileName);
// True for a temporary of the target named targetName.
bool IsTemporaryOf(std::string_view fileName, std::string_view targetName);

class ReplacingFile {
 public:
  // Temporaries of the same target that an earlier run left are removed first, unless a
  // live program is still writing them.
  explicit ReplacingFile(std::filesystem::path target, FileStepGate& gate = NoFileFaults());
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // False once anything failed.
  bool ok() const { return ok_; }
  // What failed, for a command-line message ("" while ok).
  const std::string& error() const { return error_; }
  const std::filesystem::path& target() const { return target_; }
  const std::filesystem::path& temporary() const { return temporary_; }

  void Write(std::span<const std::uint8_t> bytes);
  void Write(std::string_view text);

  // The temporary complete on the disk and closed; the target not yet touched.
  bool Finish();
  // Finish, then rename over the target and force the folder.
  bool Commit();
  // Gives up: the temporary goes, the target stays as it was.
  void Discard();
  // After Finish, for a caller that renames the temporary itself: nothing is removed,
  // and the temporary stays marked as live until this object goes.
  void Release() { temporary_.clear(); }

 private:
  bool Fail(std::string what, int errorNumber);
  bool FlushBuffer();

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  FileStepGate& gate_;
  std::vector<std::uint8_t> buffer_;
  int fd_ = -1;
  int holder_ = -1;  // keeps the temporary's lock from Finish on
  bool ok_ = false;
  std::string error_;
};

// Renames from over to through the gate; false (errno kept) when it fails.
bool RenameFile(const std::filesystem::path& from, const std::filesystem::path& to,
                FileStepGate& gate);
// Forces a folder's entries to the disk. Best effort: by then the renames are done and
// cannot be taken back, so a folder that cannot be synced is not an error.
void SyncFolder(const std::filesystem::path& folder, FileStepGate& gate);

// Writes a whole file at once through ReplacingFile; error says what failed.
bool ReplaceFileWithBytes(const std::filesystem::path& target, std::string_view bytes,
                          std::string& error, FileStepGate& gate = NoFileFaults());

}  // namespace bandscope
