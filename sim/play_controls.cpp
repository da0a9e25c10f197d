#include "sim/play_controls.h"

Byte keyRepeat = 0;
Int turntableTurning[4] = {0, 0, 0, 0};

int handlePlayControls() { return 0; }
