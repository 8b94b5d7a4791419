/*
 * Draws GDAL's progress line only on a terminal, and only once the quiet time counted from
 * construction has passed; after the first drawing, the clock is no longer asked.
 */
#include "interop/import_progress.h"

#include <cpl_progress.h>

namespace bandscope {

ImportProgress::ImportProgress(bool toTerminal, std::chrono::steady_clock::duration quietFor)
    : toTerminal_(toTerminal), showFrom_(std::chrono::steady_clock::now() + quietFor) {
}

void ImportProgress::Report(double done) {
  if (!toTerminal_) return;
  if (!shown_ && std::chrono::steady_clock::now() < showFrom_) return;
  shown_ = true;
  GDALTermProgress(done, nullptr, nullptr);
}

}  // namespace bandscope
