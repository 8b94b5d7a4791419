// One running program's whole state: the machine it runs on and the application state
// its main loop hands to every operation. A front-end owns its session and hands it to
// RunBandscope; several sessions can live in one process, each on its own thread.
#pragma once

#include "machine/machine.h"
#include "state/app_state.h"

namespace bandscope {

struct Session {
  MachineHolder machine;
  AppState state;
};

}  // namespace bandscope
