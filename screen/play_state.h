// State of the play screen shared with the simulation: the clock, the cameras, the light of the
// frame, the shown tunnel and the short frame counters. Plain globals, like the rest of the run state.
#pragma once
#include "core/run_state.h"

// Start of a run.
extern Int screenHalfWidth, screenHalfHeight;
extern Byte zoneAFirst, zoneALast, zoneBFirst, zoneBLast;
extern Byte holdFrames;           // frames the dynamics hold the vehicles after a start or replay
extern Byte consistRebuildDelay;  // frames until rebuildTrains runs again

// Frame loop and help page.
extern Byte helpShown;
extern Int helpBlink;

// Frame clock (timeOfDay and oddFrame live in the run state).
extern Int frameCount;
extern Float frameDt;             // seconds, at most 0.036
extern Float gameTime;
extern Int framesThisSecond;
extern String fpsText;

// Cameras.
extern Float consistScroll;
extern Byte focusVehicle;
extern Byte scrollLeftRepeat, scrollRightRepeat, consistLeftRepeat, consistRightRepeat;

// World view.
extern Byte lightByte;
extern Int shownTunnelStart, shownTunnelEnd;

// Close-up view's cached track ends, cleared once a second by the clock.
extern Int trackEndEast, trackEndWest;

// Data bar.
extern Byte gameOver;

// ---- State owned by other modules, read and written here. Until their headers declare it, these
// are weak fallbacks (screen/pending_state.cpp); a module that defines one takes its place.
extern Byte currentTrain, currentTrainId, crashVehicle;
extern Byte replayMode, replayRequest, histIndex, histCounter;
extern Byte keyUpLatch, lanternOn, bellOn, mouseShowTimer, pointerMode;
extern Float viewTrainPos, viewOffsetX;
