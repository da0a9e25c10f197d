// The built line against the figures the landscape picture and the other modules rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/run_state.h"
#include "sim/line_builder.h"

namespace {

using Stretch = std::pair<int, int>;

// The suite builds the line once and its tests then read the shared global tables, so a test that
// changed an entry would change what later tests see. The rebuild test at the end calls buildLine
// again and relies on getting identical contents.
class LineBuild : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        createRunState();
        buildLine();
    }
    // A height of exactly 0 is the mark for no track at that sample. Angle and grade cannot serve
    // for this, as both may be 0 on real track.
    static bool present(int x, int t) { return trackHeight[x][t] != 0; }
    // Turns one track's column into its runs of present samples, west to east, with both ends
    // inclusive. Here first is the start of the open run, or -1 between runs: on track 1, sample
    // 1203 opens a run and the zero at 29501 closes it as {1203, 29500}.
    static std::vector<Stretch> stretches(int t) {
        std::vector<Stretch> out;
        int first = -1;
        for (int x = 0; x < kTrackSamples; ++x) {
            if (present(x, t) && first < 0) first = x;
            if (!present(x, t) && first >= 0) {
                out.push_back({first, x - 1});
                first = -1;
            }
        }
        // A run that reaches the last sample meets no zero to close it, so it is closed here.
        if (first >= 0) out.push_back({first, kTrackSamples - 1});
        return out;
    }
};

TEST_F(LineBuild, WestEndAndColumnZeroStayEmpty) {
    for (int x = 0; x <= 1024; ++x)
        for (int t = 0; t < kTrackCount; ++t) {
            ASSERT_EQ(trackHeight[x][t], 0) << "x " << x << " t " << t;
            ASSERT_EQ(trackAngle[x][t], 0) << "x " << x << " t " << t;
            ASSERT_EQ(trackGrade[x][t], 0) << "x " << x << " t " << t;
        }
    // Track 0 is what vehTrack holds for a derailed vehicle, so its column must show no track at
    // any x.
    for (int x = 0; x < kTrackSamples; ++x) {
        ASSERT_EQ(trackHeight[x][0], 0);
        ASSERT_EQ(trackAngle[x][0], 0);
        ASSERT_EQ(trackGrade[x][0], 0);
    }
    EXPECT_EQ(trackSamples, 30720);
}

TEST_F(LineBuild, EveryTrackExistsExactlyWhereTheLandscapeExpectsIt) {
    // Indexed by track number, with an empty entry for track 0. The comparison is exact, so a run
    // shifted by one sample or split by a one-sample gap fails.
    const std::vector<Stretch> expected[8] = {
        {},
        {{1203, 29500}},
        {{1203, 2149}, {3563, 4586}, {5220, 5846}, {7301, 8574}, {9113, 9880}, {13311, 14002},
         {16008, 16758}, {18792, 19657}, {21606, 22198}, {23739, 24459}, {25213, 25821},
         {26234, 27107}, {28579, 29500}},
        {{1279, 1432}, {1463, 1647}, {1669, 1857}, {1884, 2181}, {5130, 5374}, {8970, 9525},
         {10260, 11051}, {11745, 12594}, {13340, 13749}, {14435, 16833}, {21662, 22115},
         {25266, 25369}, {25640, 25764}, {28530, 28836}, {28876, 28978}, {29322, 29423}},
        {{1424, 2354}, {5130, 5625}, {8970, 9525}, {14801, 15935}, {16140, 16690}, {21570, 21886},
         {28369, 29515}},
        {{1331, 2538}, {5183, 5415}, {13470, 13674}, {15728, 16080}, {21544, 21956}, {28190, 28789},
         {28958, 29515}},
        {{1331, 1965}, {1976, 2057}, {2165, 2533}, {28195, 28429}, {28876, 29500}},
        {{1331, 2179}, {2314, 2533}, {28195, 28429}, {28976, 29500}},
    };
    for (int t = 1; t <= 7; ++t) EXPECT_EQ(stretches(t), expected[t]) << "track " << t;
}

TEST_F(LineBuild, TunnelTableAndPictureWidths) {
    struct Row { int start, end, picY, span; };
    // The rows are not sorted by position: 8 lies west of 0, and 9 starts at 27900, inside 7,
    // which ends at 28041. Code that searches the table cannot stop at the first tunnel beyond x.
    const Row expected[10] = {
        {2894, 3328, 0, 434},     {7751, 8186, 232, 435},   {12739, 13016, 0, 277},
        {14736, 15238, 230, 502}, {17763, 18128, -17, 365}, {20317, 20685, 0, 368},
        {24505, 24822, 0, 317},   {27582, 28041, 86, 459},  {2415, 2745, 0, 330},
        {27900, 28310, 0, 410},
    };
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE("tunnel " + std::to_string(i));
        EXPECT_EQ(tunnelStart[i], expected[i].start);
        EXPECT_EQ(tunnelEnd[i], expected[i].end);
        EXPECT_EQ(tunnelPicY[i], expected[i].picY);
        EXPECT_EQ(tunnelEnd[i] - tunnelStart[i], expected[i].span);
    }
}

TEST_F(LineBuild, StallTracksMeetTheTurntableCentres) {
    struct Case { int x, track; double y, tolerance; float heading; };
    // At each centre the three tracks nearly coincide, 119.70 to 120.07 at the west one, while
    // their headings differ by 18 either way.
    const Case cases[] = {
        {2345, 5, 119.70, 0.005, 0},   {2345, 6, 119.76, 0.005, -18},  {2345, 7, 120.07, 0.005, 18},
        {28392, 5, 104.139, 0.0005, 0}, {28392, 6, 104.39, 0.005, -18}, {28392, 7, 104.41, 0.005, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("x " + std::to_string(c.x) + " track " + std::to_string(c.track));
        EXPECT_NEAR(trackHeight[c.x][c.track], c.y, c.tolerance);
        EXPECT_EQ(trackAngle[c.x][c.track], c.heading);
    }
    // Track 5 runs straight across both decks.
    for (int centre : {2345, 28392})
        for (int dx = -20; dx <= 20; ++dx) EXPECT_EQ(trackHeight[centre + dx][5], trackHeight[centre][5]) << centre + dx;
}

TEST_F(LineBuild, MainLineStartsLevelAtItsFirstHeight) {
    EXPECT_EQ(trackHeight[1202][1], 0);
    // The factor is a float widened to double, and the product is rounded to float once. Writing
    // 1.558 as a double could give a different last bit and fail this exact comparison.
    EXPECT_EQ(trackHeight[1203][1], toFloat(171 * double(1.558f)));
    EXPECT_NEAR(trackHeight[1203][1], 266.418, 1e-4);
    EXPECT_EQ(trackAngle[1203][1], 0);
}

// At 0.00173025 degrees per counter, the dynamics step's cap of 1.721 is reached near 995. Both
// extremes lie past it: 1516 would give about 2.62 degrees and -1212 about -2.10.
TEST_F(LineBuild, GradeCounters) {
    int lo = 0, hi = 0;
    for (int x = 0; x < kTrackSamples; ++x) {
        lo = std::min(lo, trackGrade[x][1]);
        hi = std::max(hi, trackGrade[x][1]);
        ASSERT_EQ(trackGrade[x][6], 0) << x;
        ASSERT_EQ(trackGrade[x][7], 0) << x;
    }
    EXPECT_EQ(lo, -1212);
    EXPECT_EQ(hi, 1516);
}

TEST_F(LineBuild, PresentSamplesLieOnThePlan) {
    // The starting values lie outside the range of heights, so the first present sample replaces
    // both. Absent samples are skipped because their 0 would become the minimum.
    float lo = 1e9f, hi = -1e9f;
    for (int x = 0; x < kTrackSamples; ++x)
        for (int t = 1; t <= 7; ++t)
            if (present(x, t)) {
                lo = std::min(lo, trackHeight[x][t]);
                hi = std::max(hi, trackHeight[x][t]);
            }
    // Above 2 everywhere, or the dynamics would derail a vehicle on a present track.
    EXPECT_NEAR(lo, 9.6, 0.005);
    EXPECT_GT(hi, 326.5f);
    EXPECT_LT(hi, 327.0f);
}

TEST_F(LineBuild, ParallelRunsLieBesideTheMainLineAndTaperIntoIt) {
    const Stretch runs[] = {{3563, 4586}, {18792, 19657}, {23739, 24459}, {25213, 25821}};
    for (const Stretch& r : runs) {
        SCOPED_TRACE("run from " + std::to_string(r.first));
        for (int x = r.first; x <= r.second; ++x)
            ASSERT_LE(trackHeight[x][2], trackHeight[x][1]) << x;
        // A turnout at each end: within 3 of the main line.
        EXPECT_LT(std::fabs(trackHeight[r.first][2] - trackHeight[r.first][1]), 3.0f);
        EXPECT_LT(std::fabs(trackHeight[r.second][2] - trackHeight[r.second][1]), 3.0f);
    }
}

// These figures come out only when every stored value is rounded to 32 bits: built in doubles,
// track 2 ends 3.3 units from the main line at 8574 (no turnout) and track 1 bends over 3 units
// further north near 12,800.
TEST_F(LineBuild, SinglePrecisionKeepsTheTurnoutAndTheBends) {
    EXPECT_LT(std::fabs(trackHeight[8574][2] - trackHeight[8574][1]), 3.0f);
    // The turnout has to fall on the last present sample, so the track must end right here.
    EXPECT_EQ(trackHeight[8575][2], 0);
    struct Case { int x; double y; };
    const Case mainLine[] = {{12523, 118.156}, {12800, 126.412}, {12912, 239.887}, {13075, 308.0755}};
    for (const Case& c : mainLine)
        EXPECT_NEAR(trackHeight[c.x][1], c.y, 0.001) << c.x;
}

TEST_F(LineBuild, HeadingIsStoredWhereTheTrackIsAbsent) {
    // Headings are written for every sample, so readers must test the height first.
    bool angleWithoutTrack = false;
    for (int x = 0; x < kTrackSamples && !angleWithoutTrack; ++x)
        for (int t = 1; t <= 7; ++t)
            if (!present(x, t) && trackAngle[x][t] != 0) angleWithoutTrack = true;
    EXPECT_TRUE(angleWithoutTrack);
}

TEST_F(LineBuild, RebuildingGivesTheSameTables) {
    // Static storage keeps these full-size copies off the stack. They are taken before the second
    // build, which overwrites the originals.
    static float height[kTrackSamples][kTrackCount];
    static Int grade[kTrackSamples][kTrackCount];
    std::memcpy(height, trackHeight, sizeof height);
    std::memcpy(grade, trackGrade, sizeof grade);
    buildLine();
    // Comparing bytes allows no rounding difference. It also catches state carried over from the
    // first build, such as grade counters added onto their old values.
    EXPECT_EQ(std::memcmp(height, trackHeight, sizeof height), 0);
    EXPECT_EQ(std::memcmp(grade, trackGrade, sizeof grade), 0);
    EXPECT_EQ(tunnelStart[1], 7751);
    EXPECT_EQ(tunnelStart[8], 2415);
}

}  // namespace
