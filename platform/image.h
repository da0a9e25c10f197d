// Pictures in memory: RGBA pixmaps decoded from PNG (libpng) and JPEG (libjpeg).
//
// A pixel is 0xAABBGGRR in memory order R, G, B, A (one uint32 per pixel, row-major, no padding).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Pixmap {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // width * height
    uint32_t& at(int x, int y) { return pixels[size_t(y) * width + x]; }
    uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

inline uint32_t PackRGBA(int r, int g, int b, int a = 255) {
    return uint32_t(r & 255) | uint32_t(g & 255) << 8 | uint32_t(b & 255) << 16 | uint32_t(a & 255) << 24;
}
inline int PixelR(uint32_t p) { return p & 255; }
inline int PixelG(uint32_t p) { return (p >> 8) & 255; }
inline int PixelB(uint32_t p) { return (p >> 16) & 255; }
inline int PixelA(uint32_t p) { return (p >> 24) & 255; }

bool DecodePixmap(const uint8_t* data, size_t length, Pixmap& out);  // PNG or JPEG by signature
Pixmap* LoadPixmap(const std::string& url);   // nullptr on failure; "Incbin::" or a path; caller owns
bool SavePixmapPNG(const Pixmap& pm, const std::string& path);
std::vector<uint8_t> EncodePixmapJPEG(const Pixmap& pm, int quality, bool subsampleColour = true);  // RGB, alpha dropped
void ApplyMask(Pixmap& pm);                    // pure black (0,0,0) becomes fully transparent
