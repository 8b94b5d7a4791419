// --user-folder, the desktop entry's choice: the window works in a folder of the user's
// own, $XDG_DATA_HOME/bandscope (~/.local/share/bandscope when XDG_DATA_HOME is unset),
// made on first use. Each start copies in the installed samples it does not hold yet;
// a file already there, whatever it holds, is never replaced, so the user's images and
// changed samples stay as they are.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bandscope {

// The user folder from the values of XDG_DATA_HOME and HOME (nullptr when unset). An
// XDG_DATA_HOME that is empty or relative is ignored, as the XDG base directory rules
// say; nothing when neither gives an absolute folder.
std::optional<std::filesystem::path> UserFolderFor(const char* xdgDataHome, const char* home);

struct SampleCopies {
  int copied = 0;
  std::vector<std::string> failures;  // one line for each file that could not be copied
};

// Copies each regular file of from whose name to lacks (no entry at all, a dangling
// link counts as one) into to, the window's user folder and the web page's working
// folder alike. A file that appears under the name meanwhile is kept and the copy
// dropped: nothing in to is ever overwritten. (On a file system without hard links, as
// the browser's storage, the copy is renamed in after a last look, which is as sure
// where only the program writes the folder.)
SampleCopies CopyMissingFiles(const std::filesystem::path& from, const std::filesystem::path& to);

// Copies the one file source to target the same way when target has no entry; false,
// with error set, when the copy fails (a target already there is no failure).
bool CopyFileIfMissing(const std::filesystem::path& source, const std::filesystem::path& target,
                       std::string& error);

// Makes folder when it is missing and copies in the samples it lacks (CopyMissingFiles); false,
// with error set, when folder cannot be made. Samples that cannot be copied are
// reported on standard error and the rest still go.
bool PrepareUserFolder(const std::filesystem::path& folder, const std::filesystem::path& samples,
                       std::string& error);

}  // namespace bandscope
