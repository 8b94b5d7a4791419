/*
 * Runs the multi-image menu: it draws the text screen, reads keys and starts the chosen operation
 * on the current image and a second one. Enter first opens the second-image dialog; if that yields
 * an image, RunOperation starts, otherwise the dialog's own outcome counts. The outcome decides
 * whether the menu ends, is drawn afresh or goes on reading keys as it stands.
 */
#include "multi/multi_image_menu.h"

#include <array>
#include <string_view>

#include "help/help_topics.h"
#include "help/help_viewer.h"
#include "machine/video.h"
#include "multi/image_arithmetic.h"
#include "multi/mask_images.h"
#include "multi/ratio_images.h"
#include "multi/scattergram.h"
#include "multi/second_image_dialog.h"
#include "screen/key_input.h"
#include "screen/menu_engine.h"
#include "screen/screen_colours.h"
#include "screen/text_services.h"

namespace bandscope {
namespace {

constexpr int kMenuBackground = colour::kMenuScreen;
constexpr PageAttr kItemNormal = MakePageAttr(0, colour::kMenuItem);
constexpr PageAttr kItemHighlight = MakePageAttr(0, colour::kMenuHighlight);
// Item k (from 1) shows the k-th topic from radiometric masking's.
constexpr int kHelpTopicBase = HelpTopicNamed("Radiometric masking") - 1;

// The position from 1 is the item number that the help, the dialog and RunOperation receive, so
// moving an entry changes what it starts.
constexpr std::array<MenuItemText, 5> kItems = {{
    {"Radiometric masking.", 7, 29},
    {"Two band ratioing.", 9, 30},
    {"Scattergram.", 11, 33},
    {"Image  arithmetic.", 13, 30},
    {"Undefined.", 15, 34},
}};
constexpr int kItemCount = static_cast<int>(kItems.size());

constexpr MenuLook kLook = {kItems, kItemNormal, kItemHighlight, kKeepCursor,
                            ArrowRule::kUpDownOnly};

void DrawMenuScreen() {
  SetVideoMode(kTextMode);
  SetCursorVisible(0);
  const WindowSpec screen = {0, 0, 0, 79, 24, kMenuBackground};
  ClearWindow(screen);
  DrawFrame(screen, frame::kThickBlock);
  // The title's 32 characters fill columns 23 to 54 of row 2, exactly the inside of the frame
  // drawn next, whose sides stand in columns 22 and 55.
  constexpr std::string_view kTitle = " M U L T I - I M A G E  M E N U ";
  WriteString(kAdvanceCursor, kTitle, 2, 23, static_cast<int>(kTitle.size()), kItemNormal);
  DrawFrame({0, 22, 1, 55, 3, kMenuBackground}, frame::kSingle);
  const WindowSpec itemBox = {0, 9, 4, 69, 22, kMenuBackground};
  ClearWindow(itemBox);
  DrawFrame(itemBox, frame::kDouble);
  for (int item = 1; item <= kItemCount; ++item) WriteMenuEntry(kLook, item, item == 1);
}

void ShowItemHelp(int item) {
  PrepareHelpWindow();
  ShowHelp(kHelpTopicBase + item);
  SetDisplayPage(0);
}

MultiOutcome RunOperation(AppState& state, int item, const SecondImage& image) {
  switch (item) {
    case kItemMasking: return MaskImages(state, image);
    case kItemRatio: return RatioImages(state, image);
    case kItemScattergram: return RunScattergram(state, image);
    default: return ImageArithmetic(state, image);
  }
}

}  // namespace

void MultiImageMenu(AppState& state) {
  DrawMenuScreen();
  int item = 1;
  for (;;) {
    switch (ReadMenuStep(kLook, item, MenuReadMode::kMenu)) {
      case MenuKey::kHelp: ShowItemHelp(item); break;
      case MenuKey::kEsc: return;
      case MenuKey::kEnter: {
        const DialogResult dialog = RunSecondImageDialog(state, item);
        const MultiOutcome outcome =
            dialog.image ? RunOperation(state, item, *dialog.image) : dialog.outcome;
        if (outcome == MultiOutcome::kMainLoop) return;
        if (outcome == MultiOutcome::kFreshMenu) {
          DrawMenuScreen();
          // DrawMenuScreen highlights item 1, so the selection must go back to 1 with it.
          item = 1;
        }
        // With kMenuKeys neither test above applies: screen and selected item stay, as after Esc
        // in the arithmetic box, which has wiped itself.
        break;
      }
      case MenuKey::kMoved:
      case MenuKey::kOther:
      case MenuKey::kUndo:  // only the main menu asks for these
      case MenuKey::kRedo: break;
    }
  }
}

}  // namespace bandscope
