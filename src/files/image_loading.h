// The two steps of an image load after its header has been accepted (image_records.h):
// reading the data file's records into the ImageStore and placing the image on the
// screen.
#pragma once

#include <cstdint>
#include <istream>
#include <span>

#include "files/image_records.h"
#include "state/app_state.h"

namespace bandscope {

// The records of data (ReadImageRecords) into ImageStore rows 0..; rows not read keep
// their bytes. Returns the number of rows stored. header must be legal.
int ReadImageLines(std::istream& data, const ImageHeader& header,
                   std::span<std::uint8_t> lineBuffer);

// Centres an image of lineCount lines of recordLength bytes in the image area, its
// left edge on a byte boundary: sets displayArea and the start areaRect of area
// selection, and marks the histogram as not computed.
void PlaceImage(AppState& state, int lineCount, int recordLength);

}  // namespace bandscope
