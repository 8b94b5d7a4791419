/*
 * Keeps the single state record in a function-local static, built on the first call and handed out
 * by reference.
 */
#include "state/app_state.h"

namespace bandscope {

AppState& TheAppState() {
  static AppState state;
  return state;
}

}  // namespace bandscope
