// The banner and the decorative lines are drawn with '#' (full block), '_' (lower half
// block) and '%' (medium shade) so that they can be read in the source; each row is
// blank-filled to its own fixed length.
#include "shell/title_screen.h"

#include <array>
#include <string>
#include <string_view>

#include "help/help_topics.h"
#include "help/help_viewer.h"
#include "screen/key_input.h"
#include "screen/text_services.h"

namespace bandscope {

namespace {

constexpr int kTitlePage = 0;
constexpr int kBoxAttribute = 27;
constexpr PageAttr kTextPageAttr = MakePageAttr(kTitlePage, 31);
constexpr int kGeneralHelpTopic = HelpTopicNamed("Welcome");

struct TitleLine {
  std::string_view picture;
  int row;
  int column;
  int length;
};

constexpr std::string_view kDecoration =
    "#%% #%% #%% #%% #%% #%% #%% #%% #%% #%% #%% #%% #%% #%% #%% #";

constexpr std::array<TitleLine, 11> kLines = {{
    {kDecoration, 3, 11, 61},
    {" #                     #", 5, 13, 41},
    {" #                     #", 6, 13, 41},
    {" #                     #", 7, 13, 47},
    {" ####   ####  ####   ####  ####  ####  ###  ####   ###", 8, 13, 58},
    {" #   # #   # #   # #   # #___  #     #   # #   # #####", 9, 13, 58},
    {" #   # #   # #   # #   #     # #     #   # ####  #", 10, 13, 58},
    {" ####   #### #   #  #### ####   ####  ###  #      ####", 11, 13, 58},
    {kDecoration, 13, 11, 61},
    {"Displaying and enhancing single bands", 15, 23, 37},
    {"Press any key to continue", 23, 3, 25},
}};
constexpr TitleLine kHelpOffer = {"Press H key for help", 23, 56, 20};

// The line blank-filled to its length, with the picture characters turned into blocks.
std::string RenderLine(const TitleLine& line) {
  std::string text(static_cast<std::size_t>(line.length), ' ');
  for (std::size_t i = 0; i < line.picture.size() && i < text.size(); ++i) {
    switch (line.picture[i]) {
      case '#': text[i] = '\xDB'; break;
      case '_': text[i] = '\xDC'; break;
      case '%': text[i] = '\xB1'; break;
      default: text[i] = line.picture[i]; break;
    }
  }
  return text;
}

void WriteTitleLine(const TitleLine& line) {
  WriteString(kAdvanceCursor, RenderLine(line), line.row, line.column, line.length, kTextPageAttr);
}

}  // namespace

void ShowTitleScreen() {
  SetVideoMode(3);
  SetCursorVisible(0);
  const WindowSpec screen = {kTitlePage, 0, 0, 79, 24, kBoxAttribute};
  ClearWindow(screen);
  DrawFrame(screen, frame::kThickBlock);
  // A second frame one column in makes the side borders two characters thick.
  DrawFrame({kTitlePage, 1, 0, 78, 24, kBoxAttribute}, frame::kThickBlock);
  for (const auto& line : kLines) WriteTitleLine(line);
  WriteTitleLine(kHelpOffer);

  const std::uint8_t key = ReadMenuKey(MenuReadMode::kAnyKey);
  if (key == 'H' || key == 'h') {
    SetDisplayPage(1);
    PrepareHelpWindow();
    ShowHelp(kGeneralHelpTopic);
  }
}

}  // namespace bandscope
