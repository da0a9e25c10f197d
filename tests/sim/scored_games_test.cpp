// The Dispatcher and MailTrain games played through the harness as a player would, with the rules
// and the data bar's duties running where play runs them. Each drive is written down as a harness
// script while it runs, and the script played again from a fresh game must end the same way.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "core/run_state.h"
#include "platform/input.h"
#include "screen/game_rules.h"
#include "sim/sim_state.h"
#include "tools/simharness/sim_harness.h"

namespace {

// Drives the harness and writes each input down as a script line at the frame it is given.
struct Driver {
    std::ostringstream script;
    int train = 1;

    int now() const { return simh::framesRun(); }
    void tap(int vk, const char* name) {
        script << now() << " tap " << name << "\n";
        simh::tap(vk);
        simh::frames(14);  // past the keys' lock-out
    }
    void regulatorTo(int notch) {
        while (trainThrottle[train] != notch) {
            if (notch > trainThrottle[train]) tap(VK_RIGHT, "RIGHT");
            else tap(VK_LEFT, "LEFT");
        }
    }
    void brake(bool on) {
        if ((trainBrake[train] != 0) != on) tap(VK_SPACE, "SPACE");
    }
    // Runs until `done` holds or `limit` frames have passed; false when the limit was reached.
    template <typename F>
    bool until(F done, int limit) {
        for (int f = 0; f < limit; ++f) {
            if (done()) return true;
            if (crashVehicle != 0) return false;
            simh::frame();
        }
        return done();
    }
    void standStill(int vehicle) {
        until([&] { return toInt(vehSpeed[vehicle]) == 0 && std::fabs(vehSpeed[vehicle]) < 0.05; }, 60 * 60);
    }
    // A click on the joint between `west` and `east`, halfway between their coupling points.
    void clickJoint(int west, int east) {
        const double x = std::round((vehEastX[west] + vehWestX[east]) / 2);
        const double y = std::round((vehEastY[west] + vehWestY[east]) / 2);
        script << now() << " wclick " << x << " " << y << "\n";
        simh::clickWorld(x, y);
    }
};

struct Outcome {
    int mode, score, gameOver;
};
Outcome outcome() { return {gameMode, score, gameOver}; }

// Plays `script` from a new game of `setup` for `frames` frames.
Outcome replayScript(const simh::GameSetup& setup, const std::string& script, int frames) {
    std::vector<simh::ScriptEvent> events;
    std::string error;
    EXPECT_TRUE(simh::parseScript(script, events, error)) << error;
    simh::newGame(setup);
    simh::runScript(events, frames, 16, 0);
    return outcome();
}

simh::GameSetup dispatcherAtWestPort() {
    simh::GameSetup s;
    s.mode = kModeDispatcher;
    s.station = 1;
    return s;
}

simh::GameSetup mailTrainAtWestPort() {
    simh::GameSetup s;
    s.mode = kModeMailTrain;
    s.station = 1;
    return s;
}

}  // namespace

// Eastbound from WestPort: the engine backs out of the roundhouse onto the lettered coaches A
// (10), 11 and B (12) in the yard, couples them, runs the length of the main line and leaves all
// three in the east end zone. Coupling the two letters scores 20, parting them again costs 20,
// the two deliveries score 40, and with no other letter within 2400 units the game is complete.
TEST(ScoredGames, ADispatcherGameRunsToItsCompletion) {
    simh::newGame(dispatcherAtWestPort());
    ASSERT_EQ(vehTrainOrder[10], 1);
    ASSERT_EQ(vehTrainOrder[12], 2);
    ASSERT_EQ(vehTrainOrder[87], 87) << "the east end zone is the game's";
    Driver d;

    // back out of the roundhouse, down track 3 to the yard's track 2, and brake short of coach 10
    d.brake(false);
    d.regulatorTo(-2);
    ASSERT_TRUE(d.until([] { return vehPos[5] < 1900; }, 60 * 120));
    d.regulatorTo(0);
    d.brake(true);
    d.standStill(5);
    d.brake(false);
    d.regulatorTo(-1);
    ASSERT_TRUE(d.until([] { return bufferWest[5] == 10; }, 60 * 120)) << "the tender reaches coach 10";
    d.regulatorTo(0);
    d.brake(true);
    d.standStill(5);
    d.clickJoint(10, 5);
    ASSERT_EQ(vehTrain[12], 1) << "coaches 10-12 join the train";
    EXPECT_EQ(score, 20) << "two lettered coaches picked up";

    // the main line east, on the Down preference, to the east end zone
    d.brake(false);
    d.regulatorTo(4);
    ASSERT_TRUE(d.until([] { return vehPos[1] > 28000; }, 60 * 1500)) << "crash " << int(crashVehicle);
    d.regulatorTo(0);
    d.brake(true);
    d.standStill(1);
    d.brake(false);
    d.regulatorTo(1);
    ASSERT_TRUE(d.until([] { return vehPos[12] > vehPos[87] - 150; }, 60 * 300));
    d.regulatorTo(0);
    d.brake(true);
    d.standStill(1);
    for (int k : {10, 11, 12}) {
        EXPECT_EQ(vehTrack[k], 1) << "slot " << k;
        EXPECT_LT(std::fabs(vehPos[k] - vehPos[87]), 220) << "slot " << k << " in the end zone";
    }

    // part the coaches from the tender and wait for the rules' second
    d.clickJoint(10, 5);
    EXPECT_EQ(vehTrain[10], 0);
    ASSERT_TRUE(d.until([] { return gameOver != 0; }, 120));
    EXPECT_EQ(gameMode, kModeDispatcherDone);
    EXPECT_EQ(score, 40);
    EXPECT_EQ(hiScoreDispatcher, 40) << "the banner takes the high score";
    EXPECT_EQ(vehTrainOrder[10], 0);
    EXPECT_EQ(vehTrainOrder[12], 0);
    const int frames = simh::framesRun();

    const Outcome again = replayScript(dispatcherAtWestPort(), d.script.str(), frames);
    EXPECT_EQ(again.mode, kModeDispatcherDone) << d.script.str();
    EXPECT_EQ(again.score, 40);
    EXPECT_EQ(again.gameOver, 1);
}

namespace {

// Brings the mail car to a halt within a few units of stop `o`: a run at `notch` to 500 units
// short (choosing Up once the locomotive is past `upFrom`, when not 0), then braked, then a creep
// on the first notch.
void haltMailCarAt(Driver& d, int o, int notch, double upFrom = 0) {
    d.brake(false);
    d.regulatorTo(notch);
    if (upFrom > 0) {
        ASSERT_TRUE(d.until([&] { return vehPos[1] > upFrom; }, 60 * 600)) << "crash " << int(crashVehicle);
        d.tap(VK_UP, "UP");
    }
    ASSERT_TRUE(d.until([&] { return vehPos[70] > vehPos[o] - 500; }, 60 * 600)) << "crash " << int(crashVehicle);
    d.regulatorTo(0);
    d.brake(true);
    d.standStill(70);
    if (vehPos[70] < vehPos[o] - 10) {
        d.brake(false);
        d.regulatorTo(1);
        ASSERT_TRUE(d.until([&] { return vehPos[70] > vehPos[o] - 15; }, 60 * 300));
        d.regulatorTo(0);
        d.brake(true);
        d.standStill(70);
    }
    ASSERT_LT(std::fabs(vehPos[70] - vehPos[o]), 20) << "the mail car stands at stop " << o;
    ASSERT_LT(std::fabs(vehY[70] - vehY[o]), 20) << "on its track";
}

}  // namespace

// The mail train at WestPort halts with its mail car at the first stop (74, 121 units ahead) and
// then at the second (75, on the upper track at SmallVille, so Up is chosen past the loop before
// it): after five seconds standing each is served for 30 points.
TEST(ScoredGames, AMailTrainServesItsStops) {
    simh::newGame(mailTrainAtWestPort());
    ASSERT_EQ(vehTrainOrder[74], 1);
    Driver d;
    int points = 0;
    for (int o : {74, 75}) {
        SCOPED_TRACE(o);
        haltMailCarAt(d, o, o == 74 ? 2 : 4, o == 74 ? 0 : 4700);
        ASSERT_TRUE(d.until([] { return mailStopCountdown != 0; }, 70));
        EXPECT_EQ(bellOn, 1);
        const int halted = simh::framesRun();
        ASSERT_TRUE(d.until([&] { return vehTrainOrder[o] == 0; }, 60 * 10));
        const double seconds = (simh::framesRun() - halted) * 0.016;
        EXPECT_NEAR(seconds, 5, 0.5) << "served on the fifth second of the halt";
        points += 30;
        EXPECT_EQ(score, points);
        EXPECT_EQ(bellOn, 0);
        EXPECT_EQ(gameMode, kModeMailTrain);
    }

    const Outcome again = replayScript(mailTrainAtWestPort(), d.script.str(), simh::framesRun());
    EXPECT_EQ(again.score, 60) << d.script.str();
    EXPECT_EQ(again.mode, kModeMailTrain);
}
