// Pictures and sounds decoded ahead on worker threads, and large JPEGs decoded in bands: the loads
// must return exactly what a plain decode returns, failures included.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "draw_fixture.h"
#include "platform/audio.h"
#include "platform/draw.h"
#include "platform/decode_ahead.h"
#include "platform/decoders.h"
#include "platform/stream.h"

namespace {

// Noise over a gradient, so every block of the JPEG carries detail.
Pixmap Busy(int w, int h) {
    Pixmap p = MakePixmap(w, h);
    // The seed is fixed, so each run encodes the same picture and a failure can be repeated.
    uint32_t seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Unsigned arithmetic wraps without undefined behaviour. The noise is taken from the
            // top byte because the low bits of such a generator repeat after a short cycle; the
            // mask leaves n in 0 to 63.
            seed = seed * 1103515245u + 12345u;
            int n = int(seed >> 24) & 63;
            // The masks keep each channel within a byte: at x = 4099, x / 3 alone is 1366 and
            // would spill into the next channel.
            p.at(x, y) = PackRGBA((x / 3 + n) & 255, (y + n * 2) & 255, (x + y + n) & 255);
        }
    return p;
}

// Bands are switched by a global setting, so it goes back on before returning; with an early exit
// in between, the decodes that follow would no longer run in bands and the comparison would test
// nothing.
bool decodeOnePass(const std::vector<uint8_t>& b, Pixmap& out) {
    SetJpegBandsForTests(false);
    bool ok = DecodePixmap(b.data(), b.size(), out);
    SetJpegBandsForTests(true);
    return ok;
}

// Each case is decoded both ways and the two results are held against each other, not against a
// stored picture. Broken input may succeed or fail, as long as both ways agree.
TEST(JpegBands, ALargePictureDecodesInBandsExactlyAsInOnePass) {
    // 4,100 x 1,030: above the banding size, rows that do not divide into whole bands.
    const std::vector<uint8_t> jpg = EncodePixmapJPEG(Busy(4100, 1030), 92, false);
    std::vector<uint8_t> damaged = jpg;
    // XOR with a non-zero value changes each of the 64 bytes for certain, while the length stays
    // the same.
    for (size_t i = damaged.size() / 2; i < damaged.size() / 2 + 64; ++i) damaged[i] ^= 0x5a;
    struct Case { const char* name; std::vector<uint8_t> bytes; };
    const Case cases[] = {
        {"whole", jpg},
        {"cut short", std::vector<uint8_t>(jpg.begin(), jpg.begin() + jpg.size() * 9 / 10)},
        {"cut in the first band", std::vector<uint8_t>(jpg.begin(), jpg.begin() + jpg.size() / 8)},
        {"damaged in the middle", damaged},
    };
    for (const Case& c : cases) {
        Pixmap banded, onePass;
        const bool bandedOk = DecodePixmap(c.bytes.data(), c.bytes.size(), banded);
        const bool onePassOk = decodeOnePass(c.bytes, onePass);
        EXPECT_EQ(bandedOk, onePassOk) << c.name;
        // When both ways fail there is nothing more to compare; the check above has already noted
        // that they agree.
        if (bandedOk && onePassOk) {
            EXPECT_EQ(banded.width, onePass.width) << c.name;
            EXPECT_EQ(banded.height, onePass.height) << c.name;
            EXPECT_TRUE(banded.pixels == onePass.pixels) << c.name;
        }
    }
    // The loop would also pass if both ways refused the intact picture, so this requires that it
    // decodes, and to its full size.
    Pixmap whole;
    ASSERT_TRUE(DecodePixmap(jpg.data(), jpg.size(), whole));
    EXPECT_EQ(whole.width, 4100);
    EXPECT_EQ(whole.height, 1030);
}

// Builds a mono 16-bit PCM file in memory. The numbers are written byte by byte, lowest first, as
// the format wants, whatever the byte order of the machine.
std::string wav(const std::vector<short>& samples, int rate) {
    std::string b = "RIFF";
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(char(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { b.push_back(char(v)); b.push_back(char(v >> 8)); };
    // The RIFF size counts what follows the field itself: 4 bytes of "WAVE", 24 of the format
    // chunk and 8 of the data header make 36, plus two per sample. Five samples give 46.
    u32(uint32_t(36 + samples.size() * 2));
    b += "WAVEfmt ";
    // In order: chunk length, PCM, one channel, samples per second, bytes per second (22050 gives
    // 44100), bytes per sample frame, bits per sample.
    u32(16); u16(1); u16(1); u32(uint32_t(rate)); u32(uint32_t(rate * 2)); u16(2); u16(16);
    b += "data";
    u32(uint32_t(samples.size() * 2));
    // The cast keeps the two's complement bits, so -2 is stored as FE FF.
    for (short s : samples) u16(uint16_t(s));
    return b;
}

// Copies the pixels of each frame, so comparing two results checks the number of frames and their
// contents in one go.
std::vector<std::vector<uint32_t>> framesOf(Image* img) {
    std::vector<std::vector<uint32_t>> out;
    for (int f = 0; f < ImageFrames(img); ++f) out.push_back(ImagePixmap(img, f)->pixels);
    return out;
}

// Strips are cut into cells by the workers too; a load with other cells cuts its own.
TEST(DecodeAhead, StripsComeCutIntoTheCellsAsked) {
    // Static, so the bytes outlive the test: registration is handed only a pointer and a size. One
    // strip goes under three names because each name is put through a different case.
    static const std::vector<uint8_t> strip = EncodePixmapJPEG(Busy(96, 40), 90);
    ASSERT_TRUE(RegisterIncbin("Ahead/strip.jpg", strip.data(), strip.size()));
    ASSERT_TRUE(RegisterIncbin("Ahead/strip2.jpg", strip.data(), strip.size()));
    ASSERT_TRUE(RegisterIncbin("Ahead/strip3.jpg", strip.data(), strip.size()));
    // The plain loads come before DecodeAhead and before the first reading of the totals, so they
    // neither use up a prepared result nor count. A 96 x 40 strip holds six 32 x 20 cells, 0 to 5;
    // six frames starting at 1 therefore run to cell 6.
    Image* plain = LoadAnimImage("Incbin::Ahead/strip.jpg", 32, 20, 1, 6, MASKEDIMAGE);
    Image* plainOther = LoadAnimImage("Incbin::Ahead/strip.jpg", 48, 40, 0, 2, 0);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(plainOther, nullptr);

    // The totals run on across tests, so only differences between two readings mean anything.
    const DecodeAheadCounts before = DecodeAheadTotals();
    DecodeAhead({{"Incbin::Ahead/strip.jpg", 32, 20, 1, 6}, {"Incbin::Ahead/strip2.jpg", 32, 20, 1, 6},
                 {"Incbin::Ahead/strip3.jpg", 200, 20, 0, 1}},
                {});
    Image* ahead = LoadAnimImage("Incbin::Ahead/strip.jpg", 32, 20, 1, 6, MASKEDIMAGE);
    ASSERT_NE(ahead, nullptr);
    EXPECT_EQ(ImageFrames(ahead), 6);  // the last one past the strip, blank
    EXPECT_EQ(framesOf(ahead), framesOf(plain));
    Image* other = LoadAnimImage("Incbin::Ahead/strip2.jpg", 48, 40, 0, 2, 0);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(framesOf(other), framesOf(plainOther));
    EXPECT_EQ(LoadAnimImage("Incbin::Ahead/strip3.jpg", 200, 20, 0, 1), nullptr) << "no cell fits";
    FinishDecodingAhead();
    const DecodeAheadCounts after = DecodeAheadTotals();
    // The two are strip.jpg and strip3.jpg: a failure worked out ahead counts as taken as well.
    EXPECT_EQ(after.taken - before.taken, 2);
    EXPECT_EQ(after.missed - before.missed, 2);   // strip2 with other cells: neither they nor the whole picture
    EXPECT_EQ(after.dropped - before.dropped, 1);  // so its cut is dropped
}

TEST(DecodeAhead, LoadsTakeWhatWasDecodedAheadAndReturnWhatAPlainLoadDoes) {
    static const std::vector<uint8_t> big = EncodePixmapJPEG(Busy(2100, 2100), 90, false);
    static const std::vector<uint8_t> small = EncodePixmapJPEG(Busy(40, 30), 90);
    static const std::string sound = wav({1, -2, 300, -4000, 5}, 22050);
    // A JPEG starts with FF D8, so these bytes cannot pass for one.
    static const std::vector<uint8_t> junk = {1, 2, 3, 4};
    ASSERT_TRUE(RegisterIncbin("Ahead/big.jpg", big.data(), big.size()));
    ASSERT_TRUE(RegisterIncbin("Ahead/small.jpg", small.data(), small.size()));
    ASSERT_TRUE(RegisterIncbin("Ahead/sound.wav", sound.data(), sound.size()));
    ASSERT_TRUE(RegisterIncbin("Ahead/junk.jpg", junk.data(), junk.size()));
    // Shares the bytes of small.jpg, which lets the last load be checked against smallPlain.
    ASSERT_TRUE(RegisterIncbin("Ahead/unused.jpg", small.data(), small.size()));

    // The expected pixels are decoded straight from memory, without a name, so they owe nothing to
    // the results prepared below.
    Pixmap bigPlain, smallPlain;
    ASSERT_TRUE(DecodePixmap(big.data(), big.size(), bigPlain));
    ASSERT_TRUE(DecodePixmap(small.data(), small.size(), smallPlain));

    const DecodeAheadCounts before = DecodeAheadTotals();
    // The batch mixes good files with a broken one, an unregistered name and a path outside the
    // embedded files. That last path shows up in none of the counts below. junk.jpg stands in both
    // lists, and each entry yields a result of its own.
    DecodeAhead({"Incbin::Ahead/big.jpg", "Incbin::Ahead/small.jpg", "Incbin::Ahead/junk.jpg", "Incbin::Ahead/missing.jpg",
                 "Incbin::Ahead/unused.jpg", "/tmp/not/embedded.jpg"},
                {"Incbin::Ahead/sound.wav", "Incbin::Ahead/junk.jpg"});
    std::unique_ptr<Pixmap> bigAhead(LoadPixmap("Incbin::Ahead/big.jpg"));
    ASSERT_NE(bigAhead, nullptr);
    EXPECT_TRUE(bigAhead->pixels == bigPlain.pixels);
    Image* smallAhead = LoadImage("Incbin::Ahead/small.jpg", 0);
    ASSERT_NE(smallAhead, nullptr);
    EXPECT_TRUE(ImagePixmap(smallAhead)->pixels == smallPlain.pixels);
    EXPECT_EQ(LoadImage("Incbin::Ahead/junk.jpg"), nullptr) << "a failed decode fails the load";
    EXPECT_EQ(LoadImage("Incbin::Ahead/missing.jpg"), nullptr);
    Sound* s = LoadSound("Incbin::Ahead/sound.wav", SOUND_LOOP);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SoundSamples(s), (std::vector<short>{1, -2, 300, -4000, 5}));
    EXPECT_EQ(SoundRate(s), 22050);
    EXPECT_TRUE(SoundLoops(s));
    // The picture result for junk.jpg has been used by LoadImage; this takes the separate one made
    // for the sound list.
    EXPECT_EQ(LoadSound("Incbin::Ahead/junk.jpg"), nullptr);
    // Taken once: a second load decodes again, to the same pixels.
    std::unique_ptr<Pixmap> again(LoadPixmap("Incbin::Ahead/big.jpg"));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->pixels == bigPlain.pixels);
    FinishDecodingAhead();

    const DecodeAheadCounts after = DecodeAheadTotals();
    EXPECT_EQ(after.taken - before.taken, 6);     // big, small, junk, missing, sound, junk as a sound
    EXPECT_EQ(after.dropped - before.dropped, 1);  // unused.jpg
    EXPECT_EQ(after.missed - before.missed, 1);   // the second load of big.jpg
    std::unique_ptr<Pixmap> later(LoadPixmap("Incbin::Ahead/unused.jpg"));
    ASSERT_NE(later, nullptr) << "a dropped result leaves the file loadable";
    EXPECT_TRUE(later->pixels == smallPlain.pixels);
    FinishDecodingAhead();  // harmless twice
}

}  // namespace
