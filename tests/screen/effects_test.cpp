#include "screen/effects.h"

#include <cmath>
#include <functional>

#include "pixel_fixture.h"
#include "platform/systime.h"

namespace {

// A picture of one colour whose alpha is 255 inside a disc (or the whole square) and 0 outside.
Image* testPicture(int size, int r, int g, int b, bool disc) {
    Image* img = CreateImage(size, size, 1, 0);
    Pixmap* pm = ImagePixmap(img, 0);
    const double c = size / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const bool in = !disc || std::hypot(x + 0.5 - c, y + 0.5 - c) < c - 0.5;
            pm->at(x, y) = PackRGBA(r, g, b, in ? 255 : 0);
        }
    InvalidateImage(img);
    SetImageHandle(img, c, c);
    return img;
}

// Every effect draws into a black 1024 x 768 screen through a camera the test sets: zoom z, the
// drawing origin's (0, 0) at screen (fx, fy).
struct EffectsTest : OffscreenTest {
    Image *savedSmoke = nullptr, *savedDisc = nullptr, *savedDot = nullptr;
    void SetUp() override {
        OffscreenTest::SetUp();
        savedSmoke = imgSmoke2aa;
        savedDisc = sprGreyDisc;
        savedDot = sprDot;
        static Image* puff = testPicture(32, 255, 255, 255, false);
        static Image* disc = testPicture(64, 255, 255, 255, true);
        static Image* dot = testPicture(8, 255, 255, 255, false);
        imgSmoke2aa = puff;
        sprGreyDisc = disc;
        sprDot = dot;
        SetViewport(0, 0, 1024, 768);
        SetClsColor(0, 0, 0);
        Cls();
        lightByte = 255;
        frameDt = 1.0f / 60;
        SeedRandom(99);
    }
    void TearDown() override {
        imgSmoke2aa = savedSmoke;
        sprGreyDisc = savedDisc;
        sprDot = savedDot;
        OffscreenTest::TearDown();
    }
    double zoom = 1, fx = 0, fy = 0;
    void camera(double z, double x, double y) {
        zoom = z;
        fx = x;
        fy = y;
        SetZoom(z);
        SetScreenFocus(x, y);
    }
    int sx(double x) const { return toInt(std::floor(fx + zoom * x)); }
    int sy(double y) const { return toInt(std::floor(fy + zoom * y)); }
    RGB at(double x, double y) const { return pixelAt(sx(x), sy(y)); }

    // The lit pixels of the whole screen, with a test on their screen place.
    static int litPixels(const std::function<bool(int, int)>& where = nullptr) {
        Pixmap pm;
        ReadBackBuffer(0, 0, 1024, 768, pm);
        int n = 0;
        for (int y = 0; y < pm.height; ++y)
            for (int x = 0; x < pm.width; ++x)
                if (PixelR(pm.at(x, y)) > 0 && (!where || where(x, y))) ++n;
        return n;
    }
    static void expectStateReset(const char* what) {
        double ox, oy, sxv, syv;
        GetOrigin(ox, oy);
        GetScale(sxv, syv);
        EXPECT_EQ(ox, 0) << what;
        EXPECT_EQ(oy, 0) << what;
        EXPECT_EQ(sxv, 1) << what;
        EXPECT_EQ(syv, 1) << what;
    }
};

// Grey left by stacked alpha layers of white: 255 * (1 - product of (1 - alpha)).
double stacked(const std::vector<double>& alphas, double grey = 255) {
    double keep = 1;
    for (double a : alphas) keep *= 1 - a;
    return grey * (1 - keep);
}

// The world-view dust: eight discs at each end of the vehicle, nothing at its middle.
TEST_F(EffectsTest, DustCloudInTheWorldViewAtBothEnds) {
    camera(1, 512, 0);
    viewTrainPos = 10000;
    viewOffsetX = 0;
    vehHalfLen[12] = 40;
    vehPos[12] = 10050;
    vehY[12] = 200;
    struct Case { const char* name; double angle; int light; } cases[] = {
        {"heading east", 0, 255}, {"heading south-east", 90, 255}, {"heading west at night", 180, 96},
    };
    for (const Case& c : cases) {
        Cls();
        vehAngle[12] = float(c.angle);
        lightByte = Byte(c.light);
        SetBlend(MASKBLEND);
        drawDustCloudWorld(12);
        const double ex = 40 * CosDeg(c.angle), ey = 40 * SinDeg(c.angle);
        // Even discs (0.0875 .. 0.2625) lie at the +end, odd ones (0.1 .. 0.275) at the -end; each
        // end's smallest disc is 28.8 units across, so its centre is under all eight.
        std::vector<double> plus, minus;
        for (int i = 15; i >= 0; --i) (i % 2 ? minus : plus).push_back(0.0125 * (i + 7));
        EXPECT_RGB_NEAR(at(50 + ex, 200 + ey), stacked(plus, c.light), stacked(plus, c.light), stacked(plus, c.light), 3,
                        c.name << ": the +end");
        EXPECT_RGB_NEAR(at(50 - ex, 200 - ey), stacked(minus, c.light), stacked(minus, c.light), stacked(minus, c.light), 3,
                        c.name << ": the -end");
        EXPECT_RGB_NEAR(at(50, 200), 0, 0, 0, 0, c.name << ": the middle stays clear");
        EXPECT_RGB_NEAR(at(50 + 2.2 * ex, 200 + 2.2 * ey), 0, 0, 0, 0, c.name << ": beyond the largest disc");
        EXPECT_EQ(GetBlend(), MASKBLEND) << c.name;
        EXPECT_DOUBLE_EQ(GetAlpha(), 0.925) << c.name;
        expectStateReset(c.name);
    }
}

// The close-up dust: large discs around the vehicle's strip place at rail level.
TEST_F(EffectsTest, DustCloudInTheCloseUpAroundTheVehicle) {
    camera(0.1, 512, 500);
    vehConsistOfs[30] = 1000;
    vehStripHalf[30] = 250;
    drawDustCloudCloseUp(30);
    // At the vehicle's middle: the discs from scale 4.5 up (and -4.5 down) reach it, 13 of 16.
    std::vector<double> middle;
    for (int i = 15; i >= 0; --i)
        if (32 * std::fabs(8.5 - i) > 162.5) middle.push_back(0.035 * (i + 7));
    EXPECT_RGB_NEAR(at(1000, 0), stacked(middle), stacked(middle), stacked(middle), 3, "middle of the vehicle");
    EXPECT_GT(at(1000 + 162.5, -100).r, 0) << "over the east end";
    EXPECT_GT(at(1000 - 162.5, 100).r, 0) << "over the west end";
    EXPECT_RGB_NEAR(at(1000 + 800, 0), 0, 0, 0, 0, "beyond the largest disc");
    EXPECT_RGB_NEAR(at(1000, -500), 0, 0, 0, 0, "above the cloud");
    EXPECT_EQ(GetBlend(), ALPHABLEND);
    EXPECT_NEAR(GetAlpha(), 0.245, 1e-9) << "the last disc's alpha stays";
    expectStateReset("close-up dust");
}

// The whistle steam rises from the whistle; under a roundhouse roof it spreads and stays lower.
TEST_F(EffectsTest, SteamRisesFromTheWhistle) {
    camera(1, 0, 0);
    hudScale = 0.75f;
    currentTrainId = 1;
    struct Case { const char* name; double trainSpeed; int track; double pos; bool indoors; } cases[] = {
        {"standing", 0, 1, 10000, false},
        {"the driven train runs east", 60, 1, 10000, false},
        {"the driven train runs west", -60, 1, 10000, false},
        {"inside the east roundhouse", 0, 6, 28250, true},
    };
    const int ax = 500, ay = 600;  // the whistle
    struct Extent { double meanX; int top, lit; } seen[4];
    for (int n = 0; n < 4; ++n) {
        const Case& c = cases[n];
        Cls();
        locoIndoors[2] = 0;
        vehTrack[2] = Byte(c.track);
        vehPos[2] = float(c.pos);
        vehSpeed[1] = float(c.trainSpeed);
        for (int call = 0; call < 64; ++call) {  // one puff's life: the ring is all fresh
            Cls();
            drawSteamCloud(2, ax, ay);
        }
        EXPECT_EQ(locoIndoors[2] != 0, c.indoors) << c.name;
        EXPECT_EQ(litPixels([&](int, int y) { return y > ay + 4; }), 0) << c.name << ": nothing below the whistle";
        Pixmap pm;
        ReadBackBuffer(0, 0, 1024, 768, pm);
        double sumX = 0;
        int lit = 0, top = ay;
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x)
                if (PixelR(pm.at(x, y)) > 0) {
                    sumX += x;
                    ++lit;
                    top = std::min(top, y);
                }
        ASSERT_GT(lit, 0) << c.name;
        seen[n] = {sumX / lit - ax, top, lit};
        EXPECT_LT(top, ay - 100) << c.name << ": the steam climbs";
        EXPECT_DOUBLE_EQ(GetAlpha(), 0.925) << c.name;
        expectStateReset(c.name);
    }
    EXPECT_LT(std::fabs(seen[0].meanX), 8) << "standing: straight up";
    EXPECT_LT(seen[1].meanX, -20) << "blown back, west, while the train runs east";
    EXPECT_GT(seen[2].meanX, 20) << "blown back, east, while the train runs west";
    EXPECT_GT(seen[3].top, seen[0].top + 15) << "indoors the steam stays lower";
}

// Snow spray in a table of states: it needs deep snow, a forward run of 2 ft/s and open air.
TEST_F(EffectsTest, SnowSprayByState) {
    camera(1, 512, 400);
    struct Case { const char* name; int weather, dir; double speed; int tunnel; bool sprays; } cases[] = {
        {"deep snow, running east", 60, 1, 20, 0, true},
        {"just deep enough", 32, 1, 20, 0, true},
        {"running west, facing west", 60, -1, -20, 0, true},
        {"too little snow", 31, 1, 20, 0, false},
        {"reversing", 60, 1, -20, 0, false},
        {"slower than 2 ft/s", 60, 1, 1.9, 0, false},
        {"in a tunnel", 60, 1, 20, 1, false},
    };
    vehConsistOfs[1] = 0;
    vehCloseUpAlpha[1] = 1;
    for (const Case& c : cases) {
        trainWeatherA[1] = Byte(c.weather);
        vehDir[1] = c.dir;
        vehSpeed[1] = float(c.speed);
        inTunnel = Byte(c.tunnel);
        for (int call = 0; call < 64; ++call) {  // the whole ring renewed
            Cls();
            drawSnowSpray(1, 196);
        }
        const int pilot = sx(196.0 * c.dir);
        const int halfDot = toInt(4 * 0.075 * c.weather) + 1;
        const int behind = litPixels([&](int x, int) { return (x - pilot) * c.dir < 0; });
        const int ahead = litPixels([&](int x, int) { return (x - pilot) * c.dir > halfDot; });
        if (c.sprays) {
            EXPECT_GT(behind, 50) << c.name << ": thrown back from the pilot";
            EXPECT_EQ(ahead, 0) << c.name << ": nothing ahead of the pilot";
        } else {
            EXPECT_EQ(behind + ahead, 0) << c.name;
        }
        expectStateReset(c.name);
        inTunnel = 0;
    }
}

// World-view smoke: each puff where the chimney stood when it was emitted, plus its drift.
TEST_F(EffectsTest, SmokeInTheWorldViewFollowsTheRecordedTrail) {
    camera(1, 512, 0);
    viewTrainPos = 10000;
    viewOffsetX = 0;
    vehPos[1] = 10000;
    vehY[1] = 300;
    vehAngle[1] = 0;
    vehDir[1] = 1;
    vehHalfLen[1] = 34;  // the chimney 28 units ahead of the middle
    histIndex = 10;
    // The locomotive ran east at 1 unit a frame along y = 300; the puffs drift 40 units down.
    for (int c = 0; c < 256; ++c) {
        const int age = toByte(histIndex - c);
        histPos[1][c] = float(10000 - age);
        histY[1][c] = 300;
        smokeDriftY[1][c] = 40;
    }
    struct Case { const char* name; double speed; } cases[] = {{"standing", 0}, {"at 60 ft/s", 60}};
    double near[2];
    for (int n = 0; n < 2; ++n) {
        Cls();
        vehSpeed[1] = float(cases[n].speed);
        SetBlend(ALPHABLEND);
        SetColor(255, 255, 255);
        drawSmokeWorld(1);
        near[n] = at(28 - 5, 340.5).r;
        EXPECT_GT(near[n], 0) << cases[n].name << ": new puffs at the chimney, drifted";
        EXPECT_GT(at(28 - 200, 340.5).r, 0) << cases[n].name << ": old puffs behind the train";
        EXPECT_RGB_NEAR(at(28 - 5, 300.5 - 12), 0, 0, 0, 0, cases[n].name << ": not at the undrifted place");
        EXPECT_RGB_NEAR(at(28 + 30, 340.5), 0, 0, 0, 0, cases[n].name << ": nothing ahead of the chimney");
        EXPECT_RGB_NEAR(at(28 - 300, 340.5), 0, 0, 0, 0, cases[n].name << ": the trail ends with the ring");
    }
    EXPECT_GT(near[1], 2.5 * near[0]) << "thicker at speed";
}

// Close-up smoke: puffs placed by drift, height and the distance run, and cut off far away.
TEST_F(EffectsTest, SmokeInTheCloseUpPlacedAndCut) {
    camera(0.1, 512, 600);
    vehConsistOfs[2] = 2000;
    vehDir[2] = 1;
    vehOdometer[2] = 500;
    vehCloseUpAlpha[2] = 1;
    trainSupplied[2] = 1;
    optLocoSmoke = 1;
    histIndex = 40;
    const Byte probe = toByte(histIndex - 10);
    struct Case {
        const char* name;
        double speed, driftX, behind, height;  // behind: the odometer ran on this far since
        bool drawn;
        double x, y;  // where it is drawn, relative to the chimney
    } cases[] = {
        {"just emitted, standing", 0, 0, 0, -10, true, 0, -40},
        {"drifted east, standing", 0, 40, 0, -10, true, 108, -40},
        {"left behind by a train running east", 20, 0, 100, -10, true, -1080, -65},
        {"left behind by a train running west", -20, 0, -100, -10, true, 1080, -65},
        {"just inside the strip's reach", 20, 0, 333, 0, true, -3596, -83},
        {"3600 units behind", 20, 0, 334, 0, false, 0, 0},
        {"219 above the chimney", 0, 0, 0, -54.9, true, 0, -219},
        {"220 above the chimney", 0, 0, 0, -55, false, 0, 0},
    };
    for (const Case& c : cases) {
        for (int col = 0; col < 256; ++col) {  // every other puff out of sight, high above
            smokeHeight[2][col] = -1000;
            histOdometer[2][col] = vehOdometer[2];
            smokeDriftX[2][col] = 0;
        }
        smokeHeight[2][probe] = float(c.height);
        smokeDriftX[2][probe] = float(c.driftX);
        histOdometer[2][probe] = float(500 - c.behind);
        vehSpeed[2] = float(c.speed);
        Cls();
        drawSmokeCloseUp(2, 74, -186);
        const double cx = 2000 + 74, cy = -186;
        if (c.drawn) {
            EXPECT_GT(at(cx + c.x, cy + c.y).r, 0) << c.name;
            EXPECT_EQ(litPixels(), litPixels([&](int x, int y) {
                          return std::abs(x - sx(cx + c.x)) < 10 && std::abs(y - sy(cy + c.y)) < 10;
                      })) << c.name << ": one puff, there";
        } else {
            EXPECT_EQ(litPixels(), 0) << c.name;
        }
        EXPECT_DOUBLE_EQ(GetAlpha(), 0.925) << c.name;
        expectStateReset(c.name);
    }
    // No smoke while the fire is out, the option is off or after a crash.
    smokeHeight[2][probe] = -10;
    histOdometer[2][probe] = 500;
    struct Off { const char* name; Byte supplied, option, crash; } offs[] = {
        {"fire out", 0, 1, 0}, {"smoke option off", 1, 0, 0}, {"crashed", 1, 1, 30},
    };
    for (const Off& o : offs) {
        trainSupplied[2] = o.supplied;
        optLocoSmoke = o.option;
        crashVehicle = o.crash;
        Cls();
        drawSmokeCloseUp(2, 74, -186);
        EXPECT_EQ(litPixels(), 0) << o.name;
    }
}

}  // namespace
