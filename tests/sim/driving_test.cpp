// Driving the default PLAY train on the built line through the harness, as a player would.
#include <gtest/gtest.h>

#include "core/run_state.h"
#include "platform/input.h"
#include "sim/sim_state.h"
#include "tools/simharness/sim_harness.h"

namespace {

// The default game at station 1: locomotive 1, tender 5, coaches 10-13, eastbound.
void startDefault() { simh::newGame(simh::GameSetup{}); }

void tap(int vk) {
    simh::keyDown(vk);
    simh::frame();
    simh::keyUp(vk);
}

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
        tap(up ? VK_UP : VK_DOWN);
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
