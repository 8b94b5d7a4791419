// How a file name finds its file on the host: the name itself when it exists, otherwise
// the entry whose components match it ignoring case (names typed in capitals, as the
// program's 8.3 names usually are, still find files stored in lower case), otherwise
// the name as given, so that a new file is created under the name typed.
#pragma once

#include <filesystem>
#include <string_view>

namespace bandscope {

// name relative to the current directory unless it is absolute.
std::filesystem::path ResolveIgnoringCase(std::string_view name);

}  // namespace bandscope
