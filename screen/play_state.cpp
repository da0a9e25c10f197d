/*
 * Storage for the play screen's shared state, all zero or empty at first.
 */
#include "screen/play_state.h"

Byte zoneAFirst = 0, zoneALast = 0, zoneBFirst = 0, zoneBLast = 0;

Int helpBlink = 0;

String fpsText;

Float consistScroll = 0.0f;
Byte scrollLeftRepeat = 0, scrollRightRepeat = 0, consistLeftRepeat = 0, consistRightRepeat = 0;
