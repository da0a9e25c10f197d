// New-game placement in every mode and at every station, then ten seconds standing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/run_state.h"
#include "sim/placement.h"
#include "sim/sim_state.h"
#include "tools/simharness/sim_harness.h"

namespace {

struct Case {
    int mode, station;
    bool east;
    int loco, pass, freight;
    bool second;
};

std::string name(const Case& c) {
    return "mode " + std::to_string(c.mode) + " station " + std::to_string(c.station) + (c.east ? " east" : " west") +
           " loco " + std::to_string(c.loco) + " cars " + std::to_string(c.pass) + "+" + std::to_string(c.freight) +
           (c.second ? " with second train" : "");
}

std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (int st = 1; st <= 8; ++st)
        for (bool east : {true, false}) cases.push_back({kModePlay, st, east, 1 + (st % 3), 3, 2, st % 2 == 0});
    cases.push_back({kModePlay, 5, true, 1, 6, 2, false});  // cars seven and eight on the loop track
    cases.push_back({kModePlay, 7, false, 2, 8, 0, true});
    for (int st : {1, 4, 5, 8}) cases.push_back({kModeDispatcher, st, st < 5, 1, 3, 3, true});
    cases.push_back({kModeDispatcher, 1, true, 1, 4, 4, false});
    cases.push_back({kModeMailTrain, 1, true, 1, 6, 0, false});
    cases.push_back({kModeMailTrain, 8, false, 2, 4, 0, false});
    return cases;
}

simh::GameSetup setupOf(const Case& c) {
    simh::GameSetup s;
    s.mode = c.mode;
    s.station = c.station;
    s.eastbound = c.east;
    s.loco = c.loco;
    s.passCars = c.pass;
    s.freightCars = c.freight;
    s.secondTrain = c.second;
    return s;
}

// The slots the player's train was strung from, locomotive first.
std::vector<int> playerTrainSlots(const Case& c) {
    std::vector<int> slots{playerLoco, playerLoco + 4};
    const int P = c.station >= 5 ? 30 : 10, F = c.station >= 5 ? 60 : 40;
    for (int i = 0; i < c.pass; ++i) slots.push_back(P + i);
    for (int i = 0; i < c.freight; ++i) slots.push_back(F + i);
    return slots;
}

bool mutual(int west, int east) { return coupledEast[west] == east && coupledWest[east] == west; }

}  // namespace

TEST(Placement, EveryModeAndStationStandsOnTrackCoupledAndAtRest) {
    for (const Case& c : allCases()) {
        SCOPED_TRACE(name(c));
        simh::newGame(setupOf(c));
        std::vector<float> start(74);
        for (int k = 1; k <= 87; ++k) {
            if (!(vehPos[k] > 5)) continue;
            ASSERT_GE(vehTrack[k], 1) << "slot " << k;
            ASSERT_LE(vehTrack[k], 7) << "slot " << k;
            EXPECT_GE(trackHeight[int(vehPos[k])][vehTrack[k]], 2.0f) << "slot " << k << " at " << vehPos[k];
            if (k <= 73) start[k] = vehPos[k];
        }
        for (int k : {0, 9, 71, 72, 73}) EXPECT_FALSE(vehPos[k] > 5) << "slot " << k;
        EXPECT_EQ(vehPos[70] > 5, c.mode == kModeMailTrain) << "mail car";

        if (c.mode == kModePlay) {
            // the player's train hangs together in stringing order, east end first when eastbound
            const std::vector<int> slots = playerTrainSlots(c);
            // where the track turns steeply the x spacing (taken with the previous vehicle's
            // heading) can exceed the coupling reach (taken with the next one's): a cut there
            // is the placement's own rule, any other gap is a fault
            bool cut = false;
            for (size_t i = 0; i + 1 < slots.size(); ++i) {
                const int a = slots[i], b = slots[i + 1];
                const int west = c.east ? b : a, east = c.east ? a : b;
                const bool loopCut = c.station == 5 && i + 1 == 8;
                const double reach = 50 * std::cos(trackAngle[int(vehPos[east])][vehTrack[east]] * M_PI / 180);
                const bool steepCut = vehPos[east] - vehPos[west] >= reach;
                if (loopCut || steepCut) {
                    cut = true;
                    continue;
                }
                EXPECT_TRUE(mutual(west, east)) << west << "-" << east;
                if (!cut) {
                    EXPECT_EQ(vehTrain[b], playerLoco) << "slot " << b;
                }
            }
            EXPECT_EQ(currentTrain, c.loco);
        }
        if (c.mode == kModeDispatcher) {
            EXPECT_EQ(vehTrack[playerLoco], 5);
            EXPECT_EQ(coupledWest[playerLoco] + coupledEast[playerLoco], playerLoco + 4) << "tender only";
        }
        if (c.mode == kModeMailTrain) {
            EXPECT_EQ(vehTrain[70], playerLoco);
            EXPECT_EQ(vehTrainOrder[70], 70);
            int coaches = 0;
            for (int k = 10; k <= 69; ++k) coaches += vehTrain[k] == playerLoco;
            EXPECT_EQ(coaches, std::clamp(c.pass, 4, 6) - 1);
        }

        simh::frames(625);  // ten seconds at 16 ms
        EXPECT_EQ(crashVehicle, 0);
        for (int k = 1; k <= 73; ++k) {
            if (!(start[k] > 5)) continue;
            EXPECT_EQ(vehOnRails[k], 1) << "slot " << k;
            // buffers pushed together by the stringing spread the cuts a little, nothing runs away
            EXPECT_NEAR(vehPos[k], start[k], 20.0) << "slot " << k << " should stand";
            // coupled cuts settle with their buffers and brakes balanced: at most a creep remains
            EXPECT_LT(std::fabs(vehSpeed[k]), 0.1) << "slot " << k;
        }
    }
}

// The help page opens for the default set-up only.
TEST(Placement, HelpOpensForTheDefaultSetUpOnly) {
    struct HelpCase {
        int station, loco, pass, freight;
        bool help;
    } cases[] = {{1, 1, 4, 0, true}, {1, 1, 4, 1, false}, {2, 1, 4, 0, false}, {1, 2, 4, 0, false}};
    for (const HelpCase& c : cases) {
        simh::newGame({1, c.station, true, c.loco, c.pass, c.freight, false, 1});
        helpShown = 0;
        placeVehiclesForNewGame();
        EXPECT_EQ(helpShown, c.help ? 1 : 0) << c.station << " " << c.loco << " " << c.pass << "+" << c.freight;
    }
}

// Westbound trains stand L west of the station's head, 0.825 L at station 7.
TEST(Placement, WestboundHeadPosition) {
    for (int st : {6, 7}) {
        simh::newGame({1, st, false, 1, 4, 2, false, 1});
        const double L = 2 * 10 + 4 * 2 * (16 + 6) + 2 * 2 * (14 + 6);
        const double x0 = st == 7 ? 25518 + 18 * 6 : 22096;
        EXPECT_NEAR(vehPos[1], x0 - (st == 7 ? 0.825 : 1.0) * L, 1e-3) << st;
        EXPECT_EQ(vehDir[1], -1);
        EXPECT_EQ(vehDir[5], -1);
    }
}

// A second train limits the cars to 6 (the player keeps all of theirs).
TEST(Placement, SecondTrainTakesAtMostSixCars) {
    simh::newGame({1, 1, true, 1, 8, 0, true, 1});
    EXPECT_EQ(carsTotal, 6);
    ASSERT_GE(robotLoco, 2);
    ASSERT_LE(robotLoco, 3);
    int player = 0, robot = 0;
    for (int k = 10; k <= 69; ++k) {
        player += vehTrain[k] == 1;
        robot += vehTrain[k] == robotLoco;
    }
    EXPECT_EQ(player, 8);
    EXPECT_EQ(robot, 6);
    EXPECT_EQ(vehTrack[robotLoco], 1);
}

// A Dispatcher game from the east never letters the spots 80-85; its locomotive 2 starts in the
// east roundhouse; the end zone at the start is cleared and the far one keeps its number.
TEST(Placement, DispatcherLetters) {
    for (int round = 0; round < 5; ++round) {
        simh::newGame({2, 8, false, 1, 3, 3, false, 1});
        for (int s = 80; s <= 85; ++s) EXPECT_EQ(vehTrainOrder[s], 0) << "spot " << s;
        EXPECT_EQ(playerLoco, 2);
        EXPECT_FLOAT_EQ(vehPos[2], 28220);
        EXPECT_EQ(vehTrack[2], 5);
        EXPECT_EQ(vehTrainOrder[86], 86);
        EXPECT_EQ(vehTrainOrder[87], 0);
        EXPECT_EQ(startEastbound, 0);
        EXPECT_EQ(optVariableSupplies, 1);
        int lettered = 0;
        for (int k = 10; k <= 73; ++k) lettered += vehTrainOrder[k] != 0;
        EXPECT_GE(lettered, 1);
    }
}

// The harness refuses a set-up no settings file can hold: the placement strings cars into slot
// groups of ten, so more than nine of a kind would run into the next group or past the tables; and
// the set-up dialogs cut a total above nine cars.
TEST(Placement, HarnessTakesOnlySetUpsASettingsFileMayHold) {
    struct { simh::GameSetup s; bool ok; } cases[] = {
        {{1, 1, true, 1, 9, 0, true, 3}, true},   {{1, 1, true, 1, 5, 4, true, 3}, true},
        {{1, 1, true, 1, 0, 9, true, 3}, true},   {{1, 1, true, 1, 9, 9, true, 3}, false},
        {{1, 1, true, 1, 5, 5, false, 1}, false}, {{3, 8, false, 3, 0, 0, false, 0}, true},
        {{1, 1, true, 1, 4, 0, false, 1, 0, 0, 0, 0}, true}, {{1, 1, true, 1, 4, 0, false, 1, 1, 1, 2, 1}, false},
        {{1, 1, true, 1, 10, 0, false, 1}, false}, {{1, 1, true, 1, 0, 10, false, 1}, false},
        {{1, 1, true, 1, -1, 0, false, 1}, false}, {{1, 1, true, 1, 4, 0, false, 4}, false},
        {{0, 1, true, 1, 4, 0, false, 1}, false},  {{1, 9, true, 1, 4, 0, false, 1}, false},
        {{1, 1, true, 4, 4, 0, false, 1}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(simh::setupInRange(c.s), c.ok) << c.s.passCars << "+" << c.s.freightCars << " slope " << c.s.slope;
        if (c.ok) simh::newGame(c.s);  // the largest set-up places within the tables
    }
}
