#include "machine/printer.h"

#include <utility>

#include "host/append_file.h"

namespace bandscope {

Printer::~Printer() {
  if (sink_ != nullptr) std::fclose(sink_);
}

void Printer::SetSink(std::filesystem::path path) {
  if (sink_ != nullptr) std::fclose(sink_);
  sink_ = nullptr;
  openFailed_ = false;
  sinkPath_ = std::move(path);
}

bool Printer::Open() {
  if (sink_ == nullptr && !openFailed_) {
    // A link planted under the name is not followed, and a FIFO without a reader means
    // the printer is off line.
    sink_ = OpenForAppending(sinkPath_);
    openFailed_ = sink_ == nullptr;
  }
  return sink_ != nullptr;
}

// The bytes collect in the sink's buffer and reach the file a buffer at a time (a few
// printed lines to a write, not a write a byte) and at every key wait (Flush), so a run
// ended while it waits for a key leaves the whole printout.
bool Printer::Take(std::uint8_t byte) {
  if (!Open()) return false;
  if (std::fputc(byte, sink_) == EOF) return false;
  ++taken_;
  return true;
}

PrinterStatus Printer::Init() {
  if (failAfter_ && taken_ >= *failAfter_) return PrinterStatus{PrinterStatus::kPaperOut};
  return PrinterStatus{Open() ? PrinterStatus::kReady : PrinterStatus::kIoError};
}

PrinterStatus Printer::Send(std::uint8_t byte) {
  if (failAfter_ && taken_ >= *failAfter_) return PrinterStatus{PrinterStatus::kPaperOut};
  return PrinterStatus{Take(byte) ? PrinterStatus::kReady : PrinterStatus::kIoError};
}

// The device takes its bytes whatever the port reports, so the record that closes a
// printout still arrives after a fault has stopped the strip.
void Printer::WriteDevice(const std::uint8_t* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (!Take(bytes[i])) return;
  }
}

void Printer::Flush() {
  if (sink_ != nullptr) std::fflush(sink_);
}

}  // namespace bandscope
