/*
 * Keeps the recent frames of vehicle state in rings and, after a crash, plays them backwards to a
 * point before it. Recording moves histIndex forward once a frame and the replay moves it back, so
 * both share one cursor. histCounter tells the phase: from 62 it climbs to 255 over 193 frames
 * after a crash, then the replay runs it down until resumePlay hands a rewound, braked railway
 * back to play.
 */
#include "sim/history.h"

#include "core/run_state.h"
#include "sim/coupling.h"
#include "sim/robots.h"
#include "sim/sim_state.h"
#include "sim/track_lookup.h"

namespace {

// histCounter: idle while no crash is recorded; frozen once the frames after a crash fill the rings;
// histMark is taken as the count passes kMarkAt, 65 frames after the crash.
constexpr Byte kIdle = 62, kFrozen = 255, kMarkAt = 128;
constexpr Byte kBackingAway = 25;  // in the last steps of the replay the vehicles back off slowly
constexpr float kBackingSpeed = 5;

void resumePlay() {
    // histIndex stays at the rewound column, so new recording overwrites the frames that led to
    // the crash.
    histCounter = kIdle;
    rebuildTrains();
    for (int t = 1; t <= 4; ++t) {
        smokeHead[t] = histIndex;
        trainThrottle[t] = 0;
        trainBrake[t] = 1;
        bufferEast[t] = bufferWest[t] = 0;
    }
    holdFrames = 4;
    consistRebuildDelay = 8;
    scheduleRobotStart();
    replayMode = 0;
    replayRequest = 0;
    trackEndWest = trackEndEast = 0;
    crashVehicle = 0;
}

}  // namespace

void recordHistory(int k) {
    if (replayRequest != 0 && histCounter == kFrozen) replayMode = 1;
    if (replayMode != 0 || histCounter >= kFrozen) return;

    const int c = histIndex;
    histPos[k][c] = vehPos[k];
    histSpeed[k][c] = vehSpeed[k];
    histOdometer[k][c] = vehOdometer[k];
    histConsistOfs[k][c] = toInt(vehConsistOfs[k]);
    histY[k][c] = toInt(vehY[k]);
    histAngle[k][c] = toInt(vehBodyYaw[k]);
    histVehTrack[k][c] = vehTrack[k];
    histCoupledWest[k][c] = coupledWest[k];
    histCoupledEast[k][c] = coupledEast[k];
    histVehTrain[k] = vehTrain[k];
    // Cursor and counter move only past this point, so vehicle 73 must be recorded last in a
    // frame, or the others land in the next column.
    if (k != 73) return;

    // The last vehicle closes the column; viewTrainPos is still the previous frame's.
    histViewOffset[c] = toInt(viewOffsetX);
    histViewPos[c] = toInt(viewTrainPos);
    histColumnClean[c] = crashVehicle == 0 ? 1 : 0;
    if (crashVehicle == 0) histLastClean = c;
    histIndex = toByte(histIndex + 1);
    if (crashVehicle != 0 || histCounter > kIdle) ++histCounter;
    if (histCounter == kMarkAt) histMark = histIndex;
}

void stepReplay() {
    if (!oddFrame) return;
    const int c = histIndex;
    for (int k = 0; k <= 73; ++k) {
        vehOdometer[k] = histOdometer[k][c];
        vehConsistOfs[k] = static_cast<Float>(histConsistOfs[k][c]);
        vehPos[k] = histPos[k][c];
        vehY[k] = static_cast<Float>(histY[k][c]);
        vehAngle[k] = static_cast<Float>(histAngle[k][c]);
        vehBodyYaw[k] = vehAngle[k];
        // Positions come from the rings; this speed matters once play resumes, as resumePlay does
        // not clear it. A recorded 30 becomes -5, against the old motion.
        vehSpeed[k] = histCounter < kBackingAway ? -kBackingSpeed * sgn(toInt(16.0 * histSpeed[k][c])) : 0.0f;
        if (k < 9 && vehOnDeck[k] != 0) vehSpeed[k] = 0;
        vehBodyYawRate[k] = 0;
        vehForceE[k] = vehForceW[k] = vehForceZ2[k] = 0;
        vehTrack[k] = histVehTrack[k][c];
        coupledWest[k] = histCoupledWest[k][c];
        coupledEast[k] = histCoupledEast[k][c];
        const int h = vehHalfLen[k];
        const double cs = CosDeg(vehAngle[k]), sn = SinDeg(vehAngle[k]);
        // The ends are not recorded: at angle 0 and half length 16 they lie 16 either side of the
        // centre.
        vehWestX[k] = toFloat(vehPos[k] - h * cs);
        vehWestY[k] = toFloat(vehY[k] - h * sn);
        vehEastX[k] = toFloat(vehPos[k] + h * cs);
        vehEastY[k] = toFloat(vehY[k] + h * sn);
        vehOnRails[k] = vehTrack[k] > 0 ? 1 : 0;
        // histVehTrain has no columns, so this is the train number last recorded, whichever frame
        // is shown.
        vehTrain[k] = histVehTrain[k];
    }
    viewOffsetX = static_cast<Float>(histViewOffset[c]);
    viewTrainPos = static_cast<Float>(histViewPos[c]);
    histIndex = toByte(histIndex - 1);
    --histCounter;
    if (histCounter < 2) resumePlay();
}
