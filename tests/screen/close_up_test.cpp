// The close-up view on the off-screen driver: the strip layout, the running gear and coal heap in
// pixels, the rain, rolling and loading sounds, the light in tunnels, and the values other parts
// of the game read from it.
#include "screen/close_up_view.h"

#include <cmath>
#include <functional>
#include <limits>
#include <list>
#include <vector>

#include "pixel_fixture.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/systime.h"
#include "screen/camera.h"
#include "screen/close_up_local.h"
#include "screen/game_rules.h"
#include "screen/world_view.h"
#include "sim/play_controls.h"
#include "sim/steam_engine.h"

namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// Every picture the close-up view may draw, so a test starts with none and gets its own back.
struct SavedPictures {
    std::vector<std::pair<Image**, Image*>> saved;
    SavedPictures() {
        for (Image** p : {&imgTrkBed, &imgPortal8, &imgFueling, &imgFuelDoor, &imgBrickWall, &imgRHside, &imgTriangle,
                          &imgHeadLight, &imgLocoBells, &imgWheelPilot, &imgCoalTend, &imgMailDoor, &sprYellowLamp,
                          &sprRedLamp, &sprWhiteBar, &sprDot, &imgWheel[1], &imgWheel[3], &imgWheel[4]})
            keep(p);
        for (Image*& p : imgCarSide) keep(&p);
    }
    void keep(Image** p) {
        saved.push_back({p, *p});
        *p = nullptr;
    }
    ~SavedPictures() {
        for (auto& [p, img] : saved) *p = img;
    }
};

// 1024 x 768 at zoom level 1 with hudScale 1: strip point (x, y) lands on screen pixel
// (512 + x, 729.6 + y) while consistScroll is 0 and the grade is level.
struct CloseUp : OffscreenTest {
    static constexpr double kRail = 0.95 * 768;
    static constexpr double kFocusX = 10000;
    SavedPictures pictures;

    void SetUp() override {
        OffscreenTest::SetUp();
        setScreen(1024, 768, 1);
        hudScale = 1;
        lightLevel = 1;
        optWeather = 0;
        optOtherSounds = 1;
        shownTunnelStart = shownTunnelEnd = 0;
        buildTracks();
        currentTrain = currentTrainId = 1;
        focusVehicle = 1;
        place(1, kFocusX, 1, 1);
        SetClsColor(0, 0, 0);
        Cls();
    }
    // Track 2 runs above track 1 on the screen, track 3 below it, track 4 far below.
    static void buildTracks() {
        for (int x = 0; x < kTrackSamples; ++x) trackHeight[x][1] = 100;
        for (int x = 5000; x < 15000; ++x) {
            trackHeight[x][2] = 80;
            trackHeight[x][3] = 120;
            trackHeight[x][4] = 300;
        }
    }
    static void place(int v, double x, int track, int train, double y = kNone) {
        vehPos[v] = toFloat(x);
        vehY[v] = toFloat(std::isnan(y) ? trackHeight[toInt(x)][track] : y);
        vehTrack[v] = Byte(track);
        vehTrain[v] = Byte(train);
        vehOnRails[v] = track != 0 ? 1 : 0;
        vehDir[v] = 1;
        vehAngle[v] = 0;
    }
    static void couple(int west, int east) {
        coupledEast[west] = Byte(east);
        coupledWest[east] = Byte(west);
    }
    static void clear() {
        SetClsColor(0, 0, 0);
        Cls();
    }
    static RGB at(double x, double y) { return pixelAt(toInt(std::floor(512 + x)), toInt(std::floor(kRail + y))); }
};

// ---- Layout ----

struct Veh {
    int slot;
    double pos;
    int track, train;
    double y = kNone, ofs = 0;
};
struct Want {
    int slot;
    double ofs;
    int layer;
    double alpha;
};
struct LayoutCase {
    const char* name;
    std::vector<Veh> vehicles;
    std::function<void()> extra;  // couplings, delays, crash
    std::vector<Want> want;
    int focusAfter = 1;
};

TEST_F(CloseUp, LayoutOfTheStrip) {
    const LayoutCase cases[] = {
        {"a coupled train end to end, outward from the focus vehicle",
         {{5, 9968, 1, 1}, {10, 9934, 1, 1}, {11, 10050, 1, 1}},
         [] { couple(10, 5); couple(5, 1); couple(1, 11); },
         {{1, 0, 2, 1}, {5, -371, 2, 1}, {10, -789, 2, 1}, {11, 447, 2, 1}}},
        {"exactly 90 degrees across is not snapped to its neighbour",
         {{12, kFocusX, 3, 1, 120, 500}},
         [] { coupledWest[12] = 1; },
         // Only the pull: 5 % of the 500-unit error, truncated.
         {{12, 475, 2, 1}}},
        {"another train above fades behind, below in front, far across nearly gone",
         {{2, 10100, 2, 2}, {3, 10100, 3, 3}, {40, 10100, 4, 0}},
         nullptr,
         {{2, kNone, 1, 1 - 19 * 19 * 0.000125}, {3, kNone, 3, 1 - 19 * 19 * 0.000125}, {40, kNone, 3, 0.01}}},
        {"another train on the same track touches the focus train but never overlaps it",
         {{2, 10030, 1, 2, kNone, 100}},
         nullptr,
         {{2, 400, 2, 0.99}}},
        {"640 units away is not drawn, 639.9 is",
         {{40, 10640, 1, 0}, {41, 10639.9, 1, 0}},
         nullptr,
         {{40, kNone, 0, kNone}, {41, 425, 2, 0.99}}},
        {"while the trains are rebuilt: geometry, then the couplings",
         {{5, 9968, 1, 1, kNone, 77}, {42, 10050, 1, 0, kNone, -900}},
         [] {
             couple(5, 1);
             vehConsistOfs[1] = 999;
             consistRebuildDelay = 3;
         },
         {{1, 0, 2, 1}, {5, -371, 2, 1}, {42, 540, 2, kNone}}},
        {"after a crash: geometry from the crashed vehicle, the focus train fades too",
         {{10, 10050, 0, 0, 110}},
         [] {
             crashVehicle = 10;
             focusVehicle = 10;
         },
         {{10, 0, 2, 0.99}, {1, -540, 1, 1 - 100 * 0.000125}},
         10},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        freshPlayState();
        setScreen(1024, 768, 1);
        hudScale = 1;
        buildTracks();
        currentTrain = currentTrainId = 1;
        focusVehicle = 1;
        place(1, kFocusX, 1, 1);
        for (const Veh& v : c.vehicles) {
            place(v.slot, v.pos, v.track, v.train, v.y);
            vehConsistOfs[v.slot] = toFloat(v.ofs);
        }
        if (c.extra) c.extra();
        drawCloseUpView();
        EXPECT_EQ(focusVehicle, c.focusAfter);
        for (const Want& w : c.want) {
            if (!std::isnan(w.ofs)) {
                EXPECT_NEAR(vehConsistOfs[w.slot], w.ofs, 0.01) << "strip x of " << w.slot;
            }
            EXPECT_EQ(closeUpLayer(w.slot), w.layer) << "layer of " << w.slot;
            if (!std::isnan(w.alpha)) {
                EXPECT_NEAR(vehCloseUpAlpha[w.slot], w.alpha, 1e-5) << "alpha of " << w.slot;
            }
        }
    }
}

// Records at the same truncated distance keep slot order.
TEST_F(CloseUp, SortIsStableByMag) {
    std::list<SVW> list;
    for (int slot : {30, 12, 20, 11}) list.push_back({Byte(slot), slot == 30 ? 5 : 100});
    SortList(list, true, compareSvwByMag);
    std::vector<int> order;
    for (const SVW& r : list) order.push_back(r.ORD);
    EXPECT_EQ(order, (std::vector<int>{30, 12, 20, 11}));
}

// ---- Light ----

TEST_F(CloseUp, TunnelDarkensTheViewAndItsVehicles) {
    shownTunnelStart = 9900;
    shownTunnelEnd = 10300;
    struct Case {
        const char* name;
        double pos;
        int track;
        int inTunnel, grey;
    } cases[] = {
        {"deep inside", 10100, 1, 1, 51},
        {"10 units past the west portal", 9910, 1, 1, toInt(255 * (1 - 10 / 32.0))},
        {"10 units short of the east portal", 10290, 1, 1, toInt(255 * (1 - 10 / 32.0))},
        {"on track 2 inside the same x range", 10100, 2, 0, 255},
        {"past the east portal", 10400, 1, 0, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        locoIndoors[1] = 0;
        place(1, c.pos, c.track, 1);
        drawCloseUpView();
        EXPECT_EQ(inTunnel, c.inTunnel);
        EXPECT_EQ(lightByte, c.grey);
        EXPECT_EQ(locoIndoors[1], c.inTunnel) << "the locomotive is marked indoors with the view";
    }
    // The vehicles fade over 64 units, twice the view's 32.
    place(1, 10100, 1, 1);
    vehPos[2] = 9932;
    EXPECT_EQ(vehicleShade(2), toInt(255 * (1 - 32 / 64.0)));
    EXPECT_EQ(locoIndoors[2], 1);
    vehPos[2] = 9800;
    EXPECT_EQ(vehicleShade(2), 255);
}

// The close-up view paints the sky of the next frame: weather at the current train turns it grey.
TEST_F(CloseUp, SkyOfTheNextFrame) {
    struct Case { double light; int snow, rain; RGB sky; } cases[] = {
        {1.0, 0, 0, {160, 160, 255, 255}},
        {1.0, 40, 0, {160, 160, 207, 255}},
        {0.5, 20, 20, {80, 80, 103, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.snow);
        lightLevel = toFloat(c.light);
        trainWeatherA[1] = Byte(c.snow);
        trainWeatherB[1] = Byte(c.rain);
        drawCloseUpView();
        SetViewport(0, 0, 1024, 768);
        Cls();
        EXPECT_RGB_NEAR(pixelAt(700, 500), c.sky.r, c.sky.g, c.sky.b, 0, "cleared to the sky");
    }
}

// ---- Pixels: running gear, coal ----

RGB yellow(int) { return {255, 255, 0, 255}; }
RGB cyan(int) { return {0, 200, 200, 255}; }

// A driving wheel whose hub and crank boss show in their own colours, the rest transparent.
Image* markedWheel() {
    Image* img = CreateImage(128, 128, 1, MASKEDIMAGE);
    Pixmap* pm = ImagePixmap(img, 0);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            uint32_t p = PackRGBA(0, 0, 0, 0);
            if (std::hypot(x + 0.5 - 64, y + 0.5 - 64) < 8) p = PackRGBA(100, 100, 100, 255);
            if (std::hypot(x + 0.5 - 64, y + 0.5 - 93.5) < 12) p = PackRGBA(255, 0, 255, 255);
            pm->at(x, y) = p;
        }
    InvalidateImage(img);
    SetImageHandle(img, 64, 64);
    return img;
}

struct Gear : CloseUp {
    // Locomotive 1 at strip x 0 facing east: front driver at -47, rear at -138, axles 35.5 up.
    static constexpr double kFront = -47, kRear = -138, kAxle = -35.5, kCrossheadAhead = 29.5;
    static constexpr double kBossRadius = 29.5 * 0.7;  // the boss in the picture, at wheel scale
    static constexpr double kPinRadius = 15 * 1.375;
    static constexpr double kBelowRod = 5.5;
    void SetUp() override {
        CloseUp::SetUp();
        static Image* wheel = markedWheel();
        imgWheel[1] = wheel;
        vehConsistOfs[1] = 0;
    }
};

TEST_F(Gear, DriversTurnWithTheCrankAndTheRodsMeetThePins) {
    static Image* pin = solidImage(32, 32, 1, yellow);
    const RGB rod{96, 0, 0, 255};
    for (int deg : {0, 60, 90, 180, 270}) {
        SCOPED_TRACE(deg);
        crankAngle[1] = toFloat(deg / 57.29578);
        const double bx = -kBossRadius * SinDeg(deg), by = kBossRadius * CosDeg(deg);
        // Without the pins the boss shows where the pin will be.
        sprYellowLamp = nullptr;
        clear();
        drawCloseUpView();
        // (Sampled a little below its centre, clear of the rods drawn over it.)
        for (double q : {kFront, kRear})
            EXPECT_RGB_NEAR(at(q + bx, kAxle + by + kBelowRod), 255, 0, 255, 0, "crank boss of the driver at " << q);
        if (deg != 0) {
            const RGB bottom = at(kFront, kAxle + kBossRadius + kBelowRod);
            EXPECT_FALSE(bottom.r == 255 && bottom.b == 255 && bottom.g == 0) << "the boss has left the bottom";
        }

        sprYellowLamp = pin;
        clear();
        drawCloseUpView();
        const double px = -kPinRadius * SinDeg(deg), py = kPinRadius * CosDeg(deg);
        for (double q : {kFront, kRear}) EXPECT_RGB_NEAR(at(q + px, kAxle + py), 255, 255, 0, 0, "pin of the driver at " << q);
        // The coupling rod joins the two pins; the main rod runs from the crosshead to the front pin.
        EXPECT_RGB_NEAR(at((kFront + kRear) / 2 + px, kAxle + py), rod.r, rod.g, rod.b, 0, "coupling rod");
        const double crossX = px + kCrossheadAhead;
        EXPECT_RGB_NEAR(at(crossX, kAxle), 255, 255, 0, 0, "crosshead pin");
        EXPECT_RGB_NEAR(at((crossX + kFront + px) / 2, kAxle + py / 2), rod.r, rod.g, rod.b, 0, "main rod");
    }
}

TEST_F(Gear, TenderCoalHeapFallsWithTheCoalLevel) {
    static Image* heap = [] {
        Image* img = solidImage(192, 48, 1, cyan, false);
        SetImageHandle(img, 72, 48);
        return img;
    }();
    imgCoalTend = heap;
    place(5, kFocusX, 1, 1);
    focusVehicle = 5;
    vehConsistOfs[5] = 0;
    vehPos[1] = 0;  // off the line
    for (int coal : {100, 50, 0}) {
        SCOPED_TRACE(coal);
        trainCoalPct[1] = Byte(coal);
        clear();
        drawCloseUpView();
        const double bottom = -36 - 0.6 * coal;
        EXPECT_RGB_NEAR(at(20, bottom - 2), 0, 200, 200, 0, "heap just above its bottom edge");
        EXPECT_RGB_NEAR(at(20, bottom + 2), 0, 0, 0, 0, "nothing below the heap");
        EXPECT_RGB_NEAR(at(20, bottom - 46), 0, 200, 200, 0, "top of the heap");
        EXPECT_RGB_NEAR(at(20, bottom - 50), 0, 0, 0, 0, "above the heap");
    }
}

// ---- Sounds ----

struct Sounds : CloseUp {
    void SetUp() override {
        CloseUp::SetUp();
        UseRecordingAudio();
        static Sound* loop = SoundFromSamples(std::vector<short>(4410, 1000), 44100, true);
        for (int c : {9, 10, 11}) {
            saved[c] = chan[c];
            chan[c] = CueSound(loop, AllocChannel());
        }
    }
    void TearDown() override {
        for (int c : {9, 10, 11}) chan[c] = saved[c];
        CloseUp::TearDown();
    }
    Channel* saved[12] = {};
    static ChannelState ch(int c) { return GetChannelState(chan[c]); }
};

TEST_F(Sounds, RollingNoiseFollowsTheNearestNeighbourOnceASecond) {
    // Two cars at the same distance: the lower slot, west of the focus, is the second record.
    place(11, kFocusX - 100, 1, 2);
    place(12, kFocusX + 100, 1, 2);
    vehSpeed[11] = vehSpeed[12] = 20;
    struct Case {
        const char* name;
        int frameOfSecond, otherSounds;
        double speed;
        bool playing;
        double volume, pan, rate;
    } cases[] = {
        {"not frame 24: nothing changes", 23, 1, 20, false, 1, 0, 1},
        {"frame 24: volume, pan and rate from the neighbour", 24, 1, 20, true, 1 - 0.01, -0.1, 0.5},
        {"a slow neighbour pauses it", 24, 1, 2, false, 1 - 0.01, -0.1, 0.25},
        {"fast: the rate is capped at 3", 24, 1, -200, true, 1 - 0.01, -0.1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        framesThisSecond = c.frameOfSecond;
        optOtherSounds = Byte(c.otherSounds);
        vehSpeed[11] = toFloat(c.speed);
        drawCloseUpView();
        EXPECT_EQ(ch(10).playing, c.playing);
        EXPECT_NEAR(ch(10).volume, c.volume, 1e-6);
        EXPECT_NEAR(ch(10).pan, c.pan, 1e-6);
        EXPECT_NEAR(ch(10).rate, c.rate, 1e-6);
    }
    // With the other sounds off nothing is resumed or set.
    PauseChannel(chan[10]);
    optOtherSounds = 0;
    vehSpeed[11] = 20;
    place(11, kFocusX - 300, 1, 2);
    drawCloseUpView();
    EXPECT_FALSE(ch(10).playing);
    EXPECT_NEAR(ch(10).rate, 3, 1e-6);
    // The focus vehicle alone: the channel keeps its state.
    optOtherSounds = 1;
    vehPos[11] = vehPos[12] = 0;
    drawCloseUpView();
    EXPECT_FALSE(ch(10).playing);
}

TEST_F(Sounds, RainChannelByIntensity) {
    struct Case {
        const char* name;
        int rain, otherSounds;
        bool tunnel, playing;
        double volume;
    } cases[] = {
        {"rain", 40, 1, false, true, 0.5},
        {"heavy rain", 76, 1, false, true, 0.95},
        {"no rain pauses it", 0, 1, false, false, 0.95},
        {"the other sounds off: the volume is still set", 20, 0, false, false, 0.25},
        {"in a tunnel it pauses", 40, 1, true, false, 0.25},
    };
    shownTunnelStart = 9000;
    shownTunnelEnd = 11000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trainWeatherB[1] = Byte(c.rain);
        optOtherSounds = Byte(c.otherSounds);
        place(1, c.tunnel ? kFocusX : 12000, 1, 1);
        drawCloseUpView();
        EXPECT_EQ(ch(9).playing, c.playing);
        EXPECT_NEAR(ch(9).volume, c.volume, 1e-6);
    }
}

TEST_F(Sounds, LoadingNoiseWhileATrainStandsAtTheFuelStop) {
    fuelStopX = toInt(kFocusX + 20);
    fuelStopY = 100;
    struct Case {
        const char* name;
        double focusAt;
        int atFuel;
        bool playing;
    } cases[] = {
        {"station in view, train 2 at the stop", kFocusX, 2, true},
        {"station out of view: the channel keeps playing", kFocusX - 300, 0, true},
        {"station in view, no train at a stop", kFocusX, 0, false},
        {"the other sounds off do not matter", kFocusX, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int k = 1; k <= 4; ++k) trainAtFuel[k] = Byte(k == c.atFuel);
        optOtherSounds = c.atFuel == 3 ? 0 : 1;
        place(1, c.focusAt, 1, 1);
        drawCloseUpView();
        EXPECT_EQ(ch(11).playing, c.playing);
    }
}

// ---- What other parts of the game read ----

// The steam engine's adhesion ignores the weather while the close-up shows the focus vehicle in a tunnel.
TEST_F(CloseUp, SteamEngineFeelsNoSnowInsideTheTunnel) {
    UseRecordingAudio();
    shownTunnelStart = 9000;
    shownTunnelEnd = 11000;
    for (bool inside : {false, true}) {
        SCOPED_TRACE(inside);
        place(1, inside ? kFocusX : 12000, 1, 1);
        drawCloseUpView();
        ASSERT_EQ(inTunnel, inside ? 1 : 0);
        vehSpeed[1] = 0.5f;
        wheelSpin[1] = toFloat(0.5 / 3.4);
        trainSander[1] = 0;
        trainRobot[1] = 0;
        trainWeatherA[1] = 50;
        trainWeatherB[1] = 0;
        vehBraked[1] = 1;
        trainThrottle[1] = 10;
        trainSupplied[1] = 1;
        trainWaterPct[1] = trainCoalPct[1] = trainSandPct[1] = 100;
        tenderWater[5] = 16000;
        tenderCoal[5] = 4000;
        optVariableSupplies = 0;
        slopeSetting = 0;
        pressureSetting[1] = 150;
        updateSteamEngine(1);
        const double mu = inside ? 0.21 : 0.21 * 0.75;
        EXPECT_NEAR(vehTractive[1], -40300 * mu * 1.5 * 1.125, 1.0);
    }
}

// The world view's head lamp of a locomotive on a roundhouse track shrinks once the close-up marks it indoors.
TEST_F(CloseUp, WorldViewLampSeesTheLocomotiveIndoors) {
    shownTunnelStart = 9900;
    shownTunnelEnd = 10300;
    place(1, 10100, 1, 1);
    place(2, 10150, 5, 2);
    locoTunnelStart[2] = 9900;
    locoTunnelEnd[2] = 10300;
    EXPECT_DOUBLE_EQ(headLampSize(2), 0.4) << "not yet marked";
    drawCloseUpView();
    EXPECT_EQ(locoIndoors[2], 1);
    EXPECT_DOUBLE_EQ(headLampSize(2), 0.05);
}

// The camera chooses the focus vehicle from the strip positions the close-up view lays out.
TEST_F(CloseUp, CameraFocusFollowsTheStripLayout) {
    place(5, 9968, 1, 1);
    place(10, 9934, 1, 1);
    couple(10, 5);
    couple(5, 1);
    drawCloseUpView();
    ASSERT_NEAR(vehConsistOfs[10], -789, 1e-3);
    trainStripWest[1] = -2000;
    trainStripEast[1] = 2000;
    ResetInput();
    InjectMouseMove(500, 100);
    consistScroll = -700;
    updateCamera();
    EXPECT_EQ(focusVehicle, 10);
    consistScroll = -300;
    updateCamera();
    EXPECT_EQ(focusVehicle, 5);
}

// The ends of the focus vehicle's track are cached for the play controls, which clear them on Tab.
TEST_F(CloseUp, TrackEndsAreFoundAndClearedOnTab) {
    for (int x = 10050; x < 15000; ++x) trackHeight[x][2] = 0;
    for (int x = 5000; x < 9950; ++x) trackHeight[x][2] = 0;
    struct Case {
        const char* name;
        double pos;
        int track;
        std::function<void()> extra;
        int east, west;
    } cases[] = {
        {"both ends within reach", 10000, 2, nullptr, 10050, 9949},
        {"an end 160 units away is not found", 10000, 1, [] { for (int x = 10160; x < 10200; ++x) trackHeight[x][1] = 0; }, 0, 0},
        {"another track close by at the end is a switch", 10000, 2, [] { trackHeight[10048][3] = 90; }, 0, 9949},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trackEndEast = trackEndWest = 0;
        place(1, c.pos, c.track, 1, 80);
        if (c.extra) c.extra();
        drawCloseUpView();
        EXPECT_EQ(trackEndEast, c.east);
        EXPECT_EQ(trackEndWest, c.west);
    }
    trackHeight[10048][3] = 120;
    drawCloseUpView();
    ASSERT_EQ(trackEndEast, 10050);
    ResetInput();
    keyRepeat = 0;
    crashVehicle = 0;
    InjectKeyDown(VK_TAB);
    handlePlayControls();
    EXPECT_EQ(trackEndEast, 0);
    EXPECT_EQ(trackEndWest, 0);
}

}  // namespace

namespace {

// The mail car's door slides open one unit a drawn frame while a stop is served, holds at 2 seconds
// left, closes at 1 and snaps shut when the countdown ends.
TEST_F(CloseUp, MailDoorFollowsTheStopCountdown) {
    place(70, kFocusX, 1, 1);
    focusVehicle = 70;
    mailDoorOfs = 0;
    struct Step {
        int countdown, frames, door;
    } steps[] = {{5, 10, 10}, {4, 40, 42}, {2, 5, 42}, {1, 12, 30}, {2, 3, 30}, {0, 1, 0}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.countdown);
        mailStopCountdown = Byte(s.countdown);
        for (int f = 0; f < s.frames; ++f) drawCloseUpView();
        EXPECT_EQ(mailDoorOfs, s.door);
    }
    // Out of the view the door keeps its place.
    mailStopCountdown = 5;
    drawCloseUpView();
    vehPos[70] = 0;
    for (int f = 0; f < 5; ++f) drawCloseUpView();
    EXPECT_EQ(mailDoorOfs, 1);
    mailStopCountdown = 0;
}

}  // namespace

namespace {

// Below a grey of 121 the cab glows through its window; at 121 it does not.
TEST_F(CloseUp, CabLightComesOnBelowGrey121) {
    vehConsistOfs[1] = 0;
    for (int g : {121, 120, 60}) {
        SCOPED_TRACE(g);
        lightLevel = toFloat((g + 0.5) / 255);
        clear();
        drawCloseUpView();
        const RGB cab = at(-169 + 59 / 2.0, -135 + 34 / 2.0);
        if (g < 121) EXPECT_RGB_NEAR(cab, g, g, g, 0, "lit cab");
        else EXPECT_RGB_NEAR(cab, 0, 0, 0, 0, "dark cab");
    }
}

}  // namespace
