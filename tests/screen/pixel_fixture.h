// Off-screen graphics for the play-screen tests that read pixels back.
#pragma once
#include <gtest/gtest.h>

#include "core/assets.h"
#include "core/screens.h"
#include "platform/input.h"
#include "platform/draw.h"
#include "play_fixture.h"
#include "sim/play_controls.h"

// Channels run from 0 to 255 and are held as int, so a difference between two of them can go
// negative without wrapping.
struct RGB { int r, g, b, a; };

// Reads the back buffer, so it sees what has been drawn without a flip, but graphics must be open.
inline RGB pixelAt(int x, int y) {
    Pixmap pm;
    ReadBackBuffer(x, y, 1, 1, pm);
    uint32_t p = pm.at(0, 0);
    return {PixelR(p), PixelG(p), PixelB(p), PixelA(p)};
}

// Reads the image's own pixels, which blend, colour and scale do not touch.
inline RGB texelAt(Image* img, int x, int y, int frame = 0) {
    uint32_t p = ImagePixmap(img, frame)->at(x, y);
    return {PixelR(p), PixelG(p), PixelB(p), PixelA(p)};
}

// A macro, so a failure reports the caller's line; got is evaluated only once.
#define EXPECT_RGB_NEAR(got, R, G, B, tol, what)            \
    do {                                                    \
        RGB g_ = (got);                                     \
        EXPECT_NEAR(g_.r, (R), (tol)) << what << " (red)";   \
        EXPECT_NEAR(g_.g, (G), (tol)) << what << " (green)"; \
        EXPECT_NEAR(g_.b, (B), (tol)) << what << " (blue)";  \
    } while (0)

// A picture of one colour (frame by frame when there are several), handle at its centre unless told.
inline Image* solidImage(int w, int h, int frames, RGB (*colour)(int frame), bool midHandle = true) {
    Image* img = CreateImage(w, h, frames, MASKEDIMAGE);
    for (int f = 0; f < frames; ++f) {
        RGB c = colour(f);
        Pixmap* pm = ImagePixmap(img, f);
        for (auto& p : pm->pixels) p = PackRGBA(c.r, c.g, c.b, c.a);
    }
    // The pixels were written directly into the pixmap, so the image has to be told that they
    // changed.
    InvalidateImage(img);
    if (midHandle) SetImageHandle(img, w / 2.0, h / 2.0);
    else SetImageHandle(img, 0, 0);
    return img;
}

// Sprites that the start-up would create empty, when this test program's start-up did not.
inline void ensureSprites() {
    struct { Image** img; int w, h; } sprites[] = {
        {&sprRedLamp, 32, 32}, {&sprYellowLamp, 32, 32}, {&sprDot, 8, 8}, {&sprTwinRect, 64, 16},
        {&sprGreyDisc, 64, 64}, {&sprRedCross, 16, 16}, {&sprWhiteBar, 380, 32}, {&sprFrame64, 64, 32},
        {&sprFrame720, 720, 32},
    };
    // Fills null pointers only: sprites already loaded are kept, and a second call does nothing.
    for (auto& s : sprites)
        if (!*s.img) *s.img = CreateImage(s.w, s.h, 1, -1);
}

// The state a run starts from in the tests that play whole frames: a new game asked for at w x h.
inline void prepareNewRun(int w, int h) {
    freshPlayState();
    ResetDrawState();
    ResetInput();
    ensureSprites();
    handOver(ScreenNone);
    keyRepeat = 0;
    screenWidth = w;
    screenHeight = h;
    colourDepth = 0;
    newGameRequest = 1;
}

struct OffscreenTest : testing::Test {
    void SetUp() override {
        freshPlayState();
        ResetDrawState();
        SetGraphicsDriver(OffscreenDriver());
        ASSERT_TRUE(OpenGraphics(1024, 768, 0, 0, 2));
        // Must match the size opened above. Derived fixtures set their own state after this SetUp,
        // since it resets play and drawing state.
        setScreen(1024, 768, 4);
    }
    void TearDown() override {
        EndGraphics();
        ResetDrawState();
    }
};
