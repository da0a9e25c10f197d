// Decoding PNG and JPEG, with fixtures written here by libpng and libjpeg.
#include <cstdio>
#include <zlib.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "draw_fixture.h"
#include "platform/stream.h"

namespace {

// Stream-buffer iterators copy the bytes raw, so no whitespace is skipped. A file that does not
// open gives an empty vector, so callers assert the save first.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// Red grows from 0 to 255 across and green down, while max(1, ...) keeps a one-pixel side from
// dividing by zero. With alpha, pixel (1, 0) has blue 128 at alpha 1, a colour that is lost if a
// codec multiplies colour by alpha.
Pixmap Gradient(int w, int h, bool withAlpha) {
    Pixmap p = MakePixmap(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.at(x, y) = PackRGBA(x * 255 / std::max(1, w - 1), y * 255 / std::max(1, h - 1), 128,
                                  withAlpha ? (x + y * 7) % 256 : 255);
    return p;
}

TEST(ImageDecode, PngRoundTripKeepsEveryChannel) {
    Pixmap src = Gradient(37, 11, true);
    // The gradient leaves blue 128 here at alpha 0; this makes one pixel zero in all four channels
    // as well.
    src.at(0, 0) = PackRGBA(0, 0, 0, 0);
    std::string path = ::testing::TempDir() + "/rv_round_trip.png";
    ASSERT_TRUE(SavePixmapPNG(src, path));
    std::unique_ptr<Pixmap> back(LoadPixmap(path));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->width, 37);
    EXPECT_EQ(back->height, 11);
    EXPECT_EQ(back->pixels, src.pixels);
    std::remove(path.c_str());
}

TEST(ImageDecode, JpegRoundTripIsCloseAndOpaque) {
    Pixmap src = Gradient(64, 24, false);
    std::vector<uint8_t> jpg = EncodePixmapJPEG(src, 95);
    Pixmap out;
    ASSERT_TRUE(DecodePixmap(jpg.data(), jpg.size(), out));
    ASSERT_EQ(out.width, 64);
    ASSERT_EQ(out.height, 24);
    // JPEG is lossy, so colours are judged by the largest error in a single channel. Alpha has no
    // such leeway: the format stores none, and the decoder must fill in exactly 255.
    int worst = 0;
    for (size_t i = 0; i < src.pixels.size(); ++i) {
        EXPECT_EQ(PixelA(out.pixels[i]), 255);
        worst = std::max({worst, std::abs(PixelR(out.pixels[i]) - PixelR(src.pixels[i])),
                          std::abs(PixelG(out.pixels[i]) - PixelG(src.pixels[i])),
                          std::abs(PixelB(out.pixels[i]) - PixelB(src.pixels[i]))});
    }
    EXPECT_LE(worst, 12);
}

TEST(ImageDecode, RefusesWhatIsNotAWholePicture) {
    Pixmap src = Gradient(40, 40, true);
    std::string path = ::testing::TempDir() + "/rv_cut.png";
    ASSERT_TRUE(SavePixmapPNG(src, path));
    std::vector<uint8_t> png = ReadFile(path);
    std::remove(path.c_str());
    std::vector<uint8_t> jpg = EncodePixmapJPEG(Gradient(40, 40, false), 90);
    const uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // The PNG signature is 8 bytes long, so that case passes the format check and then has no
    // header to read. Three JPEG bytes are the start marker and the first byte of the next one.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"no known signature", std::vector<uint8_t>(junk, junk + sizeof junk)},
        {"PNG signature only", std::vector<uint8_t>(png.begin(), png.begin() + 8)},
        {"PNG cut in half", std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2)},
        {"JPEG header only", std::vector<uint8_t>(jpg.begin(), jpg.begin() + 3)},
        {"JPEG cut in half", std::vector<uint8_t>(jpg.begin(), jpg.begin() + jpg.size() / 2)},
    };
    for (const Case& c : cases) {
        Pixmap out;
        EXPECT_FALSE(DecodePixmap(c.bytes.data(), c.bytes.size(), out)) << c.name;
    }
    EXPECT_EQ(LoadPixmap(::testing::TempDir() + "/rv_no_such_file.png"), nullptr);
    EXPECT_EQ(LoadImage(::testing::TempDir() + "/rv_no_such_file.png"), nullptr);
}

// A header may claim any size; a picture too large to hold is refused, not allocated.
TEST(ImageDecode, RefusesPicturesTooLargeToHold) {
    std::vector<uint8_t> jpg = EncodePixmapJPEG(Gradient(16, 16, false), 90);
    bool patched = false;
    // The bound keeps i + 8, the last byte patched, inside the data. From the marker at i, height
    // sits at i + 5 and i + 6, width at i + 7 and i + 8, so both become 65535.
    for (size_t i = 0; i + 8 < jpg.size(); ++i)
        if (jpg[i] == 0xff && jpg[i + 1] == 0xc0) {  // start of frame: length, precision, height, width
            jpg[i + 5] = jpg[i + 6] = jpg[i + 7] = jpg[i + 8] = 0xff;
            patched = true;
            break;
        }
    // Without a patched header the picture would still be valid, and the refusal below would test
    // nothing.
    ASSERT_TRUE(patched);
    Pixmap out;
    EXPECT_FALSE(DecodePixmap(jpg.data(), jpg.size(), out));

    std::string path = ::testing::TempDir() + "/rv_big.png";
    ASSERT_TRUE(SavePixmapPNG(Gradient(4, 4, true), path));
    std::vector<uint8_t> png = ReadFile(path);
    std::remove(path.c_str());
    // IHDR follows the signature: length, "IHDR", width, height ... then its CRC over type and data
    const uint32_t side = 200000;
    // The signature, chunk length and type take 16 bytes, so width starts at 16 and height at 20.
    // PNG numbers are big-endian: 200000 is stored as 00 03 0d 40.
    for (int k = 0; k < 4; ++k) png[16 + k] = png[20 + k] = uint8_t(side >> (24 - 8 * k));
    // The 17 bytes are 4 of type and 13 of data, from offset 12 to 28, which puts the CRC at 29.
    // With a stale CRC the header could be refused as damaged, and its size would never be judged.
    uint32_t crc = uint32_t(crc32(0, png.data() + 12, 17));
    for (int k = 0; k < 4; ++k) png[29 + k] = uint8_t(crc >> (24 - 8 * k));
    EXPECT_FALSE(DecodePixmap(png.data(), png.size(), out));
}

TEST(ImageDecode, LoadsEmbeddedFilesByName) {
    // The registry uses these bytes in place, so they must outlive the test; hence static.
    static std::vector<uint8_t> jpg = EncodePixmapJPEG(Gradient(8, 4, false), 90);
    ASSERT_TRUE(RegisterIncbin("Grafix/test_decode.jpg", jpg.data(), jpg.size()));
    std::unique_ptr<Pixmap> p(LoadPixmap("incbin::Grafix/test_decode.jpg"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->width, 8);
    EXPECT_EQ(p->height, 4);
}

// The mask looks at colour alone: one step of blue or red keeps a pixel, and black is cleared even
// where its alpha was 77.
TEST(ImageDecode, MaskClearsOnlyPureBlack) {
    Pixmap p = MakePixmap(4, 1);
    p.at(0, 0) = PackRGBA(0, 0, 0, 255);
    p.at(1, 0) = PackRGBA(0, 0, 1, 255);
    p.at(2, 0) = PackRGBA(1, 0, 0, 255);
    p.at(3, 0) = PackRGBA(0, 0, 0, 77);
    ApplyMask(p);
    EXPECT_EQ(PixelA(p.at(0, 0)), 0);
    EXPECT_EQ(PixelA(p.at(1, 0)), 255);
    EXPECT_EQ(PixelA(p.at(2, 0)), 255);
    EXPECT_EQ(PixelA(p.at(3, 0)), 0);
}

}  // namespace
