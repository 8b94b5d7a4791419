#include "files/native_image.h"

#include <algorithm>
#include <array>

#include "files/file_io.h"
#include "files/file_names.h"
#include "files/header_format.h"
#include "files/image_loading.h"
#include "files/sidecar_file.h"
#include "screen/device_services.h"
#include "screen/image_store.h"
#include "state/app_state.h"

namespace bandscope {
namespace {

constexpr std::string_view kHeaderLineEnd = "\r\n";

std::string HeaderProblem(HeaderLineResult result) {
  return result == HeaderLineResult::kNoLine    ? "cannot be read"
         : result == HeaderLineResult::kTooLong ? "does not begin with a header line"
                                                : "is not a (4I5) header line";
}

}  // namespace

std::optional<NativeImage> ReadNativeImage(std::string_view name, std::string& error) {
  const std::string headerName = NameWithExtension(name, "HDR");
  const std::string dataName = NameWithExtension(name, "DAT");
  const auto turn = ImageReadingTurn(headerName);
  if (turn && !turn->ok()) {
    error = turn->error();
    return std::nullopt;
  }
  ImageHeader header;
  const HeaderLineResult result = ReadImageHeader(headerName, header);
  if (result != HeaderLineResult::kRead) {
    error = headerName + " " + HeaderProblem(result);
    return std::nullopt;
  }
  if (!IsLegalImageHeader(header)) {
    error = headerName + " holds values the program does not accept: \"" +
            FormatImageHeader(header) + "\"";
    return std::nullopt;
  }
  const auto dataPath = HostPath(dataName);
  const auto data = dataPath ? OpenDiskFile(*dataPath) : nullptr;
  if (!data) {
    error = "cannot open " + dataName + " (missing, or not a regular file)";
    return std::nullopt;
  }
  // The program's own load, through the ImageStore, so that the same bytes come out.
  std::array<std::uint8_t, kMaxLineLength> lineBuffer{};
  const int read = ReadImageLines(*data, header, lineBuffer);
  if (read < header.lineCount) {
    error = dataName + " holds " + std::to_string(read) + " of the " +
            std::to_string(header.lineCount) + " lines its header gives";
    return std::nullopt;
  }
  NativeImage image{header.recordLength - header.padCount, header.lineCount, {}};
  image.pixels.resize(static_cast<std::size_t>(image.width) *
                      static_cast<std::size_t>(image.lines));
  for (int line = 0; line < image.lines; ++line) {
    FetchImageRow(lineBuffer, line, header.recordLength, 0, image.width);
    std::copy_n(lineBuffer.begin(), image.width,
                image.pixels.begin() + static_cast<std::ptrdiff_t>(line) * image.width);
  }
  return image;
}

bool WriteNativeImage(std::string_view name, const NativeImage& image,
                      std::optional<std::string_view> sidecarText, std::string& error) {
  const std::string headerName = NameWithExtension(name, "HDR");
  const std::string dataName = NameWithExtension(name, "DAT");
  const std::string sidecarName = NameWithExtension(name, kSidecarExtension);
  const auto dataPath = HostPath(dataName);
  const auto headerPath = HostPath(headerName);
  const auto sidecarPath = HostPath(sidecarName);
  if (!dataPath || !headerPath || !sidecarPath) {
    error = "no such drive in " + std::string(name);
    return false;
  }
  const int recordLength = SavedRecordLength(image.width);
  std::vector<std::uint8_t> record(static_cast<std::size_t>(recordLength), 0);
  ReplacingFileGroup files(*headerPath);
  ReplacingFile& data = files.Add(*dataPath);
  for (int line = 0; line < image.lines && data.ok(); ++line) {
    const auto row = image.Row(line);
    std::copy(row.begin(), row.end(), record.begin());
    data.Write(record);
  }
  ReplacingFile& headerFile = files.Add(*headerPath);
  headerFile.Write(
      FormatImageHeader(ImageHeader{1, image.lines, recordLength, recordLength - image.width}));
  headerFile.Write(kHeaderLineEnd);
  const auto sidecarFile = SidecarFileText(sidecarName, sidecarText, image.width, image.lines);
  if (sidecarFile) files.Add(*sidecarPath).Write(*sidecarFile);
  if (!files.Commit()) {
    error = "cannot write " + dataName + ", " + headerName +
            (sidecarFile ? " and " + sidecarName : std::string()) + ": " + files.error();
    return false;
  }
  return true;
}

}  // namespace bandscope
