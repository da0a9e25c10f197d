// A draw that cannot change a pixel is not handed to the driver. Each driver is asked to draw it all
// the same, with a texture holding every texel alpha against every destination value, and must
// leave the screen as it was; one step above the threshold it must change it, so no more can be
// left out for every texel. The display drivers need a display (Xvfb in CI).
#include <SDL2/SDL.h>

#include <string>

#include "draw_fixture.h"
#include "platform/draw_window.h"

namespace {

constexpr int kSide = 256;

// Every destination value in each channel, in a different order per channel.
Image* backgroundPicture() {
    static Image* img = [] {
        Pixmap pm = MakePixmap(kSide, kSide);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) pm.at(x, y) = PackRGBA((x + 3 * y) & 255, (7 * x + y) & 255, (255 - x) ^ y, 255);
        return ImageFromPixmap(pm, 0);
    }();
    return img;
}

// Texel alpha x along each row, colours in other orders: every alpha over every destination row.
Image* texelsPicture() {
    static Image* img = [] {
        Pixmap pm = MakePixmap(kSide, kSide);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) pm.at(x, y) = PackRGBA(y, (255 - y + x) & 255, (5 * y) & 255, x);
        return ImageFromPixmap(pm, 0);
    }();
    return img;
}

struct Case {
    const char* name;
    int blend;
    int alpha;      // the vertex alpha, 0-255
    bool textured;  // else a plain rectangle
    bool noOp;      // left out: must change nothing
};

const Case kCases[] = {
    {"alpha blend at alpha 0", ALPHABLEND, 0, true, true},
    {"alpha blend at alpha 1", ALPHABLEND, 1, true, false},
    {"plain alpha rectangle at alpha 0", ALPHABLEND, 0, false, true},
    {"plain alpha rectangle at alpha 1", ALPHABLEND, 1, false, false},
    {"additive at alpha 0", LIGHTBLEND, 0, true, true},
    {"additive at alpha 1", LIGHTBLEND, 1, true, false},
    {"mask at alpha 0", MASKBLEND, 0, true, true},
    {"mask at alpha 126", MASKBLEND, 126, true, true},
    {"mask at alpha 128", MASKBLEND, 128, true, false},
    {"plain mask rectangle at alpha 126", MASKBLEND, 126, false, true},
    {"plain mask rectangle at alpha 128", MASKBLEND, 128, false, false},
    {"solid at alpha 0", SOLIDBLEND, 0, true, false},
};

Pixmap screen() {
    Pixmap pm;
    ReadBackBuffer(0, 0, kSide, kSide, pm);
    return pm;
}

void expectThresholds(int driver, const char* name) {
    if (!OpenOnDriver(driver, kSide, kSide)) GTEST_SKIP() << name << " cannot open here";
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(name) + ": " + c.name);
        ResetDrawState();
        SetBlend(SOLIDBLEND);
        DrawImage(backgroundPicture(), 0, 0);
        const Pixmap before = screen();
        const uint64_t dropped = g_droppedDraws;
        SetBlend(c.blend);
        SetAlpha(c.alpha / 255.0);
        SetColor(255, 255, 255);
        auto draw = [&] {
            if (c.textured) DrawImage(texelsPicture(), 0, 0);
            else DrawRect(0, 0, kSide, kSide);
        };
        draw();  // left out, when it changes nothing
        EXPECT_EQ(g_droppedDraws - dropped, c.noOp ? 1u : 0u);
        g_dropNoOpDraws = false;  // the driver draws it after all
        draw();
        g_dropNoOpDraws = true;
        const Pixmap after = screen();
        int changed = 0;
        for (size_t i = 0; i < before.pixels.size(); ++i) changed += (before.pixels[i] ^ after.pixels[i]) & 0xffffffu ? 1 : 0;
        if (c.noOp) EXPECT_EQ(changed, 0);
        else EXPECT_GT(changed, 0);
        Flip(0);
    }
    EndGraphics();
    ResetDrawState();
}

TEST(DrawNoOp, LeftOutDrawsChangeNothingOffscreen) { expectThresholds(OffscreenDriver(), "off-screen"); }

struct DisplayDrivers : ::testing::Test {
    void SetUp() override {
        if (!HaveDisplay() || !EnsureSDLVideo()) GTEST_SKIP() << "no display";
        std::string video = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (video != "x11" && video != "wayland") GTEST_SKIP() << "no display (SDL video: " << video << ")";
    }
    void TearDown() override { SetGraphicsDriver(OffscreenDriver()); }
};

TEST_F(DisplayDrivers, LeftOutDrawsChangeNothingOnOpenGL) { expectThresholds(GLOdd2DDriver(), "OpenGL"); }

TEST_F(DisplayDrivers, LeftOutDrawsChangeNothingOnTheSDLRenderer) {
    expectThresholds(SDLRendererOdd2DDriver(), "SDL renderer");
}

}  // namespace
