// Forces, stopping, grade, derailment and collisions of the vehicle step and the pair step.
#include <cmath>

#include "sim/dynamics.h"
#include "sim/vehicle_pairs.h"
#include "sim_fixture.h"

using Dynamics = FlatWorld;

// On level track a coach at 10 ft/s feels rolling resistance, the speed term and drag; the brake
// adds 0.126 of its weight. a = F * 32.174 / m, with m = 30,000 lb and drag 0.1032.
TEST_F(Dynamics, CoachDecelerationOnLevelTrack) {
    struct Case {
        const char* name;
        bool braked;
        double expectedForce;  // lb
    } cases[] = {
        {"free", false, -30000 * (0.004 + 0.00015 * 10) - 0.1032 * 100},
        {"braked", true, -30000 * (0.126 + 0.004 + 0.00015 * 10) - 0.1032 * 100},
    };
    for (const Case& c : cases) {
        resetWorld();
        place(10, 1000, 1, 1, 10.0);
        trainBrake[1] = c.braked ? 1 : 0;
        stepVehicleDynamics();
        const double a = c.expectedForce * 32.174 / 30000;
        EXPECT_NEAR(vehSpeed[10], 10.0 + a * frameDt, 1e-4) << c.name;
        EXPECT_EQ(vehBraked[10], c.braked ? 1 : 0) << c.name;
        EXPECT_NEAR(vehPos[10], 1000 + vehSpeed[10] * frameDt, 1e-3) << c.name;
        EXPECT_FLOAT_EQ(vehY[10], 100) << c.name;
    }
}

// A loose car reads the loose-vehicle brake, which the step keeps on.
TEST_F(Dynamics, LooseCarIsBraked) {
    place(10, 1000, 1, 0, 5.0);
    trainBrake[0] = 0;
    stepVehicleDynamics();
    EXPECT_EQ(trainBrake[0], 1);
    EXPECT_EQ(vehBraked[10], 1);
}

// Below 0.04 ft/s after the update a braked vehicle stands exactly; an unbraked one creeps on.
TEST_F(Dynamics, BrakedVehicleStopsBelowFourHundredthsOfAFoot) {
    struct Case {
        double speed;
        bool braked;
        bool stands;
    } cases[] = {{0.03, true, true}, {-0.03, true, true}, {0.03, false, false}, {0.2, true, false}};
    for (const Case& c : cases) {
        resetWorld();
        place(10, 1000, 1, 1, c.speed);
        trainBrake[1] = c.braked ? 1 : 0;
        stepVehicleDynamics();
        if (c.stands) {
            EXPECT_EQ(vehSpeed[10], 0.0f) << c.speed;
        } else {
            EXPECT_NE(vehSpeed[10], 0.0f) << c.speed << " braked " << c.braked;
        }
    }
}

// The grade is 0.00173025 degrees per counter, capped at 1.721, times the slope setting; it is only
// updated on odd frames.
TEST_F(Dynamics, GradeCapAndSlopeSetting) {
    struct Case {
        int counter, slope;
        bool odd;
        double grade;
    } cases[] = {
        {100, 1, true, 0.173025},  {100, 2, true, 0.34605}, {5000, 1, true, 1.721}, {-5000, 3, true, -5.163},
        {5000, 0, true, 0.0},      {5000, 1, false, 0.0},
    };
    for (const Case& c : cases) {
        resetWorld();
        for (int x = 900; x < 1100; ++x) trackGrade[x][1] = c.counter;
        slopeSetting = c.slope;
        oddFrame = c.odd ? 1 : 0;
        place(10, 1000, 1, 1);
        stepVehicleDynamics();
        EXPECT_NEAR(vehGrade[10], c.grade, 1e-4) << c.counter << " x" << c.slope;
    }
}

// A vehicle running past the end of its track derails and is recorded as the crash, but not in the
// first 5 seconds of a game, nor while holdFrames runs.
TEST_F(Dynamics, DerailsAtTheEndOfTrack) {
    struct Case {
        float gameTime;
        Byte hold;
        bool derails;
    } cases[] = {{10, 0, true}, {4.9f, 0, false}, {10, 2, false}};
    for (const Case& c : cases) {
        resetWorld();
        gameTime = c.gameTime;
        holdFrames = c.hold;
        place(10, kTrackEast - 0.2, 1, 1, 30);
        trainBrake[1] = 0;
        for (int i = 0; i < 3; ++i) stepVehicleDynamics();
        EXPECT_EQ(vehOnRails[10], c.derails ? 0 : 1) << c.gameTime;
        EXPECT_EQ(crashVehicle, c.derails ? 10 : 0) << c.gameTime;
        if (c.derails) {
            EXPECT_EQ(vehTrack[10], 0);
            EXPECT_EQ(vehTrain[10], 0);
        }
    }
}

// Once a crash is recorded every train's brake comes on and its throttle returns to 0.
TEST_F(Dynamics, CrashAppliesEveryBrake) {
    crashVehicle = 12;
    for (int t = 1; t <= 4; ++t) {
        trainThrottle[t] = 7;
        trainBrake[t] = 0;
    }
    stepVehicleDynamics();
    for (int t = 1; t <= 4; ++t) {
        EXPECT_EQ(trainThrottle[t], 0);
        EXPECT_EQ(trainBrake[t], 1);
    }
}

// Finished games stand still; never-placed vehicles are not moved but their link forces clear.
TEST_F(Dynamics, GameOverAndUnplacedVehicles) {
    place(10, 1000, 1, 1, 10);
    trainBrake[1] = 0;
    gameOver = 1;
    stepVehicleDynamics();
    EXPECT_FLOAT_EQ(vehPos[10], 1000);
    gameOver = 0;
    vehPos[11] = 3;
    vehSpeed[11] = 10;
    vehForceW[11] = 500;
    stepVehicleDynamics();
    EXPECT_FLOAT_EQ(vehPos[11], 3);
    EXPECT_EQ(vehForceW[11], 0);
}

using Pairs = FlatWorld;

// Two coaches side by side on different tracks collide when their centres come within 14; only
// on odd frames, and the second of the first pair becomes the crash vehicle.
TEST_F(Pairs, CollisionOnOddFramesOnly) {
    for (int x = kTrackWest; x <= kTrackEast; ++x) trackHeight[x][2] = kY + 10;
    for (int odd = 0; odd <= 1; ++odd) {
        resetWorld();
        for (int x = kTrackWest; x <= kTrackEast; ++x) trackHeight[x][2] = kY + 10;
        place(10, 1000, 1);
        place(12, 1001, 2);
        place(20, 3000, 1);
        oddFrame = Byte(odd);
        stepVehicleDynamics();
        resolveVehiclePairs();
        EXPECT_EQ(vehOnRails[10], odd ? 0 : 1);
        EXPECT_EQ(vehOnRails[12], odd ? 0 : 1);
        EXPECT_EQ(vehOnRails[20], 1);
        EXPECT_EQ(crashVehicle, odd ? 12 : 0);
    }
}

// The coupler: 12 of slack, spring 31,250 per unit, breaking at 24 between the coupling points
// (after the first second); buffers push once the points overlap, coupled or not.
TEST_F(Pairs, CouplerAndBuffers) {
    struct Case {
        double pointsApart;
        bool coupled;
        float gameTime;
        bool staysCoupled;
        double force;
    } cases[] = {
        {23.9, true, 10, true, 31250 * 11.9}, {24.0, true, 10, false, 0},       {24.0, true, 0.5f, true, 31250 * 12},
        {12.0, true, 10, true, 0},            {11.5, false, 10, false, -15625}, {30, false, 10, false, 0},
    };
    for (const Case& c : cases) {
        resetWorld();
        gameTime = c.gameTime;
        oddFrame = 0;
        place(10, 1000, 1, 1);
        place(11, 1000 + 32 + c.pointsApart, 1, 1);  // half lengths 16 and 16
        vehWestX[11] = float(vehPos[11] - 16);
        vehEastX[10] = float(vehPos[10] + 16);
        vehWestY[11] = vehEastY[10] = float(kY);
        if (c.coupled) couple(10, 11);
        resolveVehiclePairs();
        EXPECT_EQ(coupledEast[10] == 11 && coupledWest[11] == 10, c.staysCoupled) << c.pointsApart;
        EXPECT_NEAR(vehForceW[10], c.force, 2.0) << c.pointsApart;  // positions are floats
        EXPECT_NEAR(vehForceE[11], c.force, 2.0) << c.pointsApart;
        EXPECT_EQ(bufferEast[10] == 11, c.pointsApart < 12) << c.pointsApart;
    }
}

// Damping acts on the relative speed of a linked pair.
TEST_F(Pairs, CouplerDamping) {
    place(10, 1000, 1, 1, 1.0);
    place(11, 1044, 1, 1, 3.0);
    vehEastX[10] = 1016;
    vehWestX[11] = 1028;
    vehEastY[10] = vehWestY[11] = float(kY);
    couple(10, 11);
    resolveVehiclePairs();
    EXPECT_NEAR(vehForceW[10], 5000 * 2.0, 0.5);
}
