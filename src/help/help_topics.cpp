/*
 * Guards the topic table while compiling and looks up a topic's records at run time. An empty or
 * overlong topic, or a repeated name, stops the build.
 */
#include "help/help_topics.h"

namespace bandscope {
namespace {

constexpr bool TopicsFitTheViewer() {
  for (const HelpTopic& topic : kHelpTopics) {
    const int lines = topic.records.LineCount();
    if (lines < 1 || lines > kMaxHelpTopicLines) return false;
  }
  return true;
}
static_assert(TopicsFitTheViewer());

constexpr bool NamesDiffer() {
  for (std::size_t i = 0; i < kHelpTopics.size(); ++i) {
    for (std::size_t j = i + 1; j < kHelpTopics.size(); ++j) {
      if (kHelpTopics[i].name == kHelpTopics[j].name) return false;
    }
  }
  return true;
}
static_assert(NamesDiffer(), "two help topics have one name");

}  // namespace

std::optional<HelpTopicRecords> HelpTopicRange(int topic) {
  // Numbers start at 1, so topic 1 is row 0; the test keeps the index inside the table.
  if (topic < 1 || topic > kHelpTopicCount) return std::nullopt;
  return kHelpTopics[static_cast<std::size_t>(topic - 1)].records;
}

}  // namespace bandscope
