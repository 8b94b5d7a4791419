// How far an import has read, shown on a terminal through GDAL's own progress line and
// only once the import has taken longer than a moment, so that quick imports and output
// read by other programs stay as they were.
#pragma once

#include <chrono>

namespace bandscope {

class ImportProgress {
 public:
  // toTerminal: whether standard output is a terminal; nothing is shown otherwise.
  explicit ImportProgress(bool toTerminal,
                          std::chrono::steady_clock::duration quietFor = std::chrono::seconds(1));

  // done: the share read so far, 0 to 1.
  void Report(double done);

 private:
  bool toTerminal_;
  std::chrono::steady_clock::time_point showFrom_;
  bool shown_ = false;
};

}  // namespace bandscope
