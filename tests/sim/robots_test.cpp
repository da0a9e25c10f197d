// The robot driver, the robot train's start countdown and the express train: the once-a-second
// decisions on crafted states, then whole runs on the built line through the harness.
#include <cmath>

#include "platform/input.h"
#include "sim/robots.h"
#include "sim/track_lookup.h"
#include "sim_fixture.h"
#include "tools/simharness/sim_harness.h"

namespace {

struct Robots : FlatWorld {
    // Locomotive 1 heading a train whose west end is the tender 5 and east end the locomotive.
    void robotTrain(double x, double speed) {
        place(1, x, 1, 1, speed);
        place(5, x - 30, 1, 1, speed);
        trainWestEnd[1] = 5;
        trainEastEnd[1] = 1;
        trainRobot[1] = 1;
        trainBrake[1] = 0;
        robotSpeedOpt = 60;
    }
};

}  // namespace

TEST_F(Robots, DriverHoldsTheCruisingSpeedAndStopsNearTheEnds) {
    struct Case {
        const char* name;
        double x, speed;
        int throttleBefore;
        bool slip;
        double speedLongAgo;  // histSpeed at the oldest column
        int throttle, brake, robot;
    } cases[] = {
        {"too fast: regulator eased", 15000, 70, 8, false, 70, -4, 0, 1},
        {"too slow: regulator opened, limited to 10", 15000, 30, 4, false, 30, 10, 0, 1},
        {"westbound too slow", 15000, -50, -2, false, -50, -10, 0, 1},
        {"slipping: eases off by two", 15000, 40, 6, true, 40, 4, 0, 1},
        {"slower than 2 ft/s: nothing changes", 15000, 1.5, 7, false, 0, 7, 0, 1},
        {"east end at 30 ft/s: brakes with regulator 3", 28290, 30, 9, false, 30, 3, 1, 1},
        {"east end at 20 ft/s: brake off", 28290, 20, 3, false, 20, 3, 0, 1},
        {"east end below 12 ft/s: stopped", 28290, 11, 3, false, 11, 0, 1, 0},
        {"past the east stop mark: stopped", 29360, 30, 3, false, 30, 0, 1, 0},
        {"east end running west: cruising", 28290, -30, 0, false, -30, -10, 0, 1},
        {"west end at -30 ft/s", 2490, -30, -9, false, -30, -3, 1, 1},
        {"west end below 12 ft/s: stopped", 2490, -11, -3, false, -11, 0, 1, 0},
        {"past the west stop mark: stopped", 1380, -30, -3, false, -30, 0, 1, 0},
        {"moving 256 frames ago, standing now: gives up", 15000, 0.5, 10, false, 5, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        robotTrain(c.x, c.speed);
        trainThrottle[1] = c.throttleBefore;
        trainSlip[1] = c.slip ? 1 : 0;
        histIndex = 17;
        histSpeed[1][17] = float(c.speedLongAgo);
        driveRobotTrain(1);
        EXPECT_EQ(trainThrottle[1], c.throttle) << c.name;
        EXPECT_EQ(trainBrake[1], c.brake) << c.name;
        EXPECT_EQ(trainRobot[1], c.robot) << c.name;
    }
}

TEST_F(Robots, StartCountdownPointsTowardTheMiddle) {
    struct Case {
        int mode;
        double x;
        int dir, track;
        int sign;  // of robotTimer; 0 none set
    } cases[] = {
        {kModePlay, 29000, 1, 1, -1},        // facing east at the east end: runs backward, west
        {kModePlay, 29000, -1, 1, 1},        // facing west: forward
        {kModeDispatcher, 1500, -1, 2, -1},  // facing west at the west end: backward, east
        {kModeDispatcher, 1500, 1, 1, 1},
        {kModePlay, 1500, 1, 5, 0},          // in the roundhouse: no start
        {kModeMailTrain, 1500, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        gameMode = Byte(c.mode);
        robotLoco = 2;
        place(2, c.x, c.track);
        vehDir[2] = c.dir;
        scheduleRobotStart();
        EXPECT_EQ(sgn(robotTimer), c.sign) << c.mode << " " << c.x << " " << c.dir;
        if (c.sign != 0) {
            EXPECT_GE(std::abs(robotTimer), 10);
            EXPECT_LE(std::abs(robotTimer), 30);
            // the train will run toward the middle of the line
            EXPECT_EQ(sgn(double(robotTimer) * vehDir[2]), c.x < 15360 ? 1 : -1);
        }
    }
}

TEST_F(Robots, DispatcherStartsOnlyWithTheWayClearAndThePlayerUnderWay) {
    struct Case {
        const char* name;
        double playerSpeed;
        double otherX;  // locomotive 3 on track 1; 0 not on the line
        int timerAfter;
        bool started;
    } cases[] = {
        {"player standing: waits at 1", 0, 0, 1, false},
        {"player at 7 ft/s: still waits", 7, 0, 1, false},
        {"player under way: starts", 8, 0, 0, true},
        {"a locomotive 1900 ahead holds the start", 8, 5000 + 1900, 1, false},
        {"a locomotive 1900 behind does not", 8, 5000 - 1900, 0, true},
        {"a locomotive 1920 ahead is far enough", 8, 5000 + 1920, 0, true},
    };
    for (const Case& c : cases) {
        SetUp();
        gameMode = kModeDispatcher;
        robotLoco = 2;
        place(2, 5000, 1, 2);  // facing east: timer +1 runs east
        trainWestEnd[2] = trainEastEnd[2] = 2;
        place(1, 20000, 1, 1, c.playerSpeed);
        if (c.otherX > 0) place(3, c.otherX, 1, 3);
        robotTimer = 1;
        dispatchRobotTrain();
        EXPECT_EQ(robotTimer, c.timerAfter) << c.name;
        EXPECT_EQ(trainRobot[2], c.started ? 1 : 0) << c.name;
        if (c.started) {
            EXPECT_EQ(trainThrottle[2], 10) << c.name;
            EXPECT_EQ(trainBrake[2], 0) << c.name;
        }
    }
}

TEST_F(Robots, DispatcherCountsDownAndSchedulesAtAnEnd) {
    gameMode = kModePlay;
    robotLoco = 2;
    place(2, 2000, 1, 2);
    trainWestEnd[2] = trainEastEnd[2] = 2;
    robotTimer = -5;
    dispatchRobotTrain();
    EXPECT_EQ(robotTimer, -4);

    // standing at the west terminal with no countdown: one is set and counted in the same call
    robotTimer = 0;
    dispatchRobotTrain();
    EXPECT_GE(robotTimer, 9);
    EXPECT_LE(robotTimer, 29);

    // standing in the middle: no countdown
    place(2, 15000, 1, 2);
    robotTimer = 0;
    dispatchRobotTrain();
    EXPECT_EQ(robotTimer, 0);
}

namespace {

// The express cycle, one call a second, on the built line of the harness.
struct Express : ::testing::Test {
    void SetUp() override {
        simh::GameSetup s;
        s.mode = kModeMailTrain;
        simh::newGame(s);  // eastbound from station 1: the first run comes west toward the player
    }
    static void seconds(int n) {
        for (int i = 0; i < n; ++i) runExpressTrain();
    }
};

}  // namespace

TEST_F(Express, FirstRunEntersAtTheFarEndAfterFiveSecondsUnlessAPlayerIsThere) {
    seconds(4);
    EXPECT_LT(vehPos[4], 5) << "not before the fifth second";
    seconds(1);
    EXPECT_FLOAT_EQ(vehPos[4], 27620);
    EXPECT_EQ(vehDir[4], -1);
    EXPECT_EQ(vehDir[8], -1);
    EXPECT_FLOAT_EQ(vehSpeed[4], -14);
    EXPECT_EQ(trainThrottle[4], -5);
    EXPECT_EQ(trainRobot[4], 1);
    // strung east of the locomotive and coupled into one train
    EXPECT_GT(vehPos[8], vehPos[4]);
    EXPECT_GT(vehPos[71], vehPos[8]);
    EXPECT_GT(vehPos[73], vehPos[72]);
    for (int k : {4, 8, 71, 72, 73}) {
        EXPECT_EQ(vehTrain[k], 4) << k;
        EXPECT_EQ(vehTrack[k], 1) << k;
    }
    EXPECT_EQ(coupledWest[8], 4);
    EXPECT_EQ(coupledEast[72], 73);

    // a second game, with a player's locomotive on track 1 within 1920 of the watched entry
    SetUp();
    vehPos[2] = 27660 - 1900;
    vehTrack[2] = 1;
    seconds(5);
    EXPECT_LT(vehPos[4], 5);
    EXPECT_EQ(expressWait, 9);
    vehPos[2] = 20000;
    seconds(9);
    EXPECT_FLOAT_EQ(vehPos[4], 27620);
}

TEST_F(Express, RemovalHandsTheKeysBackToTrainOne) {
    seconds(5);
    currentTrain = 4;
    focusVehicle = 4;
    vehPos[4] = 2990;  // the first run has come to the player's end of the line
    vehSpeed[4] = -40;
    seconds(1);
    for (int k : {4, 8, 71, 72, 73}) {
        EXPECT_EQ(vehPos[k], 0) << k;
        EXPECT_EQ(vehSpeed[k], 0) << k;
    }
    EXPECT_EQ(currentTrain, 1);
    EXPECT_EQ(focusVehicle, 1);
    EXPECT_EQ(consistRebuildDelay, 2);
    // the next run comes from the west, in the player's direction
    seconds(5);
    EXPECT_FLOAT_EQ(vehPos[4], 3140);
    EXPECT_EQ(vehDir[4], 1);
    EXPECT_LT(vehPos[73], vehPos[4]);
}

TEST_F(Express, ACrashHoldsItBackAndRemovesItIfItMoves) {
    seconds(5);
    crashVehicle = 12;
    vehSpeed[4] = -30;
    seconds(1);
    EXPECT_EQ(vehPos[4], 0);
    seconds(3);
    EXPECT_EQ(expressWait, 1);
    crashVehicle = 0;
    // standing off the line after the crash: "placed" with no direction, off the line at rest
    seconds(1);
    EXPECT_EQ(vehPos[4], 0);
    EXPECT_EQ(vehDir[4], 0);
    EXPECT_EQ(lastExpressDir, 0);
    EXPECT_EQ(trainRobot[4], 1);
    // the cycle then starts again with the first run's direction
    seconds(5);
    EXPECT_FLOAT_EQ(vehPos[4], 27620);
}

// In PLAY with a second train, the robot train waits out its countdown until the player is under
// way, runs toward the middle and on to the far end at about the cruising speed, brakes and stops
// there, and is handed back to the countdown. The player takes the upper track at the first loop
// and waits there, clear of the robot's lower track.
TEST(RobotTrain, RunsFromItsCountdownToTheTerminalAndStops) {
    for (int cruise : {45, 60, 75}) {
        SCOPED_TRACE(cruise);
        simh::GameSetup s;
        s.secondTrain = true;
        simh::newGame(s);
        robotSpeedOpt = Byte(cruise);
        const int R = robotLoco;
        ASSERT_GE(R, 1);
        ASSERT_LE(R, 3);
        ASSERT_NE(robotTimer, 0) << "the placement set the countdown";
        const int way = sgn(double(robotTimer) * vehDir[R]);

        simh::tap(VK_UP);
        simh::frames(2);
        simh::tap(VK_SPACE);
        simh::frames(14);
        simh::keyDown(VK_RIGHT);
        simh::frames(36);
        simh::keyUp(VK_RIGHT);
        bool started = false, stopped = false, parked = false;
        double lo = 1e9, hi = -1e9;
        int cruiseFrames = 0;
        for (int f = 0; f < 60 * 900 && !stopped && crashVehicle == 0; ++f) {
            if (!parked && vehTrack[1] == 2 && vehPos[1] > 4000) {
                simh::tap(VK_SPACE);  // brake on, regulator shut
                parked = true;
            }
            simh::frame();
            if (trainRobot[R]) started = true;
            const double W = vehPos[trainWestEnd[vehTrain[R]]], E = vehPos[trainEastEnd[vehTrain[R]]];
            // at speed, away from both ends
            if (started && trainRobot[R] && W > 2485 && E < 28282 && ++cruiseFrames > 60 * 40) {
                lo = std::min(lo, double(vehSpeed[R]) * way);
                hi = std::max(hi, double(vehSpeed[R]) * way);
            }
            stopped = started && !trainRobot[R] && toInt(vehSpeed[R]) == 0;
        }
        const std::string state = simh::describe("crash,game,trains,v1,v" + std::to_string(R));
        ASSERT_EQ(crashVehicle, 0) << state;
        ASSERT_TRUE(started) << state;
        ASSERT_TRUE(stopped) << state;
        EXPECT_GT(lo, cruise - 6.0);
        EXPECT_LT(hi, cruise + 6.0);
        EXPECT_EQ(trainBrake[vehTrain[R]], 1);
        if (way < 0) EXPECT_LT(vehPos[trainWestEnd[vehTrain[R]]], 2485);
        else EXPECT_GT(vehPos[trainEastEnd[vehTrain[R]]], 28282);
        // standing at the terminal, it waits for its next start
        simh::frames(130);
        EXPECT_NE(robotTimer, 0);
    }
}

// R hands a standing train to the robot: full regulator to the front, and then the cruising speed
// is held instead of running away.
TEST(RobotTrain, RKeyDrivesThePlayersTrainAtTheCruisingSpeed) {
    simh::newGame(simh::GameSetup{});
    simh::tap(VK_SPACE);
    simh::frames(240);  // the couplers settle and the train stands
    simh::tap('R');
    EXPECT_EQ(trainRobot[1], 1);
    EXPECT_EQ(trainThrottle[1], 10);
    double lo = 1e9, hi = -1e9;
    for (int f = 0; f < 60 * 120; ++f) {
        simh::frame();
        if (f > 60 * 40) {
            lo = std::min(lo, double(vehSpeed[1]));
            hi = std::max(hi, double(vehSpeed[1]));
        }
    }
    EXPECT_EQ(crashVehicle, 0);
    EXPECT_EQ(trainRobot[1], 1);
    EXPECT_GT(lo, 54);
    EXPECT_LT(hi, 66);
}

// A MailTrain game has the express running on the line under its robot, and later running the
// other way.
TEST(RobotTrain, TheExpressRunsBothWays) {
    simh::GameSetup s;
    s.mode = kModeMailTrain;
    simh::newGame(s);
    bool west = false, east = false;
    for (int f = 0; f < 60 * 900 && !(west && east); ++f) {
        simh::frame();
        if (vehSpeed[4] < -50 && trainRobot[4]) west = true;
        if (vehSpeed[4] > 50 && trainRobot[4]) east = true;
    }
    EXPECT_TRUE(west);
    EXPECT_TRUE(east);
    EXPECT_EQ(crashVehicle, 0);
}
