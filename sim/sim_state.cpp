/*
 * Defines the simulation's shared single values, each starting at zero, and sets them back to zero
 * on request. resetSimState names the values one by one, so a value added here also needs its own
 * line there to be reset.
 */
#include "sim/sim_state.h"

Byte crashVehicle = 0;
Byte gameOver = 0;
Byte holdFrames = 0;
Byte consistRebuildDelay = 0;
Int fuelStopX = 0, fuelStopY = 0;
Byte turntableHere = 0;
Float turntableRadius[10] = {};
Byte pointerMode = 0;
Byte mouseShowTimer = 0;
Byte keyUpLatch = 0;
Byte bellOn = 0, lanternOn = 0, helpShown = 0;
Byte replayRequest = 0, replayMode = 0;
Int robotTimer = 0;
Int expressDir = 0;
Byte expressWait = 0;
Int lastExpressDir = 0;

void resetSimState() {
    crashVehicle = gameOver = holdFrames = consistRebuildDelay = 0;
    fuelStopX = fuelStopY = 0;
    turntableHere = 0;
    for (Float& r : turntableRadius) r = 0;
    pointerMode = mouseShowTimer = 0;
    keyUpLatch = 0;
    bellOn = lanternOn = helpShown = 0;
    replayRequest = replayMode = 0;
    robotTimer = 0;
    expressDir = 0;
    expressWait = 0;
    lastExpressDir = 0;
}
