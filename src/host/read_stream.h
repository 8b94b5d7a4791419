// A file the checked open gave (checked_read.h) read as a stream, for the readers that
// parse lines and records; a disk that fails on purpose lets each transfer through its
// admission first.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <istream>
#include <memory>
#include <string>

#include "host/checked_read.h"

namespace bandscope {

// How many of the count bytes just read from the file the reader may see; fewer than
// count ends the stream there as the end of the file would.
using ReadAdmission = std::function<std::size_t(std::size_t)>;

// The open file as a read-only stream that can seek; every transfer passes admit when
// one is given.
std::unique_ptr<std::istream> StreamOfFile(FilePtr file, ReadAdmission admit = {});

// OpenRegularFile as a stream: nullptr (why set) when the file does not exist, is not a
// regular file or cannot be opened.
std::unique_ptr<std::istream> OpenRegularStream(const std::filesystem::path& path,
                                                std::string* why = nullptr);

}  // namespace bandscope
