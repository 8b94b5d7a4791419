// The text layer of the displayed page as text: the snapshot's NAME.txt and what the web
// page's screen reader region reads.
#pragma once

#include <string>

#include "machine/video.h"

namespace bandscope {

// 25 lines of 80 characters in UTF-8, each ending in a line feed.
std::string ScreenText(const Video& video);

}  // namespace bandscope
