// The display drivers draw what the off-screen driver draws. Needs a display (Xvfb in CI).
#include <chrono>
#include <cmath>

#include "draw_fixture.h"
#include "platform/draw_window.h"

namespace {

// The coordinates in DrawScene are written for this size: the ground rectangle, for one, starts at
// y 100 and is 44 high, ending at 144.
constexpr int SW = 192, SH = 144;

struct SceneImages {
    Image* sprite = nullptr;   // soft-edged, filtered
    Image* masked = nullptr;   // black corners masked away
    Image* wide = nullptr;     // split into cells on every driver
};

// Builds the images on the first call, with sprite as the mark that this is done, and keeps them
// for the whole process. The same images are drawn on one driver after another.
SceneImages& Images() {
    static SceneImages s;
    if (s.sprite) return s;
    Pixmap p = MakePixmap(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The distance from the middle of the 16 by 16 picture. Alpha is full inside 5 and
            // falls to 0 at 8: at 6.5 it is int(255 * 1.5 / 3) = 127.
            double d = std::hypot(x - 7.5, y - 7.5);
            int a = d < 5 ? 255 : d < 8 ? int(255 * (8 - d) / 3) : 0;
            p.at(x, y) = PackRGBA(40 + x * 12, 200 - y * 10, 90, a);
        }
    s.sprite = ImageFromPixmap(p, FILTEREDIMAGE);
    Pixmap m = MakePixmap(8, 8, PackRGBA(250, 200, 20));
    // Blackens an L of five pixels in the top-left corner and another in the bottom-right. The
    // other two corners stay yellow, so a mirrored drawing would show.
    for (int i = 0; i < 3; ++i) m.at(i, 0) = m.at(0, i) = m.at(7 - i, 7) = m.at(7, 7 - i) = PackRGBA(0, 0, 0);
    s.masked = ImageFromPixmap(m, MASKEDIMAGE);
    Pixmap w = MakePixmap(600, 8);
    // Red starts again at x 256 and 512, while green changes every third pixel, so a cell drawn in
    // the wrong place gives other colours.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 600; ++x) w.at(x, y) = PackRGBA(x % 256, (x / 3) % 256, y * 30);
    s.wide = ImageFromPixmap(w, 0);
    return s;
}

// The drawing state carries over from call to call, and the blended shapes depend on what already
// lies beneath them, so the order of these steps is part of the picture. Resetting at both ends
// keeps one rendering from affecting the next.
void DrawScene() {
    SceneImages& im = Images();
    ResetDrawState();
    SetClsColor(20, 30, 60);
    Cls();
    SetBlend(SOLIDBLEND);
    SetColor(90, 120, 40);
    DrawRect(0, 100, SW, 44);
    SetColor(255, 255, 255);
    // A quarter of 600 is 150, so the whole strip fits, from x 5 to 155.
    SetScale(0.25, 1);
    DrawImage(im.wide, 5, 90);  // 600 wide: several cells on every driver
    SetScale(1, 1);
    SetBlend(ALPHABLEND);
    SetAlpha(0.6);
    SetColor(255, 80, 80);
    DrawRect(20, 20, 60, 30);
    SetAlpha(1);
    SetColor(255, 255, 255);
    // Puts the handle in the middle, so the sprite turns and grows around (110, 50) and not around
    // its corner.
    MidHandleImage(im.sprite);
    SetRotation(30);
    SetScale(3, 2);
    DrawImage(im.sprite, 110, 50);
    SetRotation(0);
    SetScale(4, 4);
    SetBlend(MASKBLEND);
    DrawImage(im.masked, 10, 60);
    SetScale(1, 1);
    SetBlend(LIGHTBLEND);
    SetColor(60, 60, 200);
    DrawOval(60, 40, 70, 40);
    SetBlend(SOLIDBLEND);
    SetColor(255, 255, 0);
    SetLineWidth(2);
    DrawLine(5, 5, 180, 80);
    // Limits drawing to the 40 by 40 square at (140, 90), which cuts the circle. The full viewport
    // has to be back before the text is drawn, or that would be cut too.
    SetViewport(140, 90, 40, 40);
    SetColor(0, 255, 255);
    DrawCircle(150, 110, 25, true);
    SetViewport(0, 0, SW, SH);
    SetZoom(1.5);
    // The middle of the 192 by 144 picture.
    SetScreenFocus(96, 72);
    SetScreenRotation(15);
    SetColor(255, 255, 255);
    SetBlend(ALPHABLEND);
    DrawFontText("Rail 42", -30, -20);
    ResetDrawState();
}

// Draws the scene on one driver and closes it again, so that the next one can open. The picture is
// read before Flip, because a back buffer's contents need not survive the present. If the driver
// does not open, the result is false and nothing has been drawn.
bool Render(int driver, Pixmap& out) {
    if (!OpenOnDriver(driver, SW, SH)) return false;
    DrawScene();
    bool ok = ReadBackBuffer(0, 0, SW, SH, out);
    Flip(0);
    EndGraphics();
    return ok;
}

// Rasterisers may round an edge pixel differently; the picture must match everywhere else.
void ExpectSamePicture(const Pixmap& want, const Pixmap& got, const char* driver) {
    // The loop below uses one index for both pictures, so it may only run when the sizes agree.
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    int bad = 0, worst = 0;
    for (size_t i = 0; i < want.pixels.size(); ++i) {
        // The largest difference among red, green and blue; alpha is left out. Channels that are
        // off by 5, 10 and 0 give 10, which still passes, while 13 counts as bad.
        int d = std::max({std::abs(PixelR(want.pixels[i]) - PixelR(got.pixels[i])),
                          std::abs(PixelG(want.pixels[i]) - PixelG(got.pixels[i])),
                          std::abs(PixelB(want.pixels[i]) - PixelB(got.pixels[i]))});
        worst = std::max(worst, d);
        if (d > 12) ++bad;
    }
    // One pixel in a hundred: 192 * 144 = 27648 gives a limit of 276, so at most 275 bad pixels
    // pass.
    EXPECT_LT(bad, int(want.pixels.size() / 100)) << driver << ": " << bad << " pixels differ, worst by " << worst;
}

class DrawDrivers : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveDisplay() || !EnsureSDLVideo()) GTEST_SKIP() << "no display";
        // SDL falls back to a display-less video driver of its own when the X server is gone
        std::string video = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (video != "x11" && video != "wayland") GTEST_SKIP() << "no display (SDL video: " << video << ")";
        // The reference is drawn anew before each test. If that fails, gtest does not run the test
        // body.
        ASSERT_TRUE(Render(OffscreenDriver(), reference_));
    }
    // This runs after skipped and failed tests too, so a driver chosen by one test does not stay
    // selected for the next.
    void TearDown() override { SetGraphicsDriver(OffscreenDriver()); }
    Pixmap reference_;
};

TEST_F(DrawDrivers, OpenGLMatchesOffscreen) {
    Pixmap got;
    if (!Render(GLOdd2DDriver(), got)) GTEST_SKIP() << "OpenGL cannot open here";
    ExpectSamePicture(reference_, got, "OpenGL");
}

TEST_F(DrawDrivers, SDLRendererMatchesOffscreen) {
    Pixmap got;
    if (!Render(SDLRendererOdd2DDriver(), got)) GTEST_SKIP() << "the SDL renderer cannot open here";
    ExpectSamePicture(reference_, got, "SDL renderer");
}

// Where there is no acceleration the SDL renderer draws in software: the same picture.
TEST_F(DrawDrivers, SDLSoftwareRendererMatchesOffscreen) {
    // SDL reads this hint when it creates a renderer, so it has to be set before Render. It is
    // changed again ahead of the skip, which would otherwise leave the test with software still
    // forced.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    Pixmap got;
    bool ok = Render(SDLRendererOdd2DDriver(), got);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
    if (!ok) GTEST_SKIP() << "the SDL renderer cannot open here";
    ExpectSamePicture(reference_, got, "SDL software renderer");
}

TEST_F(DrawDrivers, OpenGLWithSmallTexturesSplitsWithoutSeams) {
    // Cells of 62 pixels cut the 600-pixel image into ten, the last one 42 wide. The override is a
    // global, so it goes back to 0 before the skip can return.
    g_textureLimitOverride = 64;
    Pixmap got;
    bool ok = Render(GLOdd2DDriver(), got);
    g_textureLimitOverride = 0;
    if (!ok) GTEST_SKIP() << "OpenGL cannot open here";
    ExpectSamePicture(reference_, got, "OpenGL in 62-pixel cells");
}

TEST_F(DrawDrivers, WindowIsSharedAndGoneAfterEnd) {
    SetGraphicsDriver(GLOdd2DDriver());
    if (!OpenGraphics(SW, SH)) GTEST_SKIP() << "no window here";
    EXPECT_NE(PlatformWindow(), nullptr);
    EXPECT_EQ(GraphicsWidth(), SW);
    EXPECT_EQ(GraphicsHeight(), SH);
    Flip(1);
    EndGraphics();
    EXPECT_EQ(PlatformWindow(), nullptr);
    EXPECT_FALSE(GraphicsOpen());
}

TEST_F(DrawDrivers, ModesComeFromTheDisplay) {
    std::vector<GraphicsMode> modes = GraphicsModes();
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(CountGraphicsModes(), int(modes.size()));
    EXPECT_GT(DesktopWidth(), 0);
    EXPECT_GT(DesktopHeight(), 0);
    bool desktopListed = false;
    for (const GraphicsMode& m : modes) {
        EXPECT_GT(m.depth, 0);
        // One matching mode is enough; the flag stays true once it has been set.
        desktopListed |= m.width == DesktopWidth() && m.height == DesktopHeight();
    }
    EXPECT_TRUE(desktopListed);
}

TEST_F(DrawDrivers, FullScreenAtAMissingModeFallsBackToTheDesktop) {
    for (int driver : {GLOdd2DDriver(), SDLRendererOdd2DDriver()}) {
        SetGraphicsDriver(driver);
        ASSERT_TRUE(OpenGraphics(1001, 601, 32, 60)) << driver;
        // The size to expect is the desktop's, not the 1001 by 601 that was asked for.
        EXPECT_EQ(GraphicsWidth(), DesktopWidth()) << driver;
        EXPECT_EQ(GraphicsHeight(), DesktopHeight()) << driver;
        EndGraphics();
    }
}

TEST_F(DrawDrivers, WhenTheChosenDriverCannotOpenTheOtherIsTried) {
    struct Case {
        // The refused value is a bit mask with one bit per driver number; the last case sets both
        // bits, so there is nothing left to fall back on.
        int chosen, refused, opens;  // opens 0: OpenGraphics fails
    } cases[] = {
        {DRIVER_OPENGL, 1 << DRIVER_OPENGL, DRIVER_SDLRENDER},
        {DRIVER_SDLRENDER, 1 << DRIVER_SDLRENDER, DRIVER_OPENGL},
        {DRIVER_OPENGL, (1 << DRIVER_OPENGL) | (1 << DRIVER_SDLRENDER), 0},
    };
    for (const Case& c : cases) {
        g_refuseDriversForTests = c.refused;
        SetGraphicsDriver(c.chosen);
        bool ok = OpenGraphics(64, 48);
        // Cleared straight after the attempt, so that later openings are not refused.
        g_refuseDriversForTests = 0;
        EXPECT_EQ(ok, c.opens != 0) << c.chosen;
        EXPECT_EQ(GraphicsOpen(), c.opens != 0);
        if (ok) {
            EXPECT_EQ(GraphicsDriver(), c.opens);
        }
        EndGraphics();
    }
}

// Under Xvfb the present never waits, so this is the pacing that keeps a loop at the refresh rate.
TEST_F(DrawDrivers, SyncedFlipsAreHeldToTheRefreshRate) {
    SetGraphicsDriver(GLOdd2DDriver());
    ASSERT_TRUE(OpenGraphics(64, 64));
    // Falls back to 60 when the display reports no rate.
    int hz = DesktopHertz() > 0 ? DesktopHertz() : 60;
    // This flip stays outside the measurement and gives the pacing a starting point.
    Flip(1);
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 12; ++i) {
        Cls();
        Flip(1);
    }
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EndGraphics();
    // Twelve flips are timed but only eleven periods are required, which leaves one period of
    // slack: at 60 Hz about 0.183 s out of 0.2. There is no upper limit, so a slow machine does
    // not fail.
    EXPECT_GE(took, 11.0 / hz);
}

}  // namespace
