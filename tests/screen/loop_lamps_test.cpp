#include "screen/loop_lamps.h"

#include <cmath>

#include "pixel_fixture.h"

namespace {

struct LoopLampsTest : OffscreenTest {
    Image* savedGlow = nullptr;
    void SetUp() override {
        OffscreenTest::SetUp();
        savedGlow = imgHeadLight;
        static Image* glow = [] {
            Image* img = CreateImage(512, 512, 1, 0);
            for (auto& p : ImagePixmap(img, 0)->pixels) p = PackRGBA(255, 255, 255, 255);
            InvalidateImage(img);
            SetImageHandle(img, 256, 0);  // the middle of the top edge
            return img;
        }();
        imgHeadLight = glow;
        // Two pairs of markers: (1, 2) around 10000-11000, (3, 4) around 12000-12600.
        const int xs[5] = {-400, 10000, 11000, 12000, 12600};
        for (int i = 0; i < 5; ++i) {
            switchX[i] = xs[i];
            switchY[i] = 150;
            switchRot[i] = 90;
        }
        switchRot[2] = 270;  // where the tracks part towards the east the lamp looks east
        for (int k = 1; k <= 8; ++k) vehTrack[k] = 0;
        SetViewport(0, 0, 1024, 768);
        SetZoom(0.4);  // 2560 units across
        SetScreenFocus(512, 0);
        SetClsColor(0, 0, 0);
        Cls();
        lightByte = 200;
        viewTrainPos = 10500;
        viewOffsetX = 0;
    }
    void TearDown() override {
        imgHeadLight = savedGlow;
        OffscreenTest::TearDown();
    }
    static RGB at(double x, double y) {
        return pixelAt(toInt(std::floor(512 + 0.4 * (x - (double(viewTrainPos) + viewOffsetX)))), toInt(std::floor(0.4 * y)));
    }
};

// The colours of the pairs for a table of locomotive (and other vehicle) positions.
TEST_F(LoopLampsTest, PairsRedWhileALocomotiveHoldsTheMainLine) {
    struct Case {
        const char* name;
        int vehicle, track;
        double pos;
        Byte first, second;  // switchState of pairs (1, 2) and (3, 4)
    } cases[] = {
        {"nothing on the line", 0, 0, 0, 0, 0},
        {"locomotive between the first pair", 1, 1, 10500, 1, 0},
        {"exactly 100 inside the west marker", 1, 1, 10100, 0, 0},
        {"100.1 inside the west marker", 1, 1, 10100.1, 1, 0},
        {"exactly 100 inside the east marker", 2, 1, 10900, 0, 0},
        {"99 inside the east marker", 2, 1, 10901, 0, 0},
        {"the express between the second pair", 4, 1, 12300, 0, 1},
        {"on the loop, track 2", 1, 2, 10500, 0, 0},
        {"on a siding, track 3", 3, 3, 12300, 0, 0},
        {"a tender on the main line", 5, 1, 10500, 0, 0},
        {"a coach on the main line", 20, 1, 12300, 0, 0},
        {"between the pairs", 1, 1, 11500, 0, 0},
    };
    framesThisSecond = 24;
    for (const Case& c : cases) {
        for (int k = 1; k <= 73; ++k) vehTrack[k] = 0;
        for (int i = 0; i < 32; ++i) switchState[i] = 1;  // stale colours are judged afresh
        switchState[0] = 0;
        if (c.vehicle) {
            vehTrack[c.vehicle] = Byte(c.track);
            vehPos[c.vehicle] = float(c.pos);
        }
        updateLoopLamps();
        EXPECT_EQ(switchState[1], c.first) << c.name;
        EXPECT_EQ(switchState[2], c.first) << c.name;
        EXPECT_EQ(switchState[3], c.second) << c.name;
        EXPECT_EQ(switchState[4], c.second) << c.name;
        EXPECT_EQ(switchState[0], 0) << c.name << ": the sentinel is never judged";
    }
}

// Judged on frame 24 only: the colours hold for the rest of the second and clear at the next 24.
TEST_F(LoopLampsTest, ColoursChangeOnlyOnFrame24) {
    vehTrack[1] = 1;
    vehPos[1] = 10500;
    struct Step { int frame; double pos; Byte state; } steps[] = {
        {23, 10500, 0}, {24, 10500, 1}, {25, 11500, 1}, {0, 11500, 1}, {23, 11500, 1}, {24, 11500, 0},
    };
    for (const Step& s : steps) {
        framesThisSecond = s.frame;
        vehPos[1] = float(s.pos);
        updateLoopLamps();
        EXPECT_EQ(switchState[1], s.state) << "frame " << s.frame << " at " << s.pos;
    }
}

// The lamps glow red or green along the track from their marker, within 1200 units of the view.
TEST_F(LoopLampsTest, LampsDrawnByColourAndReach) {
    switchState[1] = switchState[2] = 1;
    SetBlend(MASKBLEND);
    updateLoopLamps();
    // Marker 1 looks west: the glow (25.6 long, 51.2 across) reaches 20 units that way.
    EXPECT_RGB_NEAR(at(10000 - 20, 150), 0.875 * 240, 0, 0, 2, "red lamp, west of marker 1");
    EXPECT_RGB_NEAR(at(10000 + 5, 150), 0, 0, 0, 0, "nothing east of marker 1");
    EXPECT_RGB_NEAR(at(11000 + 20, 150 + 20), 0.875 * 240, 0, 0, 2, "red lamp, east of marker 2");
    EXPECT_RGB_NEAR(at(11000 - 5, 150), 0, 0, 0, 0, "nothing west of marker 2");
    EXPECT_RGB_NEAR(at(10000 - 20, 150 + 27), 0, 0, 0, 0, "the glow is 51.2 across");
    // Marker 3 is 1500 from the view: not drawn until the view comes within 1200.
    EXPECT_RGB_NEAR(at(12000 - 10, 150), 0, 0, 0, 0, "out of range");
    viewOffsetX = 400;  // view at 10900: marker 3 is 1100 away
    Cls();
    updateLoopLamps();
    EXPECT_RGB_NEAR(at(12000 - 10, 150), 0, 0.875 * 160, 0, 2, "green lamp once in range");
    // The empty entries after the last marker light nothing at the line's west end.
    viewTrainPos = 600;
    viewOffsetX = 0;
    Cls();
    updateLoopLamps();
    for (double y : {2.0, 10.0, 20.0}) EXPECT_RGB_NEAR(at(0, y), 0, 0, 0, 0, "no marker at x 0");
    // What the lamps leave for the passes after them.
    int r, g, b;
    GetColor(r, g, b);
    EXPECT_EQ(r, 200);
    EXPECT_EQ(b, 200);
    EXPECT_DOUBLE_EQ(GetAlpha(), 0.875);
    EXPECT_EQ(GetBlend(), MASKBLEND);
    EXPECT_EQ(GetRotation(), 0);
    double sx, sy;
    GetScale(sx, sy);
    EXPECT_EQ(sx, 1);
    EXPECT_EQ(sy, 1);
}

}  // namespace
