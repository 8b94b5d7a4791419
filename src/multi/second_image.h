// The second image of the multi-image operations: its header, read by the file
// dialog, and its data file, read line by line by the operation that combines it
// with the current image.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <memory>
#include <span>
#include <string>

#include "state/app_state.h"

namespace bandscope {

// The first three numbers of the second image's header line.
struct SecondImageHeader {
  std::int32_t firstRecord = 0;
  std::int32_t lineCount = 0;
  std::int32_t recordLength = 0;
};

// What the file dialog hands to an operation.
struct SecondImage {
  std::string secondFile;  // the data file's name: base, full stop, "DAT"
  SecondImageHeader header;
  // The current image is the vertical component of the scattergram.
  bool currentAsY = false;
};

// One line of the second image.
using SecondLine = std::array<std::uint8_t, kMaxLineLength>;

// Where an operation sends the user when it ends.
enum class MultiOutcome {
  kMainLoop,    // leave the multi-image menu
  kFreshMenu,   // redraw the multi-image menu, item 1 highlighted
  kMenuKeys,    // back to the menu keys, nothing redrawn
};

// secondFile opened for reading by record number for the length of one operation.
class SecondImageReader {
 public:
  explicit SecondImageReader(const SecondImage& image);

  // Reads image line `line` (1-based), a whole record, into the first recordLength
  // bytes of buffer. False at the end of the file (a record cut short counts as the
  // end) or when the file could not be opened; buffer is then unchanged.
  bool ReadLine(int line, std::span<std::uint8_t> buffer);

 private:
  std::unique_ptr<std::istream> file_;
  SecondImageHeader header_;
};

}  // namespace bandscope
