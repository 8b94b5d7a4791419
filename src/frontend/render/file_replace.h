// Writing a file so that its target is never seen half-written: the bytes go to a
// temporary file beside the target, which is renamed over it once complete.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace bandscope {

// write fills the open temporary file and returns false (setting error) on failure.
// Returns false and sets error when anything fails; the target is then unchanged.
bool ReplaceFile(const std::filesystem::path& path,
                 const std::function<bool(std::FILE*, std::string& error)>& write,
                 std::string& error);

bool ReplaceFileWithBytes(const std::filesystem::path& path, std::string_view bytes,
                          std::string& error);

}  // namespace bandscope
