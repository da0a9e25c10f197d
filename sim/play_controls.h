// The player's keyboard and mouse in play, once per frame, first in the frame.
#pragma once
#include "core/numbers.h"

// Returns 1 when Esc has left play (the title screen has been handed over to): the frame loop must
// then run nothing more of this frame and return. 0 otherwise.
int handlePlayControls();

// Lock-out and deck-turning state, kept from one run of play to the next (exposed for tests).
extern Byte keyRepeat;
extern Int turntableTurning[4];
