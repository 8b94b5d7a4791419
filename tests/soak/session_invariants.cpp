/*
 * Judges a session at a key wait in two ways: the numbers of the state against each other and the
 * limits of the image store, and the files of a folder against what the state would save now. The
 * file side remembers a stamp per file, rescans on each call, and sorts new or changed files into
 * tables, image data and headers. Expected headers and records are computed from displayArea and
 * the store's rows, so a check has to run before the state moves on from what was saved.
 */
#include "session_invariants.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <system_error>
#include <utility>

#include "files/header_format.h"
#include "files/image_loading.h"
#include "host/replace_file.h"
#include "screen/image_store.h"

namespace bandscope::soak {
namespace {

namespace fs = std::filesystem;

constexpr int kRecordMultiple = 8;
constexpr int kTextRowBytes = 80;
// Marking the ratio range lends displayArea the scattergram square (256 x 256 from
// column 191, row 31) for as long as the marking waits for keys.
constexpr DisplayArea kRatioSquare{1, 256, 1, 256, 191, 31, 0, 0};

bool IsRatioSquare(const DisplayArea& area) {
  return area.firstLine == kRatioSquare.firstLine && area.lastLine == kRatioSquare.lastLine &&
         area.firstPixel == kRatioSquare.firstPixel && area.lastPixel == kRatioSquare.lastPixel &&
         area.areaLeft == kRatioSquare.areaLeft && area.areaTop == kRatioSquare.areaTop;
}

std::string Describe(const char* what, long value) {
  return std::string(what) + " = " + std::to_string(value);
}

bool HasExtension(const std::string& name, std::string_view extension) {
  const std::size_t dot = name.rfind('.');
  // Only the part after the last dot counts: A.tmp.HDR has the extension HDR. The lengths are
  // compared first because std::equal below is given no end for the name.
  if (dot == std::string::npos || name.size() - dot - 1 != extension.size()) return false;
  return std::equal(extension.begin(), extension.end(), name.begin() + dot + 1,
                    [](char a, char b) { return std::toupper(a) == std::toupper(b); });
}

// What a replacement leaves only when it was cut short: a temporary beside its target
// or the record of a group of files (host/replace_group.h). No name the soak types
// looks like either.
bool IsReplacementLeftover(const std::string& name) {
  return IsTemporaryName(name) || (name.starts_with('.') && name.ends_with(".pending"));
}

std::optional<std::string> ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The sizes go first, as std::equal gets no end for the file. The cast matters where char is
// signed: the byte 200 would otherwise be compared with -56.
bool SameBytes(const std::string& file, std::span<const std::uint8_t> bytes) {
  return file.size() == bytes.size() &&
         std::equal(bytes.begin(), bytes.end(), file.begin(),
                    [](std::uint8_t b, char c) { return b == static_cast<std::uint8_t>(c); });
}

// The header and the data a save of the shown part writes now.
struct ShownPart {
  ImageHeader header;
  int n = 0;
};

ShownPart ShownPartOf(const AppState& state) {
  const DisplayArea& area = state.displayArea;
  const int n = area.lastPixel - area.firstPixel + 1;
  const int m = area.lastLine - area.firstLine + 1;
  // Rounds up to whole multiples of 8: 12 shown pixels give (12 + 7) / 8 * 8 = 16, so the header
  // carries a record length of 16 and a fill of 4.
  const int recordLength = (n + kRecordMultiple - 1) / kRecordMultiple * kRecordMultiple;
  return ShownPart{ImageHeader{1, m, recordLength, recordLength - n}, n};
}

bool HoldsShownPart(const std::string& data, const AppState& state, const ShownPart& part) {
  // Keeps the row buffer below in range: n is at least 1, and n plus its fill fits in
  // kMaxLineLength bytes.
  if (part.n < 1 || part.header.recordLength > kMaxLineLength) return false;
  const auto recordLength = static_cast<std::size_t>(part.header.recordLength);
  if (data.size() != static_cast<std::size_t>(part.header.lineCount) * recordLength) return false;
  std::array<std::uint8_t, kMaxLineLength> row{};
  for (int k = 0; k < part.header.lineCount; ++k) {
    FetchImageRow(row, state.displayArea.firstLine - 1 + k, state.imageSize.lineLength,
                  state.displayArea.firstPixel - 1, part.n);
    // The fill must be zero in the file too: with 12 pixels in a 16-byte record, bytes 12 to 15
    // are compared with 0.
    std::fill(row.begin() + part.n, row.end(), std::uint8_t{0});
    const std::string_view record = std::string_view(data).substr(k * recordLength, recordLength);
    if (!SameBytes(std::string(record), std::span(row).first(recordLength))) return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> CheckStateInvariants(const AppState& state) {
  std::vector<std::string> problems;
  for (int r = 1; r <= kScreenRows; ++r) {
    // An entry may be 0 or 80 * (r - 1), which is 480 for row 7. The loop stops at the first bad
    // row, which keeps an overwritten table to one problem.
    if (state.rowOffsets[r] != 0 && state.rowOffsets[r] != kTextRowBytes * (r - 1)) {
      problems.push_back(Describe("rowOffsets entry changed, row", r));
      break;
    }
  }
  if (!state.imageLoaded) return problems;
  const ImageSize& size = state.imageSize;
  if (size.lineCount < 1 || size.lineCount > kMaxImageLines) {
    problems.push_back(Describe("imageSize.lineCount", size.lineCount));
  }
  if (size.lineLength < 1 || size.lineLength > kMaxLineLength) {
    problems.push_back(Describe("imageSize.lineLength", size.lineLength));
  }
  // The store keeps 128 rows of lineLength bytes in each 64 KB bank.
  if (static_cast<long>(size.lineLength) * kImageStoreBankRows > 65536) {
    problems.push_back(
        Describe("imageSize.lineLength too long for the ImageStore", size.lineLength));
  }
  // Groups of four, rounded up: 12 pixels need 11 / 4 + 1 = 3, and 13 need 4. A length below 1 has
  // been reported above and is not judged twice.
  if (size.lineLength >= 1 && size.quadCount != (size.lineLength - 1) / 4 + 1) {
    problems.push_back(Describe("imageSize.quadCount", size.quadCount));
  }
  const DisplayArea& area = state.displayArea;
  // The square keeps its 256 by 256 size whatever the image measures, so the bounds below do not
  // apply to it.
  if (IsRatioSquare(area)) return problems;
  if (area.firstLine < 1 || area.firstLine > area.lastLine || area.lastLine > size.lineCount) {
    problems.push_back("displayArea lines " + std::to_string(area.firstLine) + ".." +
                       std::to_string(area.lastLine) + " outside the image's " +
                       std::to_string(size.lineCount));
  }
  if (area.firstPixel < 1 || area.firstPixel > area.lastPixel || area.lastPixel > size.lineLength) {
    problems.push_back("displayArea pixels " + std::to_string(area.firstPixel) + ".." +
                       std::to_string(area.lastPixel) + " outside the image's " +
                       std::to_string(size.lineLength));
  }
  return problems;
}

// Scan reads dir_, so dir_ has to stay declared ahead of known_; members are initialised in
// declaration order.
SavedFileChecker::SavedFileChecker(fs::path dir) : dir_(std::move(dir)), known_(Scan()) {
}

std::map<std::string, SavedFileChecker::Stamp> SavedFileChecker::Scan() const {
  std::map<std::string, Stamp> stamps;
  std::error_code ec;
  for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
    struct stat info {};
    if (::stat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    // A file renamed over another has its own inode, so the change shows even if size and time
    // agree.
    stamps[it->path().filename().string()] =
        Stamp{static_cast<unsigned long>(info.st_ino),
              static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec,
              static_cast<long long>(info.st_size)};
  }
  return stamps;
}

std::vector<std::string> SavedFileChecker::CheckChanges(const AppState& state) {
  std::map<std::string, Stamp> now = Scan();
  std::vector<std::string> changed;
  for (const auto& [name, stamp] : now) {
    if (std::find(ignored_.begin(), ignored_.end(), name) != ignored_.end()) continue;
    const auto before = known_.find(name);
    if (before == known_.end() || !(before->second == stamp)) changed.push_back(name);
  }
  // Replaced before the files are judged, so a change is reported in one call only and the next
  // call starts from this scan.
  known_ = std::move(now);
  std::vector<std::string> problems;
  if (changed.empty()) return problems;

  // Every changed file is a save: the LUT or the palette, an image's data (under the
  // typed name, whatever its extension) or the header beside it. A header must
  // describe the shown part and come with data that holds it.
  const ShownPart part = ShownPartOf(state);
  std::vector<std::pair<std::string, std::string>> headers;  // name, first line
  std::vector<std::string> data;
  for (const std::string& name : changed) {
    ++savesChecked_;
    // Comes ahead of the content tests: a temporary holding a whole LUT would otherwise pass as a
    // table.
    if (IsReplacementLeftover(name)) {
      problems.push_back("a save left its temporary file " + name);
      continue;
    }
    const std::string bytes = ReadWhole(dir_ / name).value_or("");
    if (SameBytes(bytes, state.lut) || SameBytes(bytes, state.palette)) continue;
    // Content decides before the name does, so image data saved as C.tmp.HDR is data and not a bad
    // header.
    if (HoldsShownPart(bytes, state, part)) {
      data.push_back(name);
    } else if (HasExtension(name, "HDR")) {
      headers.emplace_back(name, bytes.substr(0, bytes.find('\n')));
    } else {
      problems.push_back("saved file " + name + " (" + std::to_string(bytes.size()) +
                         " bytes) holds neither the shown image, the LUT nor the palette");
    }
  }
  // Names are not paired: one header among the same call's changes is enough, but a header that
  // first shows up in a later call is too late.
  if (!data.empty() && headers.empty()) {
    problems.push_back("saved data " + data.front() + " has no header beside it");
  }
  for (const auto& [name, line] : headers) {
    std::array<std::int32_t, 4> fields{};
    ImageHeader read;
    // If the line does not parse, read keeps its default values and is judged with those.
    if (ParseHeaderFields(line, fields))
      read = ImageHeader{fields[0], fields[1], fields[2], fields[3]};
    if (!IsLegalImageHeader(read) || read.firstRecord != part.header.firstRecord ||
        read.lineCount != part.header.lineCount || read.recordLength != part.header.recordLength ||
        read.padCount != part.header.padCount) {
      problems.push_back("saved header " + name + " does not describe the shown part: \"" + line +
                         "\"");
    } else if (data.empty()) {
      problems.push_back("saved header " + name + " has no data file holding the shown part");
    }
  }
  return problems;
}

}  // namespace bandscope::soak
