// Disk and printer services, the status line beside the screen, and the fixed-width
// number formatting of the screens.
#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <memory>
#include <string>
#include <string_view>

#include "machine/disk.h"
#include "machine/hardware_types.h"

namespace bandscope {

// True when the first length characters of name name an existing file or directory.
bool FileExists(int length, std::string_view name);
DiskInfo GetDiskFreeSpace(int drive);
std::uint64_t FreeBytes(const DiskInfo& info);

// The disk's host path of a name on the current drive (case-insensitive fallback).
std::filesystem::path ResolveOnDisk(std::string_view name);
// A program file opened for reading through the disk (regular files only), or nullptr.
std::unique_ptr<std::istream> OpenDiskFile(const std::filesystem::path& path);
// The gate every step of writing a program file passes through: the disk and its faults.
FileStepGate& DiskWriteSteps();

std::uint8_t InitPrinter();
std::uint8_t PrintChar(std::uint8_t character);
// Writes text to the character device "lpt1:", which shares the port's stream.
void WritePrinterDevice(std::string_view text);

// The status line beside the screen (machine/status_line.h), for what would otherwise
// pass unseen; nothing on the emulated screen changes. ReportLoadedImage shows the
// image just loaded as "NAME, W x H" (name is a field: its trailing blanks are
// dropped) and clears the last event; ReportEvent replaces the last event.
void ReportLoadedImage(std::string_view name, int width, int lines);
void ReportEvent(std::string_view text);
// The file name the printer's bytes go to, for the status line ("LPT1.PRN").
std::string PrinterSinkName();

// value 0..999 right-aligned in 3 characters; value 0..255999 in 6.
std::string FormatInt3(int value);
std::string FormatInt6(std::int32_t value);

}  // namespace bandscope
