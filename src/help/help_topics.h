// Every help topic in one table: its name and the records of the help file it shows.
// A topic's number is its place in the table (from 1), the number the help viewer
// takes; code names a topic with HelpTopicNamed, so that no number is written twice and
// adding a topic is adding its row. The ranges are fixed in the program; the help file
// is written to match them.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace bandscope {

inline constexpr int kMaxHelpTopicLines = 50;

// Records first .. last (1-based, inclusive) of one topic.
struct HelpTopicRecords {
  int first = 0;
  int last = 0;

  constexpr int LineCount() const { return last - first + 1; }
};

struct HelpTopic {
  std::string_view name;
  HelpTopicRecords records;
};

// Topics follow each other with one unused record between neighbours; the mask-range
// screen came later and starts after record 500.
inline constexpr std::array kHelpTopics = {
    HelpTopic{"Load image", {1, 5}},
    HelpTopic{"Load LUT", {7, 11}},
    HelpTopic{"Load palette", {13, 17}},
    HelpTopic{"Display image", {19, 22}},
    HelpTopic{"Histogram", {24, 30}},
    HelpTopic{"Modify LUT", {32, 39}},
    HelpTopic{"Modify image", {41, 51}},
    HelpTopic{"Modify palette", {53, 58}},
    HelpTopic{"Save image", {60, 67}},
    HelpTopic{"Save LUT", {69, 72}},
    HelpTopic{"Save palette", {74, 77}},
    HelpTopic{"Cursor", {79, 83}},
    HelpTopic{"Print image", {85, 89}},
    HelpTopic{"Multi-image", {91, 102}},
    HelpTopic{"Transect", {104, 107}},
    HelpTopic{"Undefined", {109, 111}},
    HelpTopic{"Linear stretch", {113, 117}},
    HelpTopic{"Histogram equalization", {119, 123}},
    HelpTopic{"Manual stretch", {125, 129}},
    HelpTopic{"Subimage", {131, 134}},
    HelpTopic{"Zoom", {136, 142}},
    HelpTopic{"Smooth", {144, 148}},
    HelpTopic{"Gradients", {150, 156}},
    HelpTopic{"Radiometric masking", {158, 162}},
    HelpTopic{"Two band ratioing", {164, 169}},
    HelpTopic{"Scattergram", {171, 177}},
    HelpTopic{"Image arithmetic", {179, 189}},
    HelpTopic{"Multi-image undefined", {191, 193}},
    HelpTopic{"Histogram screen", {195, 207}},
    HelpTopic{"Linear stretch screen", {209, 226}},
    HelpTopic{"Manual stretch screen", {228, 257}},
    HelpTopic{"Transect: placing the line", {259, 276}},
    HelpTopic{"Subimage: marking the rectangle", {278, 295}},
    HelpTopic{"Zoom: marking the rectangle", {297, 321}},
    HelpTopic{"Band ratio: marking the range", {323, 344}},
    HelpTopic{"Scattergram: marking the area", {346, 364}},
    HelpTopic{"Addition: marking the area", {366, 371}},
    HelpTopic{"Average: marking the area", {373, 378}},
    HelpTopic{"Subtraction: marking the area", {380, 385}},
    HelpTopic{"Transect: the line shown", {387, 394}},
    HelpTopic{"Confirming the rectangle", {396, 404}},
    HelpTopic{"No help needed", {406, 406}},
    HelpTopic{"Welcome", {408, 420}},
    HelpTopic{"Modify palette screen", {422, 435}},
    HelpTopic{"Cursor screen", {437, 448}},
    HelpTopic{"Addition", {450, 465}},
    HelpTopic{"Average", {467, 482}},
    HelpTopic{"Subtraction", {484, 499}},
    HelpTopic{"Mask range screen", {501, 512}},
};

inline constexpr int kHelpTopicCount = static_cast<int>(kHelpTopics.size());

// The number of the topic called name. A name no row has is not a constant, so a
// call with it does not compile.
consteval int HelpTopicNamed(std::string_view name) {
  for (std::size_t i = 0; i < kHelpTopics.size(); ++i) {
    if (kHelpTopics[i].name == name) return static_cast<int>(i) + 1;
  }
  throw "no help topic has this name";
}

// The records of topic (1..kHelpTopicCount); nothing for any other number.
std::optional<HelpTopicRecords> HelpTopicRange(int topic);

}  // namespace bandscope
