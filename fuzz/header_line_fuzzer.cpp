// The header line readers, "(4I5)" and "(3I5)": any bytes as the first line of a
// header. A line that reads gives numbers a 5-column field can hold, the three-field
// reading agrees with the four-field one, and the written header reads back the same.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "files/header_format.h"

namespace {

constexpr std::int32_t kSmallestField = -9999;
constexpr std::int32_t kLargestField = 99999;

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace bandscope;
  const std::string_view line(reinterpret_cast<const char*>(data), size);

  std::array<std::int32_t, 4> four{};
  std::array<std::int32_t, 3> three{};
  const bool readFour = ParseHeaderFields(line, four);
  const bool readThree = ParseHeaderFields(line, three);
  if (readFour) {
    for (const std::int32_t value : four)
      Require(value >= kSmallestField && value <= kLargestField);
    // The fourth field plays no part in the second image's header.
    Require(readThree);
    for (std::size_t i = 0; i < three.size(); ++i) Require(three[i] == four[i]);

    const ImageHeader header{four[0], four[1], four[2], four[3]};
    const std::string written = FormatImageHeader(header);
    Require(written.size() == 4 * kHeaderFieldWidth);
    std::array<std::int32_t, 4> again{};
    Require(ParseHeaderFields(written, again));
    Require(again == four);
  }
  if (readThree) {
    for (const std::int32_t value : three)
      Require(value >= kSmallestField && value <= kLargestField);
  }
  return 0;
}
