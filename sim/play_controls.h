// The player's keyboard and mouse in play, once per frame, first in the frame.
#pragma once
#include "core/numbers.h"

// Returns 1 when Esc has left play (the title screen has been handed over to): the frame loop must
// then run nothing more of this frame and return. 0 otherwise.
int handlePlayControls();

// The steps of leaving play that Esc and a termination share: drops a crash or a finished game,
// pauses the play channels, closes the graphics and shows the pointer.
void leavePlay();
void pausePlayChannels();  // channels 1-7 and 9-11; the coupling bump (12) is left to finish

// Lock-out and deck-turning state: written and read by the controls only, kept from one run of
// play to the next (exposed for tests).
extern Byte keyRepeat;
extern Int turntableTurning[4];
