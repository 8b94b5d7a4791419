// The two steps of an image load after its header has been accepted: reading the
// data file's records into the ImageStore and placing the image on the screen.
#pragma once

#include <cstdint>
#include <istream>
#include <span>

#include "files/header_format.h"
#include "state/app_state.h"

namespace bandscope {

// A header an image can be read with: 1..256 lines, 1..512 bytes per record, a first
// record from 1, and fill that leaves at least one pixel per line.
bool IsLegalImageHeader(const ImageHeader& header);

// Reads records firstRecord .. firstRecord + lineCount - 1 of data (fixed records of
// recordLength bytes) into ImageStore rows 0.., through lineBuffer. Stops at the end
// of the file: a record cut short is not stored, and rows not read keep their bytes.
// Returns the number of rows stored. header must be legal.
int ReadImageLines(std::istream& data, const ImageHeader& header,
                   std::span<std::uint8_t> lineBuffer);

// Centres an image of lineCount lines of recordLength bytes in the image area, its
// left edge on a byte boundary: sets displayArea and the start areaRect of area
// selection, and marks the histogram as not computed.
void PlaceImage(AppState& state, int lineCount, int recordLength);

}  // namespace bandscope
