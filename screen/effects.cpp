#include "screen/effects.h"

#include <cmath>

#include "core/assets.h"
#include "core/run_state.h"
#include "platform/draw.h"
#include "platform/systime.h"
#include "screen/camera.h"
#include "screen/draw_helpers.h"
#include "sim/sim_state.h"
#include "sim/smoke.h"
#include "sim/track_lookup.h"

namespace {
constexpr int kPuffs = 256;        // one per history column
constexpr int kSteamNewPuffs = 4;  // per call, so a steam puff lives 64 calls
constexpr int kSprayParticles = 64;
constexpr double kCloseUpPerUnit = 10.8;  // close-up units per world unit

// Whistle steam: one ring for every locomotive, offsets from the whistle, y upward.
Int steamPuffX[kPuffs], steamPuffY[kPuffs];
Int steamPuffHead = 0;
// Snow thrown up by each locomotive's pilot, relative to it, y upward.
Float sprayX[kTrains][kSprayParticles], sprayY[kTrains][kSprayParticles];
Float sprayVX[kTrains][kSprayParticles], sprayVY[kTrains][kSprayParticles];
Byte sprayHead[kTrains];


// Thinner at a stand, where the draught is weak: 0.136 standing, 0.5 at 16 ft/s, 0.77 at 60.
double draughtFactor(int k) { return 1 - 19 / (std::fabs(vehSpeed[k]) + 22); }
}  // namespace

void drawSmokeWorld(int k) {
    const double h = vehHalfLen[k] - 6;
    SetOrigin(viewRelative(vehPos[k] + h * CosDeg(vehAngle[k]) * vehDir[k]),
              vehY[k] + h * SinDeg(vehAngle[k]) * vehDir[k] + 0.5);
    const double draught = draughtFactor(k);
    // Oldest first, so the newer puffs lie on top.
    for (int j = kPuffs - 1; j >= 1; --j) {
        const Byte c = toByte(histIndex - j);
        SetAlpha(0.00175 * (260 - j) * draught);
        const double s = 0.2 + 0.002 * j;
        SetScale(s, s);
        drawImg(imgSmoke2aa, smokeDriftX[k][c] + histPos[k][c] - vehPos[k], smokeDriftY[k][c] + histY[k][c] - vehY[k]);
    }
}

void drawDustCloudWorld(int k) {
    SetBlend(ALPHABLEND);
    SetOrigin(viewRelative(vehPos[k]), vehY[k]);
    grey(lightByte);
    const double ex = vehHalfLen[k] * CosDeg(vehAngle[k]), ey = vehHalfLen[k] * SinDeg(vehAngle[k]);
    // Eight discs at each end, the later ones larger and fainter.
    for (int i = 15; i >= 0; --i) {
        const int s = (i % 2 != 0) ? -1 : 1;
        SetAlpha(0.0125 * (i + 7));
        const double scale = 0.9 - 0.03 * i;
        SetScale(scale, scale);
        drawImg(sprGreyDisc, s * ex, s * ey);
    }
    SetBlend(MASKBLEND);
    SetAlpha(0.925);
    SetOrigin(0, 0);
    SetScale(1, 1);
}

void drawSmokeCloseUp(int k, int ahead, int height) {
    if (trainSupplied[k] == 0 || optLocoSmoke == 0 || crashVehicle != 0) return;
    SetOrigin(vehConsistOfs[k] + double(ahead) * vehDir[k], height);
    SetBlend(ALPHABLEND);
    const double draught = draughtFactor(k);
    const int dir = sgn(vehSpeed[k]);
    for (int j = kPuffs - 1; j >= 1; --j) {
        const Byte c = toByte(histIndex - j);
        // The locomotive's travel since the puff was emitted, with the opposite sign.
        const double d = double(histOdometer[k][c]) - vehOdometer[k];
        SetAlpha(0.001625 * (260 - j) * draught * vehCloseUpAlpha[k]);
        const double s = 2.125 + 0.0125 * j;
        SetScale(s, s);
        const Int x = toInt(kCloseUpPerUnit * (0.25 * smokeDriftX[k][c] + d));
        // A puff is lifted by a quarter of the distance run since it was emitted.
        const Int y = toInt(4.0 * smokeHeight[k][c] + 0.25 * d * dir);
        if (std::abs(x) < 3600 && y > -220) drawImg(imgSmoke2aa, x, y);
    }
    SetAlpha(0.925);
    SetOrigin(0, 0);
    SetScale(1, 1);
}

void drawSnowSpray(int k, int ahead) {
    if (trainWeatherA[k] < 32 || inTunnel != 0 || vehDir[k] * vehSpeed[k] < 2) {
        for (int p = 0; p < kSprayParticles; ++p) sprayVX[k][p] = sprayVY[k][p] = 0;
        return;
    }
    const double w = trainWeatherA[k], v = vehSpeed[k];
    const int dir = vehDir[k];
    // Deeper snow lifts the spray.
    SetOrigin(vehConsistOfs[k] + double(ahead) * dir, 32 - w);
    SetScale(0.075 * w, 0.075 * w);
    SetBlend(MASKBLEND);
    grey(lightByte);
    SetAlpha(vehCloseUpAlpha[k]);
    const double dt = frameDt;
    for (int j = 0; j < kSprayParticles; ++j) {
        const int p = (sprayHead[k] + j) % kSprayParticles;
        if (j == 0) {
            sprayX[k][p] = toFloat(-RandInt(1, 6) * dir);
            sprayY[k][p] = toFloat(RandInt(-3, 3));
            sprayVX[k][p] = toFloat(-RandInt(1, 6) * dir - 8 * v);
            sprayVY[k][p] = toFloat(RandInt(-6, 6) + 2.5 * std::fabs(v));
        } else {
            sprayVX[k][p] = toFloat(sprayVX[k][p] + RandInt(-2, 2));
            sprayVY[k][p] = toFloat(sprayVY[k][p] + RandInt(-3, 3));
        }
        sprayX[k][p] = toFloat(sprayX[k][p] + sprayVX[k][p] * dt);
        // The fall is per call, not per second: the further from the pilot, the lower.
        sprayY[k][p] = toFloat(sprayY[k][p] + sprayVY[k][p] * dt - 0.022 * std::fabs(sprayX[k][p]));
        drawImg(sprDot, sprayX[k][p], -sprayY[k][p]);
    }
    sprayHead[k] = toByte((sprayHead[k] + 1) % kSprayParticles);
    SetBlend(ALPHABLEND);
    SetAlpha(0.925);
    grey(lightByte);
    SetScale(1, 1);
    SetOrigin(0, 0);
}

void drawDustCloudCloseUp(int k) {
    SetBlend(ALPHABLEND);
    SetOrigin(vehConsistOfs[k], 0);
    grey(lightByte);
    for (int i = 15; i >= 0; --i) {
        const int s = (i % 2 != 0) ? -1 : 1;
        SetAlpha(0.035 * (i + 7));
        // From -6.5 to 8.5: a mirrored disc looks the same, so the discs shrink to 0.5 and grow again.
        const double scale = 8.5 - i;
        SetScale(scale, scale);
        drawImg(sprGreyDisc, s * 0.65 * vehStripHalf[k], 0);
    }
    SetOrigin(0, 0);
    SetScale(1, 1);
}

void drawSteamCloud(int k, int x, int y) {
    if (insideRoundhouse(k)) locoIndoors[k] = 1;
    SetBlend(ALPHABLEND);
    SetAlpha(0.625);
    SetOrigin(x, y);
    SetScale(0.42 * hudScale, 0.42 * hudScale);
    grey(lightByte);
    const double drift = 0.0005 * vehSpeed[currentTrainId];
    for (int j = 0; j < kPuffs; ++j) {
        const int p = (steamPuffHead + j) % kPuffs;
        if (j < kSteamNewPuffs) {
            steamPuffX[p] = RandInt(-1, 1);
            steamPuffY[p] = RandInt(1, 3);
        } else {
            // Drifts against the motion of the driven train, the more the higher the puff is.
            steamPuffX[p] = toInt(steamPuffX[p] + RandInt(-4, 4) - drift * steamPuffY[p]);
            steamPuffY[p] = toInt(steamPuffY[p] + hudScale * (2.67 + RandInt(1, 3)));
            if (locoIndoors[k] != 0) {  // under a roof the steam spreads and stays low
                steamPuffX[p] += RandInt(-7, 7);
                steamPuffY[p] = toInt(steamPuffY[p] - 0.0075 * steamPuffY[p]);
            }
        }
        drawImg(sprDot, steamPuffX[p], -steamPuffY[p]);
    }
    steamPuffHead = (steamPuffHead + kSteamNewPuffs) % kPuffs;
    SetOrigin(0, 0);
    SetScale(1, 1);
    SetAlpha(0.925);
}
