/*
 * Gives a test its own temporary folder and runs the whole program there in-process. The
 * constructor makes the folder and puts the help file in it, the file helpers read and write
 * inside it, and the destructor deletes it. Run moves the process into the folder and redirects
 * the standard streams for the length of one run, then keeps the captured text. The static screen
 * readers take no session: they look at the machine bound to the thread, so they show what the
 * latest run left there.
 */
#include "headless_session.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "frontend/headless/headless_runner.h"
#include "shell/program.h"

namespace bandscope::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kHelpFileName = "HLPINF.TXT";

fs::path MakeUniqueDirectory() {
  // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and the same
  // string then holds the path of the created folder.
  std::string pattern = (fs::temp_directory_path() / "bandscope-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot create a session directory: " +
                             std::string(std::strerror(errno)));
  }
  return pattern;
}

// The program needs its help file in the current directory; the asset folder holds
// it once the shell has been built, and the source tree's assets always do.
void CopyHelpFile(const fs::path& dir) {
  const fs::path candidates[] = {AssetDirectory() / kHelpFileName,
                                 fs::path(BANDSCOPE_ASSET_DIR) / kHelpFileName};
  // The first candidate that exists wins; the error code makes a missing one a reason to try the
  // next, not an exception.
  for (const auto& source : candidates) {
    std::error_code ec;
    if (fs::is_regular_file(source, ec)) {
      fs::copy_file(source, dir / kHelpFileName, fs::copy_options::overwrite_existing);
      return;
    }
  }
}

// Points a standard stream at a string for as long as it lives.
class StreamCapture {
 public:
  explicit StreamCapture(std::ostream& stream) : stream_(stream) {
    previous_ = stream_.rdbuf(buffer_.rdbuf());
  }
  // The stream must get its old buffer back before buffer_ dies, or later output would go through
  // a dangling pointer.
  ~StreamCapture() { stream_.rdbuf(previous_); }
  StreamCapture(const StreamCapture&) = delete;
  StreamCapture& operator=(const StreamCapture&) = delete;

  std::string Text() const { return buffer_.str(); }

 private:
  std::ostream& stream_;
  std::ostringstream buffer_;
  std::streambuf* previous_ = nullptr;
};

// Changes the current directory for as long as it lives.
class DirectoryChange {
 public:
  explicit DirectoryChange(const fs::path& dir) : previous_(fs::current_path()) {
    fs::current_path(dir);
  }
  ~DirectoryChange() {
    // A destructor that throws ends the process, so a failure to go back is swallowed here.
    std::error_code ec;
    fs::current_path(previous_, ec);
  }
  DirectoryChange(const DirectoryChange&) = delete;
  DirectoryChange& operator=(const DirectoryChange&) = delete;

 private:
  fs::path previous_;
};

}  // namespace

HeadlessSession::HeadlessSession() : dir_(MakeUniqueDirectory()) {
  CopyHelpFile(dir_);
}

HeadlessSession::~HeadlessSession() {
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

void HeadlessSession::WriteFile(const std::string& name, std::string_view bytes) const {
  std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + (dir_ / name).string());
}

void HeadlessSession::WriteFile(const std::string& name,
                                const std::vector<std::uint8_t>& bytes) const {
  WriteFile(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string HeadlessSession::ReadFile(const std::string& name) const {
  std::ifstream in(dir_ / name, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + (dir_ / name).string());
  std::ostringstream text;
  // An empty file inserts no characters and sets the fail bit of text, but str() still returns the
  // empty string.
  text << in.rdbuf();
  return text.str();
}

bool HeadlessSession::HasFile(const std::string& name) const {
  std::error_code ec;
  return fs::exists(dir_ / name, ec);
}

// Each number is right-aligned in five columns: (1, 10, 20, 0) gives "    1   10   20    0" and a
// newline.
std::string HeadlessSession::Header(int firstRecord, int lineCount, int recordLength,
                                    int padCount) {
  char line[64];
  std::snprintf(line, sizeof line, "%5d%5d%5d%5d\n", firstRecord, lineCount, recordLength,
                padCount);
  return line;
}

int HeadlessSession::Run(std::string_view script) {
  HeadlessOptions options;
  options.keysPath = "-";
  options.shotsDir = dir_;
  options.printerPath = dir_ / "LPT1.PRN";
  options.printerFailAfter = printerFailAfter;
  options.diskFree = diskFree;

  // These three undo themselves in reverse order, also when the run throws, so the folder and both
  // streams are restored before the caller continues.
  const DirectoryChange inSession(dir_);
  const StreamCapture output(std::cout);
  const StreamCapture errors(std::cerr);
  const int status = RunHeadless(TestSession(), options, std::string(script));
  std::cout.flush();
  output_ = output.Text();
  errors_ = errors.Text();
  return status;
}

std::string HeadlessSession::TextRow(int row) {
  const Video& video = TheMachine().video;
  std::string text(kTextColumns, ' ');
  for (int column = 0; column < kTextColumns; ++column) {
    text[column] = static_cast<char>(video.Cell(video.DisplayedPage(), row, column).character);
  }
  return text;
}

std::uint8_t HeadlessSession::Attr(int row, int column) {
  const Video& video = TheMachine().video;
  return video.Cell(video.DisplayedPage(), row, column).attribute;
}

int HeadlessSession::Pixel(int page, int x, int y) {
  // The check comes before the row-by-row index, where an x past the right edge would otherwise
  // read a pixel of the next row.
  if (page < 0 || page >= kGraphicsPages || x < 0 || x >= kGraphicsWidth || y < 0 ||
      y >= kGraphicsHeight) {
    return -1;
  }
  return TheMachine().video.Graphics(page)[y * kGraphicsWidth + x];
}

}  // namespace bandscope::testing
