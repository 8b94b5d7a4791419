// Operations whose own source files have not landed yet, so that the program links and
// its menus can be used meanwhile. Each returns at once until the operation lands; an
// entry goes as soon as the real definition exists (a duplicate would not link).
#include "print/print_image.h"

namespace bandscope {

// returns at once until the operation lands
void PRI(AppState&) {}

}  // namespace bandscope
