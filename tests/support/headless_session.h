// Runs the whole program in this process on the headless machine, from a key script,
// in a fresh temporary directory that holds the help file. After the run the test
// looks at TheMachine(), TestSession().state, the files in dir() and the snapshots.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/machine.h"
#include "state/app_state.h"
#include "support/test_session.h"

namespace bandscope::testing {

class HeadlessSession {
 public:
  // Creates the directory and copies the help file into it.
  HeadlessSession();
  ~HeadlessSession();  // removes the directory
  HeadlessSession(const HeadlessSession&) = delete;
  HeadlessSession& operator=(const HeadlessSession&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  // Writes a file (binary) into the session directory.
  void WriteFile(const std::string& name, std::string_view bytes) const;
  void WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
  std::string ReadFile(const std::string& name) const;
  bool HasFile(const std::string& name) const;

  // Writes NAME.HDR ("(4I5)": firstRecord, lineCount, recordLength, padCount) and
  // NAME.DAT holding `lines` records of recordLength bytes, pixel (line, p) given by
  // the callback (0-based); fill bytes are 0.
  template <typename PixelFn>
  void WriteImage(const std::string& name, int lines, int recordLength, int padCount, PixelFn pixel,
                  int firstRecord = 1) const {
    std::vector<std::uint8_t> data;
    data.reserve(static_cast<std::size_t>((lines + firstRecord - 1) * recordLength));
    data.resize(static_cast<std::size_t>((firstRecord - 1) * recordLength), 0);
    for (int l = 0; l < lines; ++l) {
      for (int p = 0; p < recordLength; ++p) {
        data.push_back(p < recordLength - padCount ? static_cast<std::uint8_t>(pixel(l, p))
                                                   : std::uint8_t{0});
      }
    }
    WriteFile(name + ".DAT", data);
    WriteFile(name + ".HDR", Header(firstRecord, lines, recordLength, padCount));
  }
  static std::string Header(int firstRecord, int lineCount, int recordLength, int padCount);

  std::optional<std::uint64_t> printerFailAfter;
  std::optional<std::uint64_t> diskFree;

  // Runs the program (in dir()) on the script; returns the exit status of the
  // headless contract. A script that runs out while the program waits for a key
  // (status 3) leaves the machine and TestSession().state as they were at that wait, which
  // is what most tests look at. Snapshots go to dir(), the printer to dir()/LPT1.PRN.
  int Run(std::string_view script);

  // After Run: what the program wrote to standard output.
  const std::string& Output() const { return output_; }
  // After Run: what the program and the front-end wrote to standard error.
  const std::string& Errors() const { return errors_; }

  // The displayed text page (or graphics text layer) as 25 strings of 80 bytes of
  // code-page-437 characters, and single cells.
  static std::string TextRow(int row);
  static std::uint8_t Attr(int row, int column);
  // The slot of pixel (x, y), y 0-based, of a graphics page.
  static int Pixel(int page, int x, int y);

 private:
  std::filesystem::path dir_;
  std::string output_;
  std::string errors_;
};

}  // namespace bandscope::testing
