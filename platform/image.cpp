// PNG through libpng's simplified API, JPEG through libjpeg; both to RGBA.
#include "platform/image.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

#include "platform/decoders.h"
#include "platform/file_view.h"

namespace {

// Far above any picture of the game (the landscape is 10.8 million), far below what would exhaust memory.
constexpr uint64_t kMaxPixels = uint64_t(1) << 26;

// The begin call parses only the header, so the size limits are applied before any pixel buffer is
// allocated. PNG_FORMAT_RGBA makes libpng convert grey, palette and 16-bit pictures to four 8-bit
// channels, which is Pixmap's byte order in memory. A failed decode leaves `out` as it was.
bool DecodePNG(const uint8_t* data, size_t length, Pixmap& out) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, data, length)) return false;
    img.format = PNG_FORMAT_RGBA;
    // The product is formed in 64 bits because two 32-bit sides could wrap: 65536 x 65536 would
    // become 0 and pass. The limit also keeps each side within int for the casts below.
    if (img.width == 0 || img.height == 0 || uint64_t(img.width) * img.height > kMaxPixels) {
        png_image_free(&img);
        return false;
    }
    Pixmap pm;
    pm.width = int(img.width);
    pm.height = int(img.height);
    pm.pixels.resize(size_t(pm.width) * pm.height);
    // A row stride of 0 means tightly packed rows, as Pixmap requires. No background colour is
    // needed since the output keeps its alpha.
    if (!png_image_finish_read(&img, nullptr, pm.pixels.data(), 0, nullptr)) {
        png_image_free(&img);
        return false;
    }
    out = std::move(pm);
    return true;
}

// libjpeg's callbacks receive only cinfo, whose err points at `mgr`. As `mgr` is the first member,
// that pointer can be cast back to the whole JpegError; moving it would break both callbacks.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    bool truncated = false;
};

// libjpeg requires that error_exit does not return, so a fatal error jumps to the setjmp of the
// decode that owns this JpegError. Each decode has its own, so a band thread jumps only within its
// own stack.
void JpegFail(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1); }
// Warnings stay quiet, but a file that ends early is refused rather than padded with grey.
void JpegQuiet(j_common_ptr cinfo, int level) {
    // Warnings come with level -1, trace messages with 0 or more. After an early end libjpeg
    // carries on as if the picture were complete, so the callers must test this flag once decoding
    // is over.
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) reinterpret_cast<JpegError*>(cinfo->err)->truncated = true;
}

// One band of rows [first, last) of a JPEG decoded straight into `pm`, whose size the caller took
// from the header. The rows above are skipped: their data must still be read, but not transformed.
// False when the data is damaged or ends before the band does.
bool DecodeJPEGRows(const uint8_t* data, size_t length, int first, int last, Pixmap& pm) {
    // Every call owns its decompressor and reads the shared data from the start. The threads write
    // disjoint rows of `pm`, so they need no lock.
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegFail;
    err.mgr.emit_message = JpegQuiet;
    // longjmp runs no destructors; this frame holds only plain structs, so destroying cinfo
    // releases everything.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, (unsigned long)length);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    // Rows go into a buffer the caller has already sized, so any other size or pixel layout would
    // write outside it.
    if (int(cinfo.output_width) != pm.width || int(cinfo.output_height) != pm.height || cinfo.output_components != 4) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // Skipping advances output_scanline too, so the loop below starts at `first` and can use it
    // directly as the row index in `pm`.
    if (first > 0) jpeg_skip_scanlines(&cinfo, JDIMENSION(first));
    while (int(cinfo.output_scanline) < last) {
        JSAMPROW r = reinterpret_cast<JSAMPROW>(&pm.pixels[size_t(cinfo.output_scanline) * pm.width]);
        jpeg_read_scanlines(&cinfo, &r, 1);
    }
    // The last band reads to the end, so a file cut short anywhere is still refused.
    if (last == pm.height) jpeg_finish_decompress(&cinfo);
    else jpeg_abort_decompress(&cinfo);
    const bool whole = !err.truncated;
    jpeg_destroy_decompress(&cinfo);
    return whole;
}

// Large baseline pictures without colour subsampling (the landscape) are decoded in bands on a few
// threads: each band's rows come out exactly as in one pass, since no block reaches into another.
constexpr uint64_t kBandedPixels = uint64_t(1) << 22;
// Counts the calling thread, which takes band 0, so three more threads are started.
constexpr int kMaxBands = 4;
bool g_bands = true;

// The header must have been read, since the size, the progressive flag and the sampling factors
// come from it.
bool bandable(const jpeg_decompress_struct& c) {
    if (!g_bands || c.progressive_mode || uint64_t(c.image_width) * c.image_height < kBandedPixels) return false;
    // With subsampled colour, libjpeg may smooth between neighbouring block rows when enlarging
    // it, and the rows at a band's edge would then depend on the band next to it.
    for (int i = 0; i < c.num_components; ++i)
        if (c.comp_info[i].h_samp_factor != 1 || c.comp_info[i].v_samp_factor != 1) return false;
    // 32 rows give each of the four bands one block row; with fewer, some band would be empty.
    return c.image_height >= 8 * kMaxBands;
}

// All bands fill one pixmap, and a single failed band fails the whole picture. `out` changes only
// when all have succeeded.
bool DecodeJPEGInBands(const uint8_t* data, size_t length, int width, int height, Pixmap& out) {
    Pixmap pm;
    pm.width = width;
    pm.height = height;
    pm.pixels.resize(size_t(width) * height);
    // For height 1085 this is 136, so the bands start at rows 0, 272, 544 and 816. The last would
    // end at 1088, and std::min cuts it to 1085.
    const int rows8 = (height + 7) / 8;  // bands start on whole block rows
    // Separate bool elements may be written by different threads at once; the packed bits of a
    // std::vector<bool> may not.
    bool ok[kMaxBands] = {};
    std::vector<std::thread> threads;
    for (int b = 1; b < kMaxBands; ++b)
        threads.emplace_back([&, b] {
            // `b` is captured by value because the loop changes it while the threads run;
            // everything else is shared by reference.
            ok[b] = DecodeJPEGRows(data, length, rows8 * b / kMaxBands * 8, std::min(height, rows8 * (b + 1) / kMaxBands * 8), pm);
        });
    ok[0] = DecodeJPEGRows(data, length, 0, rows8 / kMaxBands * 8, pm);
    // The threads use `pm`, `ok` and the parameters of this frame, so all must end before a result
    // is read or the function returns.
    for (std::thread& t : threads) t.join();
    for (bool b : ok)
        if (!b) return false;
    out = std::move(pm);
    return true;
}

// Reads the header, then either hands the picture to the bands or decodes it here in one pass.
// Each early exit must free the decompressor, `pm` and `row` by hand.
bool DecodeJPEG(const uint8_t* data, size_t length, Pixmap& out) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegFail;
    err.mgr.emit_message = JpegQuiet;
    // Everything the jump can skip lives outside this frame's automatic C++ objects.
    Pixmap* pm = new Pixmap;
    // Used only by the RGB path, where libjpeg cannot write four-byte pixels itself.
    std::vector<uint8_t>* row = new std::vector<uint8_t>;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        delete pm;
        delete row;
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, (unsigned long)length);
    jpeg_read_header(&cinfo, TRUE);
    // Tested on the header's size, before decompression starts and before the banded path
    // allocates its pixmap.
    if (uint64_t(cinfo.image_width) * cinfo.image_height > kMaxPixels) {
        jpeg_destroy_decompress(&cinfo);
        delete pm;
        delete row;
        return false;
    }
#ifdef JCS_ALPHA_EXTENSIONS
    if (bandable(cinfo)) {
        const int w = int(cinfo.image_width), h = int(cinfo.image_height);
        // The header served only to choose the path. The bands parse the data again with their own
        // decompressors, so everything held here is released first.
        jpeg_destroy_decompress(&cinfo);
        delete pm;
        delete row;
        return DecodeJPEGInBands(data, length, w, h, out);
    }
    // libjpeg-turbo writes RGBA rows straight into the pixmap
    cinfo.out_color_space = JCS_EXT_RGBA;
    const int components = 4;
#else
    cinfo.out_color_space = JCS_RGB;
    const int components = 3;
#endif
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != components || cinfo.output_width == 0 || cinfo.output_height == 0 ||
        uint64_t(cinfo.output_width) * cinfo.output_height > kMaxPixels) {
        jpeg_destroy_decompress(&cinfo);
        delete pm;
        delete row;
        return false;
    }
    pm->width = int(cinfo.output_width);
    pm->height = int(cinfo.output_height);
    pm->pixels.resize(size_t(pm->width) * pm->height);
    row->resize(size_t(pm->width) * 3);
    // jpeg_read_scanlines advances output_scanline, which serves as both loop counter and
    // destination row.
    while (cinfo.output_scanline < cinfo.output_height) {
        uint32_t* dst = &pm->pixels[size_t(cinfo.output_scanline) * pm->width];
        if (components == 4) {
            JSAMPROW r = reinterpret_cast<JSAMPROW>(dst);
            jpeg_read_scanlines(&cinfo, &r, 1);
            continue;
        }
        JSAMPROW r = row->data();
        jpeg_read_scanlines(&cinfo, &r, 1);
        const uint8_t* s = row->data();
        for (int x = 0; x < pm->width; ++x, s += 3) dst[x] = PackRGBA(s[0], s[1], s[2], 255);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    // Tested after jpeg_finish_decompress, which reads on to the end marker and may be the first
    // to meet the early end.
    if (err.truncated) {
        delete pm;
        delete row;
        return false;
    }
    out = std::move(*pm);
    delete pm;
    delete row;
    return true;
}

}  // namespace

// `bandable` reads the switch at each JPEG decode; with false, large pictures take the one-pass
// path too.
void SetJpegBandsForTests(bool on) { g_bands = on; }

// The leading bytes alone choose the decoder, not a file name, and a failure in one is not retried
// with the other. `out` is untouched on failure.
bool DecodePixmap(const uint8_t* data, size_t length, Pixmap& out) {
    if (!data) return false;
    static const uint8_t pngSig[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    if (length >= 8 && std::memcmp(data, pngSig, 8) == 0) return DecodePNG(data, length, out);
    if (length >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff) return DecodeJPEG(data, length, out);
    return false;
}


// `storage` lives until the return, so a span that points into it stays valid throughout the
// decode.
std::unique_ptr<Pixmap> DecodePictureFile(const std::string& url) {
    std::vector<uint8_t> storage;
    std::span<const uint8_t> bytes;
    if (!ViewBytes(url, storage, bytes)) return nullptr;
    auto pm = std::make_unique<Pixmap>();
    if (!DecodePixmap(bytes.data(), bytes.size(), *pm)) return nullptr;
    return pm;
}

// The file is decoded here only when TakeDecodedPicture returns false; otherwise the pointer it
// left in `pm` is handed on as it is.
Pixmap* LoadPixmap(const std::string& url) {
    std::unique_ptr<Pixmap> pm;
    if (!TakeDecodedPicture(url, pm)) pm = DecodePictureFile(url);
    return pm.release();
}

bool SavePixmapPNG(const Pixmap& pm, const std::string& path) {
    // libpng trusts the stated size, so a pixel vector of another length would make it read out of
    // bounds.
    if (pm.width <= 0 || pm.height <= 0 || pm.pixels.size() != size_t(pm.width) * pm.height) return false;
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = png_uint_32(pm.width);
    img.height = png_uint_32(pm.height);
    img.format = PNG_FORMAT_RGBA;
    bool ok = png_image_write_to_file(&img, path.c_str(), 0, pm.pixels.data(), 0, nullptr) != 0;
    png_image_free(&img);
    return ok;
}

// Cells are numbered row by row from the top-left, and a partial cell at the right or bottom edge
// is ignored: a strip 100 wide with cells of 32 has 3 across. Bad arguments leave `frames` alone;
// otherwise its old contents are replaced.
bool CutIntoCells(const Pixmap& strip, int cellWidth, int cellHeight, int firstCell, int cellCount,
                  std::vector<Pixmap>& frames) {
    if (cellWidth <= 0 || cellHeight <= 0 || cellCount <= 0 || firstCell < 0) return false;
    const int across = strip.width / cellWidth, down = strip.height / cellHeight;
    if (across <= 0 || down <= 0) return false;
    frames.assign(size_t(cellCount), Pixmap{});
    for (int f = 0; f < cellCount; ++f) {
        Pixmap& dst = frames[f];
        dst.width = cellWidth;
        dst.height = cellHeight;
        const int cell = firstCell + f;
        if (cell >= across * down) {  // beyond the strip: the frame stays blank
            dst.pixels.assign(size_t(cellWidth) * cellHeight, 0);
            continue;
        }
        // With 3 cells of 32 x 32 across, cell 4 is column 1 of row 1, so its corner is at (32,
        // 32).
        const int cx = (cell % across) * cellWidth, cy = (cell / across) * cellHeight;
        dst.pixels.resize(size_t(cellWidth) * cellHeight);
        for (int y = 0; y < cellHeight; ++y)
            std::copy_n(&strip.pixels[size_t(cy + y) * strip.width + cx], cellWidth, &dst.pixels[size_t(y) * cellWidth]);
    }
    return true;
}

// The test masks out alpha, so black of any opacity is cleared, while (1, 0, 0) stays.
void ApplyMask(Pixmap& pm) {
    for (uint32_t& p : pm.pixels)
        if ((p & 0x00ffffffu) == 0) p = 0;
}

std::vector<uint8_t> EncodePixmapJPEG(const Pixmap& pm, int quality, bool subsampleColour) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* buf = nullptr;
    unsigned long len = 0;
    jpeg_mem_dest(&c, &buf, &len);
    c.image_width = JDIMENSION(pm.width);
    c.image_height = JDIMENSION(pm.height);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    // The defaults sample brightness 2 x 2 against 1 x 1 for colour, which halves the colour
    // resolution. Setting component 0 to 1 x 1 makes them all equal, and it must follow
    // jpeg_set_defaults, which would overwrite it.
    if (!subsampleColour) c.comp_info[0].h_samp_factor = c.comp_info[0].v_samp_factor = 1;
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row(size_t(pm.width) * 3);
    while (c.next_scanline < c.image_height) {
        for (int x = 0; x < pm.width; ++x) {
            uint32_t p = pm.at(x, int(c.next_scanline));
            row[x * 3] = uint8_t(PixelR(p));
            row[x * 3 + 1] = uint8_t(PixelG(p));
            row[x * 3 + 2] = uint8_t(PixelB(p));
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    // libjpeg allocated `buf` with malloc, so the bytes are copied out and the buffer is released
    // with free.
    std::vector<uint8_t> out(buf, buf + len);
    free(buf);
    return out;
}
