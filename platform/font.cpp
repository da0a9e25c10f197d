// Image fonts: glyphs rasterised once (Latin-1) into an atlas image per font and drawn as image
// regions, so blend, alpha, colour, scale and the camera apply exactly as for pictures.
#include "platform/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/draw_core.h"
#include "platform/file_view.h"

// Holds one font, indexed by Latin-1 code: glyphs[c] has the metrics, atlasX[c] and atlasY[c] the
// top left corner of its pixels in the atlas. Each non-null coverage pointer in glyphs points into
// this font's own coverage vector, so once BuildFont has run the vector must not be resized and
// the struct must not be copied.
struct ImageFont {
    int height = 0;
    Glyph glyphs[256];
    int atlasX[256] = {}, atlasY[256] = {};
    std::vector<uint8_t> coverage;
    Image* atlas = nullptr;
};

namespace {

// The built-in font: 5-pixel glyphs in a 6 x 12 cell, rows from the top of the cell's third row;
// nine-row glyphs reach below the baseline.
struct BuiltinGlyph { char c; const char* rows; };
// Rows are five characters wide and parted by '|', with '#' for a set pixel, so row r starts at
// character r * 6. MakeBuiltin works out the row count from the string's length, which means every
// row must be exactly five wide.
const BuiltinGlyph kBuiltin[] = {
    {'!', "..#..|..#..|..#..|..#..|..#..|.....|..#.."},
    {'"', ".#.#.|.#.#.|.....|.....|.....|.....|....."},
    {'#', ".#.#.|#####|.#.#.|.#.#.|#####|.#.#.|....."},
    {'$', "..#..|.####|#.#..|.###.|..#.#|####.|..#.."},
    {'%', "##..#|##..#|...#.|..#..|.#...|#..##|#..##"},
    {'&', ".##..|#..#.|.##..|.#...|#.#.#|#..#.|.##.#"},
    {'\'', "..#..|..#..|.....|.....|.....|.....|....."},
    {'(', "...#.|..#..|.#...|.#...|.#...|..#..|...#."},
    {')', ".#...|..#..|...#.|...#.|...#.|..#..|.#..."},
    {'*', ".....|..#..|#.#.#|.###.|#.#.#|..#..|....."},
    {'+', ".....|..#..|..#..|#####|..#..|..#..|....."},
    {',', ".....|.....|.....|.....|.##..|..#..|.#..."},
    {'-', ".....|.....|.....|#####|.....|.....|....."},
    {'.', ".....|.....|.....|.....|.....|.##..|.##.."},
    {'/', "....#|....#|...#.|..#..|.#...|#....|#...."},
    {'0', ".###.|#...#|#..##|#.#.#|##..#|#...#|.###."},
    {'1', "..#..|.##..|..#..|..#..|..#..|..#..|.###."},
    {'2', ".###.|#...#|....#|...#.|..#..|.#...|#####"},
    {'3', "#####|...#.|..#..|...#.|....#|#...#|.###."},
    {'4', "...#.|..##.|.#.#.|#..#.|#####|...#.|...#."},
    {'5', "#####|#....|####.|....#|....#|#...#|.###."},
    {'6', "..##.|.#...|#....|####.|#...#|#...#|.###."},
    {'7', "#####|....#|...#.|..#..|.#...|.#...|.#..."},
    {'8', ".###.|#...#|#...#|.###.|#...#|#...#|.###."},
    {'9', ".###.|#...#|#...#|.####|....#|...#.|.##.."},
    {':', ".....|.##..|.##..|.....|.##..|.##..|....."},
    {';', ".....|.##..|.##..|.....|.##..|..#..|.#..."},
    {'<', "...#.|..#..|.#...|#....|.#...|..#..|...#."},
    {'=', ".....|.....|#####|.....|#####|.....|....."},
    {'>', ".#...|..#..|...#.|....#|...#.|..#..|.#..."},
    {'?', ".###.|#...#|....#|...#.|..#..|.....|..#.."},
    {'@', ".###.|#...#|#.###|#.#.#|#.###|#....|.####"},
    {'A', ".###.|#...#|#...#|#####|#...#|#...#|#...#"},
    {'B', "####.|#...#|#...#|####.|#...#|#...#|####."},
    {'C', ".###.|#...#|#....|#....|#....|#...#|.###."},
    {'D', "###..|#..#.|#...#|#...#|#...#|#..#.|###.."},
    {'E', "#####|#....|#....|####.|#....|#....|#####"},
    {'F', "#####|#....|#....|####.|#....|#....|#...."},
    {'G', ".###.|#...#|#....|#.###|#...#|#...#|.####"},
    {'H', "#...#|#...#|#...#|#####|#...#|#...#|#...#"},
    {'I', ".###.|..#..|..#..|..#..|..#..|..#..|.###."},
    {'J', "..###|...#.|...#.|...#.|...#.|#..#.|.##.."},
    {'K', "#...#|#..#.|#.#..|##...|#.#..|#..#.|#...#"},
    {'L', "#....|#....|#....|#....|#....|#....|#####"},
    {'M', "#...#|##.##|#.#.#|#.#.#|#...#|#...#|#...#"},
    {'N', "#...#|#...#|##..#|#.#.#|#..##|#...#|#...#"},
    {'O', ".###.|#...#|#...#|#...#|#...#|#...#|.###."},
    {'P', "####.|#...#|#...#|####.|#....|#....|#...."},
    {'Q', ".###.|#...#|#...#|#...#|#.#.#|#..#.|.##.#"},
    {'R', "####.|#...#|#...#|####.|#.#..|#..#.|#...#"},
    {'S', ".####|#....|#....|.###.|....#|....#|####."},
    {'T', "#####|..#..|..#..|..#..|..#..|..#..|..#.."},
    {'U', "#...#|#...#|#...#|#...#|#...#|#...#|.###."},
    {'V', "#...#|#...#|#...#|#...#|#...#|.#.#.|..#.."},
    {'W', "#...#|#...#|#...#|#.#.#|#.#.#|#.#.#|.#.#."},
    {'X', "#...#|#...#|.#.#.|..#..|.#.#.|#...#|#...#"},
    {'Y', "#...#|#...#|.#.#.|..#..|..#..|..#..|..#.."},
    {'Z', "#####|....#|...#.|..#..|.#...|#....|#####"},
    {'[', ".###.|.#...|.#...|.#...|.#...|.#...|.###."},
    {'\\', "#....|#....|.#...|..#..|...#.|....#|....#"},
    {']', ".###.|...#.|...#.|...#.|...#.|...#.|.###."},
    {'^', "..#..|.#.#.|#...#|.....|.....|.....|....."},
    {'_', ".....|.....|.....|.....|.....|.....|#####"},
    {'`', ".#...|..#..|.....|.....|.....|.....|....."},
    {'a', ".....|.....|.###.|....#|.####|#...#|.####"},
    {'b', "#....|#....|#.##.|##..#|#...#|#...#|####."},
    {'c', ".....|.....|.###.|#....|#....|#...#|.###."},
    {'d', "....#|....#|.##.#|#..##|#...#|#...#|.####"},
    {'e', ".....|.....|.###.|#...#|#####|#....|.###."},
    {'f', "..##.|.#..#|.#...|###..|.#...|.#...|.#..."},
    {'g', ".....|.....|.####|#...#|#...#|#...#|.####|....#|.###."},
    {'h', "#....|#....|#.##.|##..#|#...#|#...#|#...#"},
    {'i', "..#..|.....|.##..|..#..|..#..|..#..|.###."},
    {'j', "...#.|.....|..##.|...#.|...#.|...#.|...#.|#..#.|.##.."},
    {'k', "#....|#....|#..#.|#.#..|##...|#.#..|#..#."},
    {'l', ".##..|..#..|..#..|..#..|..#..|..#..|.###."},
    {'m', ".....|.....|##.#.|#.#.#|#.#.#|#...#|#...#"},
    {'n', ".....|.....|#.##.|##..#|#...#|#...#|#...#"},
    {'o', ".....|.....|.###.|#...#|#...#|#...#|.###."},
    {'p', ".....|.....|####.|#...#|#...#|#...#|####.|#....|#...."},
    {'q', ".....|.....|.####|#...#|#...#|#...#|.####|....#|....#"},
    {'r', ".....|.....|#.##.|##..#|#....|#....|#...."},
    {'s', ".....|.....|.####|#....|.###.|....#|####."},
    {'t', ".#...|.#...|###..|.#...|.#...|.#..#|..##."},
    {'u', ".....|.....|#...#|#...#|#...#|#..##|.##.#"},
    {'v', ".....|.....|#...#|#...#|#...#|.#.#.|..#.."},
    {'w', ".....|.....|#...#|#...#|#.#.#|#.#.#|.#.#."},
    {'x', ".....|.....|#...#|.#.#.|..#..|.#.#.|#...#"},
    {'y', ".....|.....|#...#|#...#|#...#|#...#|.####|....#|.###."},
    {'z', ".....|.....|#####|...#.|..#..|.#...|#####"},
    {'{', "...#.|..#..|..#..|.#...|..#..|..#..|...#."},
    {'|', "..#..|..#..|..#..|..#..|..#..|..#..|..#.."},
    {'}', ".#...|..#..|..#..|...#.|..#..|..#..|.#..."},
    {'~', ".....|.....|.#...|#.#.#|...#.|.....|....."},
};
// An advance of 6 leaves one blank column after the five pixels. With the top at 2, a seven-row
// glyph covers rows 2 to 8 of the 12 and a nine-row one rows 2 to 10.
constexpr int kBuiltinAdvance = 6, kBuiltinHeight = 12, kBuiltinTop = 2;

// One glyph on its way into BuildFont. cov has w * h bytes, row by row; an advance of 0 means the
// font lacks the character, which is what GlyphFor tests later.
struct RawGlyph {
    int w = 0, h = 0, left = 0, top = 0, advance = 0;
    std::vector<uint8_t> cov;
};

// Packs the glyphs into an atlas (one transparent texel around each, so filtering never picks up a
// neighbour) and fills the font's table.
void BuildFont(ImageFont* f, std::vector<RawGlyph>& raw, bool filtered) {
    // Works in two passes: the first gives each glyph its place and so finds the atlas height, the
    // second copies pixels and metrics. raw must hold 256 entries, since both passes index it by
    // character code.
    const int atlasW = 512;
    int x = 1, y = 1, rowH = 0;
    for (int c = 0; c < 256; ++c) {
        RawGlyph& g = raw[c];
        // A blank glyph such as the space takes no room and keeps atlas position 0, 0;
        // FontDrawText draws nothing for it and just moves on by its advance.
        if (g.w <= 0 || g.h <= 0) continue;
        // Glyphs fill shelves from left to right. With five-pixel glyphs x runs 1, 7, 13 and so on
        // to 505, which makes 85 on a shelf; the next would start at 511, and 511 + 6 exceeds 512,
        // so it opens a new shelf below the tallest glyph of the old one.
        if (x + g.w + 1 > atlasW) {
            x = 1;
            y += rowH + 1;
            rowH = 0;
        }
        f->atlasX[c] = x;
        f->atlasY[c] = y;
        x += g.w + 1;
        rowH = std::max(rowH, g.h);
    }
    Pixmap pm;
    pm.width = atlasW;
    // The extra row keeps the border below the last shelf. The built-in font needs two shelves of
    // nine-row glyphs: the second starts at y = 1 + 9 + 1 = 11, so the height is 11 + 9 + 1 = 21.
    pm.height = std::max(1, y + rowH + 1);
    pm.pixels.assign(size_t(pm.width) * pm.height, 0);
    size_t total = 0;
    for (auto& g : raw) total += g.cov.size();
    // Sized once, before any pointer into it is handed out. Growing it inside the loop could move
    // the buffer and leave the coverage pointers already stored dangling.
    f->coverage.resize(total);
    size_t off = 0;
    for (int c = 0; c < 256; ++c) {
        RawGlyph& g = raw[c];
        Glyph& o = f->glyphs[c];
        o.w = g.w;
        o.h = g.h;
        o.left = g.left;
        o.top = g.top;
        o.advance = g.advance;
        // Glyphs without pixels keep their null coverage pointer, so readers must look at w and h,
        // or at the pointer, before using it.
        if (g.cov.empty()) continue;
        std::copy(g.cov.begin(), g.cov.end(), f->coverage.begin() + off);
        o.coverage = f->coverage.data() + off;
        off += g.cov.size();
        for (int j = 0; j < g.h; ++j)
            for (int i = 0; i < g.w; ++i) {
                int a = g.cov[size_t(j) * g.w + i];
                // Texels are white with the coverage as their alpha; where coverage is 0 the pixel
                // keeps the 0 it was filled with.
                if (a) pm.at(f->atlasX[c] + i, f->atlasY[c] + j) = PackRGBA(255, 255, 255, a);
            }
    }
    f->atlas = ImageFromPixmap(pm, filtered ? FILTEREDIMAGE : 0);
}

ImageFont* MakeBuiltin() {
    auto* f = new ImageFont;
    f->height = kBuiltinHeight;
    std::vector<RawGlyph> raw(256);
    // Every printable ASCII code gets its advance before the pixels are read, so the space, which
    // has no table entry, still counts as present. Codes from 127 up keep 0 and are drawn as '?'.
    for (int c = 32; c < 127; ++c) raw[c].advance = kBuiltinAdvance;
    for (const BuiltinGlyph& b : kBuiltin) {
        RawGlyph& g = raw[uint8_t(b.c)];
        // Adding one for the separator missing at the end makes each row six characters: seven
        // rows are 41 characters and (41 + 1) / 6 = 7, nine rows are 53 and (53 + 1) / 6 = 9.
        int rows = int(std::strlen(b.rows) + 1) / 6;
        g.w = 5;
        g.h = rows;
        g.top = kBuiltinTop;
        g.cov.assign(size_t(5) * rows, 0);
        for (int r = 0; r < rows; ++r)
            for (int i = 0; i < 5; ++i)
                if (b.rows[r * 6 + i] == '#') g.cov[size_t(r) * 5 + i] = 255;
    }
    BuildFont(f, raw, false);
    return f;
}

// Starts FreeType on the first call and keeps the handle for the rest of the run. A failed start
// is remembered too, so later calls return nullptr at once without another try.
FT_Library FreeTypeLibrary() {
    static FT_Library lib = nullptr;
    static bool tried = false;
    if (!tried) {
        tried = true;
        if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
    }
    return lib;
}


// Text bytes as UTF-8 where they are valid UTF-8, else as Latin-1.
std::vector<uint32_t> Codepoints(const std::string& s) {
    // Decoding stops at the first bad sequence and the whole string is then read again as Latin-1,
    // so the two readings never mix within one text.
    std::vector<uint32_t> out;
    out.reserve(s.size());
    bool valid = true;
    for (size_t i = 0; i < s.size();) {
        uint8_t c = uint8_t(s[i]);
        // n is the number of continuation bytes the lead byte announces: 0xC3 gives 1. A byte that
        // cannot start a sequence, such as 0x80, gives -1.
        int n = c < 0x80 ? 0 : (c & 0xe0) == 0xc0 ? 1 : (c & 0xf0) == 0xe0 ? 2 : (c & 0xf8) == 0xf0 ? 3 : -1;
        // The test for n < 0 has to come first, because adding -1 to the unsigned i would not give
        // a usable index. The second test rejects a sequence cut off by the end of the string.
        if (n < 0 || i + n >= s.size()) {
            valid = false;
            break;
        }
        // The shift leaves just the payload bits of the lead byte: for n = 1 the mask is 0x1f. The
        // bytes C3 A9 give 3, then 3 << 6 | 0x29 = 0xE9, the Latin-1 code of an accented e.
        uint32_t cp = n == 0 ? c : c & (0x3f >> n);
        for (int k = 1; k <= n; ++k) {
            if (i + k >= s.size() || (uint8_t(s[i + k]) & 0xc0) != 0x80) {
                valid = false;
                break;
            }
            cp = cp << 6 | (uint8_t(s[i + k]) & 0x3f);
        }
        if (!valid) break;
        out.push_back(cp);
        i += n + 1;
    }
    // A lone byte E9 shows why the fallback is needed: it looks like the start of a three-byte
    // sequence, the string ends too early, and the byte is then taken as character 233.
    if (!valid) {
        out.clear();
        for (char ch : s) out.push_back(uint8_t(ch));
    }
    return out;
}

// Never returns null: a code above 255, or one whose advance is 0, ends up at '?'. index receives
// the slot really used, which the caller needs to find the matching atlas position.
const Glyph* GlyphFor(ImageFont* f, uint32_t cp, int* index) {
    int i = cp < 256 ? int(cp) : '?';
    // Both builders give '?' an advance above 0, so this one substitution is enough.
    if (f->glyphs[i].advance == 0 && i != '?') i = '?';
    if (index) *index = i;
    return &f->glyphs[i];
}

}  // namespace

std::string FindBoldSansFontPath() {
    std::string path;
    if (!FcInit()) return path;
    // The names are tried in order of preference and the first acceptable file ends the search.
    for (const char* name : {"Liberation Sans:bold", "Arial:bold", "sans-serif:bold"}) {
        FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(name));
        if (!pat) continue;
        // Fontconfig expects both substitutions to have been applied to a pattern before it is
        // matched.
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res;
        FcPattern* match = FcFontMatch(nullptr, pat, &res);
        FcPatternDestroy(pat);
        if (!match) continue;
        FcChar8* file = nullptr;
        int weight = 0;
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        // FcFontMatch returns the nearest face even when the wanted one is not installed, so the
        // weight is checked here. It starts at 0, and a match that reports no weight is therefore
        // turned down.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file && weight >= FC_WEIGHT_BOLD) {
            // The file string belongs to the match, so it is copied before FcPatternDestroy
            // releases it.
            std::string p(reinterpret_cast<const char*>(file));
            size_t dot = p.rfind('.');
            // Only single-face .ttf and .otf files are accepted, in upper or lower case; for a
            // .ttc collection the search goes on to the next name.
            std::string ext = dot == std::string::npos ? "" : p.substr(dot);
            std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
            if (ext == ".ttf" || ext == ".otf") path = p;
        }
        FcPatternDestroy(match);
        if (!path.empty()) break;
    }
    return path;
}

ImageFont* LoadImageFont(const std::string& url, int size, int style) {
    FT_Library lib = FreeTypeLibrary();
    if (!lib || size <= 0 || size > 1000) return nullptr;
    std::vector<uint8_t> storage;
    std::span<const uint8_t> bytes;
    // FreeType reads from these bytes for as long as the face is open, so storage has to stay
    // alive and unchanged until FT_Done_Face.
    if (!ViewBytes(url, storage, bytes) || bytes.empty()) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(lib, bytes.data(), FT_Long(bytes.size()), 0, &face) != 0) return nullptr;
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(size)) != 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    bool smooth = style & FONT_SMOOTH;
    // FreeType metrics are in 64ths of a pixel, and half a pixel is added to round to the nearest:
    // 928 (14.5 pixels) becomes 960 >> 6 = 15. The descender is negative and the division cuts
    // toward zero, so half is subtracted: -232 becomes -264 / 64 = -4. The line height is then 15
    // - (-4) = 19.
    int ascender = int((face->size->metrics.ascender + 32) >> 6);
    int descender = int((face->size->metrics.descender - 32) / 64);
    auto* f = new ImageFont;
    f->height = std::max(1, ascender - descender);
    std::vector<RawGlyph> raw(256);
    for (int c = 32; c < 256; ++c) {
        // Codes 127 to 159 are control characters in Latin-1 and stay absent.
        if (c >= 127 && c < 160) continue;
        FT_UInt gi = FT_Get_Char_Index(face, FT_ULong(c));
        // Index 0 is the face's missing-glyph box. It is accepted for '?' alone, so that the
        // fallback character has something to show.
        if (gi == 0 && c != '?') continue;
        if (FT_Load_Glyph(face, gi, smooth ? FT_LOAD_DEFAULT : (FT_LOAD_TARGET_MONO)) != 0) continue;
        // Bold and slant are imitated only when the face does not have them already. Both work on
        // the outline, so they must come before FT_Render_Glyph turns it into a bitmap.
        if ((style & FONT_BOLD) && !(face->style_flags & FT_STYLE_FLAG_BOLD)) FT_GlyphSlot_Embolden(face->glyph);
        if ((style & FONT_ITALIC) && !(face->style_flags & FT_STYLE_FLAG_ITALIC)) FT_GlyphSlot_Oblique(face->glyph);
        if (FT_Render_Glyph(face->glyph, smooth ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) continue;
        FT_GlyphSlot s = face->glyph;
        RawGlyph& g = raw[c];
        g.advance = int((s->advance.x + 32) >> 6);
        g.left = s->bitmap_left;
        // bitmap_top counts upward from the baseline, while top counts downward from the top of
        // the line: with an ascender of 15 and a bitmap_top of 11 the glyph starts 4 pixels down.
        g.top = ascender - s->bitmap_top;
        g.w = int(s->bitmap.width);
        g.h = int(s->bitmap.rows);
        g.cov.assign(size_t(g.w) * g.h, 0);
        for (int y = 0; y < g.h; ++y) {
            // Rows are stepped by pitch and not by width, since a row can be padded and a
            // monochrome one holds eight pixels to a byte.
            const uint8_t* row = s->bitmap.buffer + ptrdiff_t(y) * s->bitmap.pitch;
            // In monochrome bitmaps the leftmost pixel is the highest bit: pixel 10 is in byte 1,
            // shifted right by 7 - 2 = 5. It is widened to 0 or 255 so both modes give the same
            // coverage range.
            for (int x = 0; x < g.w; ++x)
                g.cov[size_t(y) * g.w + x] = s->bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                                 ? ((row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0)
                                                 : row[x];
        }
        if (g.advance == 0) g.advance = 1;  // marks the glyph as present
    }
    FT_Done_Face(face);
    // If even '?' could not be rendered, it becomes a blank half as wide as the font size, which
    // keeps the promise GlyphFor relies on.
    if (raw['?'].advance == 0) raw['?'].advance = std::max(1, size / 2);
    BuildFont(f, raw, smooth);
    return f;
}

// Built on the first call and shared from then on; the functions below fall back to it when they
// are given nullptr.
ImageFont* BuiltinFont() {
    static ImageFont* f = MakeBuiltin();
    return f;
}

int FontHeight(ImageFont* font) { return (font ? font : BuiltinFont())->height; }

// Adds up the same advances FontDrawText moves by, without kerning or line breaks. In the built-in
// font "Hi!" is 18 pixels wide, and a newline counts as a '?', because its slot is empty.
int FontTextWidth(ImageFont* font, const std::string& text) {
    ImageFont* f = font ? font : BuiltinFont();
    int w = 0;
    for (uint32_t cp : Codepoints(text)) w += GlyphFor(f, cp, nullptr)->advance;
    return w;
}

const Glyph* FontGlyph(ImageFont* font, uint32_t codepoint) {
    return GlyphFor(font ? font : BuiltinFont(), codepoint, nullptr);
}

void FontDrawText(ImageFont* font, const std::string& text, double x, double y) {
    ImageFont* f = font ? font : BuiltinFont();
    if (!f->atlas) return;
    double pen = 0;
    for (uint32_t cp : Codepoints(text)) {
        // The slot from GlyphFor is used for the atlas position, not the code point, which may lie
        // above 255 or have been replaced by '?'.
        int i = 0;
        const Glyph* g = GlyphFor(f, cp, &i);
        if (g->w > 0 && g->h > 0)
            DrawImageRegion(f->atlas, 0, f->atlasX[i], f->atlasY[i], g->w, g->h, x, y, pen + g->left, g->top, true);
        pen += g->advance;
    }
}
