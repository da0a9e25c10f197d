/*
 * Reads single texels of the sprites that drawProceduralSprites paints, checking colour, alpha and
 * handle. The fixture clears the screen to black and sets blend and alpha before the drawing, so
 * the sprites hold blended values instead of pure ones: white becomes 0.925 * 255, about 236.
 * Places left unpainted are expected to read as alpha 0. The white bar also holds traces of
 * sprites drawn before it, so the drawing order is part of the expected values.
 */
#include "screen/play_session.h"

#include "pixel_fixture.h"

namespace {

// Drawn at alpha 0.925 over black: 255 lands at 236, 80 at 74, 64 at 59, 32 at 30.
constexpr int kTol = 2;

struct SpriteTest : OffscreenTest {
    void SetUp() override {
        OffscreenTest::SetUp();
        ensureSprites();
        // The render state of the start of a run, on a black screen.
        SetOrigin(screenHalfWidth, screenHalfHeight);
        SetScale(1, 1);
        SetBlend(ALPHABLEND);
        SetAlpha(0.925);
        // The background enters each blend. Black adds nothing, so 80 gives 74; another clear
        // colour would shift the expected values.
        SetClsColor(0, 0, 0);
        Cls();
        drawProceduralSprites();
    }
    // Tests alpha alone, since the colour of a fully transparent texel does not show.
    static void expectClear(Image* img, int x, int y, const char* what) {
        EXPECT_EQ(texelAt(img, x, y).a, 0) << what << " at " << x << "," << y << " should be transparent";
    }
    static void expectHandle(Image* img, double hx, double hy) {
        double x, y;
        GetImageHandle(img, x, y);
        EXPECT_DOUBLE_EQ(x, hx);
        EXPECT_DOUBLE_EQ(y, hy);
    }
};

TEST_F(SpriteTest, LampsDotAndDisc) {
    struct { const char* name; Image* img; int x, y; int r, g, b; } lit[] = {
        {"red lamp glass", sprRedLamp, 16, 16, 236, 0, 0},
        {"red lamp surround", sprRedLamp, 10, 10, 30, 30, 30},
        {"yellow lamp glass", sprYellowLamp, 16, 16, 236, 236, 0},
        {"yellow lamp surround", sprYellowLamp, 7, 16, 30, 30, 30},
        {"dot", sprDot, 4, 4, 236, 236, 236},
        {"grey disc", sprGreyDisc, 32, 32, 74, 74, 74},
        {"grey disc lower half", sprGreyDisc, 32, 60, 74, 74, 74},
        {"baggage marks, west", sprTwinRect, 10, 8, 59, 59, 59},
        {"baggage marks, east", sprTwinRect, 54, 8, 59, 59, 59},
    };
    for (auto& c : lit) {
        EXPECT_RGB_NEAR(texelAt(c.img, c.x, c.y), c.r, c.g, c.b, kTol, c.name);
        EXPECT_EQ(texelAt(c.img, c.x, c.y).a, 255) << c.name;
    }
    expectClear(sprRedLamp, 2, 2, "red lamp corner");
    expectClear(sprYellowLamp, 1, 1, "yellow lamp corner");
    expectClear(sprDot, 0, 0, "dot corner");
    expectClear(sprGreyDisc, 1, 1, "disc corner");
    expectClear(sprTwinRect, 32, 8, "gap between the baggage marks");
    expectClear(sprTwinRect, 10, 1, "above the baggage marks");
    expectHandle(sprRedLamp, 16, 16);
    expectHandle(sprDot, 4, 4);
    expectHandle(sprTwinRect, 32, 8);
    expectHandle(sprGreyDisc, 32, 32);
}

TEST_F(SpriteTest, CrossAndFrames) {
    // Where the two strokes cross, the second lands over the first.
    EXPECT_RGB_NEAR(texelAt(sprRedCross, 8, 8), 254, 0, 0, kTol, "cross centre");
    EXPECT_RGB_NEAR(texelAt(sprRedCross, 2, 2), 236, 0, 0, kTol, "cross arm");
    EXPECT_RGB_NEAR(texelAt(sprRedCross, 13, 2), 236, 0, 0, kTol, "other arm");
    expectClear(sprRedCross, 8, 1, "between the arms");
    expectHandle(sprRedCross, 8, 8);

    EXPECT_RGB_NEAR(texelAt(sprFrame64, 32, 1), 236, 236, 236, kTol, "frame top edge");
    EXPECT_RGB_NEAR(texelAt(sprFrame64, 1, 16), 236, 236, 236, kTol, "frame west edge");
    EXPECT_RGB_NEAR(texelAt(sprFrame64, 62, 16), 236, 236, 236, kTol, "frame east edge");
    expectClear(sprFrame64, 32, 16, "inside the frame");
    expectHandle(sprFrame64, 32, 15);

    EXPECT_RGB_NEAR(texelAt(sprFrame720, 360, 1), 236, 236, 236, kTol, "long frame top");
    EXPECT_RGB_NEAR(texelAt(sprFrame720, 1, 16), 236, 236, 236, kTol, "long frame west end");
    expectClear(sprFrame720, 360, 16, "inside the long frame");
    expectHandle(sprFrame720, 360, 16);
}

TEST_F(SpriteTest, WhiteBarHoldsWhatEarlierSpritesLeft) {
    // The bar is drawn over the disc, the dot, the red lamp and the baggage marks before its grab.
    EXPECT_RGB_NEAR(texelAt(sprWhiteBar, 5, 16), 236, 236, 236, kTol, "over black");
    // The glass left (236, 0, 0) here. White at 0.925 gives 235.9 on each channel and 0.075 of the
    // old red adds 17.7, so red reaches 253 while the others stay at 236.
    EXPECT_RGB_NEAR(texelAt(sprWhiteBar, 156, 16), 253, 236, 236, kTol, "over the red lamp's glass");
    // The disc's grey of 74 adds 0.075 * 74 = 5.6, which lifts 235.9 to 241.
    EXPECT_RGB_NEAR(texelAt(sprWhiteBar, 52, 16), 241, 241, 241, kTol, "over the grey disc");
    // This texel exists and is opaque, so the sprite is at least 380 by 32, and the handle's 190
    // is half that width.
    EXPECT_EQ(texelAt(sprWhiteBar, 379, 31).a, 255);
    expectHandle(sprWhiteBar, 190, 122);
}

}  // namespace
