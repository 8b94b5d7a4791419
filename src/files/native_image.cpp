/*
 * Converts between an image in memory, which has no fill, and its files on disk, whose records may
 * end in fill bytes. Reading goes from header to data under one reading turn, and each step that
 * fails returns at once with a message naming the file. Writing queues the data, the header and
 * sometimes a sidecar in one group, and nothing counts as written until that group commits.
 */
#include "files/native_image.h"

#include <algorithm>

#include "files/file_names.h"
#include "files/header_format.h"
#include "files/image_records.h"
#include "files/sidecar_file.h"
#include "host/checked_read.h"
#include "host/name_lookup.h"
#include "host/read_stream.h"
#include "host/replace_group.h"

namespace bandscope {
namespace {

constexpr std::string_view kHeaderLineEnd = "\r\n";

// Meant for results other than kRead; kNotIntegers takes the last branch.
std::string HeaderProblem(HeaderLineResult result) {
  return result == HeaderLineResult::kNoLine    ? "cannot be read"
         : result == HeaderLineResult::kTooLong ? "does not begin with a header line"
                                                : "is not a (4I5) header line";
}

}  // namespace

std::filesystem::path NativeFilePath(const std::filesystem::path& name,
                                     std::string_view extension) {
  return ResolveIgnoringCase(NameWithExtension(name.string(), extension));
}

std::optional<NativeImage> ReadNativeImage(const std::filesystem::path& name, std::string& error) {
  const std::string headerName = NameWithExtension(name.string(), "HDR");
  const std::string dataName = NameWithExtension(name.string(), "DAT");
  const std::filesystem::path headerPath = NativeFilePath(name, "HDR");
  // Taken before the header is opened and held until return, so header and data come from the same
  // save.
  const ReadingTurn turn(headerPath);
  if (!turn.ok()) {
    error = turn.error();
    return std::nullopt;
  }
  ImageHeader header;
  const auto headerFile = OpenRegularStream(headerPath);
  const HeaderLineResult result =
      headerFile ? ReadImageHeader(*headerFile, header) : HeaderLineResult::kNoLine;
  if (result != HeaderLineResult::kRead) {
    error = headerName + " " + HeaderProblem(result);
    return std::nullopt;
  }
  // This must come before the sizes below are computed: it ensures padCount is less than
  // recordLength, so the width is at least 1.
  if (!IsLegalImageHeader(header)) {
    error = headerName + " holds values the program does not accept: \"" +
            FormatImageHeader(header) + "\"";
    return std::nullopt;
  }
  const auto data = OpenRegularStream(NativeFilePath(name, "DAT"));
  if (!data) {
    error = "cannot open " + dataName + " (missing, or not a regular file)";
    return std::nullopt;
  }
  // Records of 504 bytes with 4 of fill give a width of 500.
  NativeImage image{header.recordLength - header.padCount, header.lineCount, {}};
  image.pixels.resize(static_cast<std::size_t>(image.width) *
                      static_cast<std::size_t>(image.lines));
  std::vector<std::uint8_t> record(static_cast<std::size_t>(header.recordLength));
  const int read =
      ReadImageRecords(*data, header, record, [&](std::span<const std::uint8_t> bytes, int row) {
        // Rows are packed at width, not recordLength, so the fill at the end of each record is
        // dropped.
        std::copy_n(bytes.begin(), image.width,
                    image.pixels.begin() + static_cast<std::ptrdiff_t>(row) * image.width);
      });
  // A short data file leaves the remaining rows zero, so the partial image is discarded.
  if (read < header.lineCount) {
    error = dataName + " holds " + std::to_string(read) + " of the " +
            std::to_string(header.lineCount) + " lines its header gives";
    return std::nullopt;
  }
  return image;
}

bool WriteNativeImage(const std::filesystem::path& name, const NativeImage& image,
                      std::optional<std::string_view> sidecarText, std::string& error) {
  const std::string headerName = NameWithExtension(name.string(), "HDR");
  const std::string dataName = NameWithExtension(name.string(), "DAT");
  const std::string sidecarName = NameWithExtension(name.string(), kSidecarExtension);
  const std::filesystem::path headerPath = NativeFilePath(name, "HDR");
  const std::filesystem::path sidecarPath = NativeFilePath(name, kSidecarExtension);
  // A width of 500 gives (500 + 7) / 8 * 8 = 504, and the header then records 4 bytes of fill; a
  // width of 512 stays 512 with none.
  const int recordLength = SavedRecordLength(image.width);
  // Zeroed once: each row overwrites only the first width bytes, so the tail stays zero as the
  // fill.
  std::vector<std::uint8_t> record(static_cast<std::size_t>(recordLength), 0);
  ReplacingFileGroup files(headerPath);
  ReplacingFile& data = files.Add(NativeFilePath(name, "DAT"));
  // A failed write ends the loop early; the outcome is reported after Commit.
  for (int line = 0; line < image.lines && data.ok(); ++line) {
    const auto row = image.Row(line);
    std::copy(row.begin(), row.end(), record.begin());
    data.Write(record);
  }
  ReplacingFile& headerFile = files.Add(headerPath);
  headerFile.Write(
      FormatImageHeader(ImageHeader{1, image.lines, recordLength, recordLength - image.width}));
  headerFile.Write(kHeaderLineEnd);
  // Without sidecarText, a sidecar already on disk is replaced by one giving only this image's
  // size, so the old one's georeference does not pass to the new pixels. If none is there, none is
  // created.
  const auto sidecarFile =
      SidecarFileText(IsReadableRegularFile(sidecarPath), sidecarText, image.width, image.lines);
  if (sidecarFile) files.Add(sidecarPath).Write(*sidecarFile);
  if (!files.Commit()) {
    error = "cannot write " + dataName + ", " + headerName +
            (sidecarFile ? " and " + sidecarName : std::string()) + ": " + files.error();
    return false;
  }
  return true;
}

}  // namespace bandscope
