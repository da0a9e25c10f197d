// The pieces of the start of a run that need no display: switch markers and weather maps.
#include "screen/play_session.h"

#include "play_fixture.h"

namespace {

struct MarkerTest : testing::Test {
    void SetUp() override {
        freshPlayState();
        // Track 1 everywhere at y 100; track 2 only where a case puts it (elsewhere 100 apart).
        for (int x = 0; x < kTrackSamples; ++x) trackHeight[x][1] = 100;
    }
    void track2(int x, double dy, float a1 = 10, float a2 = 20) {
        trackHeight[x][2] = toFloat(100 - dy);
        trackAngle[x][1] = a1;
        trackAngle[x][2] = a2;
    }
    int markerCount() {
        int n = 1;
        while (n < 32 && switchX[n] != 0) ++n;
        return n - 1;
    }
};

TEST_F(MarkerTest, DifferenceOfSeventeenTruncatedMakesAMarker) {
    struct { int x; double dy; bool marks; } cases[] = {
        {1000, 17.0, true}, {2000, 17.9, true}, {3000, -17.5, true}, {4000, 16.99, false}, {5000, 18.0, false},
        {6000, -18.0, false},
    };
    for (auto& c : cases) track2(c.x, c.dy);
    buildSwitchMarkers();
    EXPECT_EQ(switchX[0], -400);
    int n = 1;
    for (auto& c : cases) {
        if (!c.marks) continue;
        EXPECT_EQ(switchX[n], c.x) << c.dy;
        ++n;
    }
    EXPECT_EQ(markerCount(), 3);
}

TEST_F(MarkerTest, MarkersAreMoreThan320SamplesApart) {
    track2(1000, 17);
    track2(1320, 17);  // exactly 320 east: none
    track2(1321, 17);
    track2(1500, 17);  // within 320 of 1321
    buildSwitchMarkers();
    EXPECT_EQ(switchX[1], 1000);
    EXPECT_EQ(switchX[2], 1321);
    EXPECT_EQ(markerCount(), 2);
}

TEST_F(MarkerTest, PlaceAndLampAngle) {
    track2(1000, 17.2, 10, 21);
    trackHeight[1001][2] = 100 - 17.1f;  // closer at the next sample: they meet towards the east
    track2(3000, -17.4, -30, -11);
    trackHeight[3001][2] = 100 + 17.9f;  // further apart at the next sample: they part towards the east
    buildSwitchMarkers();
    EXPECT_EQ(switchX[1], 1000);
    EXPECT_EQ(switchY[1], 91);               // Int(0.5 * (100 + 82.8))
    EXPECT_EQ(switchRot[1], 15 + 90);        // Int(15.5) + 90
    EXPECT_EQ(switchX[2], 3000);
    EXPECT_EQ(switchY[2], 108);              // Int(0.5 * (100 + 117.4))
    EXPECT_EQ(switchRot[2], -20 + 90 + 180); // Int(-20.5) truncates toward zero
}

TEST_F(MarkerTest, AtMost31Markers) {
    for (int x = 0; x < kTrackSamples; x += 400) track2(x, 17);
    buildSwitchMarkers();
    EXPECT_EQ(switchX[31], 31 * 400 - 400);
    EXPECT_EQ(switchX[1], 0);
}

TEST_F(MarkerTest, LastSampleReadsNoTrackBeyondTheLine) {
    track2(kTrackSamples - 1, 17);
    buildSwitchMarkers();
    EXPECT_EQ(switchX[1], kTrackSamples - 1);
    // Beyond the line the tracks are 0 apart, less than 17: no parting.
    EXPECT_EQ(switchRot[1], 15 + 90);
}

struct WeatherMapTest : testing::Test {
    void SetUp() override { freshPlayState(); }
    void zoneA(int first, int last, Byte v) {
        for (int c = first; c <= last; ++c) weatherZoneA[c] = v;
    }
};

TEST_F(WeatherMapTest, RampsUpAndDownOver128Cells) {
    zoneA(10, 40, 60);
    buildWeatherMaps();
    EXPECT_EQ(zoneAFirst, 10);
    EXPECT_EQ(zoneALast, 40);
    struct { int m; int v; } cases[] = {
        {0, 0}, {319, 0}, {320, 0}, {340, 0}, {352, 0}, {353, 0}, {416, 30}, {479, 59}, {480, 60}, {800, 60},
        {1120, 60}, {1121, 60}, {1216, 30}, {1279, 0}, {1280, 0}, {3839, 0},
    };
    for (auto& c : cases) EXPECT_EQ(weatherMapA[c.m], c.v) << "map cell " << c.m;
    for (int m = 0; m < 4096; ++m) EXPECT_EQ(weatherMapB[m], 0) << "empty zone B, cell " << m;
}

TEST_F(WeatherMapTest, ZoneToTheLastCellEndsAt119x32) {
    zoneA(90, 119, 80);
    buildWeatherMaps();
    EXPECT_EQ(zoneALast, 119);
    EXPECT_EQ(weatherMapA[119 * 32 - 64], 40);
    EXPECT_EQ(weatherMapA[119 * 32 - 1], 0);
    EXPECT_EQ(weatherMapA[119 * 32], 0);
    EXPECT_EQ(weatherMapA[3839], 0);
}

TEST_F(WeatherMapTest, RebuiltFromTheZonesAtEveryStart) {
    zoneA(10, 40, 60);
    buildWeatherMaps();
    for (int c = 0; c < 128; ++c) weatherZoneA[c] = 0;
    buildWeatherMaps();
    for (int m = 0; m < 4096; ++m) ASSERT_EQ(weatherMapA[m], 0) << "a zone with no filled cell leaves the map clear, cell " << m;
}

}  // namespace
