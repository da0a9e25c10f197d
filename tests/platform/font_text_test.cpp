// Text: the built-in font and a FreeType face, measured and drawn off-screen.
#include <climits>
#include <fstream>

#include "draw_fixture.h"

namespace {

using FontPixels = OffscreenTest;

// Checks that text measures and text drawing agree, for the built-in font and for a face loaded
// from disk. The drawing tests print into an off-screen buffer, read it back and shrink whatever
// is lit to one box, which is compared with the measured width and height. That scan takes in
// every lit pixel, so the buffer is cleared between drawings. Tests that need an installed face
// skip or return early when none is found.
struct Box {
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN, lit = 0, maxR = 0, maxGB = 0;
};

// The extent of every pixel that is not the black background.
Box LitBox() {
    Pixmap p;
    ReadBackBuffer(0, 0, GraphicsWidth(), GraphicsHeight(), p);
    Box b;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            uint32_t c = p.at(x, y);
            if ((c & 0xffffff) == 0) continue;
            ++b.lit;
            b.x0 = std::min(b.x0, x);
            b.y0 = std::min(b.y0, y);
            // The far edges are exclusive: a single lit pixel at x = 10 gives 10 to 11, so x1 - x0
            // is the width. With nothing lit the edges keep their start values and mean nothing,
            // which lit == 0 tells.
            b.x1 = std::max(b.x1, x + 1);
            b.y1 = std::max(b.y1, y + 1);
            b.maxR = std::max(b.maxR, PixelR(c));
            b.maxGB = std::max({b.maxGB, PixelG(c), PixelB(c)});
        }
    return b;
}

ImageFont* SansFont(int size) {
    std::string path = FindBoldSansFontPath();
    return path.empty() ? nullptr : LoadImageFont(path, size);
}

TEST_F(FontPixels, BuiltinFontDrawsWhenNoFontIsSet) {
    SetImageFont(nullptr);
    EXPECT_EQ(TextWidth("AB"), 12);
    EXPECT_EQ(TextHeight("AB"), 12);
    EXPECT_EQ(FontHeight(nullptr), FontHeight(BuiltinFont()));
    DrawFontText("A", 10, 10);
    EXPECT_EQ(Rgb(ScreenPixel(11, 12)), Rgb(PackRGBA(255, 255, 255))) << "top of the A";
    EXPECT_EQ(Rgb(ScreenPixel(10, 12)), Rgb(0));
    EXPECT_EQ(Rgb(ScreenPixel(10, 13)), Rgb(PackRGBA(255, 255, 255)));
    Box b = LitBox();
    EXPECT_GE(b.x0, 10);
    EXPECT_GE(b.y0, 10);
    EXPECT_LE(b.x1, 10 + TextWidth("A"));
    EXPECT_LE(b.y1, 10 + TextHeight("A"));
}

TEST_F(FontPixels, BuiltinTextFollowsOriginScaleAndCamera) {
    SetOrigin(20, 5);
    SetScale(2, 3);
    DrawFontText("A", 10, 10);  // the cell's top-left at (30, 15), 12 x 36
    // Column 1, row 2 of the glyph lands at 30 + 1 * 2 = 32 and 15 + 2 * 3 = 21: the scale
    // stretches the glyph, not the position it is drawn at.
    EXPECT_EQ(Rgb(ScreenPixel(32, 21)), Rgb(PackRGBA(255, 255, 255)));
    Box b = LitBox();
    EXPECT_EQ(b.x0, 30);
    EXPECT_EQ(b.y0, 21);
    EXPECT_EQ(b.x1, 40);
    EXPECT_EQ(b.y1, 42);
    Cls();
    SetScale(1, 1);
    SetOrigin(0, 0);
    SetZoom(2);
    SetScreenFocus(10, 0);
    DrawFontText("A", 10, 10);
    b = LitBox();
    // x = 10 doubles to 20 and the focus adds 10; the first lit row, 12, doubles to 24.
    EXPECT_EQ(b.x0, 10 + 2 * 10);
    EXPECT_EQ(b.y0, 2 * 12);
}

TEST(FontMeasure, TextIsReadAsUtf8OrLatin1AndUnknownsBecomeQuestionMarks) {
    ImageFont* f = SansFont(20);
    if (!f) GTEST_SKIP() << "no bold sans-serif face installed";
    // A lone E9 byte is not valid UTF-8, so it has to be read as Latin-1, where it is the same
    // letter as the two-byte form.
    EXPECT_EQ(FontTextWidth(f, "caf\xc3\xa9"), FontTextWidth(f, "caf\xe9"));
    EXPECT_EQ(FontTextWidth(f, "\xe2\x82\xac"), FontTextWidth(f, "?"));
    EXPECT_EQ(FontTextWidth(f, ""), 0);
    EXPECT_GT(FontTextWidth(f, "WW"), FontTextWidth(f, "ii"));
    const Glyph* g = FontGlyph(f, 'A');
    ASSERT_NE(g, nullptr);
    EXPECT_GT(g->advance, 0);
    EXPECT_GT(g->w, 0);
    EXPECT_NE(g->coverage, nullptr);
}

TEST(FontLoad, FindsTheBoldSansFaceAndRefusesMissingFiles) {
    std::string path = FindBoldSansFontPath();
    if (std::ifstream("/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf").good()) {
        EXPECT_NE(path.find("LiberationSans-Bold"), std::string::npos) << path;
    }
    EXPECT_EQ(LoadImageFont(::testing::TempDir() + "/rv_no_font.ttf", 14), nullptr);
    EXPECT_EQ(LoadImageFont("Incbin::Grafix/not-registered.ttf", 14), nullptr);
    if (path.empty()) return;
    for (int size : {14, 20, 32}) {
        ImageFont* f = LoadImageFont(path, size);
        ASSERT_NE(f, nullptr) << size;
        EXPECT_GE(FontHeight(f), size);
        // Integer bounds: size 14 allows 14 to 21, 20 allows up to 30 and 32 up to 48.
        EXPECT_LE(FontHeight(f), size * 3 / 2);
    }
}

TEST_F(FontPixels, FaceTextStaysInItsBoxAndTakesColourAlphaAndScale) {
    ImageFont* f = SansFont(20);
    if (!f) GTEST_SKIP() << "no bold sans-serif face installed";
    SetImageFont(f);
    SetBlend(ALPHABLEND);
    SetColor(255, 0, 0);
    int w = TextWidth("Hello"), h = TextHeight("Hello");
    DrawFontText("Hello", 20, 30);
    Box one = LitBox();
    // The box edges are subtracted further down, which needs ink to have been found, so a blank
    // drawing ends the test here.
    ASSERT_GT(one.lit, 20);
    EXPECT_GE(one.x0, 20);
    EXPECT_GE(one.y0, 30);
    EXPECT_LE(one.x1, 20 + w + 1);
    EXPECT_LE(one.y1, 30 + h);
    EXPECT_EQ(one.maxGB, 0) << "colour multiplies the coverage";
    EXPECT_GE(one.maxR, 250);
    Cls();
    SetAlpha(0.5);
    DrawFontText("Hello", 20, 30);
    // Full red at half alpha over black is 127.5; the limit leaves room for rounding.
    EXPECT_LE(LitBox().maxR, 129);
    Cls();
    SetAlpha(1);
    SetScale(2, 2);
    DrawFontText("Hello", 20, 30);
    Box two = LitBox();
    EXPECT_NEAR((two.x1 - two.x0), 2 * (one.x1 - one.x0), 3);
    EXPECT_NEAR((two.y1 - two.y0), 2 * (one.y1 - one.y0), 3);
    EXPECT_EQ(TextWidth("Hello"), w) << "measures are unscaled";
}

}  // namespace
