// clampSym, the zoom levels with the bonus rate, and the weather zones of a new game.
#include <gtest/gtest.h>

#include <string>

#include "core/run_state.h"
#include "platform/systime.h"
#include "sim/weather_zoom.h"

namespace {

// Checks clampSym, applyZoomLevel and the drawing of the two weather zones against worked values
// and ranges. The zoom and rate tests make a fresh run state, write the option globals, call
// applyZoomLevel and read the resulting globals back. The zone tests seed the random source, draw,
// and then look at the two 128-cell arrays, mostly through zoneOf. Inputs and results all pass
// through globals, so reset, inputs, call and reading have to come in that order.
TEST(ClampSym, LimitsToTheSymmetricRange) {
    struct Case { float limit, x; double expected; };
    const Case cases[] = {
        {10, 12.5f, 10}, {10, -12.5f, -10}, {1.721f, 0.5f, 0.5}, {1.721f, -3, -double(1.721f)},
        {0, 5, 0}, {1, 1, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(clampSym(c.limit, c.x), c.expected) << c.limit << " " << c.x;
}

TEST(ZoomLevel, ViewZoomAndHudScaleByLevelAndWidth) {
    struct Case { int level, width; float viewZoom; double hudScale; };
    const Case cases[] = {
        {1, 1280, 0.85f, 1.0},   {2, 1280, 1.115f, 0.75}, {3, 1280, 1.375f, 0.5},
        {4, 1280, 1.5f, 0.375},  {4, 1920, 1.5f, 0.5625}, {1, 1024, 0.85f, 0.8},
        {3, 1600, 1.375f, 0.625},
    };
    for (const Case& c : cases) {
        createRunState();
        zoomLevel = toByte(c.level);
        screenWidth = c.width;
        applyZoomLevel();
        SCOPED_TRACE("level " + std::to_string(c.level) + " width " + std::to_string(c.width));
        EXPECT_EQ(viewZoom, c.viewZoom);
        EXPECT_FLOAT_EQ(hudScale, c.hudScale);
    }
}

// A level outside 1 to 4 keeps level 2's view zoom, yet the width factor is applied once more to
// the stored HUD scale: 1.125 becomes 1.6875.
TEST(ZoomLevel, UnknownLevelKeepsValuesButScalesHudAgain) {
    for (int level : {0, 5, 255}) {
        createRunState();
        screenWidth = 1920;
        zoomLevel = 2;
        applyZoomLevel();  // 0.75 x 1.5
        zoomLevel = toByte(level);
        applyZoomLevel();
        EXPECT_EQ(viewZoom, 1.115f) << level;
        EXPECT_FLOAT_EQ(hudScale, 0.75 * 1.5 * 1.5) << level;
    }
}

// Each sum is in units of 0.00011, so the odd counts add up to 3.375 and expect a rate of
// 0.00037125.
TEST(BonusRate, FollowsTheDifficultyOptions) {
    struct Case { const char* name; int brakeLink, supplies, weather, dayNight, slope, robotSpeed, cars; double sum; };
    const Case cases[] = {
        {"defaults", 1, 1, 1, 1, 1, 60, 4, 4.5},
        {"easiest", 1, 0, 0, 0, 0, 45, 4, 2.6 + 0.15 + 0.3},
        {"hardest", 0, 1, 1, 1, 3, 75, 8, 2.6 + 0.1 + 0.85 + 0.3 + 0.75 + 0.25 + 0.6},
        // Real division: a slope of 1 still counts a quarter, 5 cars more than 4.
        {"odd counts", 1, 0, 0, 0, 1, 45, 5, 2.6 + 0.25 + 0.15 + 0.375},
    };
    for (const Case& c : cases) {
        createRunState();
        screenWidth = 1280;
        throttleReleasesBrake = toByte(c.brakeLink);
        optVariableSupplies = toByte(c.supplies);
        optWeather = toByte(c.weather);
        optDayNight = toByte(c.dayNight);
        slopeSetting = c.slope;
        robotSpeedOpt = toByte(c.robotSpeed);
        carsTotal = toByte(c.cars);
        applyZoomLevel();
        EXPECT_NEAR(bonusRate, c.sum * 0.00011, 1e-9) << c.name;
    }
    // An untouched new state must give the same rate as the "defaults" row: 4.5 x 0.00011 =
    // 0.000495.
    createRunState();
    applyZoomLevel();
    EXPECT_FLOAT_EQ(bonusRate, 0.000495f);
}

struct Zone { int first = -1, last = -1, cells = 0, intensity = 0; };

// An empty array leaves first and last at -1. The intensity is that of the last filled cell, and a
// hole shows as a count smaller than last - first + 1.
Zone zoneOf(const Byte* cells) {
    Zone z;
    for (int c = 0; c < 128; ++c)
        if (cells[c] != 0) {
            if (z.first < 0) z.first = c;
            z.last = c;
            ++z.cells;
            z.intensity = cells[c];
        }
    return z;
}

TEST(WeatherZones, TwoSeparateZonesOfFixedSizeAndIntensity) {
    // One state serves all the seeds, so cells left over from an earlier draw would show up as
    // holes or as a zone too long.
    createRunState();
    for (int seed = 1; seed <= 3000; ++seed) {
        SeedRandom(seed);
        drawWeatherZones();
        const Zone a = zoneOf(weatherZoneA), b = zoneOf(weatherZoneB);
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_GE(a.cells, 23);
        ASSERT_LE(a.cells, 31);
        ASSERT_GE(b.cells, 23);
        ASSERT_LE(b.cells, 31);
        ASSERT_EQ(a.last - a.first + 1, a.cells);  // no holes
        ASSERT_EQ(b.last - b.first + 1, b.cells);
        ASSERT_GE(a.intensity, 36);
        ASSERT_LE(a.intensity, 88);
        ASSERT_GE(b.intensity, 32);
        ASSERT_LE(b.intensity, 76);
        // Cell 0 is never filled, nor any cell from 120 on.
        ASSERT_GE(std::min(a.first, b.first), 1);
        ASSERT_LE(std::max(a.last, b.last), 119);
        // At least one empty cell between them; zone A on the far side of the line from zone B.
        const bool bWest = (b.first - 1) + (b.cells + 1) / 2 < 60;
        // A zone with start s fills its cells from s + 1, so first - 1 is the start and cells + 1
        // the length. With first 1 and 31 cells the middle is 0 + 16, west of 60, and zone A may
        // begin at 33 at the earliest.
        if (bWest) ASSERT_GE(a.first, b.last + 2);
        else ASSERT_LE(a.last, b.first - 2);
    }
}

TEST(WeatherZones, ZoneBAtTheWestEnd) {
    createRunState();
    int seed = 1;
    for (; seed < 200000; ++seed) {
        SeedRandom(seed);
        drawWeatherZones();
        const Zone b = zoneOf(weatherZoneB);
        if (b.first == 1 && b.cells == 31) break;  // start 0, length 32
    }
    // The break leaves the matching draw in the arrays for the checks below; a search without a
    // match ends with seed at 200000.
    ASSERT_LT(seed, 200000) << "no seed draws zone B at 0 with length 32";
    const Zone a = zoneOf(weatherZoneA);
    EXPECT_EQ(zoneOf(weatherZoneB).last, 31);
    EXPECT_GE(a.first, 33);
}

TEST(WeatherZones, RandomizeReseedsFromTheClock) {
    createRunState();
    SetTestClock([] { return 424242; });
    randomizeWeatherZones();
    SetTestClock(nullptr);
    // The second draw writes into the same arrays, so the first result has to be copied out before
    // it.
    Byte a[128], b[128];
    std::copy(weatherZoneA, weatherZoneA + 128, a);
    std::copy(weatherZoneB, weatherZoneB + 128, b);
    SeedRandom(424242);
    drawWeatherZones();
    EXPECT_TRUE(std::equal(a, a + 128, weatherZoneA));
    EXPECT_TRUE(std::equal(b, b + 128, weatherZoneB));
}

}  // namespace
