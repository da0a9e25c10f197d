// Start-up asset loading over the generated files: handles, flags, cells, channels, fonts, sprites.
#include <gtest/gtest.h>

#include <set>

#include "assets_fixture.h"
#include "core/assets.h"
#include "platform/audio.h"
#include "platform/decode_ahead.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/stream.h"

using namespace assets_test;

namespace {

class AssetLoading : public ::testing::Test {
protected:
    // Loading runs once per process and its results are shared by the whole suite, even when the
    // suite is repeated. The files must be registered and the recording audio chosen before
    // loadAssets, which works from both. The decode-ahead totals are running counts, so they are
    // read on either side of the load and subtracted, which leaves out anything decoded earlier.
    static void SetUpTestSuite() {
        static bool loaded = false;
        if (loaded) return;
        loaded = true;
        registerGeneratedFiles();
        UseRecordingAudio();
        const DecodeAheadCounts before = DecodeAheadTotals();
        loadAssets();
        const DecodeAheadCounts after = DecodeAheadTotals();
        ahead = {after.taken - before.taken, after.dropped - before.dropped, after.missed - before.missed};
    }
    // Holds what the one load added to the totals. It is static because SetUpTestSuite runs
    // without a test object.
    static inline DecodeAheadCounts ahead;
};

// The list decoded ahead is exactly what the loads load: nothing decoded twice, nothing for nothing.
TEST_F(AssetLoading, EveryPictureAndSoundWasDecodedAheadAndTaken) {
    EXPECT_EQ(ahead.taken, 80);  // 72 pictures, 8 sounds
    EXPECT_EQ(ahead.dropped, 0);
    EXPECT_EQ(ahead.missed, 0);
}

// The ASSERT leaves only this helper, so a null image is reported and the caller goes on with its
// next row. x and y start at -1, a value no row expects, so a GetImageHandle that wrote nothing
// would fail even where the handle is 0, 0.
void expectHandle(Image* img, double hx, double hy) {
    ASSERT_NE(img, nullptr);
    double x = -1, y = -1;
    GetImageHandle(img, x, y);
    EXPECT_DOUBLE_EQ(x, hx);
    EXPECT_DOUBLE_EQ(y, hy);
}

TEST_F(AssetLoading, PicturesGetTheirHandles) {
    struct Case { const char* what; Image* img; double hx, hy; };
    // Many handles are the middle of one cell, not of the whole strip: the triangle has four cells
    // of 64 by 64 and its handle is 32, 32. Others sit on an edge or off centre, such as the
    // landscape at 0, 0, so a handle cannot be worked out from the size alone.
    const Case cases[] = {
        {"data bar X", imgDataBarX, 960, 0},    {"data bar Z", imgDataBarZ, 960, 0},
        {"help page", imgRV4Help, 512, 320},     {"Dispatcher banner", imgDspComp, 332, 188},
        {"high score", imgHighScore, 103.5, 19}, {"triangle cell", imgTriangle, 32, 32},
        {"stop", imgStop, 32, 32},               {"turntable", imgTurnTable, 128, 128},
        {"roundhouse roof", imgRHroofH, 212, 128}, {"roundhouse side", imgRHside, 745, 174.5},
        {"red loco top", imgCarTop[1], 64, 64},  {"tank top", imgCarTop[41], 64, 64},
        {"wheel", imgWheel[3], 64, 64},          {"pilot wheel", imgWheelPilot, 16, 16},
        {"bells cell", imgLocoBells, 16, 16},    {"portals cell", imgPortals, 16, 16},
        {"portal head wall", imgPortal8, 0, 320}, {"4-4-0 side", imgCarSide[1], 256, 251},
        {"express side", imgCarSide[4], 256, 251}, {"tender side", imgCarSide[5], 256, 122},
        {"express tender", imgCarSide[8], 256, 122}, {"red baggage", imgCarSide[10], 256, 250},
        {"mail car", imgCarSide[70], 256, 250},  {"track bed", imgTrkBed, 0, 0},
        {"head light", imgHeadLight, 256, 0},    {"lamp post", imgLampPost, 64, 64},
        {"fuel station", imgFueling, 636, 400},  {"fuel door", imgFuelDoor, 371.5, 238},
        {"coal", imgCoalTend, 72, 48},           {"brick wall", imgBrickWall, 512, 192},
        {"mail door", imgMailDoor, 32, 64},      {"smoke", imgSmoke2aa, 16, 16},
        {"landscape", imgBkTk60, 0, 0},          {"tunnel 4", imgTunnel[4], 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectHandle(c.img, c.hx, c.hy);
    }
}

TEST_F(AssetLoading, FlagsAndCells) {
    struct Case { const char* what; Image* img; int flags, frames, w, h; };
    // Width and height are those of one cell. The landscape has 60 cells of 512 columns, so its
    // picture is 60 * 512 = 30720 columns wide. Flags are compared as a whole value, so an extra
    // bit fails as surely as a missing one.
    const Case cases[] = {
        {"landscape", imgBkTk60, 2, 60, 512, 352},   {"tunnel 0", imgTunnel[0], 3, 1, 434, 352},
        {"tunnel 7", imgTunnel[7], 3, 1, 459, 270},  {"smoke", imgSmoke2aa, 0, 1, 32, 32},
        {"triangle", imgTriangle, 15, 4, 64, 64},    {"bells", imgLocoBells, 15, 5, 32, 32},
        {"portals", imgPortals, 15, 2, 32, 32},      {"data bar", imgDataBarY, 15, 1, 1920, 68},
        {"gondola side", imgCarSide[42], 15, 1, 512, 256}, {"tender side", imgCarSide[7], 15, 1, 513, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.img, nullptr);
        EXPECT_EQ(ImageFlags(c.img), c.flags);
        EXPECT_EQ(ImageFrames(c.img), c.frames);
        EXPECT_EQ(ImageWidth(c.img), c.w);
        EXPECT_EQ(ImageHeight(c.img), c.h);
    }
}

// Cell k of the landscape is the picture's columns 512k to 512k + 511: the last one ends the line.
TEST_F(AssetLoading, LandscapeCellsFollowThePicture) {
    // The picture is decoded again here, apart from the loaded image, so the cells are compared
    // with the source pixels and not with themselves.
    Pixmap whole = decodePicture("Grafix/Backgrds/BkTk60.jpg");
    // First, middle and last cell, each sampled at its corners and centre. For k = 59 and x = 511
    // the column is 512 * 59 + 511 = 30719, the last of the picture, and y = 351 is the last of
    // its 352 rows.
    for (int k : {0, 31, 59}) {
        SCOPED_TRACE(k);
        Pixmap* cell = ImagePixmap(imgBkTk60, k);
        ASSERT_NE(cell, nullptr);
        for (int y : {0, 175, 351})
            for (int x : {0, 255, 511}) EXPECT_EQ(cell->at(x, y), whole.at(512 * k + x, y));
    }
}

TEST_F(AssetLoading, OnlyTheKindsSlotsHoldPictures) {
    // The slots expected to hold a picture; every other slot from 0 to 73 must be null. Slots 12,
    // 22 and 32 have a side view but no top view, so code that draws from above cannot take a side
    // picture as proof of a top one.
    const std::set<int> top = {1, 2, 3, 4, 5, 6, 7, 8, 10, 20, 30, 40, 41, 42, 70, 71};
    const std::set<int> side = {1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 20, 22, 30, 32, 40, 41, 42, 70, 71};
    for (int s = 0; s < 74; s++) {
        SCOPED_TRACE(s);
        // Comparing the two truth values checks both directions at once: a missing picture fails,
        // and so does a picture in a slot outside the set.
        EXPECT_EQ(imgCarTop[s] != nullptr, top.count(s) == 1);
        EXPECT_EQ(imgCarSide[s] != nullptr, side.count(s) == 1);
    }
    EXPECT_EQ(imgWheel[0], nullptr);
    EXPECT_EQ(imgWheel[2], nullptr);
    for (int i = 1; i <= 4; i++)
        if (i != 2) {
            EXPECT_NE(imgWheel[i], nullptr) << i;
        }
    // The array has room for ten tunnels but only 0 to 7 have pictures; 8 and 9 must be null.
    for (int i = 0; i < 10; i++) EXPECT_EQ(imgTunnel[i] != nullptr, i < 8) << i;
}

TEST_F(AssetLoading, ChannelsHoldTheirSoundsPaused) {
    struct Case { int ch; Sound* sound; double volume; };
    // Channels 1 to 4 share one sound yet must be separate channels. Channel 12 has no sound cued,
    // because the coupling bump is played on it directly. This test expects channel 12 untouched,
    // so it has to run before CouplingBumpLeavesTheOtherChannelsAlone, which uses the same loaded
    // channels.
    const Case cases[] = {
        {1, sndSteam200, 1},     {2, sndSteam200, 1}, {3, sndSteam200, 1},  {4, sndSteam200, 1},
        {5, sndCrash, 1},        {6, sndBellDingDong, 1}, {7, sndWhsOgg, 0.975}, {9, sndRain, 1},
        {10, sndMetal, 1},       {11, sndRockSlide, 1},   {12, nullptr, 1},
    };
    std::set<Channel*> distinct;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ch);
        ASSERT_NE(chan[c.ch], nullptr);
        distinct.insert(chan[c.ch]);
        ChannelState st = GetChannelState(chan[c.ch]);
        EXPECT_EQ(st.sound, c.sound);
        EXPECT_FALSE(st.playing);
        EXPECT_NEAR(st.volume, c.volume, 1e-9);
        EXPECT_EQ(st.starts, 0);
    }
    // The table has 11 rows, so 11 distinct pointers prove that no two numbers share a channel.
    EXPECT_EQ(distinct.size(), 11u);
    for (int ch : {0, 8, 13, 14, 15}) EXPECT_EQ(chan[ch], nullptr) << ch;
    ASSERT_NE(sndCoupling, nullptr);
}

TEST_F(AssetLoading, SoundsCarryTheirLoopFlagAndLength) {
    struct Case { Sound* s; bool loops; double seconds; int rate; };
    // Lengths may differ by 0.005 seconds, about 220 frames at 44100 Hz or 55 at 11025 Hz, while
    // the rate must match exactly. The lengths all differ, so the trace below can use them to tell
    // the rows apart.
    const Case cases[] = {
        {sndSteam200, true, 2.01, 22050}, {sndCrash, false, 2.74, 44100}, {sndBellDingDong, false, 1.49, 44100},
        {sndWhsOgg, true, 2.00, 11025},   {sndRain, true, 10.0, 48000},   {sndMetal, true, 7.80, 44100},
        {sndCoupling, false, 0.50, 44100}, {sndRockSlide, true, 0.95, 44100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        ASSERT_NE(c.s, nullptr);
        EXPECT_EQ(SoundLoops(c.s), c.loops);
        EXPECT_NEAR(SoundSeconds(c.s), c.seconds, 0.005);
        EXPECT_EQ(SoundRate(c.s), c.rate);
    }
}

// The coupling bump plays on its own channel and leaves the cued loops where they were.
TEST_F(AssetLoading, CouplingBumpLeavesTheOtherChannelsAlone) {
    PlaySound(sndCoupling, chan[12]);
    EXPECT_EQ(GetChannelState(chan[12]).sound, sndCoupling);
    // Channels 1, 7, 9, 10 and 11 have looping sounds cued. They must be neither started nor given
    // the bump's sound.
    for (int ch : {1, 7, 9, 10, 11}) {
        ChannelState st = GetChannelState(chan[ch]);
        EXPECT_FALSE(st.playing) << ch;
        EXPECT_NE(st.sound, sndCoupling) << ch;
    }
    // The channels are shared by the suite, so the bump is stopped before the next test.
    StopChannel(chan[12]);
}

TEST_F(AssetLoading, FontsAndSprites) {
    // The fonts depend on a bold sans font being installed. Without one only these checks are
    // skipped, and the sprites below are still tested.
    if (!FindBoldSansFontPath().empty()) {
        ASSERT_NE(font14, nullptr);
        ASSERT_NE(font32, nullptr);
        EXPECT_LT(FontHeight(font14), FontHeight(font20));
        EXPECT_LT(FontHeight(font20), FontHeight(font32));
    }
    struct Case { Image* img; int w, h; };
    const Case sprites[] = {{sprYellowLamp, 32, 32}, {sprDot, 8, 8},         {sprTwinRect, 64, 16},
                            {sprGreyDisc, 64, 64},   {sprRedCross, 16, 16},  {sprWhiteBar, 380, 32},
                            {sprRedLamp, 32, 32},    {sprFrame64, 64, 32},   {sprFrame720, 720, 32}};
    for (const Case& c : sprites) {
        // The trace number packs the size: 380 by 32 shows as 380032. Sprites of equal size, such
        // as the two lamps, give the same number.
        SCOPED_TRACE(c.w * 1000 + c.h);
        expectHandle(c.img, 0, 0);
        EXPECT_EQ(ImageWidth(c.img), c.w);
        EXPECT_EQ(ImageHeight(c.img), c.h);
        EXPECT_EQ(ImageFrames(c.img), 1);
        EXPECT_EQ(ImageFlags(c.img), 15);
    }
}

// What the loads rely on from the registry: names exact, the prefix in any case, first entry kept.
TEST_F(AssetLoading, RegisteredNamesOpenAsTheLoadsUseThem) {
    const uint8_t* a = nullptr;
    const uint8_t* b = nullptr;
    size_t na = 0, nb = 0;
    ASSERT_TRUE(IncbinData("Incbin::Grafix/Stop.png", &a, &na));
    ASSERT_TRUE(IncbinData("incbin::Grafix/Stop.png", &b, &nb));
    // Equal pointers show that both spellings of the prefix reach the same registered bytes, not
    // two copies.
    EXPECT_EQ(a, b);
    EXPECT_EQ(na, readArt("Grafix/Stop.png").size());
    // Only the prefix ignores case; the file name after it must match exactly.
    EXPECT_FALSE(IncbinData("Incbin::grafix/stop.png", &b, &nb));
    // Registering a name again must be refused and leave the first entry in place. b is looked up
    // afresh afterwards, so the last comparison does not rest on its earlier value. The array is
    // static, so its bytes would stay valid for as long as a registry could point to them.
    static const uint8_t other[4] = {1, 2, 3, 4};
    EXPECT_FALSE(RegisterIncbin("Grafix/Stop.png", other, sizeof other));
    ASSERT_TRUE(IncbinData("Incbin::Grafix/Stop.png", &b, &nb));
    EXPECT_EQ(b, a);
}

}  // namespace
