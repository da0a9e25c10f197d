// Image fonts: a TrueType face rasterised with FreeType at one pixel size, found through fontconfig.
//
// An empty font (nullptr) draws with the built-in font, which is always present.
#pragma once
#include <cstdint>
#include <string>

struct ImageFont;
enum { FONT_BOLD = 1, FONT_ITALIC = 2, FONT_SMOOTH = 4 };

// A bold sans-serif face with Arial's metrics where installed (Liberation Sans Bold): its path, or "".
std::string FindBoldSansFontPath();
// url: a TTF path or "Incbin::" name; size in pixels. nullptr when it cannot be loaded.
ImageFont* LoadImageFont(const std::string& url, int size, int style = FONT_SMOOTH);
ImageFont* BuiltinFont();
int FontHeight(ImageFont* font);     // line height in pixels (nullptr: the built-in font)
int FontTextWidth(ImageFont* font, const std::string& text);

// One rasterised glyph for the drivers: coverage 0-255, w x h, placed at pen + (left, top) with the
// top of the text line at y 0; advance in pixels.
struct Glyph { int w = 0, h = 0, left = 0, top = 0, advance = 0; const uint8_t* coverage = nullptr; };
const Glyph* FontGlyph(ImageFont* font, uint32_t codepoint);
