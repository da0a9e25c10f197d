// Key timings, limits and the shared lock-out of the play controls.
#include <cstdlib>
#include <vector>

#include "sim/play_controls.h"
#include "sim_fixture.h"

namespace {

struct Controls : FlatWorld {
    void resetWorld() override {
        FlatWorld::resetWorld();
        place(1, 1000, 1, 1);
        place(5, 968, 1, 1);
        vehTrain[1] = vehTrain[5] = 1;
        trainBrake[1] = 1;
        throttleReleasesBrake = 1;
    }
    // One frame of controls with the given keys held (pressed in this frame when newly held).
    static void frame() { handlePlayControls(); }
};

}  // namespace

// Holding Right steps the regulator at once, then 12 frames later, then every 8 frames.
TEST_F(Controls, HoldingRightStepsAtZeroTwelveTwentyTwentyEight) {
    InjectKeyDown(VK_RIGHT);
    std::vector<int> stepFrames;
    int last = trainThrottle[1];
    for (int f = 0; f < 45; ++f) {
        frame();
        if (trainThrottle[1] != last) stepFrames.push_back(f);
        last = trainThrottle[1];
    }
    EXPECT_EQ(stepFrames, (std::vector<int>{0, 12, 20, 28, 36, 44}));
    EXPECT_EQ(trainThrottle[1], 6);
}

// The press releases the brake (with the brake-throttle link); the held repeats do not.
TEST_F(Controls, OnlyThePressReleasesTheBrake) {
    InjectKeyDown(VK_RIGHT);
    frame();
    EXPECT_EQ(trainBrake[1], 0);
    trainBrake[1] = 1;
    for (int f = 0; f < 30; ++f) frame();
    EXPECT_EQ(trainBrake[1], 1);
    EXPECT_GE(trainThrottle[1], 3);
}

// The regulator stops at +10 and -10; both arrows held give 0.
TEST_F(Controls, RegulatorLimitsAndBothArrows) {
    trainThrottle[1] = 10;
    InjectKeyDown(VK_RIGHT);
    for (int f = 0; f < 20; ++f) frame();
    EXPECT_EQ(trainThrottle[1], 10);
    InjectKeyDown(VK_LEFT);
    frame();
    EXPECT_EQ(trainThrottle[1], 0);
    InjectKeyUp(VK_RIGHT);
    trainThrottle[1] = -10;
    for (int f = 0; f < 20; ++f) frame();
    EXPECT_EQ(trainThrottle[1], -10);
}

// A gated press made during another key's lock-out is consumed and lost.
TEST_F(Controls, LockOutSwallowsPresses) {
    InjectKeyDown(VK_SPACE);  // brake toggles off, 12 frames of lock-out
    frame();
    EXPECT_EQ(trainBrake[1], 0);
    InjectKeyUp(VK_SPACE);
    InjectKeyDown('B');
    frame();
    InjectKeyUp('B');
    for (int f = 0; f < 20; ++f) frame();
    EXPECT_EQ(bellOn, 0);
}

// P and Shift+P move the pressure setting by 10 within 70..150.
TEST_F(Controls, PressureSetting) {
    struct Case {
        int from;
        bool shift;
        int to;
    } cases[] = {{100, false, 110}, {150, false, 150}, {100, true, 90}, {70, true, 70}, {145, false, 150}};
    for (const Case& c : cases) {
        resetWorld();
        pressureSetting[1] = c.from;
        if (c.shift) InjectKeyDown(VK_LSHIFT);
        InjectKeyDown('P');
        frame();
        EXPECT_EQ(pressureSetting[1], c.to) << c.from << (c.shift ? " shift" : "");
    }
    resetWorld();
    pressureSetting[1] = 100;
    trainRobot[1] = 1;
    InjectKeyDown('P');
    frame();
    EXPECT_EQ(pressureSetting[1], 100) << "no pressure change under the robot";
}

// Tab cycles 1..3 while locomotive 4 is off the line, 1..4 while it is on it.
TEST_F(Controls, TabCyclesTheTrains) {
    struct Case {
        int from;
        bool shift, expressOn;
        int to;
    } cases[] = {{1, true, false, 3}, {1, true, true, 4}, {3, false, false, 1},
                 {3, false, true, 4}, {4, false, true, 1}, {2, false, false, 3}};
    for (const Case& c : cases) {
        resetWorld();
        currentTrain = Byte(c.from);
        if (c.expressOn) place(4, 5000, 1, 4);
        if (c.shift) InjectKeyDown(VK_RSHIFT);
        InjectKeyDown(VK_TAB);
        viewOffsetX = 300;
        frame();
        EXPECT_EQ(currentTrain, c.to) << c.from << (c.shift ? " shift" : "") << (c.expressOn ? " express" : "");
        EXPECT_EQ(consistRebuildDelay, 2);
        EXPECT_EQ(viewOffsetX, 0);
    }
}

// T starts the deck turning: one degree every odd frame, 0 -> 18 in 18 steps, 18 -> (flip at 90)
// -> -18 in 144 steps, and the flip is flagged in the step it happens.
TEST_F(Controls, TurntableFrameCountsAndFlip) {
    viewTrainPos = 2400;
    InjectKeyDown('T');
    int frames = 0;
    oddFrame = 1;
    do {
        frame();
        oddFrame ^= 1;
        ++frames;
    } while (turntableTurning[1] != 0 && frames < 1000);
    EXPECT_EQ(turntableAngle[1], 18);
    EXPECT_EQ(frames, 35);  // 18 odd frames, starting on one
    InjectKeyUp('T');
    for (int f = 0; f < 12; ++f) frame();  // let the lock-out run out
    InjectKeyDown('T');
    int flips = 0, steps = 0;
    oddFrame = 1;
    do {
        const int before = turntableAngle[1];
        frame();
        if (turntableAngle[1] != before) ++steps;
        if (turntableFlip[1]) {
            ++flips;
            EXPECT_EQ(turntableAngle[1], -90);
            turntableFlip[1] = 0;
        }
        oddFrame ^= 1;
    } while (turntableTurning[1] != 0 && steps < 1000);
    EXPECT_EQ(turntableAngle[1], -18);
    EXPECT_EQ(steps, 144);
    EXPECT_EQ(flips, 1);
}

// A deck at the end of its range (just after a flip, or as a saved game left it) that turns on
// past 90 flips back and comes to rest at an aligned angle, never running off past 90.
TEST_F(Controls, TurntableTurningPastNinetyFlipsBack) {
    struct Case { int angle, dir, restsAt; } cases[] = {{-90, -1, 18}, {90, 1, -18}};
    for (const Case& c : cases) {
        resetWorld();
        turntableAngle[1] = c.angle;
        turntableTurning[1] = c.dir;
        int flips = 0, frames = 0;
        oddFrame = 1;
        do {
            frame();
            flips += turntableFlip[1];
            turntableFlip[1] = 0;
            ASSERT_LE(std::abs(turntableAngle[1]), 90) << c.angle << " after " << frames;
        } while (turntableTurning[1] != 0 && ++frames < 1000);
        EXPECT_EQ(turntableAngle[1], c.restsAt) << c.angle;
        EXPECT_EQ(flips, 1) << c.angle;
    }
}

// T with neither turntable near the view does nothing but starts a 12-frame lock-out; Esc while a
// deck turns is ignored.
TEST_F(Controls, TurntableOutOfReachAndEscWhileTurning) {
    viewTrainPos = 15000;
    InjectKeyDown('T');
    frame();
    EXPECT_EQ(turntableTurning[1], 0);
    EXPECT_EQ(turntableTurning[2], 0);
    EXPECT_EQ(keyRepeat, 11);
    resetWorld();
    turntableTurning[2] = 1;
    InjectKeyDown(VK_ESCAPE);
    EXPECT_EQ(handlePlayControls(), kPlayGoesOn);
    turntableTurning[2] = 0;
    EXPECT_EQ(handlePlayControls(), kPlayGoesOn) << "the press was consumed";
}

// R: standing, full regulator toward the locomotive's front (negated with Shift); running, 5 toward
// the motion; switching the robot off leaves 5 x the sign of the speed.
TEST_F(Controls, RobotKey) {
    struct Case {
        int dir;
        double speed;
        bool shift, robotBefore;
        int throttle;
        bool robotAfter;
    } cases[] = {
        {-1, 0, false, false, -10, true}, {-1, 0, true, false, 10, true}, {1, 8, false, false, 5, true},
        {1, 8, false, true, 5, false},    {1, 0.5, false, true, 0, false},
    };
    for (const Case& c : cases) {
        resetWorld();
        vehDir[1] = c.dir;
        vehSpeed[1] = float(c.speed);
        trainRobot[1] = c.robotBefore;
        if (c.shift) InjectKeyDown(VK_LSHIFT);
        InjectKeyDown('R');
        frame();
        EXPECT_EQ(trainThrottle[1], c.throttle) << c.dir << " " << c.speed;
        EXPECT_EQ(trainRobot[1], c.robotAfter ? 1 : 0);
        EXPECT_EQ(keyRepeat, 19);
    }
}

// F refuels a standing train whose fire is out, 20 % at a time up to 100 %; C wraps at 360 to 0.
TEST_F(Controls, RefuelAndTimeOfDay) {
    trainSupplied[1] = 1;
    trainWaterPct[1] = 0;
    InjectKeyDown('F');
    frame();
    EXPECT_EQ(trainWaterPct[1], 0) << "fire still alight";
    resetWorld();
    trainSupplied[1] = 0;
    trainWaterPct[1] = 90;
    trainCoalPct[1] = 0;
    trainSandPct[1] = 50;
    InjectKeyDown('F');
    frame();
    EXPECT_EQ(trainWaterPct[1], 100);
    EXPECT_EQ(trainCoalPct[1], 20);
    EXPECT_EQ(trainSandPct[1], 70);
    EXPECT_FLOAT_EQ(tenderWater[5], 16000);
    EXPECT_FLOAT_EQ(tenderCoal[5], 800);

    resetWorld();
    gameMode = kModePlay;
    optDayNight = 1;
    timeOfDay = 350;
    InjectKeyDown('C');
    frame();
    EXPECT_EQ(timeOfDay, 0);
}

// Right, Left and Space are not read while the express is driven; their presses wait.
TEST_F(Controls, DrivingKeysWaitWhileTheExpressIsCurrent) {
    currentTrain = 4;
    InjectKeyDown(VK_SPACE);
    InjectKeyUp(VK_SPACE);
    frame();
    EXPECT_EQ(trainBrake[4], 0);
    currentTrain = 1;
    frame();
    EXPECT_EQ(trainBrake[1], 0) << "the kept press toggles train 1's brake";
}

// Enter is only read while a crash is shown; a press kept from before requests the replay then.
TEST_F(Controls, EnterRequestsTheReplayOnlyAfterACrash) {
    gameMode = kModeDispatcher;
    score = 100;
    InjectKeyDown(VK_RETURN);
    frame();
    EXPECT_EQ(replayRequest, 0);
    crashVehicle = 10;
    frame();
    EXPECT_EQ(replayRequest, 1);
    EXPECT_EQ(score, 60);

    // while the replay is awaited, and while it runs, Enter costs nothing more
    InjectKeyUp(VK_RETURN);
    for (int mode : {0, 1}) {
        replayMode = Byte(mode);
        keyRepeat = 0;
        InjectKeyDown(VK_RETURN);
        InjectKeyUp(VK_RETURN);
        frame();
        EXPECT_EQ(score, 60) << "replayMode " << mode;
    }
}

// Coupled locomotives copy the driven one's brake, throttle and robot during the lock-out.
TEST_F(Controls, MultipleUnitsFollowDuringTheLockOut) {
    place(2, 1040, 1, 1);
    vehTrain[2] = 1;
    InjectKeyDown(VK_RIGHT);
    frame();
    EXPECT_EQ(trainThrottle[2], 1);
    EXPECT_EQ(trainBrake[2], 0);
}

// Esc leaves play: the crash is discarded and the result tells the frame loop to stop the frame.
TEST_F(Controls, EscLeavesPlay) {
    crashVehicle = 12;
    histIndex = 77;
    smokeHead[2] = 9;
    gameMode = kModeDispatcherDone;
    InjectKeyDown(VK_ESCAPE);
    EXPECT_EQ(handlePlayControls(), kPlayEscaped);
    EXPECT_EQ(crashVehicle, 0);
    EXPECT_EQ(histIndex, 0);
    EXPECT_EQ(smokeHead[2], 0);
    EXPECT_EQ(newGameRequest, 1);
    EXPECT_EQ(gameMode, kModePlay);
}
