// Track following where a branch leaves the main track.
#include "sim/dynamics.h"
#include "sim/switches.h"
#include "sim_fixture.h"

namespace {

// Track 2 leaves track 1 at x = 1000 and climbs up the screen (y falling) one unit per 4 samples;
// track 3 leaves it at 3000 and falls down the screen the same way.
struct Turnout : FlatWorld {
    void resetWorld() override {
        FlatWorld::resetWorld();
        for (int x = 1000; x <= 1800; ++x) trackHeight[x][2] = float(kY - (x - 1000) * 0.25);
        for (int x = 3000; x <= 3800; ++x) trackHeight[x][3] = float(kY + (x - 3000) * 0.25);
    }
    static void prefer(bool up) {
        keyUpLatch = up ? 1 : 0;
        keyDownLatch = up ? 0 : 1;
    }
    // Runs a train east over the turnout and returns the tracks of the vehicles once past it.
    static void run(int frames) {
        for (int f = 0; f < frames; ++f) stepVehicleDynamics();
    }
};

}  // namespace

TEST_F(Turnout, LeadingVehicleTakesThePreferredBranchAndTheTrainFollows) {
    struct Case {
        const char* name;
        int branchAt;  // where the branch leaves
        bool up, robot;
        int expected;
    } cases[] = {
        {"up, branch up", 1000, true, false, 2},      {"down, branch up", 1000, false, false, 1},
        {"down, branch down", 3000, false, false, 3}, {"up, branch down", 3000, true, false, 1},
        {"robot takes the lower branch", 3000, true, true, 3},
        {"robot keeps off the upper branch", 1000, true, true, 1},
    };
    for (const Case& c : cases) {
        resetWorld();
        prefer(c.up);
        // locomotive leading east, two coaches behind, coupled
        const double x0 = c.branchAt - 20;
        place(1, x0, 1, 1, 12);
        place(10, x0 - 32, 1, 1, 12);
        place(11, x0 - 64, 1, 1, 12);
        couple(10, 1);
        couple(11, 10);
        trainBrake[1] = 0;
        trainRobot[1] = c.robot;
        holdFrames = 1;  // keep the test to track choice: no derailing on the uneven fixture
        for (int f = 0; f < 60 * 10 && vehPos[11] < c.branchAt + 40; ++f) {
            vehSpeed[1] = vehSpeed[10] = vehSpeed[11] = 12;
            stepVehicleDynamics();
        }
        EXPECT_EQ(vehTrack[1], c.expected) << c.name;
        EXPECT_EQ(vehTrack[10], c.expected) << c.name;
        EXPECT_EQ(vehTrack[11], c.expected) << c.name;
    }
}

// A vehicle standing or creeping below 0.05 ft/s never changes track.
TEST_F(Turnout, StandingVehicleKeepsItsTrack) {
    prefer(true);
    for (double speed : {0.0, 0.04, -0.04}) {
        place(10, 1003, 1, 1, speed);
        followSwitches(10);
        EXPECT_EQ(vehTrack[10], 1) << speed;
    }
}

// A pushed train: the leading car chooses by the preference, the locomotive behind follows it.
TEST_F(Turnout, PushedTrainFollowsItsLeadingCar) {
    prefer(true);
    place(10, 980, 1, 1, 12);
    place(1, 948, 1, 1, 12);
    couple(1, 10);
    holdFrames = 1;
    for (int f = 0; f < 600 && vehPos[1] < 1040; ++f) {
        vehSpeed[1] = vehSpeed[10] = 12;
        stepVehicleDynamics();
    }
    EXPECT_EQ(vehTrack[10], 2);
    EXPECT_EQ(vehTrack[1], 2);
}

// Past the end of its own track a vehicle moves onto a track within 3 at the point behind, and
// with none it keeps its track (so the dynamics find no track under it).
TEST_F(Turnout, OwnTrackEnds) {
    // track 4 runs beside track 1 from 2000 to 2500; a vehicle on it running west off its start
    // moves onto track 1, which lies within 3 of it at the point 8 behind
    for (int x = 2000; x <= 2500; ++x) trackHeight[x][4] = float(kY + 1.5);
    place(10, 1999.5, 4, 0, -12);
    followSwitches(10);
    EXPECT_EQ(vehTrack[10], 1);
    place(11, kTrackEast + 1, 1, 0, 12);  // past the east end of everything
    followSwitches(11);
    EXPECT_EQ(vehTrack[11], 1);
}
