// The line's tables for the landscape and the tunnel covers.
#pragma once
#include <cstdint>

namespace artgen {
extern const int kCoverW[8], kCoverH[8];
void prepareLine();  // builds the track tables once
// Cover i's pixel (u, v): true and its colour where the hill is opaque.
bool hillPixel(int i, int u, int v, uint8_t rgb[3]);
}  // namespace artgen
