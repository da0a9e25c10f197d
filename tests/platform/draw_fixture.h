// Helpers for the graphics tests: an off-screen screen, pixel reads and small pictures.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/draw.h"
#include "platform/draw_core.h"
#include "platform/font.h"
#include "platform/image.h"

// The default fill is black with zero alpha. Widening w before the multiplication keeps the
// product from overflowing an int.
inline Pixmap MakePixmap(int w, int h, uint32_t fill = 0) {
    Pixmap p;
    p.width = w;
    p.height = h;
    p.pixels.assign(size_t(w) * h, fill);
    return p;
}

// Needs an open screen and a position on it, as the read's result is not examined.
inline uint32_t ScreenPixel(int x, int y) {
    Pixmap p;
    ReadBackBuffer(x, y, 1, 1, p);
    return p.pixels[0];
}

// Alpha is left out, so comparing two of these strings compares colours only, and a failure prints
// readable numbers.
inline std::string Rgb(uint32_t p) {
    return "(" + std::to_string(PixelR(p)) + "," + std::to_string(PixelG(p)) + "," + std::to_string(PixelB(p)) + ")";
}

inline bool Near(uint32_t a, uint32_t b, int tol) {
    return std::abs(PixelR(a) - PixelR(b)) <= tol && std::abs(PixelG(a) - PixelG(b)) <= tol &&
           std::abs(PixelB(a) - PixelB(b)) <= tol;
}

// A fresh off-screen screen with every drawing setting at its start value.
class OffscreenTest : public ::testing::Test {
protected:
    // The screen has to be open before Cls can clear it. The texture limit is a global that other
    // tests change.
    void SetUp() override {
        SetGraphicsDriver(OffscreenDriver());
        ASSERT_TRUE(OpenGraphics(W, H));
        ResetDrawState();
        SetAutoMidHandle(false);
        SetAutoImageFlags(-1);
        g_textureLimitOverride = 0;
        Cls();
    }
    void TearDown() override {
        EndGraphics();
        ResetDrawState();
        g_textureLimitOverride = 0;
    }
    static constexpr int W = 160, H = 120;
};

// Opens w x h graphics on exactly this driver; false, with nothing left open, when it cannot here
// (the platform would otherwise fall back to another driver).
inline bool OpenOnDriver(int driver, int w, int h) {
    SetGraphicsDriver(driver);
    if (OpenGraphics(w, h) && GraphicsDriver() == driver) return true;
    EndGraphics();
    return false;
}

// A variable that is set but empty counts as no display.
inline bool HaveDisplay() {
    const char* d = std::getenv("DISPLAY");
    return (d && *d) || (std::getenv("WAYLAND_DISPLAY") && *std::getenv("WAYLAND_DISPLAY"));
}
