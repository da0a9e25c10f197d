// The close-up view: the consist seen from the side, in the strip below the data bar.
//
// Written each frame: vehConsistOfs and vehCloseUpAlpha (the strip layout), inTunnel, lightByte,
// locoIndoors (through vehicleShade), trackEndEast / trackEndWest, the next frame's clear colour
// (the sky), focusVehicle during a crash, and sound channels 9, 10 and 11.
#pragma once
#include "core/numbers.h"

// The one record type of the game: a vehicle and its distance from the focus vehicle.
struct SVW {
    Byte ORD = 0;  // VehicleSlot
    Int Mag = 0;   // world units, truncated toward zero
};
// Sort order of SVW records, nearest first (only the sign matters).
Int compareSvwByMag(const SVW& a, const SVW& b);

void drawCloseUpView();

// The grey 51-255 at which vehicle v is drawn; marks a locomotive inside the shown tunnel as indoors.
Byte vehicleShade(int v);

// The depth layer of vehicle v in the last drawn frame: 0 not drawn, 1 behind, 2 level, 3 in front.
Byte closeUpLayer(int v);
