// The player's keyboard and mouse in play, once per frame, first in the frame.
#pragma once
#include "core/numbers.h"

// What the controls decided this frame.
enum PlayControlsResult : int {
    kPlayGoesOn = 0,
    kPlayEscaped = 1,  // Esc: the run's state is settled for leaving; the frame loop runs nothing
                       // more of this frame, closes play and hands over to the title screen
};
PlayControlsResult handlePlayControls();

// The run's state on leaving play, shared by Esc and a termination: drops a crash or a finished
// game, closes the help page and clears gameOver. The screen closes the graphics.
void settleRunOnLeave();

// Lock-out and deck-turning state: written and read by the controls only, kept from one run of
// play to the next (exposed for tests).
extern Byte keyRepeat;
extern Int turntableTurning[4];
