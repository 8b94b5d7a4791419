// The one way a file is opened to be appended to (the printer's output): created when
// missing, a link planted under its name not followed, and a FIFO without a reader
// refused at once instead of waited on.
#pragma once

#include <cstdio>
#include <filesystem>

namespace bandscope {

// The file opened for appending through the C library's buffering, or nullptr when it
// cannot be.
std::FILE* OpenForAppending(const std::filesystem::path& path);

}  // namespace bandscope
