#include "files/load_file.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "files/file_dialog.h"
#include "files/file_io.h"
#include "files/file_names.h"
#include "files/header_format.h"
#include "files/image_loading.h"
#include "files/sidecar_file.h"
#include "screen/answers.h"
#include "screen/device_services.h"
#include "screen/key_input.h"
#include "screen/text_services.h"

namespace bandscope {
namespace {

constexpr int kImageMode = 1;
constexpr int kLutMode = 2;
constexpr int kLowerScreenRow = 19;
constexpr int kLowerScreenTitleRow = 18;
constexpr int kPromptLength = 46;
constexpr int kFieldEndColumn = 62;
constexpr int kNameLength = static_cast<int>(kNameFieldLength);
constexpr int kNotFoundKeyColumn = 52;
constexpr int kIllegalHeaderKeyColumn = 60;
constexpr std::uint8_t kReadAnswer = 'Y';

constexpr std::string_view kNotFound = "File not found - try again [y/n] ?";
constexpr std::string_view kIllegalHeader = "Illegal data in header - try again [y/n] ?";
constexpr std::string_view kImageLoadingBanner = "          I M A G E   L O A D I N G";

// Any mode other than 1 and 2 is taken as the palette, here and in Extension.
int DialogRow(int mode) {
  return mode == kImageMode ? kImageDialogRow
         : mode == kLutMode ? kLutDialogRow
                            : kPaletteDialogRow;
}

std::string_view Extension(int mode) {
  return mode == kImageMode ? "HDR" : mode == kLutMode ? "STR" : "PAL";
}

// The name prompt; returns the typed name, blank-filled to 29 characters, or nothing
// when the field was left with Esc.
std::optional<std::string> AskName(int row, std::string_view prompt, int inputColumn,
                                   std::uint8_t escChar) {
  WriteString(kKeepCursor, prompt, row, kDialogColumn, kPromptLength, kDialogAttr);
  SetCursorVisible(1);
  std::array<std::uint8_t, kFieldEndColumn> field{};
  // The field runs from inputColumn up to column 62, so a start at 35 gives 27 bytes. The clamp
  // keeps first() below inside the array for any column: 70 gives 1 byte, -5 gives 62.
  const int width = std::clamp(kFieldEndColumn - inputColumn, 1, kFieldEndColumn);
  ReadField(inputColumn, row, kFieldEndColumn, kDialogAttr,
            std::span(field).first(static_cast<std::size_t>(width)));
  // Leaving with Esc is recognised by the first byte of the field, so this test comes before the
  // bytes are taken as a name.
  if (field[0] == escChar) return std::nullopt;
  std::string name(field.begin(), field.begin() + std::min(width, kNameLength));
  name.resize(kNameLength, ' ');
  return name;
}

// The lower-screen variant ignores row and shows the caller's title; the other ignores title and
// shows the fixed banner in the dialog's own row.
void ShowLoadingBanner(int row, bool lowerScreen, std::string_view title) {
  if (lowerScreen) {
    WriteDialogText(kLowerScreenRow, "", kBannerAttr);
    WriteDialogText(kLowerScreenTitleRow, title, kBannerAttr);
  } else {
    WriteDialogText(row, kImageLoadingBanner, kBannerAttr);
  }
  SetCursorVisible(0);
}

// Everything an accepted image changes in AppState, and its lines in the ImageStore.
void LoadImage(AppState& state, std::istream& data, const ImageHeader& header, int row,
               bool lowerScreen, std::string_view title) {
  // Groups of four pixels, rounded up: a record of 512 gives 511 / 4 + 1 = 128, and one of 510
  // gives 509 / 4 + 1 = 128 as well.
  const int quadCount = (header.recordLength - 1) / 4 + 1;
  state.imageLoaded = true;
  state.imageToggle = !state.imageToggle;
  state.maskActive = false;
  ShowLoadingBanner(row, lowerScreen, title);
  ReadImageLines(data, header, state.lineBuffer);
  state.imageSize = ImageSize{static_cast<std::int16_t>(header.lineCount),
                              static_cast<std::int16_t>(header.recordLength),
                              static_cast<std::int16_t>(quadCount)};
  PlaceImage(state, header.lineCount, header.recordLength);
  // The fill at the end of each record is no part of the picture, so the last displayed pixel
  // moves left by its length, 4 columns for a padCount of 4. This adjusts the value left by
  // PlaceImage and so has to follow it.
  if (header.padCount != 0) {
    state.pixelExactDisplay = true;
    state.displayArea.lastPixel =
        static_cast<std::int16_t>(state.displayArea.lastPixel - header.padCount);
  }
}

// The sidecar beside the image, when it describes an image of this size; one of
// another size (or none that reads) belongs to no image the program holds.
std::optional<Sidecar> SidecarOfLoadedImage(std::string_view typed, const ImageHeader& header) {
  const std::string name = NameWithExtension(typed, kSidecarExtension);
  if (!ReadableFileExists(name)) return std::nullopt;
  std::string error;
  auto sidecar = ReadSidecar(name, error);
  // The sidecar gives the width without fill: a record of 104 with 4 fill bytes matches a sidecar
  // width of 100.
  if (!sidecar || sidecar->width != header.recordLength - header.padCount ||
      sidecar->lines != header.lineCount) {
    return std::nullopt;
  }
  return sidecar;
}

// What reading an image's files came to.
enum class ImageRead { kLoaded, kNoHeaderLine, kNotIntegers, kHeaderRefused, kMissing };

// The header and data of the image under name, read in a turn of their own: never
// half of another program's save, never what an interrupted save left undecided. The
// turn ends before any question is asked.
ImageRead ReadImageFiles(AppState& state, std::string_view typed, const std::string& name, int row,
                         bool lowerScreen, std::string_view title) {
  const auto turn = ImageReadingTurn(name);
  if (turn && !turn->ok()) {
    ReportEvent(turn->error());
    return ImageRead::kMissing;
  }
  if (!ReadableFileExists(name)) return ImageRead::kMissing;
  ImageHeader header;
  const HeaderLineResult result = ReadImageHeader(name, header);
  if (result == HeaderLineResult::kNoLine) return ImageRead::kNoHeaderLine;
  if (result == HeaderLineResult::kNotIntegers) return ImageRead::kNotIntegers;
  if (result == HeaderLineResult::kTooLong || !IsLegalImageHeader(header)) {
    return ImageRead::kHeaderRefused;
  }
  // Nothing changes until the data file is known to be there.
  const std::string dataName = NameWithExtension(typed, "DAT");
  const auto dataPath = HostPath(dataName);
  std::unique_ptr<std::istream> data;
  if (ReadableFileExists(dataName) && dataPath) data = OpenDiskFile(*dataPath);
  if (!data) return ImageRead::kMissing;
  LoadImage(state, *data, header, row, lowerScreen, title);
  state.imageSidecar = SidecarOfLoadedImage(typed, header);
  ReportLoadedImage(typed, header.recordLength - header.padCount, header.lineCount);
  return ImageRead::kLoaded;
}

}  // namespace

std::uint8_t LoadFile(AppState& state, int& mode, std::string_view prompt, std::string_view title,
                      int inputColumn) {
  const bool lowerScreen = mode < 0;
  mode = std::abs(mode);
  // Only the image dialog moves down; LUT and palette keep their rows.
  const int row = lowerScreen && mode == kImageMode ? kLowerScreenRow : DialogRow(mode);
  for (;;) {
    const auto typed = AskName(row, prompt, inputColumn, key::kEsc);
    if (!typed) return key::kEsc;
    const std::string name = NameWithExtension(*typed, Extension(mode));
    const ImageRead read = mode == kImageMode
                               ? ReadImageFiles(state, *typed, name, row, lowerScreen, title)
                           : ReadableFileExists(name) ? ImageRead::kLoaded
                                                      : ImageRead::kMissing;
    if (read == ImageRead::kMissing) {
      const std::uint8_t answer = AskTryAgain(row, kNotFound, kNotFoundKeyColumn);
      if (YesNoAnswer(answer) == Answer::kYes) continue;
      return answer;
    }
    if (read == ImageRead::kNotIntegers) continue;
    if (read == ImageRead::kHeaderRefused) {
      const std::uint8_t answer = AskTryAgain(row, kIllegalHeader, kIllegalHeaderKeyColumn);
      if (YesNoAnswer(answer) == Answer::kYes) continue;
      return answer;
    }
    // A short file replaces only the leading entries; the rest keep their values.
    if (mode == kLutMode) ReadLeadingBytes(name, state.lut);
    if (mode != kImageMode && mode != kLutMode) ReadLeadingBytes(name, state.palette);
    return kReadAnswer;
  }
}

}  // namespace bandscope
