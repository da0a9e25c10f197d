/*
 * Paints the line from above, back to front: the ground, the rolling stock, then tunnels and roofs
 * in world coordinates, with the lantern, weather veils and pointer in screen pixels. The passes
 * share one drawing state, so several of them depend on the blend, colour or alpha an earlier one
 * left, and their order matters. The view's middle and the visibility flags are set early in the
 * frame for the later passes. lightByte is rewritten on the way, since smoke, roofs and text each
 * have their own lower limit of brightness. The tunnel pass also records the extents that shrink
 * the head-lamp beams.
 */
#include "screen/world_view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/assets.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "screen/camera.h"
#include "screen/draw_helpers.h"
#include "screen/effects.h"
#include "screen/game_rules.h"
#include "screen/lamp_posts.h"
#include "screen/loop_lamps.h"
#include "screen/play_state.h"
#include "sim/track_lookup.h"

namespace {
constexpr double kVisibleRange = 1200.0;
constexpr double kTopViewScale = 0.4;
constexpr double kNearTurntable = 800.0, kNearRoof = 1400.0, kNearTunnel = 2048.0;
// About 1 / 224.8, the length of the fade from 204.8 before a tunnel mouth to 20 inside it, so the
// beam begins to shrink from full scale without a jump.
constexpr double kLampBeamRate = 0.004448;

struct TurntableSite { double x, y; int afterFrame; };
// Entry 0 is a filler that lets the index match turntableAngle[1] and [2]. afterFrame is the
// 512-wide panorama cell holding the deck: 2345 / 512 gives 4, 28392 / 512 gives 55.
constexpr TurntableSite kTurntables[3] = {{0, 0, -1}, {2345, 120, 4}, {28392, 104, 55}};

struct Spot { double x, y, w, h; };
constexpr Spot kLitStations[] = {
    {2082, 326, 92, 22}, {5133, 322, 90, 17}, {8904, 233, 84, 20}, {13187, 325, 90, 19},
    {16281, 6, 62, 16},  {21648, 326, 91, 21}, {25468, 326, 91, 20}, {28746, 327, 90, 20},
};

// Filled by drawCouplers and read by the shadow, vehicle, smoke and letter passes, so drawCouplers
// has to run before them.
bool visible[88];
double vx = 0;  // world x at the middle of the view, for this frame

// World x to the x handed to the drawing layer (the camera's focus sits at the middle).
double wx(double x) { return x - vx; }

void setWorldCamera() {
    SetScreenFocus(screenHalfWidth, 0);
    SetZoom(worldZoom());
}

bool isTrainEnd(int i, const Byte* ends) {
    for (int t = 1; t <= 4; ++t)
        if (ends[t] == i) return true;
    return false;
}

// With width 1920, half width 960, zoom 1 and vx 5000, the west edge 4040 rounds up to cell 8 and
// n is 4, so cells 7 to 12 are drawn. The start at -1 or -2 brings back the cell that the rounding
// up skips.
void drawPanoramaAndDecks() {
    const int n = toInt(std::ceil(screenWidth / double(viewZoom) / 512));
    const int first = screenWidth < 1300 ? -2 : -1;
    const double westCell = std::ceil((vx - screenHalfWidth / double(viewZoom)) / 512);
    for (int j = first; j <= n; ++j) {
        const int f = toInt(j + westCell);
        if (f < 0 || f >= 60) continue;
        drawImg(imgBkTk60, wx(512.0 * f), 0, f);
        for (int t = 1; t <= 2; ++t) {
            if (f != kTurntables[t].afterFrame || std::abs(kTurntables[t].x - vx) >= kNearTurntable / viewZoom) continue;
            SetScale(0.4, 0.4);
            SetRotation(turntableAngle[t]);
            drawImg(imgTurnTable, wx(kTurntables[t].x), kTurntables[t].y);
            SetRotation(0);
            SetScale(1, 1);
        }
    }
}

void drawCouplers() {
    SetLineWidth(6 * double(viewZoom));
    SetColor(32, 32, 32);
    for (int i = 1; i <= 87; ++i) {
        visible[i] = std::abs(double(vehPos[i]) - vx) < kVisibleRange && vehPos[i] > 5;
        if (i > 73 || !visible[i]) continue;
        // A joint is drawn once, from its west vehicle to the west end of the neighbour on the
        // east. 0 means nothing is coupled there, and a derailed neighbour gets no line.
        const int j = coupledEast[i];
        if (j == 0 || j >= kVehicles || vehOnRails[j] == 0) continue;
        DrawLine(wx(vehEastX[i]), vehEastY[i] - 0.25, wx(vehWestX[j]), vehWestY[j] - 0.25, true);
    }
}

void setVehicleScale(int i) {
    if (i < 9) SetScale(kTopViewScale * vehDir[i], kTopViewScale);  // locomotives and tenders mirror
    else SetScale(kTopViewScale, kTopViewScale);
}

// Draws the vehicle pictures shifted by 2 both ways before the vehicles themselves cover them.
// They come out dark because the colour is still the 32 grey set in drawCouplers.
void drawShadows() {
    if (optCarShadows == 0 || !(lightLevel > 0.6875)) return;
    SetBlend(ALPHABLEND);
    SetAlpha(0.28125);
    for (int i = 73; i >= 1; --i) {
        const int kind = carTopSlot(i);
        if (!visible[i] || kind == 0) continue;
        setVehicleScale(i);
        SetRotation(vehAngle[i]);
        drawImg(imgCarTop[kind], wx(vehPos[i] - 2.0), vehY[i] - 2.0);
    }
}

void drawTailLamp(int i, double rotation, double side) {
    const double len = vehHalfLen[i] + 4;
    SetScale(0.125, 0.125);
    SetRotation(rotation);
    SetColor(96, 0, 0);
    drawImg(imgHeadLight, wx(vehPos[i] + side * len * CosDeg(vehAngle[i])), vehY[i] + side * len * SinDeg(vehAngle[i]));
    grey(lightByte);
    SetRotation(0);
    SetScale(1, 1);
}

void drawVehicles() {
    SetBlend(MASKBLEND);
    SetAlpha(1);
    grey(lightByte);
    const bool night = lightLevel < 0.475;
    // Counting down paints the locomotives, slots 1 to 4, last and so over the cars.
    for (int i = 73; i >= 1; --i) {
        const int kind = carTopSlot(i);
        if (!visible[i] || kind == 0) continue;
        setVehicleScale(i);
        // A head lamp leaves its yellow as the drawing colour, so the next locomotive has to
        // return to grey; drawTailLamp restores the grey itself.
        if (i < 9) grey(lightByte);
        SetRotation(vehAngle[i]);
        drawImg(imgCarTop[kind], wx(vehPos[i]), vehY[i]);
        if (i == 10 || i == 11 || i == 20 || i == 21 || i == 30 || i == 31) drawImg(sprTwinRect, wx(vehPos[i]), vehY[i]);
        if (night) {
            SetBlend(LIGHTBLEND);
            if (i <= 4) {
                const double s = headLampSize(i);
                SetScale(s, s);
                SetRotation(vehAngle[i] - 90.0 * vehDir[i]);
                SetColor(227, 227, 142);
                drawImg(imgHeadLight, wx(vehPos[i] + 15.0 * vehDir[i] * CosDeg(vehAngle[i])),
                        vehY[i] + 15.0 * vehDir[i] * SinDeg(vehAngle[i]));
                SetScale(1, 1);
            } else if (isTrainEnd(i, trainWestEnd)) {
                // Locomotives took the branch above and so carry no tail lamp. A car that is both
                // ends of its train gets the west lamp only.
                drawTailLamp(i, vehAngle[i] + 90.0, -1);
            } else if (isTrainEnd(i, trainEastEnd)) {
                drawTailLamp(i, vehAngle[i] - 90.0, +1);
            }
            SetBlend(MASKBLEND);
        }
        if (vehOnRails[i] == 0) drawDustCloudWorld(i);
    }
}

void drawSmoke() {
    // Set before the option is tested: by day drawNightLights returns at once, and the tunnels and
    // roofs are then drawn in this alpha blend.
    SetBlend(ALPHABLEND);
    SetRotation(0);
    if (optLocoSmoke == 0) return;
    lightByte = toByte(std::max(48.0, 255.0 * lightLevel));
    grey(lightByte);
    for (int k = 1; k <= 4; ++k)
        if (visible[k] && trainSupplied[k] != 0 && crashVehicle == 0) drawSmokeWorld(k);
}

void drawNightLights() {
    // The level at 90 degrees is about 0.362, so these lights burn from just before 90 to just
    // after 270. Head and tail lamps, with their limit of 0.475, come on earlier, at about 77.
    if (!(lightLevel < 0.375)) return;
    SetBlend(LIGHTBLEND);
    SetColor(192, 192, 192);
    auto post = [](double x, double y) { drawImg(imgLampPost, wx(x), y); };
    SetScale(1, 1);
    post(2345, 120);
    post(28392, 104);
    SetScale(2, 2);
    post(2505, 120);
    post(28232, 104);
    SetScale(1, 1);
    for (const LampRow& r : kLampRows)
        for (int n = 0; n < r.count; ++n) post(r.x + r.dx * n, r.y + r.dy * n);
    SetScale(0.8, 0.5);
    post(2205, 106);
    post(28492, 90);
    post(21840, 90);
    SetScale(1, 1);
    SetAlpha(0.25);
    for (const Spot& s : kLitStations) DrawRect(wx(s.x), s.y, s.w, s.h);
    // The tunnel and roof passes set only their alpha, so the blend must be put back here.
    SetBlend(ALPHABLEND);
    SetAlpha(0.75);
}

// Draws the tunnels near the view and records two sets of extents: the shown tunnel, 0 when there
// is none, and one per locomotive, which keeps its last value when no tunnel matches. drawVehicles
// has already run, so what is recorded here reaches headLampSize in the next frame.
void drawTunnels() {
    shownTunnelStart = 0;
    shownTunnelEnd = 0;
    for (int t = 0; t <= 9; ++t) {
        // The whole tunnel must lie inside the window: at vx 10000 that is between 7952 and 12048.
        if (tunnelStart[t] > vx - kNearTunnel && tunnelEnd[t] < vx + kNearTunnel) {
            SetAlpha(t == 2 ? 0.875 : 0.75);
            if (t < 8) {
                drawImg(imgTunnel[t], wx(tunnelStart[t]), tunnelPicY[t]);
                SetRotation(trackA(tunnelStart[t], 1));
                drawImg(imgPortals, wx(tunnelStart[t]), trackH(tunnelStart[t], 1), 0);
                SetRotation(trackA(tunnelEnd[t], 1));
                drawImg(imgPortals, wx(tunnelEnd[t]), trackH(tunnelEnd[t], 1), 1);
                SetRotation(0);
                // The roundhouses are recorded by the roof pass.
                shownTunnelStart = tunnelStart[t];
                shownTunnelEnd = tunnelEnd[t];
            }
        }
        for (int k = 1; k <= 4; ++k) {
            if (!(tunnelStart[t] > vehPos[k] - kNearTunnel && tunnelEnd[t] < vehPos[k] + kNearTunnel)) continue;
            // Entries 8 and 9 are the roundhouses, which count only on tracks above 4; tunnels 0
            // to 7 count only on tracks 1 and 2.
            const bool mainLine = (vehTrack[k] == 1 || vehTrack[k] == 2) && t < 8;
            const bool roundhouse = vehTrack[k] > 4 && t > 7;
            if (mainLine || roundhouse) {
                locoTunnelStart[k] = tunnelStart[t];
                locoTunnelEnd[k] = tunnelEnd[t];
            }
        }
    }
}

// Must follow drawTunnels, because with the current train indoors the roundhouse extents replace
// the tunnel recorded there. The floor of 96 stays in lightByte for the weather veils too.
void drawRoofs() {
    lightByte = toByte(std::max(96.0, 255.0 * lightLevel));
    grey(lightByte);
    const bool indoors = vehTrack[currentTrainId] > 4;
    if (std::abs(2345 - vx) < kNearRoof) {
        SetAlpha(0.7);
        SetScale(-1, 1);
        drawImg(imgRHroofH, wx(2344), 119);
        if (indoors) {
            shownTunnelStart = 2415;
            shownTunnelEnd = 2745;
        }
        SetScale(1, 1);
    }
    if (std::abs(28384 - vx) < kNearRoof) {
        SetAlpha(0.7);
        drawImg(imgRHroofH, wx(28384), 103);
        if (indoors) {
            shownTunnelStart = 27900;
            shownTunnelEnd = 28310;
        }
    }
}

void drawLantern() {
    if (!(lightLevel < 0.475) || lanternOn == 0 || toInt(0.25 * vehSpeed[currentTrainId]) != 0) return;
    SetBlend(LIGHTBLEND);
    SetAlpha(0.75);
    SetColor(192, 192, 192);
    // The camera is already reset to screen pixels for MouseX and MouseY, so the zoom has to be
    // applied by hand.
    SetScale(viewZoom, viewZoom);
    drawImg(imgLampPost, MouseX(), MouseY());
    SetScale(1, 1);
    grey(lightByte);
    SetBlend(ALPHABLEND);
}

// The train's own weather wins while the view is within 1024 of it, whatever optWeather says;
// otherwise the map cell under the middle of the view counts, one per 8 units, so vx 20000 reads
// cell 2500. With perUnit 0.007, level 50 gives alpha 0.25 + 0.35 = 0.6, and from level 54 the
// limit 0.625 holds.
void drawVeil(Byte trainValue, const Byte* map, double perUnit, double limit) {
    double level = 0;
    if (trainValue != 0 && std::abs(viewOffsetX) < 1024) level = trainValue;
    else if (optWeather != 0) {
        const int cell = std::clamp(toInt(vx) >> 3, 0, 4095);
        level = map[cell];
    }
    if (level <= 0) return;
    SetAlpha(std::min(limit, 0.25 + perUnit * level));
    DrawRect(0, 0, screenWidth, worldViewHeightPx());
}

void drawWeatherVeils() {
    SetBlend(ALPHABLEND);
    grey(lightByte);
    drawVeil(trainWeatherA[currentTrain], weatherMapA, 0.007, 0.625);
    drawVeil(trainWeatherB[currentTrain], weatherMapB, 0.005, 0.5);
}

// Prepares what the car letters and the game passes draw with, including the world camera, which
// the pixel passes before it had reset. It runs in every mode, as the pointer uses its lightByte
// as well.
void setTextState() {
    SetAlpha(0.925);
    SetImageFont(font20);
    SetScale(0.625, 0.625);
    const bool clear = trainWeatherA[currentTrain] == 0 && trainWeatherB[currentTrain] == 0;
    lightByte = toByte(std::max(clear ? 128.0 : 192.0, 255.0 * lightLevel));
    grey(lightByte);
    setWorldCamera();
}

void drawCarLetters() {
    grey(lightByte);
    for (int i = 10; i <= 73; ++i) {
        if (!visible[i] || vehTrainOrder[i] == 0) continue;
        // Order 1 gives code 65, the letter A; order 3 gives C.
        DrawFontText(std::string(1, char(64 + vehTrainOrder[i])), wx(vehPos[i] - 3.8), vehY[i] - 7.2);
    }
}

void drawPointer() {
    SetBlend(MASKBLEND);
    SetScreenFocus(0, 0);
    SetZoom(1);
    grey(lightByte);
    const double mx = MouseX(), my = MouseY();
    // The play controls set this timer to 60 on mouse movement and count it down each frame, so
    // the ring or cross outlasts the last movement briefly. The scroll arrows below do not depend
    // on it.
    if (mouseShowTimer != 0) {
        SetScale(1.5 * viewZoom, 1.5 * viewZoom);
        SetLineWidth(3 * double(viewZoom));
        if (scrollLeftRepeat == 0 && scrollRightRepeat == 0) {
            if (pointerMode == 2) {
                SetColor(lightByte, lightByte, 0);
                DrawCircle(mx, my, 10 * double(viewZoom), false);
            } else if (pointerMode == 1) {
                drawImg(sprRedCross, mx, my);
            } else {
                DrawCircle(mx, my, 5.5 * double(viewZoom), false);
            }
        }
    }
    SetScale(1, 1);
    SetColor(200, 200, 200);
    if (scrollLeftRepeat > 0) drawImg(imgTriangle, mx + 8, my, 3);
    else if (scrollRightRepeat > 0) drawImg(imgTriangle, mx - 8, my, 2);
}
}  // namespace

int carTopSlot(int i) {
    if (i >= 1 && i <= 8) return i;
    if (i >= 10 && i <= 19) return 10;
    if (i >= 20 && i <= 29) return 20;
    if (i >= 30 && i <= 39) return 30;
    if (i >= 40 && i <= 69) {
        static constexpr int kFreight[3] = {40, 41, 42};  // box, tank, gondola in pairs of slots
        // Slots 40 and 41 give 40, 42 and 43 give 41, 44 and 45 give 42, and 46 starts again at
        // 40.
        return kFreight[((i - 40) % 6) / 2];
    }
    if (i == 70) return 70;
    if (i >= 71 && i <= 73) return 71;
    return 0;
}

// The beam shrinks only on the way in. For a tunnel starting at 1000 and an engine facing east,
// position 900 gives 0.4 * 0.004448 * 120, about 0.21, and 1020 gives 0; further in it is 0.05.
// Within 20 of the far end it returns to 0.4 at once.
double headLampSize(int i) {
    const double pos = vehPos[i];
    const double t0 = locoTunnelStart[i], t1 = locoTunnelEnd[i];
    const bool lit = vehTrack[i] == 1 || (vehTrack[i] > 4 && locoIndoors[i] != 0);
    if (!(t0 - 204.8 < pos && pos < t1 + 204.8 && lit)) return kTopViewScale;
    if (t0 + 20 < pos && pos < t1 - 20) return 0.05;
    if (vehDir[i] > 0 && pos <= t0 + 20) return kTopViewScale * kLampBeamRate * (t0 + 20 - pos);
    if (vehDir[i] < 0 && pos >= t1 - 20) return kTopViewScale * kLampBeamRate * (pos - t1 + 20);
    return kTopViewScale;
}

// Noon gives 1 / 1.176 + 0.14966, which is 1; 90 degrees gives about 0.362, and midnight the floor
// of 0.14966.
double daylightFor(int timeOfDayDeg) {
    const double half = (1 + CosDeg(timeOfDayDeg)) / 2;
    return std::min(1.0, half * half / 1.176 + 0.14966);
}

void drawWorldView() {
    vx = viewX();
    const ViewRect world = worldViewRect();
    SetViewport(world.x, world.y, world.w, world.h);
    setWorldCamera();
    SetBlend(MASKBLEND);
    lightLevel = toFloat(daylightFor(timeOfDay));
    lightByte = toByte(255.0 * lightLevel);
    grey(lightByte);
    SetOrigin(0, 0);
    SetScale(1, 1);
    SetRotation(0);

    drawPanoramaAndDecks();
    updateLoopLamps();
    drawCouplers();
    drawShadows();
    drawVehicles();
    drawSmoke();
    SetOrigin(0, 0);
    SetScale(1, 1);
    SetAlpha(0.75);
    drawNightLights();
    // drawSmoke may have raised lightByte to its own floor, so the plain daylight value is
    // restored for the tunnels.
    lightByte = toByte(255.0 * lightLevel);
    grey(lightByte);
    drawTunnels();
    drawRoofs();

    SetScreenFocus(0, 0);
    SetScreenRotation(0);
    SetZoom(1);
    drawLantern();
    drawWeatherVeils();
    setTextState();
    if (gameMode == kModeDispatcher) {
        drawCarLetters();
        drawDispatcherPass();
    }
    // The pass also runs the game's rules, so skipping the call would stop the game and not just
    // hide its markers.
    if (gameMode == kModeMailTrain) drawMailTrainPass();
    drawPointer();
}
