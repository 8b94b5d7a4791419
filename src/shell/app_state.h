// Moved: the state lives below the operations now.
#pragma once
#include "state/app_state.h"
