/*
 * Checks the data bar in two ways: by the text and colour that dataBarFigures() works out from the
 * global play state, and by the globals and the sound channel that change when
 * drawDataBarAndBanners() runs. Most tests are tables whose rows set globals, make one call and
 * compare. The state is shared, so the fixture resets it before each test, and a table whose rows
 * would disturb each other calls reset() again per row. The crash, bend, counter and weather tests
 * do the opposite: their calls build on what the previous call left behind, so their order
 * matters.
 */
#include "screen/data_bar.h"

#include <vector>

#include "core/assets.h"
#include "platform/audio.h"
#include "play_fixture.h"

namespace {

// Full daylight: g = 255, so f = 0.875 gives 223 and f = 0.999 gives 254.
const BarRGB kGrey{223, 223, 223}, kGreen{0, 223, 0}, kRed{223, 0, 0}, kRed999{254, 0, 0}, kYellow{223, 223, 0};

// Uses EXPECT rather than ASSERT, so one bad row reports every field that differs and the table
// still runs on; name tells which row failed.
void expectFigure(const BarFigure& f, const char* text, BarRGB colour, const std::string& name) {
    EXPECT_TRUE(f.shown) << name;
    EXPECT_EQ(f.text, text) << name;
    EXPECT_EQ(f.colour.r, colour.r) << name;
    EXPECT_EQ(f.colour.g, colour.g) << name;
    EXPECT_EQ(f.colour.b, colour.b) << name;
}

struct DataBarTest : testing::Test {
    void SetUp() override { reset(); }
    // The state every test and every case of a table starts from.
    static void reset() {
        freshPlayState();
        // The colour constants above hold only at this light level; a test that changes it must
        // work out its own values.
        lightLevel = 1;
        currentTrain = currentTrainId = 1;
        focusVehicle = 1;
        vehDir[1] = 1;
        trainSupplied[1] = 1;
        // 80 lies in the green band, so no supply figure shows a shortage unless a test asks for
        // one.
        trainWaterPct[1] = trainCoalPct[1] = trainSandPct[1] = 80;
        leadAngleNow = leadAnglePrev = 0;
    }
};

// Feet per second become miles per hour times 0.6818, cut to a whole number: 73.4 gives 50.05,
// shown as 50, or 80.5 km/h, shown as 80. The text has no sign; the sign of speed times facing
// picks green or red, and a bend warning replaces either with yellow.
TEST_F(DataBarTest, SpeedInMilesAndKilometres) {
    struct Case { const char* name; float ftPerS; int dir; Byte kph; int angleTurn; const char* text; BarRGB colour; bool warn; };
    const Case cases[] = {
        {"reversing at 3 mph", -4.5f, 1, 0, 0, "3", kRed, false},
        {"standing", 0, 1, 0, 0, "0", kGrey, false},
        {"under 1 mph forward", 1.0f, 1, 0, 0, "0", kGrey, false},
        {"1.5 mph forward", 2.2f, 1, 0, 0, "1", kGreen, false},
        {"facing west, running west: forward", -20, -1, 0, 0, "13", kGreen, false},
        {"facing west, running east: reversing", 20, -1, 0, 0, "13", kRed, false},
        {"50 mph in a sharp bend, km/h", 73.4f, 1, 1, 40, "80", kYellow, true},
        {"50 mph, turn of exactly 28: no warning", 73.4f, 1, 0, 28, "50", kGreen, false},
        {"just under 49 mph in a sharp bend: no warning", 71.8f, 1, 0, 40, "48", kGreen, false},
        {"reversing fast in a bend warns too", -73.4f, 1, 0, -40, "50", kYellow, true},
    };
    for (const Case& c : cases) {
        vehSpeed[1] = c.ftPerS;
        vehDir[1] = c.dir;
        optKph = c.kph;
        // The base is not zero, so the warning must come from the difference of the two samples:
        // in the row with a turn of 28 the new angle alone is 38, which would wrongly warn.
        leadAnglePrev = 10;
        leadAngleNow = 10 + c.angleTurn;
        DataBarFigures f = dataBarFigures();
        expectFigure(f.speed, c.text, c.colour, c.name);
        EXPECT_EQ(f.bendWarning, c.warn) << c.name;
    }
}

// One degree is about 1.75 percent, so 0.3 degrees gives 0.52 and rounds to 1, while 0.28 gives
// 0.49 and rounds to 0. The text drops the sign, which only gradePercent keeps.
TEST_F(DataBarTest, GradeRoundsHalfAwayFromZero) {
    struct { float deg; const char* text; int signedPct; } cases[] = {
        {0, "0", 0}, {1, "2", 2}, {-1, "2", -2}, {0.3f, "1", 1}, {0.28f, "0", 0}, {-0.3f, "1", -1}, {3, "5", 5}, {-3, "5", -5},
    };
    for (auto& c : cases) {
        vehGrade[1] = c.deg;
        DataBarFigures f = dataBarFigures();
        expectFigure(f.grade, c.text, kGrey, "grade " + std::to_string(c.deg));
        EXPECT_EQ(f.gradePercent, c.signedPct) << c.deg;
    }
    // The grade is the close-up's focus vehicle's, not the locomotive's.
    vehGrade[1] = 0;
    // Vehicle 1 is now level, so a "2" can come only from vehicle 12.
    vehGrade[12] = 1;
    focusVehicle = 12;
    EXPECT_EQ(dataBarFigures().grade.text, "2");
}

// A notch counts as ten percent, and notch times facing gives the colour: -10 facing west is +10,
// a green 100.
TEST_F(DataBarTest, ThrottleSignFollowsTheWayTheLocomotiveFaces) {
    struct { int notch, dir; const char* text; BarRGB colour; } cases[] = {
        {5, 1, "50", kGreen}, {-3, 1, "30", kRed}, {5, -1, "50", kRed}, {-10, -1, "100", kGreen}, {0, 1, "0", kGrey},
    };
    for (auto& c : cases) {
        trainThrottle[1] = c.notch;
        vehDir[1] = c.dir;
        expectFigure(dataBarFigures().throttle, c.text, c.colour, "notch " + std::to_string(c.notch));
    }
}

// The hour is 12 + timeOfDay / 15 in whole numbers, wrapped after 24: 195 gives 25, shown as 1,
// while 180 stays 24. Division and remainder keep the sign, which is why the lowest Int ends at
// -20.
TEST_F(DataBarTest, HourOfTheDayClock) {
    struct { int tod; const char* hour; } cases[] = {
        {0, "12"}, {15, "13"}, {179, "23"}, {180, "24"}, {195, "1"}, {359, "11"}, {-60, "8"},
        // the settings file may hold any Int: the hour must still be worked without overflow
        {2147483647, "20"}, {-2147483647 - 1, "-20"},
    };
    for (Byte mode : {Byte(kModePlay), Byte(kModeDispatcher)})
        for (auto& c : cases) {
            gameMode = mode;
            timeOfDay = c.tod;
            expectFigure(dataBarFigures().clock, c.hour, kGrey, "timeOfDay " + std::to_string(c.tod));
        }
}

// The bands change at exactly 20 and 40. Water and sand share the brighter red of factor 0.999,
// while coal uses the ordinary 0.875.
TEST_F(DataBarTest, SupplyColours) {
    struct { Byte pct; BarRGB water, coal; } cases[] = {
        {0, kRed999, kRed}, {19, kRed999, kRed}, {20, kYellow, kYellow}, {39, kYellow, kYellow},
        {40, kGreen, kGreen}, {100, kGreen, kGreen},
    };
    for (auto& c : cases) {
        trainWaterPct[1] = trainCoalPct[1] = trainSandPct[1] = c.pct;
        DataBarFigures f = dataBarFigures();
        const std::string n = std::to_string(c.pct) + "%";
        expectFigure(f.water, std::to_string(c.pct).c_str(), c.water, "water " + n);
        expectFigure(f.coal, std::to_string(c.pct).c_str(), c.coal, "coal " + n);
        expectFigure(f.sand, std::to_string(c.pct).c_str(), c.water, "sand " + n);
    }
}

TEST_F(DataBarTest, PressureFollowsTheFire) {
    steamPressure[1] = 151.7f;
    expectFigure(dataBarFigures().pressure, "151", kGrey, "fire alight");
    // steamPressure still holds 151.7 here; the dead fire alone forces the red 0.
    trainSupplied[1] = 0;
    expectFigure(dataBarFigures().pressure, "0", kRed, "fire out");
}

// The bonus is cut to whole tens but coloured by its uncut value, so -5 reads as a red 0. A huge
// bonus is held at 2147483647 tens, and the lowest score needs a type wider than Int for its
// magnitude.
TEST_F(DataBarTest, ScheduleScoreAndFramesByMode) {
    enum Figure { kClock, kFrames };
    struct Case {
        const char* name;
        int mode;
        float bonus;
        int score;
        Figure figure;
        const char* text;
        BarRGB colour;
    };
    const Case cases[] = {
        {"frames in PLAY", kModePlay, 0, 0, kFrames, "60", kGrey},
        {"bonus -5", kModeMailTrain, -5, 0, kClock, "0", kRed},
        {"bonus 123.4", kModeMailTrain, 123.4f, 0, kClock, "120", kGreen},
        // a finished Dispatcher game shows the schedule under its clock label
        {"finished Dispatcher", kModeDispatcherDone, 123.4f, 0, kClock, "120", kGreen},
        {"score -40", kModeDispatcher, 0, -40, kFrames, "40", kRed},
        {"score 0", kModeDispatcher, 0, 0, kFrames, "0", kGreen},
        {"lowest score", kModeDispatcher, 0, -2147483647 - 1, kFrames, "2147483648", kRed},  // a crafted settings file
        {"huge bonus", kModeMailTrain, 3.0e38f, 0, kClock, "21474836470", kGreen},
    };
    for (const Case& c : cases) {
        reset();
        gameMode = toByte(c.mode);
        mailBonus = c.bonus;
        score = c.score;
        // Set in every row, so the score rows also prove that the score takes the place of the
        // frame rate.
        fpsText = "60";
        const DataBarFigures f = dataBarFigures();
        expectFigure(c.figure == kClock ? f.clock : f.frames, c.text, c.colour, c.name);
    }
}

// 0.875 * 91 is 79.6, cut to 79.
TEST_F(DataBarTest, ColoursDarkenWithTheLight) {
    lightLevel = 0.14966f;  // midnight: g = 91
    DataBarFigures f = dataBarFigures();
    EXPECT_EQ(f.grade.colour.r, 79);
    EXPECT_EQ(f.water.colour.g, 79);
}

// The two ends differ in position and track, so mixing them up would read another cell. Angles are
// cut toward zero: 33.9 to 33 and -12.5 to -12.
TEST_F(DataBarTest, BendSampleOnceASecondAtTheLeadingEnd) {
    trainEastEnd[1] = 1;
    trainWestEnd[1] = 13;
    vehPos[1] = 500;
    vehTrack[1] = 2;
    vehPos[13] = 400;
    vehTrack[13] = 1;
    trackAngle[500][2] = 33.9f;
    trackAngle[400][1] = -12.5f;
    vehSpeed[1] = 10;
    framesThisSecond = 11;
    drawDataBarAndBanners();
    EXPECT_EQ(leadAngleNow, 0) << "no sample away from count 12";
    framesThisSecond = 12;
    drawDataBarAndBanners();
    EXPECT_EQ(leadAngleNow, 33);
    EXPECT_EQ(leadAnglePrev, 0);
    // The frame count is still 12, so the next call samples again and moves 33 to leadAnglePrev.
    vehSpeed[1] = -10;  // running west: the west end leads
    drawDataBarAndBanners();
    EXPECT_EQ(leadAngleNow, -12);
    EXPECT_EQ(leadAnglePrev, 33);
}

TEST_F(DataBarTest, FrameCountersCountDown) {
    consistRebuildDelay = 2;
    holdFrames = 1;
    drawDataBarAndBanners();
    EXPECT_EQ(consistRebuildDelay, 1);
    EXPECT_EQ(holdFrames, 0);
    drawDataBarAndBanners();
    EXPECT_EQ(consistRebuildDelay, 0);
    EXPECT_EQ(holdFrames, 0) << "stays at 0";
    drawDataBarAndBanners();
    EXPECT_EQ(consistRebuildDelay, 0);
}

// A crash is remembered even while sounds are off, so switching them on does not replay it. Only a
// change to another vehicle, or a return to 0 in between, lets a crash sound.
TEST_F(DataBarTest, CrashSoundOncePerCrash) {
    UseRecordingAudio();
    if (!chan[5]) chan[5] = AllocChannel();
    if (!sndCrash) sndCrash = SoundFromSamples(std::vector<short>(2205, 1000), 22050, false);
    lastCrashSeen = 0;
    auto starts = [] { return GetChannelState(chan[5]).starts; };
    // The channel may have played before, so starts are counted relative to this value.
    const int before = starts();
    struct { const char* name; Byte crash; Byte sounds; int more; } steps[] = {
        {"sounds off: a new crash stays silent", 20, 0, 0},
        {"switching the option on later starts nothing", 20, 1, 0},
        {"a second crash of another vehicle sounds", 21, 1, 1},
        {"the same crash in the next frame", 21, 1, 0},
        {"crash over", 0, 1, 0},
        {"a new crash of the first vehicle sounds again", 20, 1, 1},
    };
    int expected = before;
    for (auto& s : steps) {
        crashVehicle = s.crash;
        optOtherSounds = s.sounds;
        drawDataBarAndBanners();
        expected += s.more;
        EXPECT_EQ(starts(), expected) << s.name;
    }
    crashVehicle = 0;
}

// The map cell is the position divided by 8, cut down: 10007 falls in cell 1250 just as 10000
// does.
TEST_F(DataBarTest, WeatherSampledAtEachLocomotiveEverySecondFrame) {
    weatherMapA[0] = 7;
    weatherMapB[0] = 8;
    weatherMapA[1250] = 40;  // 10000 / 8
    weatherMapB[1250] = 30;
    vehPos[1] = 10000;
    vehPos[2] = 10007;
    // Cell 0 holds 7 and 8, so a reading of 0 would mean the locomotive was skipped.
    vehPos[3] = 0;  // off the line: cell 0
    vehPos[4] = 0;
    oddFrame = 1;
    drawDataBarAndBanners();
    EXPECT_EQ(trainWeatherA[1], 0) << "odd frames do not sample";
    oddFrame = 0;
    drawDataBarAndBanners();
    EXPECT_EQ(trainWeatherA[1], 40);
    EXPECT_EQ(trainWeatherB[1], 30);
    EXPECT_EQ(trainWeatherA[2], 40);
    EXPECT_EQ(trainWeatherA[3], 7);
    EXPECT_EQ(trainWeatherB[4], 8);
    optWeather = 0;
    drawDataBarAndBanners();
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(trainWeatherA[k], 0) << k;
        EXPECT_EQ(trainWeatherB[k], 0) << k;
    }
}

TEST_F(DataBarTest, CompletionTakesTheHighScore) {
    struct { Byte mode; int score, hi, wantHi; } cases[] = {
        {kModeDispatcherDone, 60, 50, 60}, {kModeDispatcherDone, 50, 50, 50}, {kModeDispatcherDone, 40, 50, 50},
        {kModeMailTrainDone, 70, 10, 70}, {kModeMailTrainDone, -5, 0, 0},
    };
    for (auto& c : cases) {
        reset();
        gameMode = c.mode;
        score = c.score;
        // Both records start equal, so a write to the wrong one shows up.
        hiScoreDispatcher = hiScoreMail = c.hi;
        gameOver = 0;
        drawDataBarAndBanners();
        EXPECT_EQ(c.mode == kModeDispatcherDone ? hiScoreDispatcher : hiScoreMail, c.wantHi) << int(c.mode) << " " << c.score;
        EXPECT_EQ(c.mode == kModeDispatcherDone ? hiScoreMail : hiScoreDispatcher, c.hi) << "the other mode's record is untouched";
        EXPECT_EQ(gameOver, 1);
    }
    reset();
    gameMode = kModeDispatcher;
    drawDataBarAndBanners();
    EXPECT_EQ(gameOver, 0) << "a game in progress is not over";
}

}  // namespace
