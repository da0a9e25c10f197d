// Where things land and how they mix, read back from the off-screen driver.
#include <cmath>
#include <functional>

#include "draw_fixture.h"

namespace {

using DrawPixels = OffscreenTest;

// Four colours that differ clearly, so a wrong pixel also tells which texel landed there.
const uint32_t kRed = PackRGBA(255, 0, 0), kGreen = PackRGBA(0, 255, 0), kBlue = PackRGBA(0, 0, 255),
               kWhite = PackRGBA(255, 255, 255);

// 2 x 2 texels: red, green / blue, white.
Image* Quad2x2() {
    // The image is made without FILTEREDIMAGE, so enlarged texels stay flat blocks and a read at a
    // block's centre gives its exact colour.
    Pixmap p = MakePixmap(2, 2);
    p.at(0, 0) = kRed;
    p.at(1, 0) = kGreen;
    p.at(0, 1) = kBlue;
    p.at(1, 1) = kWhite;
    return ImageFromPixmap(p, 0);
}

// Angles are in degrees. The pairs are scale, image handle, origin, draw position and screen
// focus, each passed to the setter of that part in the test.
struct Placement {
    const char* name;
    double rotation, sx, sy, hx, hy, ox, oy, x, y, zoom, fx, fy, screenRotation;
};

// Turns (u, v) about the origin. With y pointing down a positive angle looks clockwise: 90 degrees
// takes (5, 5) to (-5, 5).
void Turn(double deg, double u, double v, double& x, double& y) {
    double a = deg * M_PI / 180;
    x = u * std::cos(a) - v * std::sin(a);
    y = u * std::sin(a) + v * std::cos(a);
}

class DrawTransform : public OffscreenTest, public ::testing::WithParamInterface<Placement> {};

// Works out on its own where each texel centre belongs: subtract the handle, scale, turn, add
// origin and position, turn back by the screen rotation, zoom, add the focus. In "zoom about
// focus", texel 0,0 goes from (-2.5, -2.5) to (2.5, -6.5) after the position and to (85, 47) on
// screen.
TEST_P(DrawTransform, EachTexelLandsWhereTheCompositionPutsIt) {
    const Placement& c = GetParam();
    Image* img = Quad2x2();
    SetImageHandle(img, c.hx, c.hy);
    SetBlend(SOLIDBLEND);
    SetRotation(c.rotation);
    SetScale(c.sx, c.sy);
    SetOrigin(c.ox, c.oy);
    SetZoom(c.zoom);
    SetScreenFocus(c.fx, c.fy);
    SetScreenRotation(c.screenRotation);
    DrawImage(img, c.x, c.y);
    // Indexed by column first, so the inner lists are the picture's columns: colours[0][1] is the
    // blue texel below the red one.
    const uint32_t colours[2][2] = {{kRed, kBlue}, {kGreen, kWhite}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            double px, py, sx, sy;
            // The added half aims at the texel's centre, well away from edges where rounding would
            // decide the colour.
            Turn(c.rotation, c.sx * (i + 0.5 - c.hx), c.sy * (j + 0.5 - c.hy), px, py);
            px += c.ox + c.x;
            py += c.oy + c.y;
            // The sign is negative because the screen rotation turns the scene the opposite way to
            // an image rotation.
            Turn(-c.screenRotation, px, py, sx, sy);
            sx = c.fx + c.zoom * sx;
            sy = c.fy + c.zoom * sy;
            // floor picks the pixel that contains the point; a bare cast would round negative
            // values towards zero.
            uint32_t got = ScreenPixel(int(std::floor(sx)), int(std::floor(sy)));
            EXPECT_EQ(Rgb(got), Rgb(colours[i][j])) << c.name << " texel " << i << "," << j << " at " << sx << "," << sy;
        }
}

// The first row is the base, the next ones vary single parts, and the last changes all of them at
// once. The positions keep all four texel centres on the 160 x 120 screen, which ScreenPixel
// needs.
INSTANTIATE_TEST_SUITE_P(Draw, DrawTransform, ::testing::Values(
    Placement{"plain", 0, 10, 10, 0, 0, 0, 0, 20, 20, 1, 0, 0, 0},
    Placement{"quarter turn", 90, 10, 10, 0, 0, 0, 0, 60, 30, 1, 0, 0, 0},
    Placement{"turn about handle", 30, 10, 10, 1, 1, 0, 0, 70, 60, 1, 0, 0, 0},
    Placement{"mirrored", 0, -10, 10, 0, 0, 0, 0, 60, 30, 1, 0, 0, 0},
    Placement{"flipped", 0, 10, -12, 0, 0, 0, 0, 60, 60, 1, 0, 0, 0},
    Placement{"handle outside", 0, 10, 10, -2, 3, 0, 0, 20, 50, 1, 0, 0, 0},
    Placement{"origin", 0, 10, 10, 0, 0, 30, 10, 20, 15, 1, 0, 0, 0},
    Placement{"zoom about focus", 0, 5, 5, 1, 1, 0, 0, 5, -4, 2, 80, 60, 0},
    Placement{"screen turned", 0, 10, 10, 0, 0, 0, 0, 20, -30, 1, 80, 60, 90},
    Placement{"everything", 45, 8, 6, 1, 0.5, 10, 5, 20, 15, 1.5, 70, 50, -30}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "quarter turn" becomes
        // quarter_turn. The names must still differ after the change.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(uint8_t(ch))) ch = '_';
        return n;
    });

// Written out by hand, so a shared slip in direction cannot hide in the formula above.
TEST_F(DrawPixels, TransformPositiveAnglesTurnClockwise) {
    Image* img = Quad2x2();
    SetBlend(SOLIDBLEND);
    SetScale(10, 10);
    SetRotation(90);
    DrawImage(img, 50, 50);
    EXPECT_EQ(Rgb(ScreenPixel(45, 55)), Rgb(kRed));    // (5, 5) turned to (-5, 5)
    EXPECT_EQ(Rgb(ScreenPixel(45, 65)), Rgb(kGreen));  // east of it goes down
    EXPECT_EQ(Rgb(ScreenPixel(35, 55)), Rgb(kBlue));   // south of it goes west
    // The image rotation goes back to zero so that only the screen's turn acts on the second
    // drawing.
    SetRotation(0);
    SetScreenRotation(90);  // the screen turns the other way: east goes up
    SetScreenFocus(80, 60);
    Cls();
    DrawImage(img, 20, 20);
    // The red centre (25, 25) becomes (25, -25) when turned by -90 degrees, and the focus (80, 60)
    // moves it to (105, 35).
    EXPECT_EQ(Rgb(ScreenPixel(105, 35)), Rgb(kRed));
    EXPECT_EQ(Rgb(ScreenPixel(105, 25)), Rgb(kGreen));
    EXPECT_EQ(Rgb(ScreenPixel(115, 35)), Rgb(kBlue));
}

// alpha is the drawing state's, texelAlpha the picture's own from 0 to 255; the expected colour
// follows from their product and the blend.
struct BlendCase {
    const char* name;
    int blend;
    double alpha;
    int texelAlpha;  // -1: a plain rectangle
    uint32_t src, dst, want;
};

class DrawBlend : public OffscreenTest, public ::testing::WithParamInterface<BlendCase> {};

// The background colour comes from Cls, then one shape covers the square from 10 to 30: a plain
// rectangle in the source colour, or a single enlarged texel that carries its own alpha. The same
// pixel is read in both cases.
TEST_P(DrawBlend, MixesWithTheBackground) {
    const BlendCase& c = GetParam();
    SetClsColor(PixelR(c.dst), PixelG(c.dst), PixelB(c.dst));
    Cls();
    SetBlend(c.blend);
    SetAlpha(c.alpha);
    if (c.texelAlpha < 0) {
        SetColor(PixelR(c.src), PixelG(c.src), PixelB(c.src));
        DrawRect(10, 10, 20, 20);
    } else {
        // Alpha sits in the top byte of a pixel, so the source's own alpha is masked off and the
        // case's put in its place.
        Pixmap p = MakePixmap(1, 1, (c.src & 0x00ffffffu) | uint32_t(c.texelAlpha) << 24);
        Image* img = ImageFromPixmap(p, 0);
        // One texel at scale 20 covers the same square as the rectangle above.
        SetScale(20, 20);
        DrawImage(img, 10, 10);
    }
    uint32_t got = ScreenPixel(20, 20);
    // The tolerance of 2 absorbs rounding in the mix; the pixel outside the shape must match
    // exactly.
    EXPECT_TRUE(Near(got, c.want, 2)) << c.name << ": got " << Rgb(got) << " want " << Rgb(c.want);
    EXPECT_EQ(Rgb(ScreenPixel(5, 5)), Rgb(c.dst)) << "outside the shape";
}

// For "alpha half" the red is (200 + 100) / 2 = 150. Texel alpha 51 is a fifth: 200 * 0.2 + 100 *
// 0.8 = 120, and 102 at alpha 0.5 comes to the same fifth. Light at 0.5 adds 100 to 100; at full
// strength the red would be 300 and stops at 255.
const uint32_t kSrc = PackRGBA(200, 100, 50), kDst = PackRGBA(100, 50, 200);
INSTANTIATE_TEST_SUITE_P(Draw, DrawBlend, ::testing::Values(
    BlendCase{"solid ignores alpha", SOLIDBLEND, 0.3, -1, kSrc, kDst, kSrc},
    BlendCase{"solid ignores texel alpha", SOLIDBLEND, 1, 0, kSrc, kDst, kSrc},
    BlendCase{"alpha half", ALPHABLEND, 0.5, -1, kSrc, kDst, PackRGBA(150, 75, 125)},
    BlendCase{"alpha of texel", ALPHABLEND, 1, 51, kSrc, kDst, PackRGBA(120, 60, 170)},
    BlendCase{"alpha texel times alpha", ALPHABLEND, 0.5, 102, kSrc, kDst, PackRGBA(120, 60, 170)},
    BlendCase{"alpha zero", ALPHABLEND, 0, -1, kSrc, kDst, kDst},
    BlendCase{"light adds", LIGHTBLEND, 0.5, -1, kSrc, kDst, PackRGBA(200, 100, 225)},
    BlendCase{"light clamps", LIGHTBLEND, 1, -1, kSrc, kDst, PackRGBA(255, 150, 250)},
    BlendCase{"light of texel", LIGHTBLEND, 1, 0, kSrc, kDst, kDst},
    BlendCase{"mask below half", MASKBLEND, 0.45, -1, kSrc, kDst, kDst},
    BlendCase{"mask at half", MASKBLEND, 0.5, -1, kSrc, kDst, kSrc},
    BlendCase{"mask texel times alpha below", MASKBLEND, 0.6, 200, kSrc, kDst, kDst},
    BlendCase{"mask texel times alpha above", MASKBLEND, 0.7, 200, kSrc, kDst, kSrc},
    BlendCase{"mask is opaque", MASKBLEND, 0.6, 255, kSrc, kDst, kSrc}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(uint8_t(ch))) ch = '_';
        return n;
    });

// Each channel is texel times colour over 255: 200 * 128 / 255 is about 100, 100 * 255 / 255 stays
// 100, and a colour of 0 removes the blue.
TEST_F(DrawPixels, ColourMultipliesTexels) {
    Image* img = ImageFromPixmap(MakePixmap(1, 1, PackRGBA(200, 100, 50)), 0);
    SetBlend(SOLIDBLEND);
    SetColor(128, 255, 0);
    SetScale(10, 10);
    DrawImage(img, 0, 0);
    EXPECT_TRUE(Near(ScreenPixel(5, 5), PackRGBA(100, 100, 0), 1)) << Rgb(ScreenPixel(5, 5));
}

// Values out of range are pulled to the nearest limit when set, so the getters return the limit
// and not what was passed.
TEST_F(DrawPixels, StateClampsAndKeepsItsValues) {
    SetColor(300, -5, 128);
    int r, g, b;
    GetColor(r, g, b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 128);
    SetAlpha(1.5);
    EXPECT_EQ(GetAlpha(), 1);
    SetAlpha(-0.5);
    EXPECT_EQ(GetAlpha(), 0);
    SetMidFocus();
    SetZoom(2);
    EndGraphics();  // the state outlives the screen
    EXPECT_EQ(GetZoom(), 2);
    EXPECT_EQ(GetAlpha(), 0);
    GetColor(r, g, b);
    EXPECT_EQ(r, 255);
    EndGraphics();  // and closing twice is harmless
    EXPECT_FALSE(GraphicsOpen());
}

// A filled rectangle from (x0, y0) to (x1, y1) exclusive: corners inside, neighbours outside.
void ExpectFilled(int x0, int y0, int x1, int y1, const char* what) {
    // The corner pixels inside must be white and their neighbours outside black. Those neighbours
    // are read as well, so the rectangle has to stay at least one pixel clear of the screen's
    // border.
    uint32_t on = PackRGBA(255, 255, 255), off = PackRGBA(0, 0, 0);
    for (auto [x, y] : {std::pair{x0, y0}, {x1 - 1, y0}, {x0, y1 - 1}, {x1 - 1, y1 - 1}})
        EXPECT_EQ(Rgb(ScreenPixel(x, y)), Rgb(on)) << what << " inside at " << x << "," << y;
    for (auto [x, y] : {std::pair{x0 - 1, y0}, {x1, y0}, {x0, y0 - 1}, {x0, y1}, {x1, y1 - 1}, {x1 - 1, y1}})
        EXPECT_EQ(Rgb(ScreenPixel(x, y)), Rgb(off)) << what << " outside at " << x << "," << y;
}

// The last four fields are the expected screen box, with x1 and y1 exclusive, as ExpectFilled
// takes them.
struct RectCase {
    const char* name;
    double ox, oy, sx, sy, zoom, x, y, w, h;
    int x0, y0, x1, y1;
};

TEST_F(DrawPixels, RectScalesTheSizeNotThePosition) {
    // In "scaled" the corner is 10 + 5 = 15 on both axes, untouched by the scale, while the size 4
    // x 4 becomes 8 x 12 and ends at (23, 27). A negative size or scale extends the rectangle left
    // or up from its position: 50 with a width of -10 covers 40 to 50.
    const RectCase cases[] = {
        {"scaled", 5, 5, 2, 3, 1, 10, 10, 4, 4, 15, 15, 23, 27},
        {"negative size", 0, 0, 1, 1, 1, 40, 40, -10, -5, 30, 35, 40, 40},
        {"mirrored scale", 0, 0, -1, 1, 1, 50, 20, 10, 10, 40, 20, 50, 30},
        {"zoomed", 0, 0, 1, 1, 2, 10, 10, 5, 5, 20, 20, 30, 30},
    };
    // Each row sets origin, scale and zoom itself, so nothing carries over from the row before.
    for (const RectCase& c : cases) {
        Cls();
        SetOrigin(c.ox, c.oy);
        SetScale(c.sx, c.sy);
        SetZoom(c.zoom);
        DrawRect(c.x, c.y, c.w, c.h);
        ExpectFilled(c.x0, c.y0, c.x1, c.y1, c.name);
    }
}

TEST_F(DrawPixels, LineIsScreenWideAndIgnoresScaleAndRotation) {
    // last says whether the end pixel is drawn: 10 to 30 with it fills 21 pixels, so x1 is 31, and
    // without it 30. A width of 3 adds one pixel on each side and beyond each end, giving 9 to 32
    // by 19 to 22.
    struct LineCase {
        const char* name;
        double width, zoom, scale, rotation;
        bool last;
        int x0, y0, x1, y1;
    } cases[] = {
        {"thin", 1, 1, 1, 0, true, 10, 20, 31, 21},
        {"without the last pixel", 1, 1, 1, 0, false, 10, 20, 30, 21},
        {"wide, ends extended", 3, 1, 1, 0, true, 9, 19, 32, 22},
        {"scale and rotation ignored", 1, 1, 3, 45, true, 10, 20, 31, 21},
    };
    for (const auto& c : cases) {
        Cls();
        SetLineWidth(c.width);
        SetScale(c.scale, c.scale);
        SetRotation(c.rotation);
        DrawLine(10, 20, 30, 20, c.last);
        ExpectFilled(c.x0, c.y0, c.x1, c.y1, c.name);
    }
    Cls();
    SetScale(1, 1);
    SetRotation(0);
    SetLineWidth(3);
    SetZoom(2);  // the ends move with the camera, the width does not
    // Zoom 2 moves the ends to (10, 20) and (30, 20), so the box is that of the wide line above. A
    // width that grew with the zoom would spill over it.
    DrawLine(5, 10, 15, 10);
    ExpectFilled(9, 19, 32, 22, "zoomed");
}

TEST_F(DrawPixels, OvalAndCircleFillTheirShapes) {
    // The box runs from (20, 20) to (60, 40), so the centre is (40, 30). The next reads lie just
    // inside the left and top edges.
    DrawOval(20, 20, 40, 20);
    EXPECT_EQ(Rgb(ScreenPixel(40, 30)), Rgb(kWhite));
    EXPECT_EQ(Rgb(ScreenPixel(21, 30)), Rgb(kWhite));
    EXPECT_EQ(Rgb(ScreenPixel(40, 21)), Rgb(kWhite));
    EXPECT_EQ(Rgb(ScreenPixel(22, 22)), Rgb(0)) << "corner of the box";
    EXPECT_EQ(Rgb(ScreenPixel(40, 41)), Rgb(0));
    Cls();
    // (100, 51) is 9 above the centre and inside the radius of 10, (100, 48) is 12 above and
    // outside. (92, 52) is 8 away on both axes, about 11.3 in all.
    DrawCircle(100, 60, 10, true);
    EXPECT_EQ(Rgb(ScreenPixel(100, 60)), Rgb(kWhite));
    EXPECT_EQ(Rgb(ScreenPixel(100, 51)), Rgb(kWhite));
    EXPECT_EQ(Rgb(ScreenPixel(100, 48)), Rgb(0));
    EXPECT_EQ(Rgb(ScreenPixel(92, 52)), Rgb(0)) << "outside the disc, inside its box";
    Cls();
    // The outline is read at the three points exactly one radius from the centre, to the right,
    // below and to the left.
    DrawCircle(100, 60, 10, false);
    EXPECT_EQ(Rgb(ScreenPixel(100, 60)), Rgb(0)) << "an outline is hollow";
    EXPECT_EQ(Rgb(ScreenPixel(110, 60)), Rgb(kWhite));
    EXPECT_EQ(Rgb(ScreenPixel(100, 70)), Rgb(kWhite));
    EXPECT_EQ(Rgb(ScreenPixel(90, 60)), Rgb(kWhite));
}

// Numbers no caller should pass: a value that is not finite draws nothing at all; a huge one draws
// what the geometry reaches on screen (a side running off the screen), and nothing but the colour.
TEST_F(DrawPixels, WildNumbersDrawOnlyWhatTheGeometryReaches) {
    Image* img = ImageFromPixmap(MakePixmap(4, 4, kWhite), FILTEREDIMAGE);
    struct Box { int x0, y0, x1, y1; };  // inclusive; x1 < x0 for none
    // kNone has x1 below x0, so no pixel counts as inside. kAny is marked by x0 = -1, which the
    // pixel loop tests to skip the coverage checks.
    constexpr Box kNone{0, 0, -1, -1}, kAny{-1, -1, -1, -1};
    struct Call { const char* name; std::function<void(double)> draw; Box huge, hugeNegative; };
    // Each call takes the wild number in one place. The boxes are what remains on screen: a huge
    // width from 10 fills columns 10 to W - 1, a huge negative one columns 0 to 9. A line to a far
    // x at y 50 is so flat that it stays in row 0.
    const Call calls[] = {
        {"rect at x", [](double v) { DrawRect(v, 10, 5, 5); }, kNone, kNone},
        {"rect width", [](double v) { DrawRect(10, 10, v, 5); }, {10, 10, W - 1, 14}, {0, 10, 9, 14}},
        {"image at x, y", [&](double v) { DrawImage(img, v, v); }, kNone, kNone},
        {"line end", [](double v) { DrawLine(0, 0, v, 50); }, {0, 0, W - 1, 0}, {0, 0, 0, 0}},
        {"image x scale", [&](double v) { SetScale(v, 1); DrawImage(img, 20, 20); }, {20, 20, W - 1, 23}, {0, 20, 19, 23}},
        // Sizes far past the screen: whatever they cover, in the colour only.
        {"oval size", [](double v) { DrawOval(10, 10, v, v); }, kAny, kAny},
        {"disc radius", [](double v) { DrawCircle(50, 50, v, true); }, kAny, kAny},
        {"circle radius", [](double v) { DrawCircle(50, 50, v, false); }, kAny, kAny},
        {"text zoom", [](double v) { SetZoom(v); DrawFontText("A", 10, 10); }, kAny, kAny},
    };
    struct Value { const char* name; double v; bool finite, negative; };
    // 3e9 is still modest as a double but exceeds a 32-bit int, so it catches conversions that
    // 1e30 might fail in another way. The negative flag counts for finite values only.
    const Value values[] = {{"NaN", NAN, false, false},   {"+inf", INFINITY, false, false}, {"-inf", -INFINITY, false, true},
                            {"1e30", 1e30, true, false}, {"-1e30", -1e30, true, true},      {"3e9", 3e9, true, false}};
    for (const Call& c : calls)
        for (const Value& v : values) {
            const std::string name = std::string(c.name) + " " + v.name;
            // Some calls set a scale or a zoom, which would otherwise carry over into the next
            // case.
            ResetDrawState();
            Cls();
            c.draw(v.v);
            ResetDrawState();
            // Finiteness is decided first, so even the rows marked kAny must leave the screen
            // blank for NaN and the infinities.
            const Box want = !v.finite ? kNone : v.negative ? c.hugeNegative : c.huge;
            Pixmap p;
            ASSERT_TRUE(ReadBackBuffer(0, 0, W, H, p));
            // Counting keeps a failure to one line for each case instead of one for each pixel.
            int wrongColour = 0, litOutside = 0, darkInside = 0;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const uint32_t q = p.at(x, y);
                    const bool lit = Rgb(q) != Rgb(0);
                    if (lit && Rgb(q) != Rgb(kWhite)) ++wrongColour;
                    if (want.x0 == -1) continue;  // any coverage
                    const bool inside = x >= want.x0 && x <= want.x1 && y >= want.y0 && y <= want.y1;
                    if (lit && !inside) ++litOutside;
                    if (!lit && inside) ++darkInside;
                }
            EXPECT_EQ(wrongColour, 0) << name;
            EXPECT_EQ(litOutside, 0) << name;
            EXPECT_EQ(darkInside, 0) << name;
        }
    Cls();
    DrawImage(img, 10, 10, 5);  // a frame it does not have
    DrawImage(nullptr, 10, 10);
    Pixmap p;
    ASSERT_TRUE(ReadBackBuffer(0, 0, W, H, p));
    // Asserting stops at the first lit pixel rather than reporting the whole screen.
    for (uint32_t q : p.pixels) ASSERT_EQ(Rgb(q), Rgb(0)) << "a missing frame or image draws nothing";
}

TEST_F(DrawPixels, ViewportClipsInScreenPixels) {
    // The second four numbers are the viewport cut to the screen, ends exclusive: -10 plus 30 ends
    // at 20, and 150 plus 50 is held at 160.
    struct ClipCase {
        const char* name;
        int x, y, w, h;
        int x0, y0, x1, y1;
    } cases[] = {
        {"inside", 10, 10, 20, 20, 10, 10, 30, 30},
        {"over the top-left", -10, -10, 30, 30, 0, 0, 20, 20},
        {"over the bottom-right", 150, 110, 50, 50, 150, 110, 160, 120},
    };
    for (const auto& c : cases) {
        SetViewport(0, 0, W, H);
        Cls();
        SetViewport(c.x, c.y, c.w, c.h);
        SetZoom(3);  // the camera moves the drawing, not the scissor
        SetScreenFocus(-5, -7);
        // Even after zoom and focus this rectangle covers the whole screen, so any edge that shows
        // is the viewport's.
        DrawRect(-100, -100, 1000, 1000);
        SetZoom(1);
        SetScreenFocus(0, 0);
        uint32_t on = kWhite;
        EXPECT_EQ(Rgb(ScreenPixel(c.x0, c.y0)), Rgb(on)) << c.name;
        EXPECT_EQ(Rgb(ScreenPixel(c.x1 - 1, c.y1 - 1)), Rgb(on)) << c.name;
        // A neighbour is read only where the screen has one: the second case touches the left
        // edge, the third the right and the bottom.
        if (c.x0 > 0) {
            EXPECT_EQ(Rgb(ScreenPixel(c.x0 - 1, c.y0)), Rgb(0)) << c.name;
        }
        if (c.x1 < W) {
            EXPECT_EQ(Rgb(ScreenPixel(c.x1, c.y1 - 1)), Rgb(0)) << c.name;
        }
        if (c.y1 < H) {
            EXPECT_EQ(Rgb(ScreenPixel(c.x0, c.y1)), Rgb(0)) << c.name;
        }
    }
    // The pixel read lies far outside this 5 x 5 box, so it can only have the new colour if Cls
    // filled the whole screen.
    SetViewport(10, 10, 5, 5);
    SetClsColor(9, 8, 7);
    Cls();
    EXPECT_EQ(Rgb(ScreenPixel(100, 100)), Rgb(PackRGBA(9, 8, 7))) << "Cls ignores the viewport";
    SetViewport(200, 200, 10, 10);  // wholly off the screen: nothing drawn
    DrawRect(0, 0, W, H);
    // The corner pixel is the one nearest to the viewport, and would be the first to show a
    // viewport pulled back onto the screen.
    EXPECT_EQ(Rgb(ScreenPixel(159, 119)), Rgb(PackRGBA(9, 8, 7)));
}

}  // namespace
