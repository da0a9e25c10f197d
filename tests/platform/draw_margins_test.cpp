// A picture's fully transparent margins are left out of the quads it is drawn with: that must change
// no pixel, at any scale, turn or blend, on the off-screen driver and on OpenGL.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>

#include "draw_fixture.h"
#include "platform/draw_window.h"

namespace {

constexpr int kW = 160, kH = 120;

// A small soft blob with a hard core, centred in a square picture; around it black texels of the
// given alpha. At alpha 1 they are all but invisible and no margin is left out, at 0 the margin is.
Image* blobPicture(int side, int marginAlpha) {
    Pixmap pm = MakePixmap(side, side, PackRGBA(0, 0, 0, marginAlpha));
    const int c = side / 2;
    for (int y = -2; y <= 2; ++y)
        for (int x = -2; x <= 2; ++x) {
            const int ring = std::max(std::abs(x), std::abs(y));
            const int alpha = ring == 0 ? 255 : ring == 1 ? 200 : 60;
            pm.at(c + x, c + y) = PackRGBA(40 + 40 * (x + 2), 200 - 30 * (y + 2), 120, alpha);
        }
    Image* img = ImageFromPixmap(pm, FILTEREDIMAGE);
    SetImageHandle(img, c + 0.5, c + 0.5);
    return img;
}

Pixmap drawn(Image* img, double scale, double turn, int blend) {
    SetClsColor(30, 60, 90);
    Cls();
    SetBlend(blend);
    SetAlpha(0.9);
    SetColor(255, 255, 255);
    SetScale(scale, scale * 0.8);
    SetRotation(turn);
    DrawImage(img, 80.25, 60.5);
    Pixmap out;
    ReadBackBuffer(0, 0, kW, kH, out);
    return out;
}

void expectMarginsChangeNothing(int driver, const char* name) {
    if (!OpenOnDriver(driver, kW, kH)) GTEST_SKIP() << name << " cannot open here";
    ResetDrawState();
    Image* kept = blobPicture(121, 1);
    Image* trimmed = blobPicture(121, 0);
    for (double scale : {0.3, 0.55, 1.0, 2.5, 7.0})
        for (double turn : {0.0, 33.0})
            for (int blend : {MASKBLEND, ALPHABLEND, LIGHTBLEND}) {
                SCOPED_TRACE(std::string(name) + " scale " + std::to_string(scale) + " turn " + std::to_string(turn) +
                             " blend " + std::to_string(blend));
                const Pixmap a = drawn(kept, scale, turn, blend), b = drawn(trimmed, scale, turn, blend);
                int differ = 0;
                for (size_t i = 0; i < a.pixels.size(); ++i) differ += !Near(a.pixels[i], b.pixels[i], 2);
                EXPECT_EQ(differ, 0);
            }
    EndGraphics();
    ResetDrawState();
}

TEST(DrawMargins, TransparentMarginsChangeNoPixelOffscreen) { expectMarginsChangeNothing(OffscreenDriver(), "off-screen"); }

TEST(DrawMargins, TransparentMarginsChangeNoPixelOnOpenGL) {
    if (!HaveDisplay() || !EnsureSDLVideo()) GTEST_SKIP() << "no display";
    expectMarginsChangeNothing(GLOdd2DDriver(), "OpenGL");
}

}  // namespace
