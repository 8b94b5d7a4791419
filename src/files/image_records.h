// An image's header checked and its data file's records read as the header gives them,
// touching no screen: what the program's load and the command line's reads share.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <span>

#include "files/header_format.h"

namespace bandscope {

// A header an image can be read with: 1..256 lines, 1..512 bytes per record, a first
// record from 1, and fill that leaves at least one pixel per line.
bool IsLegalImageHeader(const ImageHeader& header);

// Called with each record read and its row (0-based).
using TakeRecord = std::function<void(std::span<const std::uint8_t> record, int row)>;

// Reads records firstRecord .. firstRecord + lineCount - 1 of data (fixed records of
// recordLength bytes) through lineBuffer, handing each to take. Stops at the end of the
// file: a record cut short is not handed over. Returns the number of records taken.
// header must be legal and lineBuffer hold a record.
int ReadImageRecords(std::istream& data, const ImageHeader& header,
                     std::span<std::uint8_t> lineBuffer, const TakeRecord& take);

}  // namespace bandscope
