/*
 * Turns cairo drawings into picture files and reads them back. A caller draws on a Canvas through
 * the small path and text helpers, then save converts the premultiplied pixels to straight RGBA
 * under the chosen mode and passes them to the PNG or JPEG writer. A masked JPEG takes a longer
 * way: it is written, decoded again and repaired until its background is exact black. The output
 * folder and the random generator are shared by the whole program, so the folder must be set
 * before the first save or load, and the seed before drawing that has to be repeatable.
 */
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

// Expects w * h * 4 bytes of straight, not premultiplied, RGBA in rows without padding. An
// existing file is overwritten.
void writePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to this point, so it has to be set before the first
    // call that writes; the branch frees the structs and closes the file before throwing.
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

// Takes the same RGBA layout as writePng but drops the alpha byte, so a mask must already be
// expressed as black pixels. With rgbComponents the channels are coded directly instead of as luma
// and chroma, which writeMaskedJpeg depends on.
void writeJpeg(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba, int quality,
               bool rgbComponents = false) {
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
    // The defaults depend on the input colour space set above and overwrite the other settings, so
    // quality, colour space and sampling must come after this call.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (rgbComponents) jpeg_set_colorspace(&cinfo, JCS_RGB);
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
// A masked JPEG's background must decode to exact black, but the rounding in the blocks that hold
// an edge leaves dark grey specks beside the shape, which the mask keeps and the game draws as a
// dark fringe. Coded as red, green and blue (no luma and chroma), each channel is clamped at zero on
// its own when decoded, so lowering the mean (the DC term) of a speckled block's channels sinks its
// specks to exact black; the shape's side of the block darkens by a level or two. The change is
// made on the coefficients, so nothing else of the picture is coded again.
void writeMaskedJpeg(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba) {
    writeJpeg(path, w, h, rgba, 100, true);
    // Blocks are 8 x 8 and a partial one at the edge counts, so w = 434 gives (434 + 7) / 8 = 55.
    // One grid serves all three channels only because writeJpeg sets every sampling factor to 1.
    const int bw = (w + 7) / 8, bh = (h + 7) / 8;
    // Each round decodes the file as it now stands, so success is judged on real decoded pixels;
    // the usual way out is the return once no background pixel is above zero.
    for (int round = 0; round < 16; round++) {
        int dw = 0, dh = 0;
        const std::vector<uint8_t> rgb = readJpegRgb(path, dw, dh);
        std::vector<int> worst(size_t(bw) * bh * 3, 0);  // highest level of a background pixel
        bool clean = true;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                const size_t i = size_t(y) * w + x;
                const uint8_t* p = &rgb[i * 3];
                // A source pixel that is not black belongs to the shape. save lifts those well
                // above black, so one that decodes to black means the mask would gain a hole, and
                // the picture is refused.
                if (rgba[i * 4] + rgba[i * 4 + 1] + rgba[i * 4 + 2] != 0) {
                    if (p[0] + p[1] + p[2] == 0) throw std::runtime_error(path + ": an opaque pixel decodes to black");
                    continue;
                }
                for (int ch = 0; ch < 3; ch++) {
                    if (p[ch] == 0) continue;
                    int& level = worst[(size_t(y / 8) * bw + x / 8) * 3 + ch];
                    level = std::max<int>(level, p[ch]);
                    clean = false;
                }
            }
        if (clean) return;
        FILE* in = std::fopen(path.c_str(), "rb");
        if (!in) throw std::runtime_error("cannot read " + path);
        jpeg_decompress_struct src;
        jpeg_error_mgr jerr;
        src.err = jpeg_std_error(&jerr);
        jpeg_create_decompress(&src);
        jpeg_stdio_src(&src, in);
        jpeg_read_header(&src, TRUE);
        // The coefficient arrays belong to src, so src and its file stay open until dst has been
        // completely written.
        jvirt_barray_ptr* coefs = jpeg_read_coefficients(&src);
        for (int ch = 0; ch < 3; ch++) {
            const int q = src.comp_info[ch].quant_table->quantval[0];
            for (int by = 0; by < bh; by++) {
                JBLOCKARRAY row = (src.mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(&src), coefs[ch], by, 1, TRUE);
                for (int bx = 0; bx < bw; bx++) {
                    // Rounds up to whole quantizer steps so the block sinks by at least the
                    // speck's level: level 5 with q = 3 gives (40 + 2) / 3 = 14 steps, which is 42
                    // against the 40 needed.
                    const int level = worst[(size_t(by) * bw + bx) * 3 + ch];
                    // The DC term is eight times the block's mean level.
                    if (level > 0) row[0][bx][0] = JCOEF(row[0][bx][0] - (8 * level + q - 1) / q);
                }
            }
        }
        // The new file cannot go straight to path, which is still being read as the source; it
        // replaces it only after both files are closed.
        const std::string tmp = path + ".tmp";
        FILE* out = std::fopen(tmp.c_str(), "wb");
        if (!out) throw std::runtime_error("cannot write " + tmp);
        jpeg_compress_struct dst;
        jpeg_error_mgr jerr2;
        dst.err = jpeg_std_error(&jerr2);
        jpeg_create_compress(&dst);
        jpeg_stdio_dest(&dst, out);
        jpeg_copy_critical_parameters(&src, &dst);
        jpeg_write_coefficients(&dst, coefs);
        jpeg_finish_compress(&dst);
        jpeg_destroy_compress(&dst);
        std::fclose(out);
        jpeg_finish_decompress(&src);
        jpeg_destroy_decompress(&src);
        std::fclose(in);
        std::filesystem::rename(tmp, path);
    }
    throw std::runtime_error(path + ": the mask's fringe does not clear");
}
}  // namespace

// A new ARGB32 surface starts fully transparent, so whatever is not drawn becomes background in
// the masked modes.
Canvas::Canvas(int width, int height) : w(width), h(height) {
    surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cr = cairo_create(surf);
}
Canvas::~Canvas() {
    // The context draws on the surface, so it is released first.
    cairo_destroy(cr);
    cairo_surface_destroy(surf);
}

void setOutputDir(const std::string& dir) { g_dir = dir; }
const std::string& outputDir() { return g_dir; }

// Chooses the format by a case-sensitive ".jpg" ending; every other name is written as PNG. The
// canvas itself is not changed.
void save(Canvas& c, const std::string& name, Out mode) {
    // Cairo may hold back drawing, so it has to be flushed before the pixels are read directly.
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
            // Cairo stores colour already multiplied by alpha in a native-endian word with alpha
            // in the top byte.
            int a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            int R = 0, G = 0, B = 0, A = 255;
            switch (mode) {
                case Out::Masked:
                    if (a >= 128) {
                        // Divides the alpha back out: a = 128 with r = 64 gives 64 * 255 / 128 =
                        // 127. Alpha is at least 128 here, so there is no division by zero.
                        R = std::min(255, r * 255 / a);
                        G = std::min(255, g * 255 / a);
                        B = std::min(255, b * 255 / a);
                        // Dark colours become a grey at their brightest channel or the floor,
                        // whichever is higher. In a JPEG, (10, 60, 20) sums to 90, below 120, and
                        // becomes (60, 60, 60), while (0, 0, 120) stays as it is.
                        if (R + G + B < floorLevel * 3) R = G = B = std::max({R, G, B, floorLevel});
                    } else {
                        A = jpeg ? 255 : 0;
                    }
                    break;
                // A premultiplied colour is already the result of laying the pixel over black, so
                // no division is needed.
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
    if (jpeg) {
        // Only masked pictures need exact black, so the others take the ordinary coding at quality
        // 92.
        if (mode == Out::Masked) writeMaskedJpeg(path, c.w, c.h, rgba);
        else writeJpeg(path, c.w, c.h, rgba, 92);
    } else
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
    // Starts a separate subpath; otherwise cairo would join the current point to the start of the
    // arc with a line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
}
// Only the four corner arcs are given, clockwise from the top right; cairo draws the straight
// sides by joining each arc to the next. r should not exceed half the shorter side.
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
// Measures the advance rather than the inked box, so trailing spaces count and the result matches
// how far text moves the pen.
double textWidth(cairo_t* cr, const std::string& s, double size, bool bold) {
    face(cr, size, bold);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    return e.x_advance;
}
void text(cairo_t* cr, const std::string& s, double x, double baseline, double size, double align, bool bold) {
    double w = align != 0 ? textWidth(cr, s, size, bold) : 0;
    face(cr, size, bold);
    // align is the share of the width lying left of x: a 100 pixel string at 0.5 starts 50 pixels
    // before it.
    cairo_move_to(cr, x - w * align, baseline);
    cairo_show_text(cr, s.c_str());
    // Showing text leaves the current point at its end; clearing it keeps the next path from
    // starting there.
    cairo_new_path(cr);
}

void vgrad(cairo_t* cr, double y0, double y1, int r0, int g0, int b0, int r1, int g1, int b1) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, r0 / 255.0, g0 / 255.0, b0 / 255.0);
    cairo_pattern_add_color_stop_rgb(p, 1, r1 / 255.0, g1 / 255.0, b1 / 255.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context keeps its own reference to the pattern, so this only gives up ours, and the
    // gradient remains the source until another is set.
    cairo_pattern_destroy(p);
}

std::mt19937& rng() { return g_rng; }
void seed(uint32_t s) { g_rng.seed(s); }
// Keeps the top 24 of 32 bits and divides by 2^24, so the largest result is 16777215 / 16777216,
// just below 1.
double urand() { return (g_rng() >> 8) * (1.0 / 16777216.0); }
double nrand() {
    // Box-Muller transform of two uniform draws. The small addend keeps the logarithm finite when
    // the first draw is 0. Each call uses up two draws, which matters for the sequence after a
    // given seed.
    double u1 = urand() + 1e-12, u2 = urand();
    return std::sqrt(-2 * std::log(u1)) * std::cos(2 * M_PI * u2);
}

// The caller owns the returned surface and must destroy it. maskedJpeg has no effect on a PNG,
// which carries its own alpha.
cairo_surface_t* loadPicture(const std::string& name, bool maskedJpeg) {
    const std::string path = outputDir() + "/" + name;
    if (name.size() > 4 && name.substr(name.size() - 4) == ".png") {
        cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot read " + path);
        return s;
    }
    int w = 0, h = 0;
    std::vector<uint8_t> rgb = readJpegRgb(path, w, h);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; y++) {
        const uint8_t* line = &rgb[size_t(y) * w * 3];
        uint32_t* dst = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < w; x++) {
            uint32_t R = line[x * 3], G = line[x * 3 + 1], B = line[x * 3 + 2];
            // Only exact black counts as background, the guarantee writeMaskedJpeg enforces. Every
            // pixel ends up fully opaque or zero, so the words are valid premultiplied colour as
            // they stand.
            bool clear = maskedJpeg && R == 0 && G == 0 && B == 0;
            dst[x] = clear ? 0 : 0xff000000u | R << 16 | G << 8 | B;
        }
    }
    // Tells cairo the pixels were changed behind its back, so it does not go on using cached
    // content.
    cairo_surface_mark_dirty(s);
    return s;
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
    // Must stand between reading the header, which picks a default, and starting the decoder; it
    // yields three bytes per pixel even from a greyscale-free luma and chroma file.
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
