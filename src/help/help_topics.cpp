/*
 * Maps a topic number to its range of records through a fixed table, and checks at compile time
 * that each range fits the array the viewer loads a topic into.
 */
#include "help/help_topics.h"

#include <array>

namespace bandscope {

namespace {

// Topics 1..48 follow each other with one unused record between neighbours; topic 49,
// the mask-range screen, came later and starts after record 500.
constexpr std::array<HelpTopicRecords, kHelpTopicCount> kTopics = {{
    {1, 5},     {7, 11},    {13, 17},   {19, 22},   {24, 30},   {32, 39},   {41, 51},
    {53, 58},   {60, 67},   {69, 72},   {74, 77},   {79, 83},   {85, 89},   {91, 102},
    {104, 107}, {109, 111}, {113, 117}, {119, 123}, {125, 129}, {131, 134}, {136, 142},
    {144, 148}, {150, 156}, {158, 162}, {164, 169}, {171, 177}, {179, 189}, {191, 193},
    {195, 207}, {209, 226}, {228, 257}, {259, 276}, {278, 295}, {297, 321}, {323, 344},
    {346, 364}, {366, 371}, {373, 378}, {380, 385}, {387, 394}, {396, 404}, {406, 406},
    {408, 420}, {422, 435}, {437, 448}, {450, 465}, {467, 482}, {484, 499}, {501, 512},
}};

constexpr bool TopicsFitTheViewer() {
  for (const auto& topic : kTopics) {
    // Both ends count: {228, 257} gives 257 - 228 + 1 = 30 lines, while a reversed pair gives less
    // than 1.
    if (topic.LineCount() < 1 || topic.LineCount() > kMaxHelpTopicLines) return false;
  }
  return true;
}
static_assert(TopicsFitTheViewer());

}  // namespace

std::optional<HelpTopicRecords> HelpTopicRange(int topic) {
  // Topic 49 reads index 48; 0 and 50 stop here, before an index is formed.
  if (topic < 1 || topic > kHelpTopicCount) return std::nullopt;
  return kTopics[static_cast<std::size_t>(topic - 1)];
}

}  // namespace bandscope
