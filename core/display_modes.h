// The full-screen modes offered to the player, the default full-screen size, the colour depth of
// every run, and the refusal to run on a screen narrower than 1020 pixels.
#pragma once
#include <vector>
#include "platform/draw.h"

// Lists the display's modes into modeWidth/modeHeight/modeDepth (widest first, one per size),
// sets modeCount, colourDepth and a missing screen size. Opens showScreenTooNarrow (and so never
// returns) when the desktop or the widest listed mode is narrower than 1020 pixels.
void buildDisplayModeList();

// The same from given modes and desktop, without any window: false when the screen is too narrow
// (then the lists hold whatever the filter had reached).
bool listDisplayModes(const std::vector<GraphicsMode>& modes, const GraphicsMode& desktop);

// The small message window; every way out ends the program.
[[noreturn]] void showScreenTooNarrow();
