// A small world for the simulation's physics tests: a straight level track 1 at y = 100 from
// x = 500 to 30000, nothing else, the clock past the start-up holds, and no crash.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "core/run_state.h"
#include "platform/input.h"
#include "sim/play_controls.h"
#include "sim/sim_state.h"

struct FlatWorld : ::testing::Test {
    static constexpr int kTrackWest = 500, kTrackEast = 30000;
    static constexpr double kY = 100;

    void SetUp() override { resetWorld(); }

    // Puts the run state back to the fixture's world: each test starts here, and so does each case of
    // a table. Fixtures built on this one add their own part by overriding it.
    virtual void resetWorld() {
        createRunState();
        for (int x = kTrackWest; x <= kTrackEast; ++x) trackHeight[x][1] = kY;
        frameDt = 1.0f / 60;
        gameTime = 10;
        oddFrame = 1;
        framesThisSecond = 30;
        frameCount = 1;
        resetSimState();
        currentTrain = currentTrainId = 1;  // train 1 is driven, as a new game's placement leaves it
        keyDownLatch = 1;
        keyRepeat = 0;
        turntableTurning[1] = turntableTurning[2] = 0;
        focusVehicle = 1;
        inTunnel = 0;
        ResetInput();
    }

    // A mutual coupling: `west` is the west neighbour of `east`.
    static void couple(int west, int east) {
        coupledEast[west] = Byte(east);
        coupledWest[east] = Byte(west);
    }

    // A vehicle on track `t` at x, at rest, on the rails, in train `train` (0 loose).
    static void place(int k, double x, int t = 1, int train = 0, double speed = 0) {
        vehPos[k] = float(x);
        vehY[k] = float(trackHeight[int(x)][t]);
        vehTrack[k] = Byte(t);
        vehOnRails[k] = 1;
        vehSpeed[k] = float(speed);
        vehTrain[k] = Byte(train);
        vehAngle[k] = vehBodyYaw[k] = 0;
        vehDir[k] = 1;
    }
};
