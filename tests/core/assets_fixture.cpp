/*
 * Reads generated art files from the build folder, decodes them to pixmaps or to float samples per
 * channel, and hands the same raw bytes to the program's registry of embedded data. Pictures, WAV
 * sounds and registration go through readArt, while Ogg sounds are opened by path through
 * vorbisfile. A file that cannot be opened or recognised raises std::runtime_error.
 */
#include "assets_fixture.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "platform/stream.h"

namespace assets_test {

std::string artPath(const char* name) { return std::string(RV_ART_DIR) + "/" + name; }

std::vector<uint8_t> readArt(const char* name) {
    std::ifstream in(artPath(name), std::ios::binary);
    if (!in) throw std::runtime_error(std::string("missing generated file ") + name);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Pixmap decodePicture(const char* name) {
    std::vector<uint8_t> bytes = readArt(name);
    Pixmap pm;
    if (!DecodePixmap(bytes.data(), bytes.size(), pm)) throw std::runtime_error(std::string("cannot decode ") + name);
    return pm;
}

namespace {
Pcm decodeWav(const std::vector<uint8_t>& b) {
    auto u16 = [&](size_t o) { return uint32_t(b[o] | b[o + 1] << 8); };
    // Both readers assemble little-endian values byte by byte: 44 AC 00 00 gives 0xAC44, which is
    // 44100.
    auto u32 = [&](size_t o) { return u16(o) | u16(o + 2) << 16; };
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        throw std::runtime_error("not a RIFF WAVE file");
    Pcm p;
    int bits = 0;
    for (size_t o = 12; o + 8 <= b.size();) {
        uint32_t len = u32(o + 4);
        if (std::memcmp(&b[o], "fmt ", 4) == 0) {
            if (u16(o + 8) != 1) throw std::runtime_error("not PCM");
            p.channels = int(u16(o + 10));
            p.rate = int(u32(o + 12));
            bits = int(u16(o + 22));
        } else if (std::memcmp(&b[o], "data", 4) == 0) {
            // bits stays 0 until a "fmt " chunk is read, so a data chunk ahead of it is refused
            // here, before channels is used as a divisor.
            if (bits != 16) throw std::runtime_error("not 16-bit");
            size_t frames = len / (2 * p.channels);
            p.samples.assign(p.channels, std::vector<float>(frames));
            // Samples are interleaved, so frame i of channel c is value i * channels + c. Dividing
            // by 32768 maps -32768 to -1.0 and 32767 to just under 1.0.
            for (size_t i = 0; i < frames; i++)
                for (int c = 0; c < p.channels; c++)
                    p.samples[c][i] = int16_t(u16(o + 8 + (i * p.channels + c) * 2)) / 32768.0f;
        }
        // RIFF chunks are padded to an even length that len leaves out: a 5-byte chunk advances o
        // by 8 + 5 + 1 = 14.
        o += 8 + len + (len & 1);
    }
    return p;
}

Pcm decodeOgg(const std::string& path) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) throw std::runtime_error("not an Ogg Vorbis file: " + path);
    Pcm p;
    vorbis_info* vi = ov_info(&vf, -1);
    p.channels = vi->channels;
    p.rate = int(vi->rate);
    p.samples.assign(p.channels, {});
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n <= 0) break;
        // The decoder owns the pcm buffers and reuses them on the next read, so each block is
        // copied out at once.
        for (int c = 0; c < p.channels; c++) p.samples[c].insert(p.samples[c].end(), pcm[c], pcm[c] + n);
    }
    ov_clear(&vf);
    return p;
}
}  // namespace

Pcm decodeSound(const char* name) {
    const artgen::Entry& e = artgen::entryNamed(name);
    return e.format == artgen::WAV ? decodeWav(readArt(name)) : decodeOgg(artPath(name));
}

void registerGeneratedFiles() {
    static bool done = false;
    if (done) return;
    done = true;
    // The bytes must outlive the registry, as the program's own embedded data does.
    static std::vector<std::vector<uint8_t>> keep;
    keep.reserve(artgen::kFileCount);
    for (const artgen::Entry& e : artgen::kFiles) {
        keep.push_back(readArt(e.name));
        RegisterIncbin(e.name, keep.back().data(), keep.back().size());
    }
}

}  // namespace assets_test
