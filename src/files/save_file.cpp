#include "files/save_file.h"

#include <array>
#include <string>

#include "files/file_dialog.h"
#include "files/file_io.h"
#include "files/file_names.h"
#include "files/header_format.h"
#include "files/sidecar_file.h"
#include "screen/device_services.h"
#include "screen/image_store.h"
#include "screen/key_input.h"
#include "screen/row_kernels.h"

namespace bandscope {
namespace {

constexpr int kImageMode = 9;
constexpr int kLutMode = 2;
constexpr WindowSpec kImageDialog{0, 15, 5, 63, 7, colour::kDialog};
constexpr int kNameStartColumn = 35;
constexpr int kNameEndColumn = 62;
constexpr int kNameLength = kNameEndColumn - kNameStartColumn;

constexpr std::string_view kEnterName = "Enter a filename:";
constexpr std::string_view kInsufficientSpace = "Insufficient space on disk !";
constexpr std::string_view kWriteError = "Write error - file not saved !";
constexpr std::string_view kSavingBanner = "           S A V I N G    I M A G E";
constexpr std::string_view kHeaderLineEnd = "\r\n";

// A drive that does not exist has no room.
std::uint64_t FreeBytesOnDrive(int drive) {
  const DiskInfo info = GetDiskFreeSpace(drive);
  return info.sectorsPerCluster == kNoSuchDrive ? 0 : FreeBytes(info);
}

std::string TrimTrailingBlanks(std::span<const std::uint8_t> field) {
  std::string name(field.begin(), field.end());
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

// The loaded image's sidecar as the text of the saved part's: the part's first pixel
// and line are where its grid starts.
std::optional<std::string> SavedSidecarText(const AppState& state, int n, int m) {
  if (!state.imageSidecar) return std::nullopt;
  const DisplayArea& area = state.displayArea;
  return SidecarJson(
      SidecarOfPart(*state.imageSidecar, area.firstPixel - 1, area.firstLine - 1, n, m));
}

// The data file under the typed name, its header and its sidecar, replaced as one:
// after a failure or a crash at any moment the name loads as the old image or the new
// one, and exports with the place of the image it holds.
bool WriteImage(const std::string& name, AppState& state, std::string& error) {
  const std::string sidecarName = NameWithExtension(name, kSidecarExtension);
  const auto dataPath = HostPath(name);
  const auto headerPath = HostPath(NameWithExtension(name, "HDR"));
  const auto sidecarPath = HostPath(sidecarName);
  if (!dataPath || !headerPath || !sidecarPath) return false;
  // A data name that is also the header's (X.HDR) or the sidecar's (X.GEO) would have
  // that file replace the data just written: refuse it rather than lose the image.
  if (*dataPath == *headerPath || *dataPath == *sidecarPath) return false;
  const DisplayArea& area = state.displayArea;
  const int n = area.lastPixel - area.firstPixel + 1;
  const int m = area.lastLine - area.firstLine + 1;
  const int recordLength = SavedRecordLength(n);
  // The fetches below write only bytes 0..n-1: what follows stays 0 as the fill.
  if (recordLength != n) ClearEightBytes(state.lineBuffer, n);

  ReplacingFileGroup image(*headerPath, DiskWriteSteps());
  ReplacingFile& data = image.Add(*dataPath);
  WriteDialogText(kImageDialogRow, kSavingBanner, kBannerAttr);
  const auto record =
      std::span<const std::uint8_t>(state.lineBuffer).first(static_cast<std::size_t>(recordLength));
  for (int line = area.firstLine; line <= area.lastLine && data.ok(); ++line) {
    FetchImageRow(state.lineBuffer, line - 1, state.imageSize.lineLength, area.firstPixel - 1, n);
    data.Write(record);
  }
  ReplacingFile& header = image.Add(*headerPath);
  header.Write(FormatImageHeader(ImageHeader{1, m, recordLength, recordLength - n}));
  header.Write(kHeaderLineEnd);
  if (const auto sidecar =
          SidecarFileText(ReadableFileExists(sidecarName), SavedSidecarText(state, n, m), n, m)) {
    image.Add(*sidecarPath).Write(*sidecar);
  }
  if (image.Commit()) return true;
  error = image.error();
  return false;
}

bool WriteBytes(const std::string& name, std::span<const std::uint8_t> bytes, std::string& error) {
  ReplacingFile file = ReplacingProgramFile(name);
  file.Write(bytes);
  if (file.Commit()) return true;
  error = file.error();
  return false;
}

}  // namespace

void SaveFile(int mode, AppState& state, const FrameChars& frame) {
  const int row = mode == kImageMode ? kImageDialogRow
                  : mode == kLutMode ? kLutDialogRow
                                     : kPaletteDialogRow;
  if (mode == kImageMode) {
    ClearWindow(kImageDialog);
    DrawFrame(kImageDialog, frame);
  }
  WriteDialogText(row, kEnterName);
  SetCursorVisible(1);
  std::array<std::uint8_t, kNameLength> field{};
  ReadField(kNameStartColumn, row, kNameEndColumn, kDialogAttr, field);
  if (field[0] == key::kEsc) return;
  const std::string name = TrimTrailingBlanks(field);
  const std::uint64_t freeBytes = FreeBytesOnDrive(DriveOfName(name));

  bool written = false;
  std::string error;
  if (mode == kImageMode) {
    const DisplayArea& area = state.displayArea;
    const std::uint64_t need = static_cast<std::uint64_t>(area.lastPixel - area.firstPixel + 1) *
                               static_cast<std::uint64_t>(area.lastLine - area.firstLine + 1);
    SetCursorVisible(0);
    if (freeBytes < need) return ShowUntilKey(row, kInsufficientSpace);
    written = WriteImage(name, state, error);
  } else {
    const std::span<const std::uint8_t> bytes = mode == kLutMode
                                                    ? std::span<const std::uint8_t>(state.lut)
                                                    : std::span<const std::uint8_t>(state.palette);
    // The file needs more room than its own bytes.
    if (freeBytes <= bytes.size()) return ShowUntilKey(row, kInsufficientSpace);
    written = WriteBytes(name, bytes, error);
  }
  if (!written) {
    // Why, beside the screen: the dialog has room for no more than its own words.
    if (!error.empty()) ReportEvent("not saved: " + error);
    return ShowUntilKey(row, kWriteError);
  }
  // The header's name stops at the first blank, as the file format says: "MY FILE.DAT"
  // is written with MY.HDR, and no name typed in the load dialog finds the two together.
  const std::size_t baseEnd = BaseEnd(name);
  if (mode == kImageMode && baseEnd < name.size() && name[baseEnd] == ' ') {
    return ReportEvent("saved " + name + " with " + NameWithExtension(name, "HDR") +
                       ": it cannot be loaded back under that name");
  }
  ReportEvent("saved " + name);
}

}  // namespace bandscope
