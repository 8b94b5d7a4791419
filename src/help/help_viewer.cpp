// Scrolling has no stops on purpose: the text can be moved past either end and comes
// back line by line, so the viewer keeps only the window's top and bottom line numbers.
#include "help/help_viewer.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "help/help_file.h"
#include "help/help_topics.h"
#include "screen/key_input.h"
#include "screen/text_services.h"

namespace bandscope {

namespace {

constexpr int kHelpPage = 1;
constexpr int kWindowAttribute = 27;
constexpr int kTextAttribute = 31;
constexpr PageAttr kTextPageAttr = MakePageAttr(kHelpPage, kTextAttribute);
constexpr int kFirstTextRow = 2;
constexpr int kLastTextRow = 21;
constexpr int kVisibleLines = kLastTextRow - kFirstTextRow + 1;
constexpr int kTextColumn = 3;
constexpr int kTextWidth = 75;
constexpr TextRect kScrollRegion = {kFirstTextRow, 1, kLastTextRow, 77};
constexpr int kHintRow = 23;
constexpr std::string_view kEscHint = "Press Esc key to continue";
constexpr int kScrollHintColumn = 51;
constexpr std::string_view kScrollHint = "Scroll text using \x18 \x19 keys";
constexpr std::string_view kBlankLine =
    "                                                                           ";
static_assert(kBlankLine.size() == kTextWidth);

// Per thread, as the machine is bound: each session's run reads its own help file.
thread_local HelpFile* attachedFile = nullptr;

using TopicLines = std::array<HelpRecord, kMaxHelpTopicLines>;

// Line number (1-based) at row, or blanks when the text has been scrolled past it.
void WriteLineOrBlank(const TopicLines& lines, int count, int line, int row) {
  const std::string_view text = line >= 1 && line <= count
                                    ? std::string_view(lines[line - 1].data(), kTextWidth)
                                    : kBlankLine;
  WriteString(kKeepCursor, text, row, kTextColumn, kTextWidth, kTextPageAttr);
}

}  // namespace

void AttachHelpFile(HelpFile* file) {
  attachedFile = file;
}

void PrepareHelpWindow() {
  const WindowSpec window = {kHelpPage, 0, 0, 79, 24, kWindowAttribute};
  ClearWindow(window);
  DrawFrame(window, frame::kThickBlock);
}

void ShowHelp(int topic) {
  const auto records = HelpTopicRange(topic);
  if (!records || attachedFile == nullptr) return;
  const int count = records->LineCount();
  TopicLines lines{};
  for (int i = 0; i < count; ++i) {
    if (!attachedFile->ReadRecord(records->first + i, lines[i])) return;
  }

  for (int line = 1; line <= std::min(count, kVisibleLines); ++line) {
    WriteLineOrBlank(lines, count, line, kFirstTextRow + line - 1);
  }
  // bottom is the line at the last text row, also for a topic shorter than the window:
  // otherwise bringing a short topic back down after Up would repeat its last line there.
  int top = 1;
  int bottom = top + kVisibleLines - 1;
  WriteString(kKeepCursor, kEscHint, kHintRow, kTextColumn, static_cast<int>(kEscHint.size()),
              kTextPageAttr);
  if (count > kVisibleLines) {
    WriteString(kKeepCursor, kScrollHint, kHintRow, kScrollHintColumn,
                static_cast<int>(kScrollHint.size()), kTextPageAttr);
  }

  for (;;) {
    const std::uint8_t key = ReadMenuKey(MenuReadMode::kScrollText);
    if (key == key::kEsc) return;
    if (key == key::kDown) {
      ScrollWindowUp(kTextAttribute, kScrollRegion);
      ++top;
      ++bottom;
      WriteLineOrBlank(lines, count, bottom, kLastTextRow);
    } else if (key == key::kUp) {
      ScrollWindowDown(kTextAttribute, kScrollRegion);
      --top;
      --bottom;
      WriteLineOrBlank(lines, count, top, kFirstTextRow);
    }
  }
}

}  // namespace bandscope
