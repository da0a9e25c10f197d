// State of the play screen shared with the simulation: the clock, the cameras, the light of the
// frame, the shown tunnel and the short frame counters. Plain globals, like the rest of the run state.
#pragma once
#include "core/run_state.h"
#include "sim/sim_state.h"  // crash, driven train, frame countdowns, pointer, latches, replay

// Start of a run.
extern Int screenHalfWidth, screenHalfHeight;
extern Byte zoneAFirst, zoneALast, zoneBFirst, zoneBLast;

// Help page: the blinking line's frame counter, never reset.
extern Int helpBlink;

// Frame clock (timeOfDay and oddFrame live in the run state).
extern Int frameCount;
extern Float frameDt;             // seconds, at most 0.036
extern Float gameTime;
extern Int framesThisSecond;
extern String fpsText;

// Cameras (viewTrainPos and viewOffsetX are the simulation's).
extern Float consistScroll;
extern Byte focusVehicle;
extern Byte scrollLeftRepeat, scrollRightRepeat, consistLeftRepeat, consistRightRepeat;

// World view.
extern Byte lightByte;
extern Int shownTunnelStart, shownTunnelEnd;

// Close-up view: cached track ends, cleared once a second by the clock; the focus vehicle indoors.
extern Int trackEndEast, trackEndWest;
extern Byte inTunnel;
