// The second image of the multi-image operations: its header, read by the file
// dialog, and its data file, read by the operation that combines it with the current
// image: the lines the operation needs, in one read when it starts.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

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

// 1-based, inclusive.
struct IndexRange {
  int first = 1;
  int last = 0;
};

// Where an operation sends the user when it ends.
enum class MultiOutcome {
  kMainLoop,   // leave the multi-image menu
  kFreshMenu,  // redraw the multi-image menu, item 1 highlighted
  kMenuKeys,   // back to the menu keys, nothing redrawn
};

// Image lines `lines` of secondFile (line l is record firstRecord + l - 1), read on
// construction in one sequential read through the disk, so that its read faults reach
// the second image too. The lines read are those before the end of the file: a record
// cut short, a read that fails part-way or a record before the first ends them there.
// At most kMaxImageLines lines of at most kMaxLineLength bytes are read.
class SecondImageReader {
 public:
  SecondImageReader(const SecondImage& image, IndexRange lines);

  // How many lines, from lines.first on, were read whole.
  int LinesRead() const { return linesRead_; }
  // Those lines one after the other, recordLength bytes each; an operation may work
  // on them in place.
  std::span<std::uint8_t> Lines() { return bytes_; }

  // Copies image line `line` (1-based), a whole record, into the first recordLength
  // bytes of buffer. False for a line that was not read or a buffer too short; buffer
  // is then unchanged.
  bool ReadLine(int line, std::span<std::uint8_t> buffer) const;

 private:
  std::vector<std::uint8_t> bytes_;
  int firstLine_ = 1;
  int length_ = 0;
  int linesRead_ = 0;
};

}  // namespace bandscope
