// The game's sounds, synthesised: each written at its registered encoding, rate, channels and length.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "tools/artgen/canvas.h"
#include "tools/artgen/registry.h"

namespace artgen {

namespace {

using Buf = std::vector<float>;  // one channel

// Creates the folders first, because fopen does not; folders that already exist are no error.
std::string pathOf(const Entry& e) {
    std::string p = outputDir() + "/" + e.name;
    std::filesystem::create_directories(std::filesystem::path(p).parent_path());
    return p;
}

// One peak is taken over all channels, so their balance is kept. With a loudest sample of 0.5 and
// a peak of 0.85, everything is multiplied by 1.7. The tiny starting value keeps silence from
// dividing by zero.
void normalise(std::vector<Buf>& ch, double peak) {
    double m = 1e-9;
    for (auto& c : ch)
        for (float v : c) m = std::max(m, double(std::fabs(v)));
    for (auto& c : ch)
        for (float& v : c) v = float(v * peak / m);
}

// Expects at least one channel, and all of them as long as the first, whose size sets the frame
// count.
void writeWav(const Entry& e, std::vector<Buf> ch) {
    FILE* f = std::fopen(pathOf(e).c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write wav");
    const uint32_t frames = uint32_t(ch[0].size()), nch = uint32_t(ch.size());
    const uint32_t dataBytes = frames * nch * 2;
    // Writes the bytes as they lie in memory, which gives the little-endian order RIFF wants on a
    // little-endian machine.
    auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
    std::fwrite("RIFF", 1, 4, f);
    // The 36 is what follows this field before the samples: 4 for WAVE, 24 for the format chunk
    // and 8 for the data chunk's head.
    u32(36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);
    u16(uint16_t(nch));
    u32(uint32_t(e.rate));
    u32(uint32_t(e.rate) * nch * 2);
    u16(uint16_t(nch * 2));
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(dataBytes);
    // Samples are interleaved frame by frame. The clamp holds them to -32767..32767, so the
    // conversion to 16 bits cannot overflow.
    std::vector<int16_t> pcm(size_t(frames) * nch);
    for (uint32_t i = 0; i < frames; i++)
        for (uint32_t c = 0; c < nch; c++)
            pcm[size_t(i) * nch + c] = int16_t(std::lround(std::clamp(ch[c][i], -1.0f, 1.0f) * 32767));
    std::fwrite(pcm.data(), 2, pcm.size(), f);
    std::fclose(f);
}

void writeOgg(const Entry& e, const std::vector<Buf>& ch) {
    FILE* f = std::fopen(pathOf(e).c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write ogg");
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, long(ch.size()), e.rate, 0.5f) != 0)
        throw std::runtime_error(std::string("vorbis setup failed for ") + e.name);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "ravelsby artgen");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x52617631);  // fixed serial: the same build makes the same bytes
    ogg_packet h0, h1, h2;
    vorbis_analysis_headerout(&vd, &vc, &h0, &h1, &h2);
    ogg_stream_packetin(&os, &h0);
    ogg_stream_packetin(&os, &h1);
    ogg_stream_packetin(&os, &h2);
    ogg_page og;
    // Flushing, rather than waiting for full pages, puts the headers on pages of their own, so the
    // audio starts on a fresh page as Ogg Vorbis requires.
    while (ogg_stream_flush(&os, &og)) {
        std::fwrite(og.header, 1, og.header_len, f);
        std::fwrite(og.body, 1, og.body_len, f);
    }
    const long frames = long(ch[0].size());
    long pos = 0;
    bool eos = false;
    while (!eos) {
        // 10000 frames go in as 4096, 4096 and 1808; the next pass finds n = 0 and ends the
        // stream.
        long n = std::min(4096L, frames - pos);
        if (n > 0) {
            float** buf = vorbis_analysis_buffer(&vd, int(n));
            for (size_t c = 0; c < ch.size(); c++) std::memcpy(buf[c], &ch[c][pos], sizeof(float) * n);
            vorbis_analysis_wrote(&vd, int(n));
            pos += n;
        } else {
            // Writing zero frames tells the encoder that the input is over, so it can mark the
            // final packet as the end of the stream.
            vorbis_analysis_wrote(&vd, 0);
        }
        // One write may complete no block or several, so blocks, packets and pages are each
        // drained in a loop before more input goes in.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (!eos && ogg_stream_pageout(&os, &og)) {
                    std::fwrite(og.header, 1, og.header_len, f);
                    std::fwrite(og.body, 1, og.body_len, f);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
        // After the last input, pages that never filled up are forced out. Setting eos here ends
        // the outer loop even if no page carried the end mark.
        if (n <= 0 && !eos) {
            while (ogg_stream_flush(&os, &og)) {
                std::fwrite(og.header, 1, og.header_len, f);
                std::fwrite(og.body, 1, og.body_len, f);
                if (ogg_page_eos(&og)) eos = true;
            }
            eos = true;
        }
    }
    // The info struct is cleared last because the encoder state and block still refer to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    std::fclose(f);
}

// One-pole filters.
struct LowPass {
    // y is the filter's memory, so an instance serves one signal, fed in order; each channel needs
    // its own.
    double a, y = 0;
    // The share of the gap to the input closed per sample: 900 Hz at a rate of 44100 gives about
    // 0.12.
    LowPass(double hz, int rate) : a(1 - std::exp(-2 * M_PI * hz / rate)) {}
    double operator()(double x) { return y += a * (x - y); }
};
// Whatever the low-pass leaves out is the high part, so subtracting its output is enough.
struct HighPass {
    LowPass lp;
    HighPass(double hz, int rate) : lp(hz, rate) {}
    double operator()(double x) { return x - lp(x); }
};
// Two-pole resonator (band-pass), for bells, clanks and shell modes.
struct Reson {
    double b1, b2, g, y1 = 0, y2 = 0;
    Reson(double hz, double q, int rate) {
        // r is how much of the ring survives each sample. A higher q brings it nearer 1: the ring
        // falls to 1/e in q / (pi * hz) seconds, about 7.6 ms for 1250 Hz at q = 30.
        double w = 2 * M_PI * hz / rate, r = std::exp(-w / (2 * q));
        b1 = 2 * r * std::cos(w);
        b2 = -r * r;
        // The longer it rings, the less input it takes in, which offsets the build-up at the
        // resonant frequency.
        g = 1 - r;
    }
    double operator()(double x) {
        double y = g * x + b1 * y1 + b2 * y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Makes a loop seamless: the signal is generated `extra` frames longer, and its tail is crossfaded
// into its head, so the last frame leads into the first as any two neighbours do.
Buf wrapLoop(const Buf& x, long frames) {
    // x must hold at least `frames` samples, and the extra part may not be longer than `frames`,
    // since it is mixed into the head of out.
    long fade = long(x.size()) - frames;
    Buf out(x.begin(), x.begin() + frames);
    // Frame 0 is almost wholly x[frames], the natural successor of the last kept frame x[frames -
    // 1]. By the end of the fade it is almost wholly x[i], which runs on into the untouched part.
    for (long i = 0; i < fade; i++) {
        double t = (i + 0.5) / fade;
        double a = std::sin(t * M_PI / 2), b = std::cos(t * M_PI / 2);  // equal power for noise
        out[i] = float(x[i] * a + x[frames + i] * b);
    }
    return out;
}

Buf noise(long n) {
    Buf b(n);
    for (auto& v : b) v = float(urand() * 2 - 1);
    return b;
}

void steam() {
    const Entry& e = entryNamed("Grafix/Steam200.ogg");
    long n = soundFrames(e), fade = 4000;
    seed(200);
    std::vector<Buf> ch;
    for (int c = 0; c < 2; c++) {
        // The extra frames feed the crossfade. The filters below start from rest, and that
        // settling falls in the head, where wrapLoop gives it the least weight.
        Buf x = noise(n + fade);
        LowPass roar(900, e.rate), body(240, e.rate);
        HighPass hiss(2500, e.rate), dc(60, e.rate);
        // The shell rings at 520 Hz on one channel and 560 Hz on the other, so the two sides
        // differ in tone as well as in noise.
        Reson shell(520 + 40 * c, 2.5, e.rate);
        Buf y(x.size());
        for (size_t i = 0; i < x.size(); i++) {
            double v = x[i];
            double s = 0.55 * roar(v) + 0.9 * body(v) + 0.35 * hiss(v) + 0.5 * shell(v);
            y[i] = float(dc(s));
        }
        ch.push_back(wrapLoop(y, n));
    }
    // Comes after the crossfade, which can add two samples into a higher peak.
    normalise(ch, 0.85);
    writeOgg(e, ch);
}

void crash() {
    const Entry& e = entryNamed("Grafix/Crash.ogg");
    long n = soundFrames(e);
    seed(5);
    std::vector<Buf> ch(2, Buf(n));
    for (int c = 0; c < 2; c++) {
        LowPass thud(120, e.rate), rumble(400, e.rate);
        Reson g1(830 + 70 * c, 12, e.rate), g2(1370 - 50 * c, 18, e.rate), g3(2310, 25, e.rate);
        std::vector<double> debris;
        for (long i = 0; i < n; i++) {
            double t = double(i) / e.rate;
            double w = urand() * 2 - 1;
            double impact = std::exp(-t * 9) * (thud(w) * 6 + rumble(w) * 1.5);
            // The grind swells over the first 0.05 s, then dies away, wavering between 0.2 and 1
            // of its level about 3.7 times a second.
            double grindEnv = std::min(1.0, t * 20) * std::exp(-t * 1.6) * (0.6 + 0.4 * std::sin(t * 23 + c));
            double grind = grindEnv * (g1(w) + g2(w) * 0.8 + g3(w) * 0.6) * 6;
            double hit = 0;
            // The chance is tested per frame and shrinks with time, so hits thin out: at a rate of
            // 44100 it starts near 40 a second. The second draw happens only on a hit.
            if (urand() < 0.0009 * std::exp(-t * 1.2)) hit = (urand() * 2 - 1) * 8;
            double deb = std::exp(-t * 2.2) * 0.25 * w + hit * std::exp(-t * 1.5);
            // Fades to silence from 2.45 s to 2.74 s, passing one half at 2.595 s, so the sound
            // does not stop with a click.
            double tail = t > 2.45 ? std::max(0.0, 1 - (t - 2.45) / 0.29) : 1.0;
            ch[c][i] = float((impact + grind + deb) * tail);
        }
    }
    normalise(ch, 0.95);
    writeOgg(e, ch);
}

void bell() {
    const Entry& e = entryNamed("Grafix/BellDingDong.wav");
    long n = soundFrames(e);
    std::vector<Buf> ch(1, Buf(n));
    const double strikes[2] = {0.18, 0.85};
    // Each row is a multiple of f0, a level and a decay rate per second. The second gives 1320 Hz
    // at 0.6, falling to 1/e in about 0.22 s; higher partials die sooner.
    const double partials[][3] = {{1.0, 1.0, 3.2}, {2.0, 0.6, 4.5}, {2.76, 0.45, 5.5}, {4.07, 0.25, 7.0}, {5.4, 0.12, 9.0}};
    const double f0 = 660;
    for (long i = 0; i < n; i++) {
        double t = double(i) / e.rate, v = 0;
        for (double s : strikes) {
            double dt = t - s;
            // Before its strike a partial must be skipped, as a negative dt would make the decay
            // grow instead. The first strike still sounds under the second.
            if (dt < 0) continue;
            double attack = std::min(1.0, dt / 0.002);
            for (auto& p : partials) v += attack * p[1] * std::exp(-dt * p[2]) * std::sin(2 * M_PI * f0 * p[0] * dt);
        }
        double tail = t > 1.40 ? std::max(0.0, 1 - (t - 1.40) / 0.09) : 1.0;
        ch[0][i] = float(v * tail);
    }
    normalise(ch, 0.9);
    writeWav(e, ch);
}

void whistle() {
    const Entry& e = entryNamed("Grafix/WhsOgg.ogg");
    long n = soundFrames(e);
    seed(7);
    // A three-chime chord; every partial a multiple of 0.5 Hz, so 2 s hold whole cycles of each.
    const double notes[3] = {440.0, 554.5, 659.0};
    std::vector<Buf> ch(1, Buf(n));
    LowPass breath(1800, e.rate);
    // Only the breath needs a crossfade, hence the 2000 extra frames; the tones already meet at
    // the loop point if the length is a multiple of 2 s.
    Buf air = noise(n + 2000);
    Buf airy(air.size());
    for (size_t i = 0; i < air.size(); i++) airy[i] = float(breath(air[i]));
    Buf airLoop = wrapLoop(airy, n);
    for (long i = 0; i < n; i++) {
        double t = double(i) / e.rate, v = 0;
        for (double f : notes) {
            v += std::sin(2 * M_PI * f * t);
            // The fixed phase shifts do not disturb the loop, since each overtone still completes
            // whole cycles.
            v += 0.35 * std::sin(2 * M_PI * 2 * f * t + 0.7);
            v += 0.12 * std::sin(2 * M_PI * 3 * f * t + 1.3);
        }
        v += 0.6 * airLoop[i];
        ch[0][i] = float(v);
    }
    normalise(ch, 0.8);
    writeOgg(e, ch);
}

void rain() {
    const Entry& e = entryNamed("Grafix/Rain.wav");
    long n = soundFrames(e), fade = 9600;
    seed(9);
    std::vector<Buf> ch;
    for (int c = 0; c < 2; c++) {
        Buf x(n + fade, 0.0f);
        LowPass wash(3000, e.rate);
        HighPass hp(300, e.rate);
        for (size_t i = 0; i < x.size(); i++) x[i] = float(0.15 * hp(wash(urand() * 2 - 1)));
        // Drops: short bright ticks, independent per channel.
        long drops = long(x.size() / e.rate * 900.0);
        for (long d = 0; d < drops; d++) {
            // Starting at least 400 frames before the end keeps the 300 frames of a drop inside
            // the buffer.
            long at = long(urand() * (x.size() - 400));
            // The product of two draws leans towards small values, so most drops are faint and few
            // come near 0.65.
            double amp = 0.15 + 0.5 * urand() * urand();
            double f = 2500 + 4000 * urand();
            // By the last step the decay is below 0.001, so cutting the drop off there leaves no
            // click.
            for (int k = 0; k < 300; k++)
                x[at + k] += float(amp * std::exp(-k / 40.0) * std::sin(2 * M_PI * f * k / e.rate));
        }
        ch.push_back(wrapLoop(x, n));
    }
    normalise(ch, 0.7);
    writeWav(e, ch);
}

void metal() {
    const Entry& e = entryNamed("Grafix/Metal.ogg");
    long n = soundFrames(e), fade = 4410;
    seed(10);
    // 39-ft rails at 40 ft/s: a joint every 0.975 s, 8 in the loop; each a truck pair of clacks.
    std::vector<Buf> ch;
    for (int c = 0; c < 2; c++) {
        Buf x(n + fade, 0.0f);
        LowPass rum(160, e.rate), rum2(700, e.rate);
        for (size_t i = 0; i < x.size(); i++) {
            double w = urand() * 2 - 1;
            x[i] = float(0.8 * rum(w) * 3 + 0.08 * rum2(w));
        }
        std::vector<float> clack(2200);
        Reson r1(1900 + 60 * c, 9, e.rate), r2(3100, 12, e.rate);
        LowPass knock(250, e.rate);
        for (size_t k = 0; k < clack.size(); k++) {
            // A burst of 30 noisy frames sets the resonators off; after that they ring on their
            // own. The clack is made once per channel and reused at every joint.
            double imp = k < 30 ? (urand() * 2 - 1) : 0;
            clack[k] = float(std::exp(-double(k) / 300) * (r1(imp) * 2 + r2(imp) * 1.2) + knock(imp) * 4 * std::exp(-double(k) / 500));
        }
        for (int j = 0; j < 9; j++) {
            double t0 = 0.2 + j * 0.975;
            for (double dt : {0.0, 0.21}) {  // two axles of a truck passing the joint
                // The first joint sounds at 0.2 s and 0.41 s, the next at 1.175 s and 1.385 s. The
                // second channel lags by 40 frames.
                long at = long((t0 + dt) * e.rate) + c * 40;
                double amp = 0.9 + 0.2 * urand();
                // The bound on x drops whatever part of a clack runs past the buffer, so late
                // joints need no special case.
                for (size_t k = 0; k < clack.size() && at + long(k) < long(x.size()); k++) x[at + k] += float(amp * clack[k]);
            }
        }
        ch.push_back(wrapLoop(x, n));
    }
    normalise(ch, 0.8);
    writeOgg(e, ch);
}

void rockslide() {
    const Entry& e = entryNamed("Grafix/RockSlide.ogg");
    long n = soundFrames(e), fade = 4000;
    seed(11);
    Buf x(n + fade, 0.0f);
    LowPass pour(1200, e.rate);
    for (size_t i = 0; i < x.size(); i++) x[i] = float(0.25 * pour(urand() * 2 - 1));
    // Dividing as double keeps part seconds: 1.5 s gives 3750 grains.
    long grains = long(x.size() / double(e.rate) * 2500);
    for (long g = 0; g < grains; g++) {
        // The 600-frame margin leaves room for the 500 frames of a grain.
        long at = long(urand() * (x.size() - 600));
        double amp = 0.05 + 0.25 * urand() * urand();
        double f = 500 + 3000 * urand();
        for (int k = 0; k < 500; k++) x[at + k] += float(amp * std::exp(-k / 70.0) * std::sin(2 * M_PI * f * k / e.rate));
    }
    std::vector<Buf> ch{wrapLoop(x, n)};
    normalise(ch, 0.8);
    writeOgg(e, ch);
}

void coupling() {
    const Entry& e = entryNamed("Grafix/Coupling.ogg");
    long n = soundFrames(e);
    seed(12);
    std::vector<Buf> ch(2, Buf(n));
    for (int c = 0; c < 2; c++) {
        Reson k1(1250, 30, e.rate), k2(2730, 40, e.rate), k3(4100, 35, e.rate);
        LowPass thud(180, e.rate);
        for (long i = 0; i < n; i++) {
            double t = double(i) / e.rate;
            double imp = t < 0.0015 ? (urand() * 2 - 1) : 0;
            // A second knock at half strength, 35 to 37 ms in. It reaches only k1 and k2, so the
            // highest ring is struck once.
            double imp2 = (t > 0.035 && t < 0.037) ? (urand() * 2 - 1) * 0.5 : 0;
            double ring = (k1(imp + imp2) * 1.0 + k2(imp + imp2) * 0.7 + k3(imp) * 0.4) * std::exp(-t * 9);
            double th = thud((t < 0.02 ? urand() * 2 - 1 : 0)) * 8 * std::exp(-t * 25);
            double tail = t > 0.45 ? std::max(0.0, 1 - (t - 0.45) / 0.05) : 1.0;
            // normalise scales both channels alike, so the second stays at 0.92 of its own level.
            ch[c][i] = float((ring * 40 + th) * tail * (c ? 0.92 : 1.0));
        }
    }
    normalise(ch, 0.95);
    writeOgg(e, ch);
}

}  // namespace

// Each function that draws random numbers seeds the generator first, so reordering these calls or
// adding one leaves the other sounds unchanged. A failed write throws and skips the rest.
void makeSounds() {
    steam();
    crash();
    bell();
    whistle();
    rain();
    metal();
    rockslide();
    coupling();
}

}  // namespace artgen
