#include "screen/frame_clock.h"

#include <cmath>
#include <vector>

#include "play_fixture.h"

namespace {

struct ClockTest : testing::Test {
    TestClock clock;
    void SetUp() override {
        freshPlayState();
        optDayNight = 0;
        vehPos[4] = 100;  // keeps the express's chuff channel out of it
    }
    // One call at the given gap after the previous one.
    void tick(int ms) {
        clock.now += ms;
        advanceFrameClock();
    }
    // Runs frames at a steady rate for about `seconds`; returns the counts seen after each call.
    std::vector<int> runAt(double fps, double seconds) {
        std::vector<int> counts;
        const double start = clock.now;
        const int frames = int(fps * seconds);
        for (int n = 1; n <= frames; ++n) {
            clock.now = int(std::lround(start + n * 1000.0 / fps));
            advanceFrameClock();
            counts.push_back(framesThisSecond);
        }
        return counts;
    }
};

TEST_F(ClockTest, FrameStepIsTheGapCappedAt36ms) {
    tick(0);  // the first call of the process sees a long gap
    EXPECT_FLOAT_EQ(frameDt, 0.036f);
    EXPECT_FLOAT_EQ(gameTime, 0.036f);
    struct { const char* name; int gap; float dt; } cases[] = {
        {"same millisecond", 0, 0.0f}, {"16 ms", 16, 0.016f}, {"cap", 36, 0.036f},
        {"just over the cap", 37, 0.036f}, {"half a second", 500, 0.036f}, {"clock went back", -200, 0.036f},
        {"1 ms back", -1, 0.001f},
    };
    for (auto& c : cases) {
        const float before = gameTime;
        tick(c.gap);
        EXPECT_FLOAT_EQ(frameDt, c.dt) << c.name;
        EXPECT_GE(frameDt, 0.0f) << c.name;
        EXPECT_NEAR(gameTime - before, c.dt, 1e-6) << c.name;
    }
}

TEST_F(ClockTest, FirstCallsOfTheProcessRollOverWithACountOfOne) {
    EXPECT_TRUE(fpsText.empty());
    tick(0);
    EXPECT_EQ(framesThisSecond, 1);
    EXPECT_TRUE(fpsText.empty());
    tick(16);
    EXPECT_EQ(framesThisSecond, 0);
    EXPECT_EQ(fpsText, "1");
}

TEST_F(ClockTest, SteadyRatesShowAsCounted) {
    struct { double fps; const char* shown; } cases[] = {{60, "60"}, {50, "49"}, {30, "30"}, {20, "19"}};
    for (auto& c : cases) {
        runAt(c.fps, 4);
        EXPECT_EQ(fpsText, c.shown) << c.fps << " frames a second";
    }
}

TEST_F(ClockTest, OnceASecondCountsAndTheirGaps) {
    tick(0);
    runAt(60, 2);
    std::vector<int> counts = runAt(60, 3);
    // A second at 60 frames reaches 59 and passes 0, 8, 12, 16 and 24 exactly once.
    int zeros = 0, twentyFours = 0, top = 0;
    for (int v : counts) {
        zeros += v == 0;
        twentyFours += v == 24;
        top = std::max(top, v);
    }
    EXPECT_EQ(top, 59);
    EXPECT_EQ(zeros, 3);
    EXPECT_EQ(twentyFours, 3);
    // Below 25 a second the count never reaches 24; below 17 never 16.
    counts = runAt(24, 3);
    EXPECT_EQ(*std::max_element(counts.begin(), counts.end()), 23);
    counts = runAt(16, 3);
    EXPECT_EQ(*std::max_element(counts.begin(), counts.end()), 15);
}

TEST_F(ClockTest, RolloverClearsTheOnceASecondFlags) {
    tick(0);
    trackEndEast = 500;
    trackEndWest = 300;
    for (int k = 1; k <= 4; ++k) locoIndoors[k] = trainAtFuel[k] = 1;
    tick(16);  // the second call rolls over (the first reading lies far back)
    EXPECT_EQ(framesThisSecond, 0);
    EXPECT_EQ(trackEndEast, 0);
    EXPECT_EQ(trackEndWest, 0);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(locoIndoors[k], 0) << k;
        EXPECT_EQ(trainAtFuel[k], 0) << k;
    }
    trackEndEast = 500;
    tick(16);
    EXPECT_EQ(trackEndEast, 500) << "a counted frame clears nothing";
}

TEST_F(ClockTest, OddFrameAndFrameCountAlternate) {
    EXPECT_EQ(oddFrame, 1);
    tick(16);
    EXPECT_EQ(oddFrame, 0);
    EXPECT_EQ(frameCount, 1);
    tick(16);
    EXPECT_EQ(oddFrame, 1);
    EXPECT_EQ(frameCount, 2);
}

TEST_F(ClockTest, DayClockStepsEvery720FramesWhileOn) {
    struct { const char* name; int start; int frames; int want; } cases[] = {
        {"719 frames: no step", 10, 719, 10},
        {"720 frames: one step", 10, 720, 11},
        {"three steps", 0, 3 * 720, 3},
        {"359 wraps to 0", 359, 720, 0},
        {"negative counts up through 0", -2, 3 * 720, 1},
    };
    for (auto& c : cases) {
        resetFrameClock();
        optDayNight = 1;
        timeOfDay = c.start;
        for (int i = 0; i < c.frames; ++i) tick(16);
        EXPECT_EQ(timeOfDay, c.want) << c.name;
    }
    // Off: the time of day and the frames towards the next step stand still.
    resetFrameClock();
    optDayNight = 1;
    timeOfDay = 40;
    for (int i = 0; i < 700; ++i) tick(16);
    optDayNight = 0;
    for (int i = 0; i < 5000; ++i) tick(16);
    EXPECT_EQ(timeOfDay, 40);
    optDayNight = 1;
    for (int i = 0; i < 20; ++i) tick(16);
    EXPECT_EQ(timeOfDay, 41);
}

}  // namespace
