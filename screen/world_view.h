// The world view: the plan of the whole line from above, in the upper part of the play screen.
#pragma once

void drawWorldView();

// The world-view picture (index into imgCarTop) of vehicle slot i, 0 for a slot never drawn.
int carTopSlot(int i);
// Daylight for a time of day in degrees (0 noon, 180 midnight).
double daylightFor(int timeOfDayDeg);
// Scale of locomotive i's head-lamp beam: it shrinks into a tunnel or the roundhouse and stays tiny inside.
double headLampSize(int i);
