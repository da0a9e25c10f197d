#include "sim/robots.h"

#include <cmath>

#include "core/run_state.h"
#include "platform/systime.h"
#include "sim/coupling.h"
#include "sim/sim_state.h"
#include "sim/track_lookup.h"
#include "sim/weather_zoom.h"

namespace {

// The robot driver's stretches near the ends of the line: braking starts past the first mark and
// the train is stopped at the second, or once it has slowed below kStopSpeed.
constexpr double kEastSlowX = 28282, kEastStopX = 29350;
constexpr double kWestSlowX = 2485, kWestStopX = 1360;
constexpr double kBrakeAbove = 22, kStopSpeed = 12;

// The robot train of PLAY and Dispatcher waits at an end of the line beyond these.
constexpr double kWestTerminal = 2285, kEastTerminal = 28482;
constexpr double kLineMiddle = 15360;
constexpr double kClearAhead = 1920;  // no start toward a locomotive closer than this

// The express: locomotive 4, tender 8, coaches 71-73, in the order they are strung from the head.
constexpr int kExpress[] = {4, 8, 71, 72, 73};
constexpr double kExpressGap[] = {35, 38, 44, 44};  // spacing behind each of the first four
constexpr double kExpressWestEntry = 3140, kExpressEastEntry = 27620;
constexpr double kWatchWest = 3100, kWatchEast = 27660;  // a player's locomotive here holds the entry
constexpr float kExpressEntrySpeed = 14;

void removeExpress() {
    for (int k : kExpress) {
        vehPos[k] = 0;
        vehSpeed[k] = 0;
    }
    if (currentTrain == 4) {  // the player was driving it
        currentTrain = 1;
        focusVehicle = 1;
    }
    expressWait = 0;
    consistRebuildDelay = 2;
}

void placeExpress(int d, double x) {
    for (int i = 0; i < 5; ++i) {
        const int k = kExpress[i];
        if (k == 4 || k == 8) vehDir[k] = d;
        vehTrack[k] = 1;
        vehPos[k] = toFloat(x);
        if (i < 4) x = toInt(x - kExpressGap[i] * CosDeg(trackA(toInt(x), 1)) * d);
    }
    for (int k : kExpress) bufferWest[k] = bufferEast[k] = coupledWest[k] = coupledEast[k] = 0;
    // Couples the five to each other, and to anything standing just as close west of one of them.
    for (int k : kExpress) {
        const double reach = 50 * CosDeg(trackA(toInt(vehPos[k]), vehTrack[k]));
        for (int j = 1; j <= 73; ++j)
            if (j != k && vehPos[k] > 5 && vehPos[j] > 5 && vehPos[k] > vehPos[j] && vehTrack[k] == vehTrack[j] &&
                vehPos[k] - vehPos[j] < reach) {
                coupledWest[k] = toByte(j);
                coupledEast[j] = toByte(k);
            }
        vehSpeed[k] = kExpressEntrySpeed * d;
        vehBraked[k] = 0;
        vehOnRails[k] = 1;
    }
    trainThrottle[4] = 5 * d;
    trainBrake[4] = 0;
    trainRobot[4] = 1;
    holdFrames = 8;
    consistRebuildDelay = 4;
    rebuildTrains();
    expressWait = 0;
    lastExpressDir = d;
}

}  // namespace

void driveRobotTrain(int k) {
    const int t = vehTrain[k];
    const double E = vehPos[trainEastEnd[t]], W = vehPos[trainWestEnd[t]];
    const double v = vehSpeed[k];
    Byte& B = trainBrake[t];

    // Moving 256 frames ago and standing now: blocked or stopped, the robot gives up.
    if (toInt(histSpeed[k][histIndex]) != 0 && toInt(v) == 0) {
        trainRobot[k] = 0;
        trainBrake[k] = 1;
        trainThrottle[k] = 0;
    } else if (E > kEastSlowX && toInt(v) > 0) {
        if (v > kBrakeAbove) {
            trainThrottle[k] = 3;
            B = 1;
        } else {
            B = 0;
        }
        if (E > kEastStopX || std::fabs(v) < kStopSpeed) {
            trainThrottle[k] = 0;
            B = 1;
            trainRobot[k] = 0;
        }
    } else if (W < kWestSlowX && toInt(v) < 0) {
        if (v < -kBrakeAbove) {
            trainThrottle[k] = -3;
            B = 1;
        } else {
            B = 0;
        }
        if (W < kWestStopX || std::fabs(v) < kStopSpeed) {
            trainThrottle[k] = 0;
            B = 1;
            trainRobot[k] = 0;
        }
    } else if (std::abs(toInt(v)) > 1) {
        double x = (robotSpeedOpt * sgn(v) - v) * 1.25;
        if (trainSlip[k]) x = -2 * sgn(trainThrottle[k]);  // ease off until the wheels grip
        trainThrottle[k] = toInt(clampSym(10, toFloat(trainThrottle[k] + x)));
    }
}

void scheduleRobotStart() {
    if (gameMode != kModePlay && gameMode != kModeDispatcher) return;
    const int R = robotLoco;
    if (vehTrack[R] < 3)
        robotTimer = toInt(RandInt(10, 30) * sgn(kLineMiddle - vehPos[R]) * vehDir[R]);
}

void dispatchRobotTrain() {
    const int R = robotLoco;
    if (R < 1 || R > 3) return;  // no robot train in this game
    const int t = vehTrain[R];

    if (robotTimer == 0 && toInt(vehSpeed[R]) == 0 &&
        (vehPos[trainWestEnd[t]] < kWestTerminal || vehPos[trainEastEnd[t]] > kEastTerminal))
        scheduleRobotStart();

    // The start waits at 1 until the player's trains are under way.
    if (std::abs(robotTimer) == 1 && vehTrack[R] < 3 && toInt(0.14 * (vehSpeed[1] + vehSpeed[2] + vehSpeed[3])) != 0) {
        const int way = sgn(double(robotTimer) * vehDir[R]);  // +1 the start runs east
        for (int j = 1; j <= 4; ++j) {
            if (j == R || !(vehPos[j] > 5) || vehTrack[j] >= 3 || std::fabs(vehPos[j] - vehPos[R]) >= kClearAhead)
                continue;
            if ((vehPos[j] < vehPos[R] && way < 0) || (vehPos[j] > vehPos[R] && way > 0)) return;
        }
        trainThrottle[R] = 10 * sgn(vehDir[R]) * sgn(robotTimer);
        trainBrake[R] = 0;
        trainRobot[R] = 1;
        robotTimer = 0;
    } else if (std::abs(robotTimer) > 1) {
        robotTimer -= sgn(robotTimer);
    }
}

void runExpressTrain() {
    const bool east = startEastbound != 0;
    if (crashVehicle != 0) {
        expressDir = 0;
        expressWait = 2;
    } else if (std::abs(toInt(vehSpeed[4])) > 0) {
        // The run that comes toward the player ends at the player's end of the line.
        if ((!east && vehPos[4] > 27800) || (east && vehPos[4] > 5 && vehPos[4] < 3000)) expressDir = 0;
    } else if (expressWait == 1) {
        const double watch = east ? kWatchEast : kWatchWest;
        for (int j = 1; j <= 3; ++j)
            if ((vehTrack[j] == 1 || vehTrack[j] == 2) && std::fabs(watch - vehPos[j]) < kClearAhead) expressWait = 10;
    } else if (expressWait == 0) {
        expressDir = east ? -1 : 1;
        if (lastExpressDir != 0) expressDir = -lastExpressDir;
        expressWait = 5;
    }

    double x = 0;
    if (expressDir == 1) x = kExpressWestEntry;
    else if (expressDir == -1) x = kExpressEastEntry;
    else if (toInt(vehSpeed[4]) != 0) {
        removeExpress();
        return;
    }

    // After a crash a standing express is "placed" with direction 0: off the line, at rest.
    if (expressWait == 1) placeExpress(expressDir, x);
    if (expressWait != 0) --expressWait;
}
