// One vehicle of the close-up view, side-on: locomotives with their running gear, tenders with
// their coal, cars with their lit windows, end lamps, and the effects drawn over them.
#include <algorithm>
#include <cmath>

#include "core/assets.h"
#include "platform/draw.h"
#include "screen/close_up_local.h"
#include "screen/draw_helpers.h"
#include "screen/effects.h"
#include "screen/game_rules.h"
#include "screen/play_state.h"
#include "sim/weather_zoom.h"

Byte mailDoorOfs = 0;

namespace {
constexpr int kNightGrey = 121;        // below this grey the lamps are lit
constexpr double kLitWindows = 0.62;   // below this daylight the car windows are lit
constexpr double kCouplerY = -40;

// Where the parts of each locomotive's side picture lie, in strip units from its centre (toward
// its front) and from the rail (negative up).
struct LocoGear {
    double c1, c2;              // coupler bar
    double k1, k2, k3;          // cab window: back, width, height (lit at night)
    double hx, hy;              // head lamp
    double bx, by;              // bell
    double pilots[2];
    int pilotCount;
    int wheel;                  // index into imgWheel
    double ws;                  // wheel scale
    double drivers[4];          // front to rear
    int driverCount;
    double wy;                  // axle height
    double crank;               // crank radius
    double xh, xc;              // crosshead, cylinder
    double sx, sf;              // sand streak start and length per ft/s
    double ex, ey;              // whistle
    int smokeAhead, smokeHeight;
};
const LocoGear kGear[5] = {
    {},
    {144, 219, 169, 59, 34, 140.5, -121, 40, -120, {116.3, 47.3}, 2, 1, 0.7, {-47, -138}, 2, -35.5, 15, 29.5, 58.5,
     22, -35, 76, -170, 79, -185},
    {147, 220, 171, 60, 38, 114, -124, 26, -124, {119.55}, 1, 1, 0.6, {12, -58.5, -146}, 3, -30.25, 13, 25, 50, 38,
     -35, 84, -168, 74, -186},
    {142, 226, 174, 62, 38, 111.5, -129, 30, -126, {115.5}, 1, 3, 0.51, {17, -41, -96, -158}, 4, -24, 10, 28, 48.5,
     22, -38, 87, -168, 69, -185},
    {144, 219, 169, 59, 34, 140.5, -121, 40, -120, {115.3, 46.3}, 2, 4, 0.7, {-49, -138}, 2, -35.5, 15, 29.5, 58.5,
     22, -35, 77, -173, 79, -185},
};


// The side picture of each slot's kind.
int carSideSlot(int v) {
    if (v >= 1 && v <= 8) return v;
    if (v == 10 || v == 11) return 10;
    if (v >= 12 && v <= 19) return 12;
    if (v == 20 || v == 21) return 20;
    if (v >= 22 && v <= 29) return 22;
    if (v == 30 || v == 31) return 30;
    if (v >= 32 && v <= 39) return 32;
    if (v >= 40 && v <= 69) return 40 + ((v - 40) % 6) / 2;  // box, tank, gondola in pairs of slots
    if (v == 70) return 70;
    if (v >= 71 && v <= 73) return 71;
    return 0;
}

struct Pin { double x, y; };

void drawPin(const Pin& p, int g) {
    grey(g);
    drawImg(sprYellowLamp, p.x, p.y);
}
void drawRod(const Pin& a, const Pin& b) { DrawLine(a.x, a.y, b.x, b.y, true); }

// The piston, coupling and main rods of locomotive v, joined at the crank pins.
void drawRods(int v, const LocoGear& L, double x, int dir, double r, int g) {
    const double a = r - 90, R = L.crank * 1.375;
    const double m = x - R * CosDeg(a);
    const Pin cross{m + L.xh * dir, L.wy};
    auto pin = [&](double q) { return Pin{m + q * dir, L.wy - R * SinDeg(a)}; };
    SetColor(0, 0, 0);
    drawRod(cross, {x + L.xc * dir, L.wy});
    const int S64 = toInt(64 * closeUp.viewLight);
    auto pinsAtHalfSize = [&](std::initializer_list<Pin> pins) {
        SetScale(0.5, 0.5);
        for (const Pin& p : pins) drawPin(p, g);
        SetScale(1, 1);
    };
    switch (v) {
        case 1:
            SetColor(toInt(96 * closeUp.viewLight), 0, 0);
            drawRod(pin(-47), pin(-138));
            drawRod(cross, pin(-47));
            pinsAtHalfSize({cross, pin(-47), pin(-138)});
            break;
        case 2:
            SetColor(0, S64, 0);
            drawRod(pin(12), pin(-146));
            pinsAtHalfSize({pin(12)});
            SetColor(0, S64, 0);
            drawRod(cross, pin(-58.5));
            pinsAtHalfSize({pin(-146), pin(-58.5), cross});
            break;
        case 3:
            SetColor(0, 0, S64);
            drawRod(pin(17), pin(-158));
            pinsAtHalfSize({pin(17)});
            SetColor(0, 0, S64);
            drawRod(cross, pin(-41));
            pinsAtHalfSize({pin(-158), pin(-96), pin(-41), cross});
            break;
        default:  // the express keeps the black of the piston rod
            drawRod(pin(-49), pin(-138));
            drawRod(cross, pin(-49));
            pinsAtHalfSize({cross, pin(-49), pin(-138)});
            break;
    }
}

void drawLocomotive(int v, int g) {
    const LocoGear& L = kGear[v];
    const double x = vehConsistOfs[v];
    const int dir = vehDir[v];
    // Couplers point east and west, whatever the facing.
    if (coupledEast[v] != 0 || bufferEast[v] != 0) {
        SetColor(0, 0, 0);
        DrawLine(x + L.c1, kCouplerY, x + L.c2, kCouplerY, true);
    }
    if (coupledWest[v] != 0 || bufferWest[v] != 0) {
        SetColor(0, 0, 0);
        DrawLine(x - L.c1, kCouplerY, x - L.c2, kCouplerY, true);
    }
    if (g < kNightGrey) {
        // The cab glows through its window; the head lamp throws its beam ahead.
        grey(g);
        DrawRect(x - L.k1 * dir, -135, L.k2 * dir, L.k3);
        SetBlend(LIGHTBLEND);
        SetScale(1.5625 * dir, 1.5625);
        SetColor(120, 120, 60);
        SetRotation(-77.0 * dir);
        drawImg(imgHeadLight, x + L.hx * dir, L.hy);
        SetBlend(ALPHABLEND);
        SetRotation(0);
    }
    SetScale(dir, 1);
    grey(g);
    drawImg(imgLocoBells, x + L.bx * dir, L.by, bellFrame[v]);
    drawImg(imgCarSide[v], x, 0);
    SetRotation(25.5 * double(vehOdometer[v]));
    for (int i = 0; i < L.pilotCount; ++i) drawImg(imgWheelPilot, x + L.pilots[i] * dir, -14.5);
    // The drivers are never mirrored: the crank turns them the same way whichever way the engine faces.
    SetScale(L.ws, L.ws);
    const double r = double(crankAngle[v]) * 57.29578;
    SetRotation(r);
    for (int i = 0; i < L.driverCount; ++i) drawImg(imgWheel[L.wheel], x + L.drivers[i] * dir, L.wy);
    SetRotation(0);
    SetScale(1, 1);
    drawRods(v, L, x, dir, r, g);
    if (trainSander[v] != 0 && trainSandPct[v] != 0) {
        // A streak behind the wheels that grows with speed up to 4 ft/s, trailing against the motion.
        SetColor(g, g, toInt(0.5 * g));
        DrawRect(x - L.sx * dir, 0, L.sf * clampSym(4, vehSpeed[v]), 4);
        grey(g);
    }
    if (trainWhistle[v] != 0) drawSteamCloud(v, toInt(x - L.ex * dir), toInt(L.ey));
}

void drawTender(int v, int g) {
    const double x = vehConsistOfs[v];
    const int dir = vehDir[v];
    // Only the rear coupler: the front one belongs to the locomotive.
    SetColor(0, 0, 0);
    if (coupledEast[v] != 0 && dir < 0) DrawLine(x + 159, kCouplerY, x + 183, kCouplerY, true);
    if (coupledWest[v] != 0 && dir > 0) DrawLine(x - 159, kCouplerY, x - 183, kCouplerY, true);
    grey(g);
    SetScale(dir, 1);
    // The heap rises 60 units from empty to full, behind the bunker sides.
    drawImg(imgCoalTend, x, -36 - 0.6 * trainCoalPct[v - 4]);
    drawImg(imgCarSide[v], x, 0);
    SetScale(1, 1);
}

void drawMailCar(int g) {
    const double x = vehConsistOfs[70];
    if (lightLevel < kLitWindows) {
        drawImg(sprWhiteBar, x, 0);
        grey(g);
    }
    if (mailStopCountdown != 0 && lightLevel < kLitWindows) {
        // Served at night: the doorway is lit.
        DrawRect(x - 25, -129, 50, 80);
        SetBlend(LIGHTBLEND);
        SetScale(0.7, 0.35);
        drawImg(imgHeadLight, x - 1, -129);
        SetScale(1, 1);
        SetBlend(ALPHABLEND);
    }
    if (mailStopCountdown == 0) mailDoorOfs = 0;
    else if (mailStopCountdown > 2) mailDoorOfs = Byte(std::min(42, mailDoorOfs + 1));
    else if (mailStopCountdown < 2) mailDoorOfs = Byte(std::max(0, mailDoorOfs - 1));
    // The door slides east whatever the car's facing.
    drawImg(imgMailDoor, x - 1 + mailDoorOfs, -88);
    drawImg(imgCarSide[70], x, 0);
}

void drawCar(int v, int g) {
    const double x = vehConsistOfs[v];
    const bool freight = v >= 40 && v <= 69;
    // Each car draws its east coupler; one to a locomotive or tender is drawn by that vehicle.
    if (coupledEast[v] > 9) {
        const double e1 = freight ? 213 : 236, e2 = freight ? 235 : 260;
        SetColor(0, 0, 0);
        DrawLine(x + e1, kCouplerY, x + e2, kCouplerY, true);
        grey(g);
    }
    if (v == 70) {
        drawMailCar(g);
        return;
    }
    const bool windows = (v >= 10 && v <= 39 && vehTrain[v] != 0) || (v >= 71 && v <= 73);
    if (windows && lightLevel < kLitWindows) {
        drawImg(sprWhiteBar, x, 0);
        grey(g);
    }
    drawImg(imgCarSide[carSideSlot(v)], x, 0);
}

void drawEndLamp(double e, double rotation, int g) {
    drawImg(sprRedLamp, e, -75);
    if (g < kNightGrey) {
        // A red glow pointing away from the train.
        SetBlend(LIGHTBLEND);
        SetScale(0.625, 0.625);
        SetRotation(rotation);
        SetColor(toInt(160 * (1 - closeUp.viewLight)), 0, 0);
        drawImg(imgHeadLight, e, -75);
        grey(g);
        SetBlend(ALPHABLEND);
        SetRotation(0);
        SetScale(1, 1);
    }
}

void drawEndLamps(int v, int g) {
    const double x = vehConsistOfs[v], h = vehStripHalf[v];
    const double inset = v > 19 ? 15 : 9;
    for (int k = 1; k <= 4; ++k) {
        if (trainWestEnd[k] == v) drawEndLamp(x - h + inset, 90, g);
        if (trainEastEnd[k] == v) drawEndLamp(x + h - inset, -90, g);
    }
}
}  // namespace

void drawCloseUpVehicle(int v, int g) {
    if (v >= 1 && v <= 4) {
        drawLocomotive(v, g);
        const LocoGear& L = kGear[v];
        drawSmokeCloseUp(v, L.smokeAhead, L.smokeHeight);
        drawSnowSpray(v, 196);
    } else if (v >= 5 && v <= 8) {
        drawTender(v, g);
        drawEndLamps(v, g);
    } else if (carSideSlot(v) != 0) {
        drawCar(v, g);
        drawEndLamps(v, g);
    }
    if (vehOnRails[v] == 0) drawDustCloudCloseUp(v);
}
