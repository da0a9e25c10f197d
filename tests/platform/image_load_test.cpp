// Images: flags, masks, animation strips, handles, grabs, split pictures, surviving EndGraphics.
#include <memory>

#include "draw_fixture.h"

namespace {

using ImagePixels = OffscreenTest;

// EXPECT cannot stop the calling test, so the path comes back even after a failed save; the
// caller's check for a null image then ends it. Each caller passes its own file name, so no
// fixture overwrites another.
std::string SavedPng(const Pixmap& p, const char* name) {
    std::string path = ::testing::TempDir() + "/" + name;
    EXPECT_TRUE(SavePixmapPNG(p, path));
    return path;
}

// A 3 x 2 grid of 4 x 4 cells, cell k filled with grey level 10 * (k + 1).
Pixmap Strip() {
    Pixmap p = MakePixmap(12, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) {
            // Cells are counted along a row first: x = 5, y = 6 gives 1 * 3 + 1 = 4, which is grey
            // level 50.
            int k = (y / 4) * 3 + x / 4;
            p.at(x, y) = PackRGBA(10 * (k + 1), 10 * (k + 1), 10 * (k + 1));
        }
    return p;
}

// Automatic flags apply when an image is made without flags of its own, by ImageFromPixmap or by
// CreateImage. Explicit flags replace them instead of adding to them, and -1 brings back the
// starting value of 15.
TEST(ImageFlags, AutoFlagsStartAtFifteenAndApplyToLoadsWithMinusOne) {
    Pixmap p = MakePixmap(2, 2, PackRGBA(1, 2, 3));
    SetAutoImageFlags(-1);
    EXPECT_EQ(ImageFlags(ImageFromPixmap(p)), 15);
    SetAutoImageFlags(FILTEREDIMAGE);
    EXPECT_EQ(ImageFlags(ImageFromPixmap(p)), FILTEREDIMAGE);
    EXPECT_EQ(ImageFlags(ImageFromPixmap(p, MASKEDIMAGE)), MASKEDIMAGE);
    EXPECT_EQ(ImageFlags(CreateImage(4, 4)), FILTEREDIMAGE);
    // The setting is global, so it is put back for the tests that follow.
    SetAutoImageFlags(-1);
}

TEST(ImageFlags, MaskedLoadsClearBlackAndOthersKeepIt) {
    Pixmap p = MakePixmap(2, 1);
    p.at(0, 0) = PackRGBA(0, 0, 0);
    p.at(1, 0) = PackRGBA(0, 0, 1);
    std::string path = SavedPng(p, "rv_mask.png");
    Image* masked = LoadImage(path, MASKEDIMAGE);
    Image* plain = LoadImage(path, FILTEREDIMAGE);
    ASSERT_NE(masked, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(PixelA(ImagePixmap(masked)->at(0, 0)), 0);
    EXPECT_EQ(PixelA(ImagePixmap(masked)->at(1, 0)), 255);
    EXPECT_EQ(PixelA(ImagePixmap(plain)->at(0, 0)), 255);
    // The same two-pixel file is cut into two 1 x 1 cells, so frame 0 is the black pixel and frame
    // 1 the nearly black one.
    Image* strip = LoadAnimImage(path, 1, 1, 0, 2, MASKEDIMAGE);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(PixelA(ImagePixmap(strip, 0)->at(0, 0)), 0) << "each frame of a strip is masked";
    EXPECT_EQ(PixelA(ImagePixmap(strip, 1)->at(0, 0)), 255);
}

TEST(ImageStrip, CellsRunLeftToRightThenTopToBottom) {
    std::string path = SavedPng(Strip(), "rv_strip.png");
    // Four frames are taken from cell 1 onwards, so frame f holds cell f + 1 with grey 10 * (f +
    // 2), from 20 to 50. Frame 2 is cell 3, the first of the second row, which proves the wrap.
    // Checking both opposite corners catches a cut that is off by a pixel.
    Image* img = LoadAnimImage(path, 4, 4, 1, 4, 0);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(ImageWidth(img), 4);
    EXPECT_EQ(ImageHeight(img), 4);
    ASSERT_EQ(ImageFrames(img), 4);
    for (int f = 0; f < 4; ++f) {
        const Pixmap* p = ImagePixmap(img, f);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(PixelR(p->at(0, 0)), 10 * (f + 2)) << "frame " << f;
        EXPECT_EQ(PixelR(p->at(3, 3)), 10 * (f + 2)) << "frame " << f;
    }
    EXPECT_EQ(ImagePixmap(img, 4), nullptr);
    EXPECT_EQ(ImagePixmap(img, -1), nullptr);
}

TEST(ImageStrip, FramesPastTheStripAreBlankAndBadCellsFail) {
    std::string path = SavedPng(Strip(), "rv_strip2.png");
    // Starting at cell 4 of 6, frames 0 and 1 hold cells 4 and 5, and frames 2 and 3 have no cell.
    // They are still created, with every channel of the checked pixel zero, so the load succeeds
    // with the frame count asked for.
    Image* img = LoadAnimImage(path, 4, 4, 4, 4, 0);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(PixelR(ImagePixmap(img, 1)->at(0, 0)), 60);
    EXPECT_EQ(ImagePixmap(img, 2)->at(0, 0), 0u);
    EXPECT_EQ(LoadAnimImage(path, 0, 4, 0, 1), nullptr);
    EXPECT_EQ(LoadAnimImage(path, 4, 4, 0, 0), nullptr);
    EXPECT_EQ(LoadAnimImage(path, 13, 4, 0, 1), nullptr) << "a cell wider than the picture";
}

// The automatic handle is taken when the image is created: switching it off afterwards leaves the
// first image centred. Half of 7 stays 3.5 and is not rounded. A zero size or zero frames gives
// null.
TEST(ImageHandles, AutoMidHandleAndExplicitHandles) {
    SetAutoMidHandle(true);
    Image* a = CreateImage(10, 7, 2, 0);
    SetAutoMidHandle(false);
    Image* b = CreateImage(10, 7, 1, 0);
    double x, y;
    GetImageHandle(a, x, y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 3.5);
    EXPECT_EQ(ImageFrames(a), 2);
    GetImageHandle(b, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(CreateImage(0, 5), nullptr);
    EXPECT_EQ(CreateImage(5, 5, 0), nullptr);
}

TEST_F(ImagePixels, HandleOutsideThePictureShiftsIt) {
    Image* img = ImageFromPixmap(MakePixmap(4, 4, PackRGBA(255, 255, 255)), 0);
    SetImageHandle(img, -10, 20);
    // The handle is subtracted from the drawing position: 30 - (-10) = 40 and 40 - 20 = 20. The 4
    // x 4 picture therefore covers 40 to 43 across and 20 to 23 down, and nothing lands at the
    // position passed in.
    DrawImage(img, 30, 40);
    EXPECT_EQ(Rgb(ScreenPixel(40, 20)), Rgb(PackRGBA(255, 255, 255)));
    EXPECT_EQ(Rgb(ScreenPixel(43, 23)), Rgb(PackRGBA(255, 255, 255)));
    EXPECT_EQ(Rgb(ScreenPixel(30, 40)), Rgb(0));
}

TEST_F(ImagePixels, GrabCopiesTheScreenThenMasks) {
    SetBlend(SOLIDBLEND);
    SetColor(200, 10, 10);
    DrawRect(10, 10, 2, 4);  // left half red, right half left black
    SetOrigin(50, 50);       // none of these move a grab
    SetZoom(3);
    SetViewport(0, 0, 1, 1);
    Image* masked = CreateImage(4, 4, 2, MASKEDIMAGE);
    Image* plain = CreateImage(4, 4, 1, 0);
    // Only frame 1 is grabbed into, so frame 0 must keep the transparent pixels it was created
    // with. The rectangle is 2 wide and the grab 4, so columns 2 and 3 are the black ones.
    GrabImage(masked, 10, 10, 1);
    GrabImage(plain, 10, 10);
    const Pixmap* m = ImagePixmap(masked, 1);
    EXPECT_EQ(Rgb(m->at(0, 0)), Rgb(PackRGBA(200, 10, 10)));
    EXPECT_EQ(PixelA(m->at(0, 0)), 255);
    EXPECT_EQ(PixelA(m->at(3, 3)), 0) << "black grabbed into a masked image is transparent";
    EXPECT_EQ(PixelA(ImagePixmap(masked, 0)->at(0, 0)), 0) << "other frames untouched";
    EXPECT_EQ(PixelA(ImagePixmap(plain)->at(3, 3)), 255);
    Image* edge = CreateImage(4, 4, 1, 0);
    // Two columns lie past the right edge and two rows above the top. The frame must keep its own
    // size and not shrink to the part that was on the screen.
    GrabImage(edge, W - 2, -2);  // partly off the screen
    EXPECT_EQ(ImagePixmap(edge)->width, 4);
    // The grabbed frame draws what was grabbed.
    ResetDrawState();
    // The draw state was reset just before, since the origin, zoom and one-pixel viewport set
    // above would move or clip this draw. Clearing makes sure the red comes from the image.
    Cls();
    SetBlend(MASKBLEND);
    DrawImage(masked, 100, 100, 1);
    EXPECT_EQ(Rgb(ScreenPixel(100, 100)), Rgb(PackRGBA(200, 10, 10)));
}

TEST_F(ImagePixels, ChangedPixelsShowAfterInvalidate) {
    Image* img = ImageFromPixmap(MakePixmap(2, 2, PackRGBA(0, 0, 255)), 0);
    SetBlend(SOLIDBLEND);
    // This draw comes first so that whatever is kept for drawing is made from the blue pixels.
    // InvalidateImage must then make the second draw use the changed ones.
    DrawImage(img, 0, 0);
    EXPECT_EQ(Rgb(ScreenPixel(0, 0)), Rgb(PackRGBA(0, 0, 255)));
    ImagePixmap(img)->at(0, 0) = PackRGBA(0, 255, 0);
    InvalidateImage(img);
    DrawImage(img, 0, 0);
    EXPECT_EQ(Rgb(ScreenPixel(0, 0)), Rgb(PackRGBA(0, 255, 0)));
}

TEST_F(ImagePixels, ImagesSurviveEndGraphics) {
    Image* img = ImageFromPixmap(MakePixmap(3, 3, PackRGBA(10, 200, 30)), 0);
    SetBlend(SOLIDBLEND);
    DrawImage(img, 5, 5);
    // The image has already been drawn in the graphics that end here. The same pointer must work
    // in the new ones, so its pixels cannot live only in what EndGraphics tears down.
    EndGraphics();
    ASSERT_TRUE(OpenGraphics(W, H));
    Cls();
    DrawImage(img, 5, 5);
    EXPECT_EQ(Rgb(ScreenPixel(6, 6)), Rgb(PackRGBA(10, 200, 30)));
}

// A picture split into cells draws as one texture does, filtered, scaled and turned.
TEST_F(ImagePixels, SplitPicturesHaveNoSeams) {
    Pixmap p = MakePixmap(150, 20);
    // Steps of 37 in red and 11 in green make neighbouring columns differ strongly, so a cell
    // sampled one pixel off is far outside the tolerance.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 150; ++x) p.at(x, y) = PackRGBA((x * 37) % 256, (x * 11 + y * 9) % 256, (y * 50) % 256);
    Image* img = ImageFromPixmap(p, FILTEREDIMAGE);
    struct Case {
        const char* name;
        double sx, sy, rotation, x, y;
    } cases[] = {
        {"whole pixels", 1, 1, 0, 3, 30},
        {"fractional place, stretched", 1.37, 2.2, 0, 2.3, 30.6},
        {"turned", 0.9, 1.6, 17, 20, 10},
    };
    for (const Case& c : cases) {
        Pixmap whole, split;
        // Limit 0 means no override and fills the reference picture. With 32, a width of 150 needs
        // at least five cells, so the draw crosses several joins.
        for (int limit : {0, 32}) {
            g_textureLimitOverride = limit;
            // The image was built under the previous limit, so it has to be invalidated before the
            // new one can take effect.
            InvalidateImage(img);
            ResetDrawState();
            Cls();
            SetBlend(ALPHABLEND);
            SetAlpha(0.5);
            SetScale(c.sx, c.sy);
            SetRotation(c.rotation);
            DrawImage(img, c.x, c.y);
            ReadBackBuffer(0, 0, W, H, limit ? split : whole);
        }
        // The override is global and must be off again before the cell size is read and before
        // other tests draw.
        g_textureLimitOverride = 0;
        EXPECT_LE(ImageCellSize(), 512);
        int differ = 0;
        // a gap shows the background, an overlap blends twice at half alpha: both far off
        for (size_t i = 0; i < whole.pixels.size(); ++i) differ += !Near(whole.pixels[i], split.pixels[i], 2);
        EXPECT_EQ(differ, 0) << c.name;
    }
}

}  // namespace
