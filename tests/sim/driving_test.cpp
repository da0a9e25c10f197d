// Driving the default PLAY train on the built line through the harness, as a player would.
#include <gtest/gtest.h>

#include "core/run_state.h"
#include "platform/input.h"
#include "sim/sim_state.h"
#include "tools/simharness/sim_harness.h"

namespace {

// The default game at station 1: locomotive 1, tender 5, coaches 10-13, eastbound.
void startDefault() { simh::newGame(simh::GameSetup{}); }

// Holds a regulator key until the regulator reaches `notch`.
void regulatorTo(int notch) {
    const int vk = notch > trainThrottle[1] ? VK_RIGHT : VK_LEFT;
    simh::keyDown(vk);
    for (int f = 0; f < 400 && trainThrottle[1] != notch; ++f) simh::frame();
    simh::keyUp(vk);
}

}  // namespace

// East of the station the first turnout leaves track 1 for track 2: Up takes it with the whole
// train, Down stays on the main track.
TEST(Driving, TheTrainTakesTheSwitchThePreferenceSays) {
    for (bool up : {true, false}) {
        SCOPED_TRACE(up ? "Up" : "Down");
        startDefault();
        simh::tap(up ? VK_UP : VK_DOWN);
        simh::frames(2);
        regulatorTo(5);
        for (int f = 0; f < 60 * 120 && vehPos[13] < 3900; ++f) simh::frame();
        ASSERT_GT(vehPos[13], 3900) << "the train got past the turnout";
        EXPECT_EQ(crashVehicle, 0);
        for (int k : {1, 5, 10, 11, 12, 13}) EXPECT_EQ(vehTrack[k], up ? 2 : 1) << "slot " << k;
    }
}

// Backing west off the station runs the last coach off the end of track 1: it derails and is the
// crash; every train's brake comes on.
TEST(Driving, RunningOffTheEndOfTheTrackDerails) {
    startDefault();
    regulatorTo(-5);
    for (int f = 0; f < 60 * 120 && crashVehicle == 0; ++f) simh::frame();
    EXPECT_EQ(crashVehicle, 13);
    EXPECT_EQ(vehOnRails[13], 0);
    EXPECT_EQ(vehTrack[13], 0);
    EXPECT_EQ(trainBrake[1], 1);
    EXPECT_EQ(trainThrottle[1], 0);
}

// Opened to full regulator from rest the engine slips; eased back to 3 it grips again.
TEST(Driving, FullRegulatorFromRestSlips) {
    startDefault();
    regulatorTo(10);
    bool slipped = false;
    for (int f = 0; f < 120; ++f) {
        simh::frame();
        slipped = slipped || trainSlip[1];
    }
    EXPECT_TRUE(slipped);
    regulatorTo(3);
    simh::frames(600);
    EXPECT_EQ(trainSlip[1], 0);
    EXPECT_GT(vehSpeed[1], 1.0);
    EXPECT_EQ(crashVehicle, 0);
}

namespace {


// The joint between the last coach (13, west) and the one ahead of it (12).
void clickLastJoint() { simh::clickWorld((vehEastX[13] + vehWestX[12]) / 2, (vehEastY[13] + vehWestY[12]) / 2); }

}  // namespace

// Eastbound on the default route (Down: the main track), the train runs the length of the line on
// the rails, through every tunnel, and derails when the locomotive runs off the east end of track 1.
TEST(Driving, RunsTheWholeLineThroughEveryTunnel) {
    startDefault();
    simh::tap(VK_SPACE);
    regulatorTo(5);
    bool passed[8] = {};
    for (int f = 0; f < 60 * 1200 && crashVehicle == 0; ++f) {
        simh::frame();
        for (int n = 0; n < 8; ++n)
            if (vehPos[1] > tunnelEnd[n] && vehPos[13] > tunnelStart[n]) passed[n] = true;
    }
    for (int n = 0; n < 8; ++n)
        EXPECT_TRUE(passed[n]) << "tunnel " << n << " at " << tunnelStart[n] << "-" << tunnelEnd[n];
    EXPECT_EQ(crashVehicle, 1) << "the locomotive leads off the end";
    EXPECT_GT(vehPos[1], 29000);
    for (int k : {5, 10, 11, 12, 13}) EXPECT_EQ(vehOnRails[k], 1) << "slot " << k << ": the leader derails first";
}

// The player parts the last coach with a click, leaves it standing, backs onto it and couples it
// again with a second click; it then runs with the train.
TEST(Driving, ACoachUncoupledByMouseStaysAndCouplesAgain) {
    startDefault();
    simh::frames(120);  // past the first second, when the couplings of a fresh train may open
    clickLastJoint();
    ASSERT_EQ(coupledEast[13], 0);
    ASSERT_EQ(coupledWest[12], 0);
    EXPECT_EQ(vehTrain[13], 0);

    simh::tap(VK_SPACE);
    regulatorTo(2);
    simh::frames(60 * 20);
    EXPECT_GT(vehWestX[12] - vehEastX[13], 50) << "the train has left the coach";
    EXPECT_EQ(vehSpeed[13], 0) << "a loose coach is braked";
    EXPECT_EQ(crashVehicle, 0);

    // back up slowly until the buffers touch, then brake and let everything stand
    regulatorTo(-2);
    for (int f = 0; f < 60 * 60 && bufferWest[12] != 13; ++f) simh::frame();
    ASSERT_EQ(bufferWest[12], 13) << "the train came back to the coach";
    regulatorTo(0);
    simh::frames(20);  // the regulator's lock-out would swallow the brake key
    simh::tap(VK_SPACE);
    simh::frames(60 * 5);
    ASSERT_EQ(toInt(vehSpeed[12]), 0);
    clickLastJoint();
    EXPECT_EQ(coupledEast[13], 12);
    EXPECT_EQ(coupledWest[12], 13);
    EXPECT_EQ(vehTrain[13], 1);

    const float before = vehPos[13];
    simh::tap(VK_SPACE);
    regulatorTo(2);
    simh::frames(60 * 20);
    EXPECT_GT(vehPos[13], before + 40) << "the coach came along";
    EXPECT_GT(vehSpeed[13], 1);
    EXPECT_EQ(coupledEast[13], 12);
    EXPECT_EQ(crashVehicle, 0);
}
