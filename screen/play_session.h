// The start of a run: from the native-window front end into full-screen play.
#pragma once

// Opens full-screen graphics, prepares the once-per-process pieces (line, markers, sprites,
// panoramas), places a new game when one was requested, and runs the frame loop. The run is left
// through the screen loop (Esc hands over to the title screen), so this returns then.
void startPlaySession();

// The start without the frame loop: false when no graphics could be opened (the title screen has
// then been handed over to and the reason written to standard error).
bool beginPlaySession();

// Tests: open play with this driver (e.g. OffscreenDriver()) instead of the one useDirect3D picks;
// 0 restores the normal choice.
void setPlayDriverOverride(int driver);

// Pieces of the start, callable on their own.
void buildSwitchMarkers();
void buildWeatherMaps();
void drawProceduralSprites();
