// Which records of the help file form which help topic. The ranges are fixed in the
// program; the help file is written to match them.
#pragma once

#include <optional>

namespace bandscope {

inline constexpr int kHelpTopicCount = 49;
inline constexpr int kMaxHelpTopicLines = 50;

// Records first .. last (1-based, inclusive) of one topic.
struct HelpTopicRecords {
  int first = 0;
  int last = 0;

  constexpr int LineCount() const { return last - first + 1; }
};

// The records of topic (1..kHelpTopicCount); nothing for any other number.
std::optional<HelpTopicRecords> HelpTopicRange(int topic);

}  // namespace bandscope
