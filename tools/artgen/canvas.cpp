#include "tools/artgen/canvas.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace artgen {

namespace {
std::string g_dir = ".";
std::mt19937 g_rng(1);

void writePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        throw std::runtime_error("png error " + path);
    }
    png_init_io(png, f);
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; y++) png_write_row(png, const_cast<uint8_t*>(&rgba[size_t(y) * w * 4]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

void writeJpeg(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba, int quality) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = w;
    cinfo.image_height = h;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // Full-resolution colour: chroma subsampling smears dark fringes around masked shapes.
    for (int i = 0; i < cinfo.num_components; i++) cinfo.comp_info[i].h_samp_factor = cinfo.comp_info[i].v_samp_factor = 1;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> line(size_t(w) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        const uint8_t* src = &rgba[size_t(cinfo.next_scanline) * w * 4];
        for (int x = 0; x < w; x++) {
            line[x * 3] = src[x * 4];
            line[x * 3 + 1] = src[x * 4 + 1];
            line[x * 3 + 2] = src[x * 4 + 2];
        }
        JSAMPROW r = line.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(f);
}
}  // namespace

Canvas::Canvas(int width, int height) : w(width), h(height) {
    surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cr = cairo_create(surf);
}
Canvas::~Canvas() {
    cairo_destroy(cr);
    cairo_surface_destroy(surf);
}

void setOutputDir(const std::string& dir) { g_dir = dir; }
const std::string& outputDir() { return g_dir; }

void save(Canvas& c, const std::string& name, Out mode) {
    cairo_surface_flush(c.surf);
    const bool jpeg = name.size() > 4 && name.substr(name.size() - 4) == ".jpg";
    std::vector<uint8_t> rgba(size_t(c.w) * c.h * 4);
    // JPEG error can pull dark opaque pixels to black; lift them further.
    const int floorLevel = jpeg ? 40 : 10;
    for (int y = 0; y < c.h; y++) {
        const uint32_t* src = c.row(y);
        uint8_t* dst = &rgba[size_t(y) * c.w * 4];
        for (int x = 0; x < c.w; x++) {
            uint32_t p = src[x];
            int a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            int R = 0, G = 0, B = 0, A = 255;
            switch (mode) {
                case Out::Masked:
                    if (a >= 128) {
                        R = std::min(255, r * 255 / a);
                        G = std::min(255, g * 255 / a);
                        B = std::min(255, b * 255 / a);
                        if (R + G + B < floorLevel * 3) R = G = B = std::max({R, G, B, floorLevel});
                    } else {
                        A = jpeg ? 255 : 0;
                    }
                    break;
                case Out::Flat: R = r; G = g; B = b; break;
                case Out::FlatLift:
                    R = r; G = g; B = b;
                    if (R + G + B < floorLevel * 3) R = G = B = std::max({R, G, B, floorLevel});
                    break;
                case Out::Alpha:
                    A = a;
                    if (a) {
                        R = std::min(255, r * 255 / a);
                        G = std::min(255, g * 255 / a);
                        B = std::min(255, b * 255 / a);
                    }
                    break;
            }
            dst[x * 4] = uint8_t(R);
            dst[x * 4 + 1] = uint8_t(G);
            dst[x * 4 + 2] = uint8_t(B);
            dst[x * 4 + 3] = uint8_t(A);
        }
    }
    std::string path = g_dir + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    if (jpeg)
        writeJpeg(path, c.w, c.h, rgba, mode == Out::Masked ? 100 : 92);
    else
        writePng(path, c.w, c.h, rgba);
}

void rgb(cairo_t* cr, int r, int g, int b, double a) { cairo_set_source_rgba(cr, r / 255.0, g / 255.0, b / 255.0, a); }
void rect(cairo_t* cr, double x, double y, double w, double h) { cairo_rectangle(cr, x, y, w, h); }
void fillRect(cairo_t* cr, double x, double y, double w, double h, int r, int g, int b) {
    rgb(cr, r, g, b);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}
void circle(cairo_t* cr, double x, double y, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
}
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

static void face(cairo_t* cr, double size, bool bold) {
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}
double textWidth(cairo_t* cr, const std::string& s, double size, bool bold) {
    face(cr, size, bold);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    return e.x_advance;
}
void text(cairo_t* cr, const std::string& s, double x, double baseline, double size, double align, bool bold) {
    double w = align != 0 ? textWidth(cr, s, size, bold) : 0;
    face(cr, size, bold);
    cairo_move_to(cr, x - w * align, baseline);
    cairo_show_text(cr, s.c_str());
    cairo_new_path(cr);
}

void vgrad(cairo_t* cr, double y0, double y1, int r0, int g0, int b0, int r1, int g1, int b1) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, r0 / 255.0, g0 / 255.0, b0 / 255.0);
    cairo_pattern_add_color_stop_rgb(p, 1, r1 / 255.0, g1 / 255.0, b1 / 255.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

std::mt19937& rng() { return g_rng; }
void seed(uint32_t s) { g_rng.seed(s); }
double urand() { return (g_rng() >> 8) * (1.0 / 16777216.0); }
double nrand() {
    double u1 = urand() + 1e-12, u2 = urand();
    return std::sqrt(-2 * std::log(u1)) * std::cos(2 * M_PI * u2);
}

std::vector<uint8_t> readJpegRgb(const std::string& path, int& w, int& h) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) throw std::runtime_error("cannot read " + path);
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    w = int(cinfo.output_width);
    h = int(cinfo.output_height);
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW r = &rgb[size_t(cinfo.output_scanline) * w * 3];
        jpeg_read_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    return rgb;
}

}  // namespace artgen
