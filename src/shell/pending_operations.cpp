// Operations whose own source files have not landed yet, so that the program links and
// its menus can be used meanwhile. Each returns at once until the operation lands; an
// entry goes as soon as the real definition exists (a duplicate would not link).
#include "display/display_image.h"
#include "display/edit_palette.h"
#include "display/histogram_operation.h"
#include "files/load_file.h"
#include "files/save_file.h"
#include "multi/multi_image_menu.h"
#include "ops/filters.h"
#include "ops/select_area.h"
#include "ops/subimage_zoom.h"
#include "print/print_image.h"

namespace bandscope {

// returns at once until the operation lands (as if the user gave up at the name prompt)
std::uint8_t LoadFile(AppState&, int& mode, std::string_view, std::string_view, int) {
  if (mode < 0) mode = -mode;
  return kEscChar;
}

// returns at once until the operation lands
void SaveFile(int, AppState&, const FrameChars&) {}

// returns at once until the operation lands
void DisplayImage(AppState&) {}

// returns at once until the operation lands
void HistogramOperation(AppState&) {}

// returns at once until the operation lands
void EditPalette(AppState&) {}

// returns at once until the operation lands
bool SelectArea(AppState&, std::int16_t) { return false; }

// returns at once until the operation lands
void SubimageZoom(AppState&, int) {}

// returns at once until the operation lands
void SmoothImage(AppState&) {}

// returns at once until the operation lands
void GradientImage(AppState&) {}

// returns at once until the operation lands
void MultiImageMenu(AppState&) {}

// returns at once until the operation lands
void PRI(AppState&) {}

}  // namespace bandscope
