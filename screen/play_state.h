// State of the play screen that nothing below the screen reads: the weather zones' extents, the
// help page's blink, the frame-rate text and the cameras' scroll state. The values the simulation
// shares with the screen (the frame clock, the half sizes, the focus vehicle, the close-up view's
// values) are in core/run_state.h. They live for the process and survive a return to the title.
#pragma once
#include "core/run_state.h"
#include "sim/sim_state.h"  // crash, frame countdowns, pointer, latches, replay

// Weather zones' first and last filled cells: written by the play session at the start of a run;
// read by its tests.
extern Byte zoneAFirst, zoneALast, zoneBFirst, zoneBLast;

// Help page: the blinking line's frame counter, written and read by the frame loop, never reset.
extern Int helpBlink;

// Frame rate shown on the data bar: written by the frame clock once a second, read by the data bar.
extern String fpsText;

// Cameras' scroll state: written by the cameras, the scroll repeats read by the world view too.
extern Float consistScroll;
extern Byte scrollLeftRepeat, scrollRightRepeat, consistLeftRepeat, consistRightRepeat;
