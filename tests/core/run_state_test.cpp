// The run state's initial values and constant tables, and the stores of the three number types.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/numbers.h"
#include "core/run_state.h"

namespace {

TEST(Numbers, IntTruncatesTowardZeroAndSaturates) {
    struct Case { double x; Int expected; };
    // Fractions are dropped toward zero, so -2.9 gives -2 and not -3. Values beyond the range,
    // infinities included, stop at the nearest limit, and NaN gives 0. A plain C++ cast would be
    // undefined for these.
    const Case cases[] = {
        {2.9, 2}, {-2.9, -2}, {-0.5, 0}, {0.0, 0}, {2147483647.0, INT32_MAX}, {3e9, INT32_MAX},
        {-2147483648.0, INT32_MIN}, {-1e12, INT32_MIN}, {std::numeric_limits<double>::infinity(), INT32_MAX},
        {-std::numeric_limits<double>::infinity(), INT32_MIN}, {std::nan(""), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(toInt(c.x), c.expected) << c.x;
}

TEST(Numbers, ByteKeepsTheLowEightBits) {
    struct Case { double x; Byte expected; };
    // The value becomes a saturated 32-bit integer first and then loses all but its low eight
    // bits. 257.5 becomes 257 and then 1. 1e10 stops at 0x7FFFFFFF, whose low byte is 255; the low
    // byte of 1e10 itself would be 0.
    const Case cases[] = {{256.0, 0}, {-1.0, 255}, {255.9, 255}, {257.5, 1}, {-256.0, 0}, {std::nan(""), 0}, {1e10, 255}};
    for (const Case& c : cases) EXPECT_EQ(toByte(c.x), c.expected) << c.x;
    EXPECT_EQ(toByte(256), 0);
    EXPECT_EQ(toByte(-1), 255);
    // The subtraction is done in int, so the argument is -1 and wraps to 255.
    EXPECT_EQ(toByte(Byte(0) - 1), 255);  // a ring index stepping back from column 0
}

TEST(Numbers, FloatRoundsToThirtyTwoBits) {
    EXPECT_NE(double(toFloat(0.1)), 0.1);
    EXPECT_EQ(toFloat(0.1), 0.1f);
    // 16777217 is 2^24 + 1, the first whole number a 32-bit float cannot hold; it lies halfway
    // between two floats and rounds to the even one, 16777216.
    EXPECT_EQ(toFloat(16777217.0), 16777216.0f);
}

class FreshRunState : public ::testing::Test {
protected:
    void SetUp() override { createRunState(); }
};

TEST_F(FreshRunState, ScalarsStartAtTheirDefaults) {
    struct Case { const char* name; double value, expected; };
    // Everything is widened to double so that flags, bytes, integers and floats fit one table. The
    // comparison can be exact because the fractional default, 0.75, has an exact binary form. The
    // values are copied when the table is built, after SetUp has reset the state.
    const Case cases[] = {
        {"useDirect3D", double(useDirect3D), 1}, {"colourDepth", double(colourDepth), 32}, {"zoomLevel", double(zoomLevel), 4},
        {"viewZoom", double(viewZoom), 1.0}, {"hudScale", double(hudScale), 0.75}, {"lightLevel", double(lightLevel), 1.0},
        {"keyDownLatch", double(keyDownLatch), 1}, {"oddFrame", double(oddFrame), 1}, {"firstSession", double(firstSession), 1},
        {"trackSamples", double(trackSamples), 30720}, {"throttleReleasesBrake", double(throttleReleasesBrake), 1},
        {"optChugSound", double(optChugSound), 1}, {"optOtherSounds", double(optOtherSounds), 1},
        {"optVariableSupplies", double(optVariableSupplies), 1}, {"slopeSetting", double(slopeSetting), 1},
        {"optLocoSmoke", double(optLocoSmoke), 1}, {"optCarShadows", double(optCarShadows), 1}, {"optWeather", double(optWeather), 1},
        {"optDayNight", double(optDayNight), 1}, {"robotSpeedOpt", double(robotSpeedOpt), 60}, {"gameMode", double(gameMode), 1},
        {"startStation", double(startStation), 1}, {"startEastbound", double(startEastbound), 1}, {"playerLoco", double(playerLoco), 1},
        {"passCars", double(passCars), 4}, {"secondTrain", double(secondTrain), 1}, {"playBlock.spare", double(playBlock.spare), 2},
        {"playBlock.passCars", double(playBlock.passCars), 4}, {"playBlock.carsTotal", double(playBlock.carsTotal), 4}, {"dispBlock.spare", double(dispBlock.spare), 3},
        {"dispBlock.carsTotal", double(dispBlock.carsTotal), 4}, {"dispBlock.timeOfDay", double(dispBlock.timeOfDay), 6},
        {"mailBlock.carsTotal", double(mailBlock.carsTotal), 4}, {"mailBlock.timeOfDay", double(mailBlock.timeOfDay), 18},
        {"carsTotal", double(carsTotal), 4}, {"freightCars", double(freightCars), 0}, {"screenWidth", double(screenWidth), 0},
        {"screenHeight", double(screenHeight), 0}, {"score", double(score), 0}, {"mailBonus", double(mailBonus), 0},
        {"newGameRequest", double(newGameRequest), 0}, {"optSaveOnQuit", double(optSaveOnQuit), 0},
        {"currentTrain", double(currentTrain), 0}, {"currentTrainId", double(currentTrainId), 0},
        {"viewTrainPos", double(viewTrainPos), 0}, {"histCounter", double(histCounter), 62},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value, c.expected) << c.name;
    EXPECT_EQ(makerFolder, "Kelderon");
}

TEST_F(FreshRunState, ModeBlocksStartAtTheirDefaultsAndComeBackOnReset) {
    // block is a reference, so the table reads the live globals. The three blocks differ only in
    // spare and timeOfDay; the other fields are compared with the same numbers for all.
    struct Case { const char* name; const ModeBlock& block; int spare, timeOfDay; };
    const Case cases[] = {{"PLAY", playBlock, 2, 0}, {"Dispatcher", dispBlock, 3, 6}, {"MailTrain", mailBlock, 0, 18}};
    for (const Case& c : cases) {
        const ModeBlock& b = c.block;
        EXPECT_EQ(b.station, 1) << c.name; EXPECT_EQ(b.eastbound, 1) << c.name; EXPECT_EQ(b.loco, 1) << c.name;
        EXPECT_EQ(b.spare, c.spare) << c.name; EXPECT_EQ(b.passCars, 4) << c.name;
        EXPECT_EQ(b.freightCars, 0) << c.name; EXPECT_EQ(b.secondTrain, 1) << c.name;
        EXPECT_EQ(b.carsTotal, 4) << c.name; EXPECT_EQ(b.timeOfDay, c.timeOfDay) << c.name;
    }
    // One field is changed in each block, so a reset that passed over a block would show.
    dispBlock.station = 8; mailBlock.timeOfDay = 3; playBlock.spare = 9;
    createRunState();
    EXPECT_EQ(dispBlock.station, 1); EXPECT_EQ(mailBlock.timeOfDay, 18); EXPECT_EQ(playBlock.spare, 2);
}

TEST(ModeBlockOf, EveryModeButDispatcherAndMailTrainUsesPlay) {
    struct Case { int mode; const ModeBlock* block; };
    // Addresses are compared, because blocks with equal contents would hide a wrong choice. The
    // finished forms of the Dispatcher and mail train modes fall back to the play block, as do 0
    // and 255, so callers get a valid block for these values too.
    const Case cases[] = {
        {kModePlay, &playBlock}, {kModeDispatcher, &dispBlock}, {kModeMailTrain, &mailBlock},
        {0, &playBlock}, {kModeDispatcherDone, &playBlock}, {kModeMailTrainDone, &playBlock}, {255, &playBlock},
    };
    for (const Case& c : cases) EXPECT_EQ(&modeBlockOf(c.mode), c.block) << c.mode;
}

TEST_F(FreshRunState, HalfLengthsBySlotRange) {
    struct Range { int first, last, halfLen, stripHalf; };
    // Both ends are inclusive and the ranges join without gaps from 0 to 73, so all 74 slots are
    // checked. Slots 0 and 9 have zero lengths.
    const Range ranges[] = {
        {0, 0, 0, 0}, {1, 4, 14, 200}, {5, 8, 10, 171}, {9, 9, 0, 0},
        {10, 39, 16, 247}, {40, 69, 14, 225}, {70, 73, 16, 247},
    };
    for (const Range& r : ranges)
        for (int s = r.first; s <= r.last; ++s) {
            EXPECT_EQ(vehHalfLen[s], r.halfLen) << "slot " << s;
            EXPECT_EQ(vehStripHalf[s], r.stripHalf) << "slot " << s;
        }
    // Slots 0 and 9 count as no vehicle.
    EXPECT_LE(vehHalfLen[0], 1);
    EXPECT_LE(vehHalfLen[9], 1);
}

TEST_F(FreshRunState, ChuffTableAndOtherConstants) {
    EXPECT_EQ(chuffTable[0], 0.0f);
    EXPECT_EQ(chuffTable[90], 1.0f);
    EXPECT_EQ(chuffTable[270], 1.0f);
    // The checked points fit a squared sine of the angle in degrees: at 45 that is 0.5, where a
    // plain sine would give about 0.707. The small tolerance allows for float rounding.
    EXPECT_NEAR(chuffTable[45], 0.5, 1e-7);
    for (int d = 0; d < 360; ++d) {
        EXPECT_GE(chuffTable[d], 0.0f) << d;
        EXPECT_LE(chuffTable[d], 1.0f) << d;
    }
    for (int t = 0; t < 5; ++t) EXPECT_EQ(bellFrame[t], 2) << t;
    EXPECT_EQ(tunnelStart[8], 2415);
    EXPECT_EQ(tunnelEnd[8], 2745);
    EXPECT_EQ(tunnelStart[9], 27900);
    EXPECT_EQ(tunnelEnd[9], 28310);
    // Only entries 8 and 9 have preset positions; the first eight start at zero, checked here
    // through the sum of their three values.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(tunnelStart[i] + tunnelEnd[i] + tunnelPicY[i], 0) << i;
}

TEST(RunState, CreateResetsWhatPlayChanged) {
    createRunState();
    // The array writes here go to the last element, such as 87 of 88 or [30719][7], so a reset
    // that stopped short of the end would be caught.
    vehPos[87] = 123;
    trackHeight[30719][7] = 5;
    histPos[73][255] = 1;
    smokeRise[4][255] = 1;
    weatherMapB[4095] = 9;
    zoomLevel = 1;
    passCars = 9;
    carsTotal = 9;
    // Tables meant as constants are overwritten as well, because createRunState must rebuild them
    // and not just clear the changing state.
    tunnelStart[8] = 1;
    chuffTable[90] = 0;
    makerFolder = "x";
    // The mode lists are vectors that grow, so a reset has to empty them and not merely zero their
    // entries.
    modeWidth.assign(3, 1024);
    createRunState();
    EXPECT_EQ(vehPos[87], 0);
    EXPECT_EQ(trackHeight[30719][7], 0);
    EXPECT_EQ(histPos[73][255], 0);
    EXPECT_EQ(smokeRise[4][255], 0);
    EXPECT_EQ(weatherMapB[4095], 0);
    EXPECT_EQ(zoomLevel, 4);
    EXPECT_EQ(carsTotal, 4);
    EXPECT_EQ(tunnelStart[8], 2415);
    EXPECT_EQ(chuffTable[90], 1.0f);
    EXPECT_EQ(makerFolder, "Kelderon");
    EXPECT_TRUE(modeWidth.empty());
}

TEST(RunState, ArraySizes) {
    // vehPos has 14 more entries than the other vehicle arrays: indices 74 to 87 are valid here
    // but run past the end of vehSpeed and vehHalfLen.
    EXPECT_EQ(std::size(vehPos), 88u);
    EXPECT_EQ(std::size(vehSpeed), 74u);
    EXPECT_EQ(std::size(vehHalfLen), 74u);
    EXPECT_EQ(std::size(trainThrottle), 5u);
    EXPECT_EQ(std::size(tenderCoal), 10u);
    EXPECT_EQ(std::size(turntableAngle), 3u);
    // The byte size fixes both the dimensions and the float element type: 30720 * 8 * 4 = 983040
    // bytes. It also requires a true array, since sizeof a pointer or a vector would not give
    // this.
    EXPECT_EQ(sizeof(trackHeight), sizeof(float) * 30720 * 8);
    EXPECT_EQ(std::size(trackHeight[0]), 8u);
    EXPECT_EQ(sizeof(histPos), sizeof(float) * 74 * 256);
    EXPECT_EQ(std::size(weatherMapA), 4096u);
    EXPECT_EQ(std::size(switchState), 32u);
}

}  // namespace
