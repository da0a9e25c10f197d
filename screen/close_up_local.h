// Shared between the three files of the close-up view (layout, vehicles, scenery): the values of
// the frame being drawn and the steps each file contributes. Not for other screens.
#pragma once
#include "core/numbers.h"

// Set by drawCloseUpView at the start of each frame, read by the drawing steps of that frame.
struct CloseUpFrame {
    int focus = 0;         // f, the focus vehicle (the crashed vehicle once the walk reaches a crash)
    double focusPos = 0;   // P, vehPos[f] at the start of the frame
    double viewLight = 1;  // S, the light of the view: the daylight, dimmed inside the shown tunnel
    int grey = 255;        // G, lightByte
    int bedFrame = 0;      // N, the track-bed piece under the scroll position
    double bedPhase = 0;   // F, how far the current train has run, modulo one track-bed piece
};
extern CloseUpFrame closeUp;

// The camera transform of the strip: x along the consist, y = 0 at the rail, tilted by the grade.
void setCloseUpCamera();
void setIdentityCamera();
// Strip x of world position X seen from the focus vehicle (through the cosine of its heading).
double stripX(double worldX);

// One vehicle with its couplers, lamps and effects; blend, alpha and colour (g, g, g) already set.
void drawCloseUpVehicle(int v, int g);

// Scenery and sounds, in the frame order of drawCloseUpView.
void drawTunnelBehind();
void drawFuelStation();
void updateRollingSound(int v, double distance);
void drawSceneryInFront();
void drawWeather();
void drawMailStopFrames();
void drawPointerMarks();
void drawCrashMessage();

// The weather particles: screen positions, sideways step and fall; kept for the whole process.
inline constexpr int kWeatherParticles = 2048;
extern Int wxX[kWeatherParticles], wxY[kWeatherParticles], wxDrift[kWeatherParticles], wxFall[kWeatherParticles];
// How far the mail car's door is open, 0-42 strip units; kept for the whole process.
extern Byte mailDoorOfs;
