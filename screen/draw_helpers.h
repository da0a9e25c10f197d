// Small drawing steps that the play screen's passes share.
#pragma once
#include "platform/draw.h"

inline void grey(int level) { SetColor(level, level, level); }

// A picture that failed to load draws nothing.
inline void drawImg(Image* img, double x, double y, int frame = 0) {
    if (img) DrawImage(img, x, y, frame);
}
