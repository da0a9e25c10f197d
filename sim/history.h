// History rings (one column per frame) and the crash replay.
#pragma once

// Records vehicle k (1-73) into the current column; called by the dynamics for every vehicle.
void recordHistory(int k);
// One replay step; the frame loop calls it instead of the simulation while replayMode is set.
void stepReplay();
