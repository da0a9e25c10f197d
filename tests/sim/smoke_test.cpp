#include "sim/smoke.h"

#include <algorithm>
#include <cmath>

#include "platform/systime.h"
#include "sim_fixture.h"

namespace {

struct SmokeTest : FlatWorld {
    void resetWorld() override {
        FlatWorld::resetWorld();
        SeedRandom(12345);
    }
};

// What the new puffs of many frames look like for a locomotive in one state.
TEST_F(SmokeTest, NewPuffsByLocomotiveState) {
    struct Case {
        const char* name;
        int track;
        double pos, speed;
        double velXMax;              // largest |smokeVelX| of a new puff
        double riseLo, riseHi;       // smokeRise of a new puff
        bool indoors;
    } cases[] = {
        {"standing on the main line spreads sideways", 1, 10000, 0, 27, -32, -16, false},
        {"just under 3 ft/s still spreads", 1, 10000, -2.9, 27, -33.45, -17.45, false},
        {"at 3 ft/s no extra spread", 1, 10000, 3, 3, -33.5, -17.5, false},
        {"at 40 ft/s the rise is 20 faster", 1, 10000, 40, 3, -52, -36, false},
        {"reversing at 40 ft/s alike", 1, 10000, -40, 3, -52, -36, false},
        // rise -20..-10 minus four times a start height of -4..0
        {"in the west roundhouse on track 5", 5, 2500, 0, 27, -20, 6, true},
        {"in the east roundhouse on track 7", 7, 28200, 5, 3, -20, 6, true},
        {"on track 4 beside the roundhouse", 4, 2500, 5, 3, -34.5, -18.5, false},
        {"at the stall's west edge, outside", 5, 2424, 5, 3, -34.5, -18.5, false},
        {"off the line", 0, 0, 0, 27, -32, -16, false},
    };
    frameDt = 0;  // the new puff keeps the values it was given
    for (const Case& c : cases) {
        createRunState();
        vehTrack[2] = Byte(c.track);
        vehPos[2] = float(c.pos);
        vehSpeed[2] = float(c.speed);
        double velXMax = 0, riseLo = 1e9, riseHi = -1e9, heightLo = 1e9, heightHi = -1e9;
        for (int n = 0; n < 600; ++n) {
            const Byte p = smokeHead[2];
            updateSmoke(2);
            velXMax = std::max(velXMax, double(std::fabs(smokeVelX[2][p])));
            riseLo = std::min(riseLo, double(smokeRise[2][p]));
            riseHi = std::max(riseHi, double(smokeRise[2][p]));
            heightLo = std::min(heightLo, double(smokeHeight[2][p]));
            heightHi = std::max(heightHi, double(smokeHeight[2][p]));
            EXPECT_LE(std::fabs(smokeDriftX[2][p]), 3) << c.name;
            EXPECT_LE(std::fabs(smokeDriftY[2][p]), 3) << c.name;
            EXPECT_LE(std::fabs(smokeVelY[2][p]), 3) << c.name;
        }
        EXPECT_NEAR(velXMax, c.velXMax, c.velXMax > 3 ? 4 : 0) << c.name;
        EXPECT_GE(riseLo, c.riseLo - 1e-3) << c.name;
        EXPECT_LE(riseHi, c.riseHi + 1e-3) << c.name;
        EXPECT_LT(riseLo, c.riseLo + 3) << c.name << ": the whole range is drawn";
        EXPECT_GT(riseHi, c.riseHi - 3) << c.name << ": the whole range is drawn";
        EXPECT_EQ(heightLo, -4) << c.name;
        EXPECT_EQ(heightHi, 0) << c.name;
        EXPECT_EQ(locoIndoors[2] != 0, c.indoors) << c.name;
        EXPECT_EQ(locoIndoors[1], 0) << c.name << ": only its own locomotive";
    }
}

// The ring's head advances one slot a call and wraps; only the head slot gets a new puff.
TEST_F(SmokeTest, HeadWrapsAndOnlyTheHeadIsNew) {
    struct Case { const char* name; int head, calls, headAfter; } cases[] = {
        {"one step", 0, 1, 1}, {"from 254", 254, 1, 255}, {"wraps at 255", 255, 1, 0},
        {"a whole turn", 17, 256, 17}, {"past the wrap", 250, 10, 4},
    };
    frameDt = 0;
    for (const Case& c : cases) {
        createRunState();
        for (int p = 0; p < 256; ++p) smokeHeight[3][p] = 100;  // a marker no new puff can have
        smokeHead[3] = Byte(c.head);
        for (int n = 0; n < c.calls; ++n) updateSmoke(3);
        EXPECT_EQ(smokeHead[3], c.headAfter) << c.name;
        int fresh = 0;
        for (int p = 0; p < 256; ++p) fresh += smokeHeight[3][p] != 100;
        EXPECT_EQ(fresh, std::min(c.calls, 256)) << c.name;
        EXPECT_NE(smokeHeight[3][c.head], 100) << c.name << ": the first new puff is at the old head";
        EXPECT_EQ(smokeHead[1], 0) << c.name << ": the other rings stand";
    }
}

// An older puff drifts by its velocities times the frame time and its rise decays toward +2.5 by a
// fixed step a frame, whatever the frame time.
TEST_F(SmokeTest, OlderPuffsDriftAndTheirRiseDecays) {
    struct Case { const char* name; double dt, velX, velY, rise; int frames; } cases[] = {
        {"one frame at 60 Hz", 1.0 / 60, 12, -6, -30, 1},
        {"one long frame", 0.036, -24, 3, -40, 1},
        {"69 frames halve the rise's distance to +2.5", 1.0 / 60, 2, 2, -30, 69},
        {"no time passes", 0, 5, 5, -20, 10},
        {"a sinking puff settles", 0.02, 0, 0, 10, 100},
    };
    for (const Case& c : cases) {
        createRunState();
        frameDt = float(c.dt);
        const int slot = 200;
        smokeHead[1] = Byte(slot + 1);  // slot 200 is the newest puff but one: every call moves it as old
        smokeDriftX[1][slot] = 1;
        smokeDriftY[1][slot] = -1;
        smokeHeight[1][slot] = -2;
        smokeVelX[1][slot] = float(c.velX);
        smokeVelY[1][slot] = float(c.velY);
        smokeRise[1][slot] = float(c.rise);
        double rise = c.rise, height = -2;
        for (int n = 0; n < c.frames; ++n) {
            rise = float(rise + 0.025 - 0.01 * rise);
            height = float(height + rise * c.dt);
            updateSmoke(1);
        }
        EXPECT_NEAR(smokeDriftX[1][slot], 1 + c.velX * c.dt * c.frames, 1e-3) << c.name;
        EXPECT_NEAR(smokeDriftY[1][slot], -1 + c.velY * c.dt * c.frames, 1e-3) << c.name;
        EXPECT_NEAR(smokeRise[1][slot], 2.5 + (c.rise - 2.5) * std::pow(0.99, c.frames), 1e-3) << c.name;
        EXPECT_NEAR(smokeHeight[1][slot], height, 1e-3) << c.name;
        EXPECT_EQ(smokeVelX[1][slot], float(c.velX)) << c.name << ": the velocities stay";
    }
    EXPECT_NEAR(2.5 + (-30 - 2.5) * std::pow(0.99, 69), 2.5 - 32.5 / 2, 0.02);
}

// The new puff moves in the call that emits it.
TEST_F(SmokeTest, NewPuffMovesInItsFirstFrame) {
    frameDt = 0.03f;
    vehSpeed[1] = 20;
    vehTrack[1] = 1;
    vehPos[1] = 9000;
    SeedRandom(7);
    const int driftX = RandInt(-3, 3), velX = RandInt(-3, 3), driftY = RandInt(-3, 3), velY = RandInt(-3, 3);
    const int height = RandInt(-4, 0), riseDraw = RandInt(-32, -16);
    SeedRandom(7);
    updateSmoke(1);
    EXPECT_FLOAT_EQ(smokeDriftX[1][0], float(driftX + velX * 0.03));
    EXPECT_FLOAT_EQ(smokeDriftY[1][0], float(driftY + velY * 0.03));
    EXPECT_FLOAT_EQ(smokeRise[1][0], float(riseDraw - 10));
    EXPECT_NEAR(smokeHeight[1][0], height + (riseDraw - 10) * 0.03, 1e-5);
}

}  // namespace
