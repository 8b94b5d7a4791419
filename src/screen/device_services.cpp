#include "screen/device_services.h"

#include <algorithm>
#include <exception>

#include "machine/machine.h"

namespace bandscope {
namespace {

// Digits of value, least significant last, with leading zeros blanked except in the
// last position. Values outside the range show their last `width` digits.
std::string FormatRightAligned(std::int64_t value, int width) {
  std::string text(static_cast<std::size_t>(width), ' ');
  std::uint64_t rest =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  for (int position = width - 1; position >= 0; --position) {
    text[position] = static_cast<char>('0' + rest % 10);
    rest /= 10;
    if (rest == 0) break;
  }
  return text;
}

}  // namespace

// The name is exactly the first length characters: callers pass the length of the
// name they built, without the blanks that follow it in a field.
bool FileExists(int length, std::string_view name) {
  const auto count = static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(name.size())));
  try {
    return TheMachine().disk.Exists(name.substr(0, count));
  } catch (const std::exception&) {
    return false;
  }
}

DiskInfo GetDiskFreeSpace(int drive) {
  return TheMachine().disk.FreeSpace(drive);
}

std::uint64_t FreeBytes(const DiskInfo& info) {
  return std::uint64_t{info.sectorsPerCluster} * info.bytesPerSector * info.freeClusters;
}

std::filesystem::path ResolveOnDisk(std::string_view name) {
  return TheMachine().disk.Resolve(name);
}

std::unique_ptr<std::istream> OpenDiskFile(const std::filesystem::path& path) {
  return TheMachine().disk.OpenForReading(path);
}

FileStepGate& DiskWriteSteps() {
  return TheMachine().disk;
}

std::uint8_t InitPrinter() {
  return TheMachine().printer.Init().value;
}

std::uint8_t PrintChar(std::uint8_t character) {
  return TheMachine().printer.Send(character).value;
}

void WritePrinterDevice(std::string_view text) {
  TheMachine().printer.WriteDevice(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

void ReportLoadedImage(std::string_view name, int width, int lines) {
  const std::string_view trimmed = name.substr(0, name.find_last_not_of(' ') + 1);
  TheMachine().statusLine.SetImage(std::string(trimmed) + ", " + std::to_string(width) + " x " +
                                   std::to_string(lines));
}

void ReportEvent(std::string_view text) {
  TheMachine().statusLine.SetEvent(text);
}

std::string PrinterSinkName() {
  return TheMachine().printer.SinkPath().filename().string();
}

std::string FormatInt3(int value) {
  return FormatRightAligned(value, 3);
}

std::string FormatInt6(std::int32_t value) {
  return FormatRightAligned(value, 6);
}

}  // namespace bandscope
