// Drawing surfaces for the generator: a cairo ARGB surface, written out as PNG or JPEG.
#pragma once
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace artgen {

// How a picture's alpha becomes the file's pixels.
enum class Out {
    Masked,    // alpha >= 0.5 opaque and never pure black; the rest exact black (alpha 0 in PNG)
    Flat,      // flattened onto black, fully opaque (additive glows, the landscape, GUI pictures)
    FlatLift,  // flattened, fully opaque, no pixel pure black (masked panels that cover their area)
    Alpha,     // straight alpha kept (the smoke puff)
};

struct Canvas {
    int w, h;
    cairo_surface_t* surf;
    cairo_t* cr;
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    uint32_t* row(int y) { return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surf) + size_t(y) * cairo_image_surface_get_stride(surf)); }
};

void setOutputDir(const std::string& dir);
const std::string& outputDir();
// Writes the canvas to <output dir>/<name> (PNG or JPEG by extension), creating folders.
void save(Canvas& c, const std::string& name, Out mode);

// Small drawing helpers.
void rgb(cairo_t* cr, int r, int g, int b, double a = 1.0);
void rect(cairo_t* cr, double x, double y, double w, double h);
void fillRect(cairo_t* cr, double x, double y, double w, double h, int r, int g, int b);
void circle(cairo_t* cr, double x, double y, double r);
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Lettering in the bold sans face (size in pixels); align 0 left, 0.5 centre, 1 right of x.
void text(cairo_t* cr, const std::string& s, double x, double baseline, double size, double align = 0,
          bool bold = true);
double textWidth(cairo_t* cr, const std::string& s, double size, bool bold = true);
// A vertical gradient fill over the current path.
void vgrad(cairo_t* cr, double y0, double y1, int r0, int g0, int b0, int r1, int g1, int b1);

// The generator's one random source: reseeded per picture so each file is reproducible alone.
std::mt19937& rng();
void seed(uint32_t s);
double urand();                 // [0, 1)
double nrand();                 // standard normal

// Decodes a file already written under the output dir; a masked JPEG gets its black made transparent.
cairo_surface_t* loadPicture(const std::string& name, bool maskedJpeg);

// Decodes a written JPEG into packed RGB: checks judge what the game will decode, not what was drawn.
std::vector<uint8_t> readJpegRgb(const std::string& path, int& w, int& h);

}  // namespace artgen
