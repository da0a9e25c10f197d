// The generated pictures and sounds, read from the build's art folder and decoded as the game does.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/image.h"
#include "tools/artgen/registry.h"

#ifndef RV_ART_DIR
#error "RV_ART_DIR: the folder artgen writes to, set by the Grafix build"
#endif

namespace assets_test {

std::string artPath(const char* name);
std::vector<uint8_t> readArt(const char* name);
Pixmap decodePicture(const char* name);

struct Pcm {
    int channels = 0, rate = 0;
    std::vector<std::vector<float>> samples;  // per channel
    long frames() const { return samples.empty() ? 0 : long(samples[0].size()); }
};
Pcm decodeSound(const char* name);  // Ogg Vorbis or RIFF WAV

// Registers every generated file under its name, as the game's start-up does (once per process).
void registerGeneratedFiles();

}  // namespace assets_test
