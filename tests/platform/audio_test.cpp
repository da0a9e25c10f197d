/*
 * Tests how sounds are loaded and how channels play them. WAV and Ogg files are built in memory,
 * registered as embedded files and loaded by url, so the loader is tested without sound files on
 * disk. The channel tests run on a recording back end, where positions can be computed, and on
 * OpenAL Soft, where they wait for a condition or compare loosely. The back end is shared by the
 * whole process: a fixture chooses it before the test body and ChannelModel shuts it down
 * afterwards. The last test lets OpenAL Soft write a file in a process of its own and measures
 * both sides of it.
 */
#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <dlfcn.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "platform/stream.h"

namespace {

// A RIFF WAVE file in memory: 16-bit PCM unless told otherwise.
std::string wavBytes(int channels, int rate, const std::vector<short>& interleaved, int bits = 16,
                     int format = 1) {
    // The arguments bits and format only go into the header; the samples are written as 16 bits
    // whatever they say. That is enough for files which the loader must refuse because of their
    // header.
    std::string b;
    // WAV numbers are little-endian, so the low byte goes first: 11025 is 0x2B11 and becomes 11 2B
    // 00 00.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(char(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        b.push_back(char(v));
        b.push_back(char(v >> 8));
    };
    // Counts bytes over all channels: 100 stereo frames are 200 samples and 400 bytes.
    uint32_t dataLen = uint32_t(interleaved.size() * 2);
    b += "RIFF";
    // The RIFF length covers what follows it: the WAVE mark, the fmt chunk, the odd chunk with its
    // padding byte and the data chunk, together 48 bytes plus the samples.
    u32(4 + 8 + 16 + 8 + 3 + 1 + 8 + dataLen);
    b += "WAVE";
    b += "fmt ";
    u32(16);
    u16(uint16_t(format));
    u16(uint16_t(channels));
    u32(uint32_t(rate));
    // Bytes per second, then bytes per frame: 16-bit stereo at 11025 gives 44100 and 4.
    u32(uint32_t(rate * channels * bits / 8));
    u16(uint16_t(channels * bits / 8));
    u16(uint16_t(bits));
    b += "LIST";  // an odd-sized chunk before the data, padded to even length
    // The length leaves out the padding byte. A reader that moves on by 3 instead of 4 lands one
    // byte early and misses the data chunk.
    u32(3);
    b += "abc";
    b.push_back(0);
    b += "data";
    u32(dataLen);
    for (short s : interleaved) u16(uint16_t(s));
    return b;
}

// Registers bytes as an embedded file under a fresh name and returns its url.
std::string embed(const std::string& bytes) {
    // A deque does not move its elements when it grows at the end, so the addresses registered for
    // earlier sounds stay valid. In a vector a short string would move together with its
    // characters.
    static std::deque<std::string> storage;
    static int serial = 0;
    storage.push_back(bytes);
    std::string name = "Tests/sound" + std::to_string(serial++);
    // An ASSERT would not compile here, as it returns without a value from a function that returns
    // a string.
    EXPECT_TRUE(RegisterIncbin(name, storage.back().data(), storage.back().size()));
    return "Incbin::" + name;
}

// Ogg Vorbis bytes from float channels, through libvorbisenc opened at run time (the game itself
// only decodes, so the encoder is not linked in).
class OggEncoder {
public:
    OggEncoder() {
        // Where the library is absent, ok_ stays false and the test that needs it is skipped
        // instead of failing.
        lib_ = dlopen("libvorbisenc.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!lib_) return;
        // The chain stops at the first name not found and leaves the later pointers unset, so
        // encode may be called only when ok() is true. The ogg and decoder functions are found
        // through this handle too, because dlsym also searches the libraries that the opened one
        // depends on.
        ok_ = bind(info_init, "vorbis_info_init") && bind(encode_init_vbr, "vorbis_encode_init_vbr") &&
              bind(comment_init, "vorbis_comment_init") && bind(analysis_init, "vorbis_analysis_init") &&
              bind(block_init, "vorbis_block_init") && bind(headerout, "vorbis_analysis_headerout") &&
              bind(abuffer, "vorbis_analysis_buffer") && bind(wrote, "vorbis_analysis_wrote") &&
              bind(blockout, "vorbis_analysis_blockout") && bind(analysis, "vorbis_analysis") &&
              bind(addblock, "vorbis_bitrate_addblock") && bind(flushpacket, "vorbis_bitrate_flushpacket") &&
              bind(os_init, "ogg_stream_init") && bind(packetin, "ogg_stream_packetin") &&
              bind(pageout, "ogg_stream_pageout") && bind(os_flush, "ogg_stream_flush") &&
              bind(os_clear, "ogg_stream_clear") && bind(block_clear, "vorbis_block_clear") &&
              bind(dsp_clear, "vorbis_dsp_clear") && bind(comment_clear, "vorbis_comment_clear") &&
              bind(info_clear, "vorbis_info_clear");
    }
    ~OggEncoder() {
        if (lib_) dlclose(lib_);
    }
    bool ok() const { return ok_; }

    // Needs at least one channel, and all channels as long as the first, whose length is used for
    // copying each of them. Gives an empty string if the encoder refuses the channel count or
    // rate.
    std::string encode(const std::vector<std::vector<float>>& chans, int rate) {
        std::string out;
        vorbis_info vi;
        vorbis_comment vc;
        vorbis_dsp_state vd;
        vorbis_block vb;
        ogg_stream_state os;
        ogg_page og;
        ogg_packet op, h1, h2, h3;
        info_init(&vi);
        if (encode_init_vbr(&vi, long(chans.size()), long(rate), 0.4f) != 0) return out;
        comment_init(&vc);
        analysis_init(&vd, &vi);
        block_init(&vd, &vb);
        os_init(&os, 1);
        auto page = [&] { out.append((const char*)og.header, size_t(og.header_len)).append((const char*)og.body, size_t(og.body_len)); };
        // The three header packets must come before any audio. They are flushed, not merely paged
        // out, so that the audio starts on a fresh page as Vorbis in Ogg demands.
        headerout(&vd, &vc, &h1, &h2, &h3);
        packetin(&os, &h1);
        packetin(&os, &h2);
        packetin(&os, &h3);
        while (os_flush(&os, &og)) page();
        size_t n = chans[0].size();
        // The buffers belong to the encoder, one for each channel and not interleaved. The whole
        // sound goes in at once.
        float** buf = abuffer(&vd, int(n));
        for (size_t c = 0; c < chans.size(); ++c) std::memcpy(buf[c], chans[c].data(), n * sizeof(float));
        wrote(&vd, int(n));
        // Zero samples mark the end of the input. This releases the last blocks and fixes the
        // stream's final length, on which the exact sample counts in the tests rest.
        wrote(&vd, 0);
        // Each block is analysed and handed to the bitrate management, which gives out the
        // finished packets. That is why analysis gets no packet to fill. Pages are taken as they
        // become full, and the flush after the loop collects the rest.
        while (blockout(&vd, &vb) == 1) {
            analysis(&vb, nullptr);
            addblock(&vb);
            while (flushpacket(&vd, &op)) {
                packetin(&os, &op);
                while (pageout(&os, &og)) page();
            }
        }
        while (os_flush(&os, &og)) page();
        // Taken down from the dependent parts to what they were built on: the block before the
        // encoder state, and the info last.
        os_clear(&os);
        block_clear(&vb);
        dsp_clear(&vd);
        comment_clear(&vc);
        info_clear(&vi);
        return out;
    }

private:
    template <class F>
    bool bind(F& f, const char* name) {
        // F is deduced from the member passed in, so the address found is cast to exactly the type
        // of the function it is meant to be.
        f = reinterpret_cast<F>(dlsym(lib_, name));
        return f != nullptr;
    }
    void* lib_ = nullptr;
    bool ok_ = false;
    // Naming a function inside decltype takes its type from the header without calling or
    // referring to it, so the members have the right signatures while nothing needs to be linked.
    decltype(&vorbis_info_init) info_init;
    decltype(&vorbis_encode_init_vbr) encode_init_vbr;
    decltype(&vorbis_comment_init) comment_init;
    decltype(&vorbis_analysis_init) analysis_init;
    decltype(&vorbis_block_init) block_init;
    decltype(&vorbis_analysis_headerout) headerout;
    decltype(&vorbis_analysis_buffer) abuffer;
    decltype(&vorbis_analysis_wrote) wrote;
    decltype(&vorbis_analysis_blockout) blockout;
    decltype(&vorbis_analysis) analysis;
    decltype(&vorbis_bitrate_addblock) addblock;
    decltype(&vorbis_bitrate_flushpacket) flushpacket;
    decltype(&ogg_stream_init) os_init;
    decltype(&ogg_stream_packetin) packetin;
    decltype(&ogg_stream_pageout) pageout;
    decltype(&ogg_stream_flush) os_flush;
    decltype(&ogg_stream_clear) os_clear;
    decltype(&vorbis_block_clear) block_clear;
    decltype(&vorbis_dsp_clear) dsp_clear;
    decltype(&vorbis_comment_clear) comment_clear;
    decltype(&vorbis_info_clear) info_clear;
};

// Root mean square of the samples from "from" up to but not including "to"; from must be less than
// to. Squares are summed as doubles, so long stretches of loud samples do not overflow.
double rms(const std::vector<short>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(to - from));
}

// A sine of amplitude 8000 that moves on 0.05 radians per sample, about 175 Hz at the default
// rate. The length is cut to whole samples: 0.5 seconds give 11025.
Sound* tone(double seconds, bool loop, int rate = 22050) {
    std::vector<short> s(size_t(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = short(8000 * std::sin(double(i) * 0.05));
    return SoundFromSamples(s, rate, loop);
}

TEST(SoundLoading, WavIsMixedDownToMonoWithItsRateAndLoopFlag) {
    std::vector<short> stereo;
    for (int i = 0; i < 100; ++i) {
        stereo.push_back(1000);
        stereo.push_back(3000);
    }
    Sound* s = LoadSound(embed(wavBytes(2, 11025, stereo)), SOUND_LOOP);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SoundRate(s), 11025);
    EXPECT_TRUE(SoundLoops(s));
    // The length counts frames, not samples: the 200 values are 100 stereo frames.
    EXPECT_DOUBLE_EQ(SoundSeconds(s), 100.0 / 11025);

    Sound* once = LoadSound(embed(wavBytes(1, 44100, std::vector<short>(441, 5))), 0);
    ASSERT_NE(once, nullptr);
    EXPECT_FALSE(SoundLoops(once));
    EXPECT_DOUBLE_EQ(SoundSeconds(once), 0.01);
}

TEST(SoundLoading, WavSamplesAreAveragedAcrossChannels) {
    // The pairs test the arithmetic: 1000 and 3000 give 2000; twice -32768 must not overflow while
    // being summed; 32767 and -32768 sum to -1, and half of that is cut to 0, not rounded down to
    // -1; 0 and 7 give 3.
    std::vector<short> stereo = {1000, 3000, -32768, -32768, 32767, -32768, 0, 7};
    Sound* s = LoadSound(embed(wavBytes(2, 8000, stereo)));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SoundSamples(s), (std::vector<short>{2000, -32768, 0, 3}));
}

TEST(SoundLoading, OggVorbisDecodesToMonoWithItsRate) {
    OggEncoder enc;
    if (!enc.ok()) GTEST_SKIP() << "no Vorbis encoder to make a test file";
    const int rate = 22050, n = rate / 2;
    std::vector<float> wave(n), inverse(n);
    for (int i = 0; i < n; ++i) {
        wave[i] = float(0.5 * std::sin(2 * M_PI * 440.0 * i / rate));
        inverse[i] = -wave[i];
    }
    std::string mono = enc.encode({wave}, rate);
    ASSERT_FALSE(mono.empty());
    Sound* m = LoadSound(embed(mono), SOUND_LOOP);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(SoundRate(m), rate);
    EXPECT_TRUE(SoundLoops(m));
    ASSERT_EQ(SoundSamples(m).size(), size_t(n));
    // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2), here about 11585 on the 16-bit scale.
    // The tolerance allows for lossy coding, and 1000 samples at each end are left out of the
    // measurement.
    EXPECT_NEAR(rms(SoundSamples(m), 1000, n - 1000), 0.5 / std::sqrt(2.0) * 32767, 600);

    // Left and right in opposite phase cancel: the channels are averaged, not one of them taken.
    Sound* st = LoadSound(embed(enc.encode({wave, inverse}, rate)));
    ASSERT_NE(st, nullptr);
    ASSERT_EQ(SoundSamples(st).size(), size_t(n));
    // Not exactly zero, because the two channels are coded with loss and need not cancel
    // completely.
    EXPECT_LT(rms(SoundSamples(st), 1000, n - 1000), 300);
    // Equal channels must keep the level of the mono file. Adding them without halving would pass
    // the cancelling test above but come out at twice the level here.
    Sound* same = LoadSound(embed(enc.encode({wave, wave}, rate)));
    ASSERT_NE(same, nullptr);
    EXPECT_NEAR(rms(SoundSamples(same), 1000, n - 1000), 0.5 / std::sqrt(2.0) * 32767, 600);
}

TEST(SoundLoading, UnreadableInputGivesNoSound) {
    // The cases fail at different points: finding the file, recognising its kind, accepting the
    // sample format and reading the header. The two literals with zero bytes are given explicit
    // lengths, since a string built from the literal alone would end at the first zero.
    struct Case {
        const char* what;
        std::string url;
    } cases[] = {
        {"missing embedded file", "Incbin::Tests/no such sound"},
        {"missing file", "/nonexistent/sound.wav"},
        {"not a sound", embed("hello, this is not a RIFF file")},
        {"8-bit PCM", embed(wavBytes(1, 8000, std::vector<short>(10), 8))},
        {"compressed WAV", embed(wavBytes(1, 8000, std::vector<short>(10), 16, 2))},
        {"truncated header", embed(std::string("RIFF\x10\0\0\0WAVEfmt ", 16))},
        {"broken Ogg", embed(std::string("OggS\0\x02garbage", 14))},
    };
    for (const Case& c : cases) EXPECT_EQ(LoadSound(c.url), nullptr) << c.what;
}

// The channel model, on whichever back end a fixture selects.
class ChannelModel : public ::testing::Test {
protected:
    // Also runs when SetUp has skipped the test, so the next fixture starts with the back end
    // closed.
    void TearDown() override { ShutdownAudio(); }
};

enum class BackEnd { Recording, OpenAL };

// The same behaviours on both back ends: the recording one, where time moves only when told and
// cursors are exact, and real OpenAL Soft with its null output, whose mixer keeps its own pace.
class Channels : public ChannelModel, public ::testing::WithParamInterface<BackEnd> {
protected:
    void SetUp() override {
        if (recording()) {
            UseRecordingAudio();
            return;
        }
        // The null driver needs no sound hardware. The last argument 0 keeps a driver that is
        // already set in the environment.
        setenv("ALSOFT_DRIVERS", "null", 0);
        if (!InitAudio()) GTEST_SKIP() << "OpenAL Soft could not open a device";
    }
    static bool recording() { return GetParam() == BackEnd::Recording; }
    // Waits for a condition, at most two seconds (the recording back end does not move by itself).
    template <class F>
    static bool eventually(F f) {
        // On the recording back end the loop is not entered and the condition is checked just
        // once. On OpenAL it is checked up to 200 times, 10 ms apart, and once more after the last
        // wait.
        for (int i = 0; !recording() && i < 200; ++i) {
            if (f()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return f();
    }
    // Lets time pass: exactly `seconds` on the recording back end, a moment on OpenAL.
    static void letTimePass(double seconds) {
        // How much really passes on OpenAL is not exact, so this suits only checks that hold for
        // any length of time.
        if (recording()) AdvanceRecordingAudio(seconds);
        else std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // A playing channel runs on: exactly `seconds` of it, or on OpenAL until it is well under way.
    static bool playOn(Channel* ch, double seconds) {
        if (recording()) {
            AdvanceRecordingAudio(seconds);
            return true;
        }
        // 2000 samples are about 0.09 seconds at 22050. The sound must not wrap meanwhile, or the
        // cursor would fall back below where it began.
        const long from = GetChannelState(ch).cursor;
        return eventually([&] { return GetChannelState(ch).cursor > from + 2000; });
    }
};

INSTANTIATE_TEST_SUITE_P(BothBackEnds, Channels, ::testing::Values(BackEnd::Recording, BackEnd::OpenAL),
                         [](const ::testing::TestParamInfo<BackEnd>& i) {
                             // Names the two runs in the test output, where plain index numbers
                             // would otherwise stand.
                             return std::string(i.param == BackEnd::Recording ? "Recording" : "OpenAL");
                         });

TEST_P(Channels, CueResumePauseAndStart) {
    // Long enough on OpenAL not to wrap while the test waits; one second to see a wrap when recording.
    Sound* loop = tone(recording() ? 1.0 : 2.0, true);
    Channel* ch = CueSound(loop);
    ASSERT_NE(ch, nullptr);
    ChannelState st = GetChannelState(ch);
    EXPECT_EQ(st.sound, loop);
    EXPECT_TRUE(st.paused);
    EXPECT_FALSE(st.playing);
    EXPECT_EQ(st.cursor, 0);
    // Cueing does not count as a start, and neither does the resuming further down; the counter
    // first moves with StartSound.
    EXPECT_EQ(st.starts, 0);
    EXPECT_FALSE(ChannelPlaying(ch));

    PauseChannel(ch);  // already paused: nothing
    EXPECT_TRUE(GetChannelState(ch).paused);
    EXPECT_FALSE(ChannelPlaying(ch));

    ResumeChannel(ch);
    EXPECT_TRUE(ChannelPlaying(ch));
    ASSERT_TRUE(playOn(ch, 0.5));
    const long cursor = GetChannelState(ch).cursor;
    if (recording()) {
        // Half a second at 22050 samples per second.
        EXPECT_NEAR(cursor, 11025, 1);
    }
    for (int frame = 0; frame < 10; ++frame) ResumeChannel(ch);  // every frame: never a restart
    if (recording()) {
        EXPECT_EQ(GetChannelState(ch).cursor, cursor);
    } else {
        EXPECT_GE(GetChannelState(ch).cursor, cursor) << "resuming a playing channel never restarts it";
    }
    EXPECT_EQ(GetChannelState(ch).starts, 0);

    PauseChannel(ch);
    // Read again after pausing, because on OpenAL the mixer has moved on since the last reading.
    // Only from here on must the position stand still.
    const long paused = GetChannelState(ch).cursor;
    letTimePass(0.25);
    st = GetChannelState(ch);
    EXPECT_TRUE(st.paused);
    EXPECT_FALSE(st.playing);
    EXPECT_FALSE(ChannelPlaying(ch));
    EXPECT_EQ(st.cursor, paused) << "a paused channel keeps its cursor";
    if (recording()) {
        EXPECT_EQ(paused, cursor);
    }
    ResumeChannel(ch);
    EXPECT_GE(GetChannelState(ch).cursor, paused);
    ASSERT_TRUE(playOn(ch, 0.25));
    if (recording()) {
        // 0.5 and 0.25 seconds of playing make 16537.5 samples; the 0.25 seconds spent paused must
        // not count.
        EXPECT_NEAR(GetChannelState(ch).cursor, 16537, 1);
    }

    StartSound(loop, ch);  // restarts even while playing
    st = GetChannelState(ch);
    EXPECT_TRUE(ChannelPlaying(ch));
    // On OpenAL a few samples may have been played before the state is read, so only a position
    // before the pause can be asked for; the exact 0 is checked when recording.
    EXPECT_LT(st.cursor, paused) << "a start goes back to the beginning";
    if (recording()) {
        EXPECT_TRUE(st.playing);
        EXPECT_EQ(st.cursor, 0);
    }
    EXPECT_EQ(st.starts, 1);

    if (recording()) {
        AdvanceRecordingAudio(1.25);  // a looping sound wraps
        EXPECT_TRUE(ChannelPlaying(ch));
        // 1.25 seconds are 27562.5 samples; less the loop's 22050 this leaves 5512.5.
        EXPECT_NEAR(GetChannelState(ch).cursor, 5512, 1);
    }

    CueSound(loop, ch);  // back to paused at the start
    st = GetChannelState(ch);
    EXPECT_TRUE(st.paused);
    EXPECT_EQ(st.cursor, 0);
}

TEST_P(Channels, FinishedOneShotAndStoppedChannelsStaySilent) {
    // A one-shot, kept short because on OpenAL its end has to be waited for in real time.
    Sound* bump = tone(recording() ? 0.1 : 0.05, false);
    Channel* ch = AllocChannel();
    EXPECT_FALSE(ChannelPlaying(ch)) << "a channel without a sound";
    ResumeChannel(ch);
    EXPECT_FALSE(ChannelPlaying(ch));

    StartSound(bump, ch);
    EXPECT_TRUE(ChannelPlaying(ch));
    // Longer than the sound's 0.1 seconds, so its end is passed before the condition below is
    // checked.
    if (recording()) AdvanceRecordingAudio(0.2);
    ASSERT_TRUE(eventually([&] { return !ChannelPlaying(ch); }));
    ResumeChannel(ch);
    EXPECT_FALSE(ChannelPlaying(ch)) << "a finished one-shot is not resumed";
    PauseChannel(ch);
    // Pausing a finished sound must not mark the channel as paused, as there is nothing left to
    // resume.
    EXPECT_FALSE(GetChannelState(ch).paused);
    StartSound(bump, ch);
    EXPECT_TRUE(ChannelPlaying(ch)) << "but it can be started again";

    StopChannel(ch);
    EXPECT_FALSE(ChannelPlaying(ch));
    // Stopping differs from pausing: a resume does not bring the sound back.
    ResumeChannel(ch);
    EXPECT_FALSE(ChannelPlaying(ch));
}

TEST_P(Channels, VolumeAndPanAreClamped) {
    Channel* ch = AllocChannel();
    // Both setters get the same input because their ranges differ: volume is held between 0 and 1,
    // pan between -1 and 1. So -0.5 turns into volume 0 but stays as pan. NaN compares false with
    // everything and must still end up as 0.
    struct Case {
        double in, volume, pan;
    } cases[] = {
        {2.0, 1.0, 1.0},   {2.8, 1.0, 1.0},   {0.3, 0.3, 0.3},   {0.0, 0.0, 0.0},
        {-0.5, 0.0, -0.5}, {-3.0, 0.0, -1.0}, {std::numeric_limits<double>::quiet_NaN(), 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SetChannelVolume(ch, c.in);
        SetChannelPan(ch, c.in);
        EXPECT_DOUBLE_EQ(GetChannelState(ch).volume, c.volume) << c.in;
        EXPECT_DOUBLE_EQ(GetChannelState(ch).pan, c.pan) << c.in;
    }
}

TEST_P(Channels, SettingsBelongToTheChannelAndSurviveCueAndStart) {
    struct Case { double volume, pan, rate, wantVolume; };
    // In the second row the volume is too high, which shows that the clamped value is the one that
    // is kept.
    const Case cases[] = {{0.25, -0.75, 1.5, 0.25}, {2.8, 0.5, 0.75, 1.0}};
    for (const Case& c : cases) {
        Sound* a = tone(0.5, true);
        Sound* b = tone(0.5, false);
        Channel* ch = CueSound(a);
        SetChannelVolume(ch, c.volume);
        SetChannelPan(ch, c.pan);
        SetChannelRate(ch, c.rate);
        // Changes the sound in three ways after the settings were made; none of them may reset
        // volume, pan or rate.
        CueSound(b, ch);
        StartSound(a, ch);
        PlaySound(b, ch);
        ChannelState st = GetChannelState(ch);
        EXPECT_EQ(st.sound, b);
        EXPECT_DOUBLE_EQ(st.volume, c.wantVolume);
        EXPECT_DOUBLE_EQ(st.pan, c.pan);
        EXPECT_DOUBLE_EQ(st.rate, c.rate);
        // StartSound and PlaySound count one start each, CueSound none.
        EXPECT_EQ(st.starts, 2);
        EXPECT_TRUE(st.playing);
        if (recording()) {  // rate scales how fast the cursor moves
            AdvanceRecordingAudio(0.1);
            // With a rate of 1.5, a tenth of a second moves the cursor 3307.5 samples instead of
            // 2205.
            EXPECT_NEAR(GetChannelState(ch).cursor, 0.1 * 22050 * c.rate, 1);
        }
        StopChannel(ch);
    }
}

class RecordingChannels : public ChannelModel {
protected:
    void SetUp() override { UseRecordingAudio(); }
};

TEST_F(RecordingChannels, OneSoundOnTwoChannelsHasTwoCursors) {
    Sound* s = tone(1.0, true);
    Channel* first = PlaySound(s);
    AdvanceRecordingAudio(0.5);
    // Played without naming a channel while the first is still sounding, so it must get another
    // one. The first cursor then stands at 13230 and the second at 2205.
    Channel* second = PlaySound(s);
    AdvanceRecordingAudio(0.1);
    ASSERT_NE(first, second);
    EXPECT_NEAR(GetChannelState(first).cursor, 0.6 * 22050, 1);
    EXPECT_NEAR(GetChannelState(second).cursor, 0.1 * 22050, 1);
    // Pausing acts on the channel and not on the sound they share.
    PauseChannel(first);
    EXPECT_TRUE(ChannelPlaying(second));
}

TEST_F(ChannelModel, WithoutADeviceEverythingIsSilent) {
    ShutdownAudio();
    EXPECT_FALSE(AudioDeviceOpen());
    Sound* s = tone(0.5, true);
    Channel* ch = PlaySound(s);
    // A channel is handed out even with no device open, so a caller can go on using it; it just
    // never reports that it is playing.
    ASSERT_NE(ch, nullptr);
    EXPECT_FALSE(ChannelPlaying(ch));
    ResumeChannel(ch);
    PauseChannel(ch);
    StopChannel(ch);
    SetChannelVolume(ch, 2.0);
    EXPECT_FALSE(ChannelPlaying(ch));
    // Null handles are tolerated everywhere.
    StartSound(nullptr, ch);
    StartSound(s, nullptr);
    PauseChannel(nullptr);
    ResumeChannel(nullptr);
    StopChannel(nullptr);
    SetChannelPan(nullptr, 0);
    EXPECT_FALSE(ChannelPlaying(nullptr));
}

// Real OpenAL Soft with its null output: what only a real device has.
class OpenALChannels : public ChannelModel {
protected:
    void SetUp() override {
        setenv("ALSOFT_DRIVERS", "null", 0);
        if (!InitAudio()) GTEST_SKIP() << "OpenAL Soft could not open a device";
    }
};

TEST_F(OpenALChannels, ChannelsMadeBeforeTheDeviceCarryOver) {
    // SetUp has opened the device only to find out whether the test can run. It is closed again so
    // that the channel is made without one.
    ShutdownAudio();
    Sound* s = tone(1.0, true);
    Channel* ch = CueSound(s);
    SetChannelVolume(ch, 0.5);
    ASSERT_TRUE(InitAudio());
    ChannelState st = GetChannelState(ch);
    EXPECT_TRUE(st.paused);
    EXPECT_DOUBLE_EQ(st.volume, 0.5);
    // The channel was cued while no device was open, so playing now shows that its sound was
    // carried over along with its settings.
    ResumeChannel(ch);
    EXPECT_TRUE(ChannelPlaying(ch));
}

}  // namespace

namespace {

// Left and right energy of a 16-bit stereo WAV file as OpenAL Soft's file output writes it.
bool stereoEnergy(const std::string& path, double& left, double& right) {
    std::vector<uint8_t> b;
    // The first 12 bytes are the RIFF mark, the length and the WAVE mark; the chunks begin after
    // them.
    if (!LoadBytes(path, b) || b.size() < 12) return false;
    size_t pos = 12;
    int chans = 0, bits = 0;
    // Each chunk has a four-byte name and a four-byte length before its body. The walk ends at the
    // data chunk or when no full chunk header is left.
    while (pos + 8 <= b.size()) {
        uint32_t len = uint32_t(b[pos + 4]) | uint32_t(b[pos + 5]) << 8 | uint32_t(b[pos + 6]) << 16 |
                       uint32_t(b[pos + 7]) << 24;
        const uint8_t* body = b.data() + pos + 8;
        if (std::memcmp(b.data() + pos, "fmt ", 4) == 0) {
            chans = body[2] | body[3] << 8;
            bits = body[14] | body[15] << 8;
        } else if (std::memcmp(b.data() + pos, "data", 4) == 0) {
            // Channels and bits are still 0 if no fmt chunk came before the data, so such a file
            // is turned down here as well.
            if (chans != 2 || bits != 16) return false;
            // The length given in the file is limited to the bytes that are really there. A frame
            // is two samples of two bytes.
            size_t frames = std::min<size_t>(len, b.size() - pos - 8) / 4;
            left = right = 0;
            for (size_t i = 0; i < frames; ++i) {
                // The cast restores the sign: the bytes FE FF combine to 65534 and become -2.
                double l = int16_t(body[4 * i] | body[4 * i + 1] << 8);
                double r = int16_t(body[4 * i + 2] | body[4 * i + 3] << 8);
                left += l * l;
                right += r * r;
            }
            return frames > 0;
        }
        // Chunks of odd length are padded to even, so a length of 3 moves on by 12 bytes with the
        // header.
        pos += 8 + size_t(len) + (len & 1);
    }
    return false;
}

// OpenAL Soft reads its configuration once per process, so this runs in a fresh one.
TEST(OpenALPanDeathTest, PanIsHeardOnMonoAndStereoSounds) {
    // In this style the child process runs the test program anew up to the death test, which gives
    // the unread configuration that is needed.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Runs in the child process and leaves it by _exit in every case. The codes 2 to 5 tell which
    // step failed; 1 means that the pan was not heard as expected.
    auto measure = [] {
        char tmpl[] = "/tmp/rv_pan_XXXXXX";
        if (!mkdtemp(tmpl)) _exit(2);
        std::string dir = tmpl, conf = dir + "/alsoft.conf", out = dir + "/out.wav";
        FILE* f = fopen(conf.c_str(), "w");
        // Stereo and 16-bit samples are the one format that stereoEnergy accepts.
        fprintf(f, "[general]\nchannels = stereo\nsample-type = int16\nfrequency = 44100\n[wave]\nfile = %s\n",
                out.c_str());
        fclose(f);
        // Overwrites what the environment holds, unlike in the fixtures, because the test depends
        // on the file output. Both variables must be set before the first InitAudio.
        setenv("ALSOFT_DRIVERS", "wave", 1);
        setenv("ALSOFT_CONF", conf.c_str(), 1);

        std::vector<short> mono(22050), stereo(2 * 22050);
        for (size_t i = 0; i < mono.size(); ++i) {
            mono[i] = short(8000 * std::sin(double(i) * 0.05));
            stereo[2 * i] = mono[i];  // a stereo sound heard only on its left
        }
        // The third case is the telling one: the sound is silent on its right but panned there. It
        // can be heard on that side only if its channels were mixed to mono before panning.
        struct Case {
            Sound* sound;
            double pan;
            bool louderLeft;
        } cases[] = {
            {SoundFromSamples(mono, 22050, true), -1.0, true},
            {SoundFromSamples(mono, 22050, true), 1.0, false},
            {LoadSound(embed(wavBytes(2, 22050, stereo)), SOUND_LOOP), 1.0, false},
        };
        bool ok = true;
        for (const Case& c : cases) {
            if (!c.sound || !InitAudio()) _exit(3);
            Channel* ch = CueSound(c.sound);
            SetChannelPan(ch, c.pan);
            ResumeChannel(ch);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            // Closes the device before the file is read, so that the output is finished. The next
            // case opens it again and writes to the same path.
            ShutdownAudio();
            double l = 0, r = 0;
            if (!stereoEnergy(out, l, r)) _exit(4);
            fprintf(stderr, "pan %+.0f: left %.3g right %.3g\n", c.pan, l, r);
            // Ten times the energy is about 3.2 times the amplitude. A failed case does not end
            // the loop, so the figures of the remaining ones are still printed.
            ok = ok && (c.louderLeft ? l > 10 * r : r > 10 * l) && l + r > 0;
        }
        std::string cmd = "rm -rf '" + dir + "'";
        if (std::system(cmd.c_str()) != 0) _exit(5);
        if (ok) fprintf(stderr, "pan heard\n");
        _exit(ok ? 0 : 1);
    };
    // Passes only if the child exits with 0 and its error output contains the text.
    EXPECT_EXIT(measure(), ::testing::ExitedWithCode(0), "pan heard");
}

}  // namespace
