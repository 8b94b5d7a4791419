// The parallel printer: bytes sent to the device "lpt1:" and to the port go, in
// order, to one sink file. The port answers each byte with a status byte.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "machine/hardware_types.h"

namespace bandscope {

class Printer {
 public:
  Printer() = default;
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;
  ~Printer();

  // Where the bytes go (appended). Default "LPT1.PRN" in the current directory.
  void SetSink(std::filesystem::path path);
  const std::filesystem::path& SinkPath() const { return sinkPath_; }
  // After this many bytes the port reports paper out for every further byte.
  void SetFailAfter(std::optional<std::uint64_t> bytes) { failAfter_ = bytes; }

  PrinterStatus Init();
  // Sends one byte through the port; the byte is not taken when the status is bad.
  PrinterStatus Send(std::uint8_t byte);
  // Writes bytes to the character device; they join the same stream and count
  // towards the fault limit, but are taken even after it.
  void WriteDevice(const std::uint8_t* bytes, std::size_t count);
  // Hands what is buffered to the file; the key readers call it at every key wait.
  void Flush();

  std::uint64_t BytesTaken() const { return taken_; }

 private:
  bool Open();
  bool Take(std::uint8_t byte);

  std::filesystem::path sinkPath_ = "LPT1.PRN";
  std::FILE* sink_ = nullptr;
  bool openFailed_ = false;
  std::optional<std::uint64_t> failAfter_;
  std::uint64_t taken_ = 0;
};

}  // namespace bandscope
