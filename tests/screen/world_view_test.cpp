/*
 * Draws the plan view off-screen with drawWorldView and compares single pixels with colours worked
 * out by hand. The fixture swaps in flat pictures, so a pixel's colour tells which picture, frame
 * or blend produced it, and its helpers turn plan units into screen pixels. Tests set shared run
 * state such as vehicle positions, time of day and weather, then draw, clearing the screen before
 * a redraw whose pixels are checked. Some also read back what the drawing records, such as the
 * shown tunnel. Daylight, picture slots and head-lamp size are tested without drawing.
 */
#include "screen/world_view.h"

#include <cmath>

#include "pixel_fixture.h"
#include "platform/input.h"
#include "screen/camera.h"

namespace {

// Red carries the frame number: frame 19 gives 86 and frame 20 gives 90, so an exact comparison
// tells neighbours apart. The highest of the 60 frames, 59, gives 246 and still fits a byte.
RGB landscapeColour(int f) { return {10 + 4 * f, 100, 50, 255}; }
RGB coverColour(int) { return {60, 200, 60, 255}; }

// A top view whose west half (back) and east half (front) differ, so mirroring shows.
Image* twoToneTop(RGB back, RGB front) {
    Image* img = CreateImage(128, 128, 1, MASKEDIMAGE);
    Pixmap* pm = ImagePixmap(img, 0);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            RGB c = x < 64 ? back : front;
            pm->at(x, y) = PackRGBA(c.r, c.g, c.b, 255);
        }
    // The pixels were written straight into the pixmap, so the image has to be told that they
    // changed before it is drawn.
    InvalidateImage(img);
    SetImageHandle(img, 64, 64);
    return img;
}

const RGB kBack{200, 40, 40, 255}, kFront{40, 200, 40, 255};

// 1024 x 768 at zoom level 4: the plan's 352 units fill 540 rows, 1.534 pixels a unit; view at 10000.
struct WorldViewTest : OffscreenTest {
    static constexpr double kViewX = 10000;
    void SetUp() override {
        OffscreenTest::SetUp();
        static Image* landscape = solidImage(512, 352, 60, landscapeColour, false);
        imgBkTk60 = landscape;
        static Image* locoTop = twoToneTop(kBack, kFront);
        static Image* coachTop = twoToneTop(kBack, kFront);
        imgCarTop[1] = locoTop;
        imgCarTop[10] = coachTop;
        imgCarTop[9] = coachTop;  // slot 9 has no vehicle: never drawn even with a picture
        static Image* cover = solidImage(200, 100, 1, coverColour, false);
        imgTunnel[0] = cover;
        imgTunnel[2] = cover;
        viewTrainPos = toFloat(kViewX);
        viewOffsetX = 0;
        timeOfDay = 0;
        optCarShadows = 0;
        optWeather = 0;
        currentTrain = currentTrainId = 1;
        for (int k = 1; k <= 73; ++k) vehOnRails[k] = 1;  // a derailed vehicle raises dust
        SetClsColor(0, 0, 0);
        Cls();
    }
    // Plan units to screen columns with kViewX in the middle: 9800 is 200 units west, 306.8 pixels
    // at 1.534, so 512 - 306.8 floors to 205. It holds only while the view is centred on kViewX.
    static int sx(double x) { return toInt(std::floor(screenHalfWidth + worldZoom() * (x - kViewX))); }
    static int sy(double y) { return toInt(std::floor(worldZoom() * y)); }
    static RGB at(double x, double y) { return pixelAt(sx(x), sy(y)); }
};

TEST_F(WorldViewTest, LandscapeCellsLandAtTheirPlace) {
    drawWorldView();
    // A frame is 512 units wide, so its number is x / 512 rounded down. The edges lie at 9728 (19
    // * 512) and 10240 (20 * 512), with a case one unit to either side of each.
    struct { double x; int frame; } cases[] = {
        {9800, 19}, {10239, 19}, {10241, 20}, {9727, 18}, {9729, 19}, {10300, 20}, {9690, 18},
    };
    for (auto& c : cases) {
        RGB want = landscapeColour(c.frame);
        EXPECT_RGB_NEAR(at(c.x, 100), want.r, want.g, want.b, 0, "world x " << c.x);
    }
    RGB below = pixelAt(500, 600);
    EXPECT_RGB_NEAR(below, 0, 0, 0, 0, "the world view stops at its viewport");
    EXPECT_EQ(lightByte, 255) << "the text grey in full light";
}

TEST_F(WorldViewTest, NightTintsTheLandscape) {
    timeOfDay = 180;
    drawWorldView();
    EXPECT_NEAR(lightLevel, 0.14966, 1e-5);
    RGB want = landscapeColour(19);
    EXPECT_RGB_NEAR(at(9800, 100), want.r * 38 / 255.0, want.g * 38 / 255.0, want.b * 38 / 255.0, 1.5, "midnight");
    EXPECT_EQ(lightByte, 128) << "the world view leaves the text grey, at least 128";
}

TEST_F(WorldViewTest, VehiclesFromAboveFacingTheirWay) {
    vehPos[1] = 10100;
    vehY[1] = 176;
    vehDir[1] = 1;
    vehPos[12] = 9900;  // a coach facing west is not mirrored
    vehY[12] = 100;
    vehDir[12] = -1;
    vehPos[9] = 10000;
    vehY[9] = 250;
    drawWorldView();
    // At scale 0.4 the 128-pixel top is 51.2 units long: the halves' middles lie 12.8 units off centre.
    EXPECT_RGB_NEAR(at(10100 + 12.8, 176), kFront.r, kFront.g, kFront.b, 0, "locomotive's front, east");
    EXPECT_RGB_NEAR(at(10100 - 12.8, 176), kBack.r, kBack.g, kBack.b, 0, "locomotive's back, west");
    EXPECT_RGB_NEAR(at(9900 + 12.8, 100), kFront.r, kFront.g, kFront.b, 0, "coach never mirrored");
    RGB land = landscapeColour(19);
    EXPECT_RGB_NEAR(at(10000, 250), land.r, land.g, land.b, 0, "slot 9 is never drawn");
    EXPECT_RGB_NEAR(at(10100, 176 + 30), land.r, land.g, land.b, 0, "beside the locomotive");

    vehDir[1] = -1;
    Cls();
    drawWorldView();
    EXPECT_RGB_NEAR(at(10100 - 12.8, 176), kFront.r, kFront.g, kFront.b, 0, "facing west: mirrored");
}

TEST_F(WorldViewTest, ShadowsOnlyInBrightLight) {
    optCarShadows = 1;
    vehPos[1] = 10100;
    vehY[1] = 176;
    vehDir[1] = 1;
    RGB land = landscapeColour(19);
    drawWorldView();
    // The body ends 25.6 units west of its centre. One unit further lies in the narrow strip that
    // the shadow's offset of 2 units uncovers.
    RGB shadow = at(10100 - 25.6 - 1, 176);  // the shadow falls 2 units west and up of the body
    EXPECT_LT(shadow.g, land.g) << "shadow darkens the landscape";
    timeOfDay = 60;
    Cls();
    drawWorldView();
    RGB dusk = at(10100 - 25.6 - 1, 176);
    const double grey = std::floor(255 * daylightFor(60)) / 255;
    EXPECT_NEAR(dusk.g, land.g * grey, 1.5) << "no shadow once the light is 0.6875 or less";
}

TEST_F(WorldViewTest, TunnelCoversOverTheVehicles) {
    // The tunnel is 200 units long, as wide as the cover picture. A cover 100 high from row 50
    // reaches row 150, so the probes at 120 and 140 lie under it.
    tunnelStart[0] = 10150;
    tunnelEnd[0] = 10350;
    tunnelPicY[0] = 50;
    vehPos[1] = 10250;
    vehY[1] = 120;
    vehDir[1] = 1;
    vehTrack[1] = 1;
    drawWorldView();
    RGB land = landscapeColour(20);
    EXPECT_RGB_NEAR(at(10300, 140), 0.75 * 60 + 0.25 * land.r, 0.75 * 200 + 0.25 * land.g, 0.75 * 60 + 0.25 * land.b, 1.5,
                    "cover at 0.75 over the landscape");
    // The cover is drawn after the vehicles and lets a quarter of them through: red is 0.75 * 60 +
    // 0.25 * 40 = 55. Drawn before them, it would leave the pure front colour here.
    EXPECT_RGB_NEAR(at(10250 + 12.8, 120), 0.75 * 60 + 0.25 * kFront.r, 0.75 * 200 + 0.25 * kFront.g,
                    0.75 * 60 + 0.25 * kFront.b, 1.5, "cover over the locomotive");
    RGB outside = at(10100, 140);
    RGB land19 = landscapeColour(19);
    EXPECT_RGB_NEAR(outside, land19.r, land19.g, land19.b, 0, "west of the cover");
    EXPECT_EQ(shownTunnelStart, 10150);
    EXPECT_EQ(shownTunnelEnd, 10350);
    EXPECT_EQ(locoTunnelStart[1], 10150);
    EXPECT_EQ(locoTunnelEnd[1], 10350);
}

TEST_F(WorldViewTest, ShownTunnelIsTheHighestIndexInView) {
    tunnelStart[0] = 10150;
    tunnelEnd[0] = 10350;
    // Index decides, not distance: tunnel 2 ends 800 units west of the view centre and tunnel 0
    // begins 150 units east of it, yet tunnel 2 is the one recorded.
    tunnelStart[2] = 9000;
    tunnelEnd[2] = 9200;
    tunnelPicY[2] = 0;
    vehPos[1] = 9500;
    vehTrack[1] = 3;  // tracks 3 and 4 keep the last tunnel recorded for the head lamp
    locoTunnelStart[1] = 77;
    drawWorldView();
    EXPECT_EQ(shownTunnelStart, 9000);
    EXPECT_EQ(shownTunnelEnd, 9200);
    EXPECT_EQ(locoTunnelStart[1], 77);
}

TEST_F(WorldViewTest, RoundhouseIsShownOnlyByTheRoofPass) {
    viewTrainPos = 2600;
    vehPos[1] = 2600;
    vehTrack[1] = 1;
    drawWorldView();
    EXPECT_EQ(shownTunnelStart, 0) << "the roundhouse is not recorded by the tunnel pass";
    vehTrack[1] = 5;
    locoIndoors[1] = 1;
    drawWorldView();
    EXPECT_EQ(shownTunnelStart, 2415);
    EXPECT_EQ(shownTunnelEnd, 2745);
    EXPECT_EQ(locoTunnelStart[1], 2415) << "a locomotive on a roundhouse track records the roundhouse";
    viewTrainPos = 28000;
    vehPos[1] = 28000;
    drawWorldView();
    EXPECT_EQ(shownTunnelStart, 27900);
    EXPECT_EQ(shownTunnelEnd, 28310);
}

TEST_F(WorldViewTest, WeatherVeilsFollowTheTrainOrTheViewCentre) {
    RGB land = landscapeColour(19);
    trainWeatherA[1] = 50;  // snow at the train: alpha 0.25 + 0.35
    drawWorldView();
    EXPECT_RGB_NEAR(at(9800, 100), 0.6 * 255 + 0.4 * land.r, 0.6 * 255 + 0.4 * land.g, 0.6 * 255 + 0.4 * land.b, 1.5,
                    "snow veil at the train");
    // Scrolled 1024 units away the veil follows the weather map at the view centre, clear here.
    viewTrainPos = toFloat(kViewX - 1024);
    // The offset cancels the shift of viewTrainPos, so the view centre is still 10000 and the same
    // landscape is expected; only the distance from the train has changed.
    viewOffsetX = 1024;
    Cls();
    drawWorldView();
    EXPECT_RGB_NEAR(at(9800, 100), land.r, land.g, land.b, 0, "map clear at the view centre");
    optWeather = 1;
    // One map cell covers 8 units, so the view centre at 10000 reads cell 1250.
    weatherMapB[toInt(kViewX) >> 3] = 100;  // rain: 0.25 + 0.5, limited to 0.5
    Cls();
    drawWorldView();
    EXPECT_RGB_NEAR(at(9800, 100), 0.5 * 255 + 0.5 * land.r, 0.5 * 255 + 0.5 * land.g, 0.5 * 255 + 0.5 * land.b, 1.5,
                    "rain veil from the map");
}

TEST(WorldViewLight, DaylightThresholdsOverTheDay) {
    EXPECT_DOUBLE_EQ(daylightFor(0), 1.0);
    EXPECT_NEAR(daylightFor(180), 0.14966, 1e-12);
    EXPECT_EQ(toByte(255 * double(toFloat(daylightFor(180)))), 38);
    for (int tod = 0; tod < 360; ++tod) {
        const double light = toFloat(daylightFor(tod));
        // The day is symmetric about 180: 53 and 307, 77 and 283, 89 and 271 each add up to 360.
        // As the light fades the shadows go first, then the night lamps come on at 77 and the lamp
        // posts at 89.
        EXPECT_EQ(light > 0.6875, tod <= 53 || tod >= 307) << "shadows at " << tod;
        EXPECT_EQ(light < 0.475, tod >= 77 && tod <= 283) << "night lamps at " << tod;
        EXPECT_EQ(light < 0.375, tod >= 89 && tod <= 271) << "lamp posts at " << tod;
    }
}

TEST(WorldViewKinds, TopViewPictureOfEachSlot) {
    struct { int slot, picture; } cases[] = {
        {1, 1}, {4, 4}, {5, 5}, {8, 8}, {9, 0}, {10, 10}, {19, 10}, {20, 20}, {31, 30}, {39, 30},
        {40, 40}, {41, 40}, {42, 41}, {43, 41}, {44, 42}, {45, 42}, {46, 40}, {52, 40}, {55, 41}, {63, 42},
        {64, 40}, {67, 41}, {69, 42}, {70, 70}, {71, 71}, {73, 71}, {0, 0}, {74, 0},
    };
    // The cases from 40 to 69 repeat every six slots, two slots to a picture: 40 + ((slot - 40) %
    // 6) / 2. Slot 55 gives 15 % 6 = 3, halved to 1, hence picture 41. Slots 0, 9 and 74 have no
    // picture and give 0.
    for (auto& c : cases) EXPECT_EQ(carTopSlot(c.slot), c.picture) << "slot " << c.slot;
}

}  // namespace

namespace {

TEST(WorldViewLamps, HeadLampShrinksIntoTunnels) {
    freshPlayState();
    locoTunnelStart[1] = 1000;
    locoTunnelEnd[1] = 2000;
    // On approach the size shrinks with the distance to a point 20 units inside the portal: at 900
    // that is 1020 - 900 = 120, at 1010 it is 10, and from the east 2100 - 1980 = 120. The factor
    // 0.004448 reaches 1 at about 225 units, so at 2205 the lamp is back at its full 0.4.
    struct { const char* name; float pos; int dir; Byte track; Byte indoors; double size; } cases[] = {
        {"far west of the tunnel", 500, 1, 1, 0, 0.4},
        {"approaching the west portal", 900, 1, 1, 0, 0.4 * 0.004448 * 120},
        {"at the west portal", 1010, 1, 1, 0, 0.4 * 0.004448 * 10},
        {"inside", 1500, 1, 1, 0, 0.05},
        {"leaving westward, near the west portal", 900, -1, 1, 0, 0.4},
        {"approaching the east portal westward", 2100, -1, 1, 0, 0.4 * 0.004448 * 120},
        {"beyond the reach of the portal", 2205, -1, 1, 0, 0.4},
        {"track 3 passes outside", 1500, 1, 3, 0, 0.4},
        {"roundhouse track, indoors", 1500, 1, 5, 1, 0.05},
        {"roundhouse track, not indoors", 1500, 1, 5, 0, 0.4},
    };
    for (auto& c : cases) {
        vehPos[1] = c.pos;
        vehDir[1] = c.dir;
        vehTrack[1] = c.track;
        locoIndoors[1] = c.indoors;
        EXPECT_NEAR(headLampSize(1), c.size, 1e-6) << c.name;
    }
}

}  // namespace

namespace {

RGB white(int) { return {255, 255, 255, 255}; }

TEST_F(WorldViewTest, NightLightsAndLantern) {
    static Image* pool = solidImage(128, 128, 1, white);
    imgLampPost = pool;
    viewTrainPos = 2100;
    vehPos[1] = 2100;
    mouseShowTimer = 0;
    InjectMouseMove(300, 200);
    lanternOn = 1;
    // The pointer at column 300 lies 212 pixels, about 138 units, west of 2100, so it stands over
    // frame 3 (1536 to 2047), while the station probe at 2128 is in frame 4.
    const RGB land = landscapeColour(4), underPointer = landscapeColour(3);
    auto night = [](int c) { return c * 38 / 255.0; };
    struct { int tod; bool lit; } cases[] = {{180, true}, {60, false}};
    for (auto& c : cases) {
        timeOfDay = c.tod;
        Cls();
        drawWorldView();
        const double grey = std::floor(255 * double(toFloat(daylightFor(c.tod)))) / 255;
        // The light is added, not blended: a quarter of 192 puts 48 on each channel, and the
        // lantern's three quarters put 144. At time 60 the landscape is already darkened, but the
        // lamps wait for light under 0.475.
        const double glow = c.lit ? 0.25 * 192 : 0;
        // The lit area of the first station, added over the tinted landscape.
        RGB station = pixelAt(toInt(screenHalfWidth + worldZoom() * (2128 - 2100.0)), sy(337));
        EXPECT_RGB_NEAR(station, land.r * grey + glow, land.g * grey + glow, land.b * grey + glow, 2,
                        "station at time " << c.tod);
        // The lantern shines where the pointer is, while the train stands.
        RGB lantern = pixelAt(300, 200);
        const double lamp = c.lit ? 0.75 * 192 : 0;
        EXPECT_RGB_NEAR(lantern, underPointer.r * grey + lamp, underPointer.g * grey + lamp, underPointer.b * grey + lamp, 2,
                        "lantern at time " << c.tod);
    }
    vehSpeed[1] = 4;  // 4 ft/s: the lantern is off while the train moves
    timeOfDay = 180;
    Cls();
    drawWorldView();
    RGB moving = pixelAt(300, 200);
    EXPECT_RGB_NEAR(moving, night(underPointer.r), night(underPointer.g), night(underPointer.b), 1.5,
                    "lantern of a moving train");
    ResetInput();
    lanternOn = 0;
    imgLampPost = nullptr;
}

}  // namespace

namespace {

// The smoke and dust passes of the world view: smoke from a locomotive in view with its fire lit, the
// option on and no crash; dust around every derailed vehicle in view.
TEST_F(WorldViewTest, SmokeAndDustByRunState) {
    static Image* puff = solidImage(32, 32, 1, white);
    static Image* disc = solidImage(64, 64, 1, white);
    Image* savedPuff = imgSmoke2aa;
    Image* savedDisc = sprGreyDisc;
    imgSmoke2aa = puff;
    sprGreyDisc = disc;
    vehPos[1] = 10100;
    vehY[1] = 176;
    vehDir[1] = 1;
    vehTrack[1] = 1;
    const double chimney = 10100 + vehHalfLen[1] - 6;
    for (int c = 0; c < 256; ++c) {  // standing: every puff where the chimney is
        histPos[1][c] = vehPos[1];
        histY[1][c] = 176;
    }
    vehPos[12] = 9900;
    vehY[12] = 100;
    vehDir[12] = 1;
    // Smoke needs the supply, the option and no crash. Dust follows vehOnRails and not
    // crashVehicle, as the last case shows with a derailed coach and crashVehicle at 0.
    struct Case { const char* name; Byte supplied, option, crash, coachOnRails; bool smoke, dust; } cases[] = {
        {"fire lit", 1, 1, 0, 1, true, false},
        {"fire out", 0, 1, 0, 1, false, false},
        {"smoke option off", 1, 0, 0, 1, false, false},
        {"a coach derailed: the crash", 1, 1, 12, 0, false, true},
        {"a coach off the rails, no crash recorded", 1, 1, 0, 0, true, true},
    };
    for (const Case& c : cases) {
        trainSupplied[1] = c.supplied;
        optLocoSmoke = c.option;
        crashVehicle = c.crash;
        vehOnRails[12] = c.coachOnRails;
        Cls();
        drawWorldView();
        // The probe lies on the locomotive's front half, whose red is 40, and white smoke lifts it
        // past 60. The bare landscape's red of 86 would pass that limit too, so the probe has to
        // stay on the body.
        EXPECT_EQ(at(chimney, 176.5).r > kFront.r + 20, c.smoke) << c.name << ": smoke over the chimney";
        const double end = 9900 + vehHalfLen[12];
        EXPECT_EQ(at(end, 100).r > kFront.r + 20, c.dust) << c.name << ": dust at the coach's end";
    }
    imgSmoke2aa = savedPuff;
    sprGreyDisc = savedDisc;
}

}  // namespace
