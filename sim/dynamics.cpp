/*
 * Advances the railway by one frame: robot decisions once a second, smoke and steam for the four
 * trains, then each vehicle in slot order. A vehicle's step turns the collected forces into speed,
 * position and heading, tests for derailment, and only then fits it to the track and works out its
 * coupling points. The forces are cleared after use, so they have to be collected anew before the
 * next frame. The viewed train's position is refreshed after the loop, which means the fuel-stop
 * search inside it works with the previous frame's value.
 */
#include "sim/dynamics.h"

#include <cmath>

#include "platform/systime.h"
#include "sim/history.h"
#include "sim/robots.h"
#include "sim/sim_state.h"
#include "sim/smoke.h"
#include "sim/steam_engine.h"
#include "sim/switches.h"
#include "sim/track_lookup.h"
#include "sim/turntables.h"
#include "sim/weather_zoom.h"

namespace {

struct Body {
    double mass, inertia, drag;
};

Body bodyOf(int k) {
    if (k == 1 || k == 4) return {65000, 15000000, 0.288};
    if (k == 2) return {72000, 16000000, 0.306};
    if (k == 3) return {84000, 19000000, 0.36};
    // Full supplies are 16000 of water and 4000 of coal, so a tender weighs between 20000 and
    // 40000; its inertia stays fixed.
    if (k >= 5 && k <= 8) return {20000.0 + tenderCoal[k] + tenderWater[k], 7500000, 0.078};
    if (k >= 40 && k <= 69) return {20000, 7500000, 0.1104};
    return {30000, 10000000, 0.1032};  // coaches 10-39, mail and express coaches 70-73
}

bool fuelTrackMatches(const FuelStop& s, int track) {
    for (int t : s.tracks)
        if (t != 0 && t == track) return true;
    // the stop at 9407 also serves track 1 once the view is east of the platform
    return s.x == 9407 && track == 1 && viewTrainPos > 9560;
}

// k is a locomotive and k + 4 its tender. One stop, chosen by the viewed train's position, is
// shared by all four. At the stop at 9407 the tender must stand less than 11 from 9374, and at
// least one of its three supplies must be below 100 percent.
void fuelStops(int k) {
    const int t = k + 4;
    if (framesThisSecond == 16) {
        const FuelStop* near = nullptr;
        for (const FuelStop& s : kFuelStops)
            if (std::fabs(s.x - viewTrainPos) < 512) {
                // The stops are more than 2400 apart, so at most one lies within 512 and the first
                // hit is enough.
                near = &s;
                break;
            }
        if (!near) {
            fuelStopX = 0;
        } else if (fuelTrackMatches(*near, vehTrack[t])) {
            fuelStopX = near->x;
            fuelStopY = toInt(trackH(near->x, near->yTrack));
        }
        trainSupplied[k] = (trainWaterPct[k] != 0 && trainCoalPct[k] != 0) ? 1 : 0;
    }
    if (fuelStopX != 0 && std::fabs(fuelStopX - vehPos[t] - kFuelTenderOffset) < kFuelTenderSlack &&
        std::fabs(fuelStopY - vehY[t]) < 10 && toInt(vehSpeed[t]) == 0 &&
        trainWaterPct[k] + trainCoalPct[k] + trainSandPct[k] < 300)
        trainAtFuel[k] = 1;
}

void stepVehicle(int k) {
    const double v = vehSpeed[k];
    const int h = vehHalfLen[k];

    // brake: loose, derailed or crashed vehicles read the loose-vehicle brake
    if (vehTrain[k] == 0 || vehOnRails[k] == 0 || crashVehicle != 0) trainBrake[0] = 1;
    vehBraked[k] = trainBrake[vehTrain[k]];

    const Body b = bodyOf(k);

    // grade, on the half-rate frames
    if (oddFrame && vehOnRails[k] && consistRebuildDelay == 0)
        vehGrade[k] = toFloat(clampSym(1.721f, toFloat(0.00173025 * trackG(toInt(vehPos[k]), vehTrack[k]))) *
                              slopeSetting);

    // force along the track
    double F = vehTractive[k] + vehForceW[k] - vehForceE[k] -
               b.mass * (SinDeg(vehGrade[k]) + (0.126 * vehBraked[k] + 0.004) * clampSym(1, toFloat(10 * v)) +
                         0.00015 * v) -
               b.drag * std::fabs(v) * v;
    // Weather up to 22 costs nothing; at 32 and speed 50 it takes 1000 off the force. The term
    // carries the sign of v, so it resists running in both directions.
    if (k <= 4 && trainWeatherA[k] > 22) F -= 2.0 * (trainWeatherA[k] - 22) * v;

    // yaw moment: the spring toward the track's heading holds only on the rails
    const Float M = toFloat(vehForceZ2[k] * h - 100.0 * 31250.0 * vehOnRails[k] * h * (vehBodyYaw[k] - vehAngle[k]) -
                            200000.0 * h * vehBodyYawRate[k]);

    // Masses are in pounds, so 32.174 turns force over weight into feet per second squared: 3000
    // on 65000 gives about 1.5.
    const Float a = toFloat(F * 32.174 / b.mass);
    vehSpeed[k] = toFloat(v + a * frameDt);
    // Friction fades with speed near standstill and would let a braked vehicle creep on, so the
    // last remainder is cut to exactly 0.
    if (vehBraked[k] != 0 && toInt(25.0 * vehSpeed[k]) == 0) vehSpeed[k] = 0;
    vehOdometer[k] = toFloat(vehOdometer[k] + vehSpeed[k] * frameDt);
    const Float alpha = toFloat(32.174 * M / b.inertia);
    vehBodyYawRate[k] = toFloat(vehBodyYawRate[k] + alpha * frameDt);
    vehBodyYaw[k] = toFloat(vehBodyYaw[k] + vehBodyYawRate[k] * frameDt);

    // snap while settling, then move along the body's heading
    if (gameTime < 1 || consistRebuildDelay != 0 || holdFrames != 0) vehBodyYaw[k] = vehAngle[k];
    vehAngle[k] = vehBodyYaw[k];

    vehPos[k] = toFloat(vehPos[k] + vehSpeed[k] * frameDt * CosDeg(vehAngle[k]));
    // Done at the new position and before the height lookup, which reads vehTrack.
    followSwitches(k);

    // derailment
    double H = trackH(toInt(vehPos[k]), vehTrack[k]);
    if (gameTime > 5 && holdFrames == 0) {
        const double sp = vehSpeed[k];
        // The limit on alpha * speed squared is the stricter yaw test above a speed of about 34:
        // at 50 it trips beyond an alpha of 1500 instead of 3200.
        if (H < 2 || std::fabs(a) > 200 || std::fabs(alpha) > 3200 || std::fabs(alpha * sp * sp) > 3750000 ||
            std::fabs(vehForceE[k]) > 340000 || std::fabs(vehForceW[k]) > 340000) {
            vehOnRails[k] = 0;
            vehTrain[k] = 0;
            vehTrack[k] = 0;
            // Only the first vehicle to leave the rails is recorded; later ones leave crashVehicle
            // alone.
            if (crashVehicle == 0) crashVehicle = toByte(k);
        }
    }

    // on the rails the track gives y and heading; off them the vehicle runs on across the plan
    if (vehOnRails[k] == 1) {
        const double x = vehPos[k];
        const int t = vehTrack[k];
        const long xi = toInt(x);
        H = trackH(xi, t);
        const double HE = trackH(toInt(x + 1), t), HW = trackH(toInt(x - 1), t);
        const double f = x - xi;
        // Blends between whole-unit samples: H 100, HE 101 and f 0.25 give 100.25. A step of 3 or
        // more is taken as a break in the track, and the slope is then carried on from the west
        // sample, or dropped if that breaks too.
        if (std::fabs(H - HE) < 3) vehY[k] = toFloat(f * HE + (1 - f) * H);
        else if (std::fabs(H - HW) < 3) vehY[k] = toFloat(-f * HW + (1 + f) * H);
        else vehY[k] = toFloat(H);
        vehAngle[k] = toFloat(trackA(xi, t));
    } else {
        if (k <= 4) trainThrottle[k] = 0;
        if (toInt(2.0 * vehSpeed[k]) != 0) {
            if (frameCount % 4 == 0) {
                // Every fourth frame a derailed vehicle loses up to 1.6 of speed, with a random
                // jolt of up to 1 either way.
                vehSpeed[k] = toFloat(vehSpeed[k] + RandInt(-1, 1) - clampSym(1.6f, vehSpeed[k]));
                vehBodyYawRate[k] = toFloat(vehBodyYawRate[k] + RandInt(-48, 48));
            }
            vehY[k] = toFloat(vehY[k] + vehSpeed[k] * SinDeg(vehAngle[k]) * frameDt);
        }
    }

    if (vehTrack[k] > 4) {
        if (std::fabs(vehPos[k] - 2345.0) < 64) {
            turntableHere = 1;
            carryOnTurntable(k);
        }
        if (std::fabs(vehPos[k] - 28392.0) < 64) {
            turntableHere = 2;
            carryOnTurntable(k);
        }
    }

    // coupling points
    const double c = CosDeg(vehAngle[k]), s = SinDeg(vehAngle[k]);
    vehWestX[k] = toFloat(vehPos[k] - h * c);
    vehWestY[k] = toFloat(vehY[k] - h * s);
    vehEastX[k] = toFloat(vehPos[k] + h * c);
    vehEastY[k] = toFloat(vehY[k] + h * s);

    if (k <= 4) fuelStops(k);
}

}  // namespace

void stepVehicleDynamics() {
    if (framesThisSecond == 0) {
        if (gameMode == kModeMailTrain) runExpressTrain();
        else if (gameMode == kModeDispatcher) dispatchRobotTrain();
        else if (gameMode == kModePlay && secondTrain) dispatchRobotTrain();
    }
    for (int t = 1; t <= 4; ++t) {
        if (framesThisSecond == 0 && trainRobot[t]) driveRobotTrain(t);
        updateSmoke(t);
        updateSteamEngine(t);
    }
    // Smoke and steam have already been updated and so go on after the game is over, while
    // vehicles and history stand still.
    if (gameOver) return;

    for (int k = 1; k <= 73; ++k) {
        if (vehPos[k] > 5) stepVehicle(k);
        // Recorded for unplaced vehicles as well, so each history column covers all 73 slots.
        recordHistory(k);
        vehForceW[k] = vehForceE[k] = vehForceZ2[k] = 0;
    }

    viewTrainPos = vehPos[currentTrain];
    currentTrainId = vehTrain[currentTrain];
    // The play controls raise a flip flag when a deck passes 90 degrees; it is cleared here once
    // every vehicle has had its step.
    turntableFlip[1] = turntableFlip[2] = 0;
    if (crashVehicle != 0)
        for (int t = 1; t <= 4; ++t) {
            // Repeated each frame while the crash stands, because the driving keys still change
            // brake and throttle.
            trainBrake[t] = 1;
            trainThrottle[t] = 0;
        }
}
