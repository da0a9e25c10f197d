// The contact sheet: every generated picture at a readable size with its name, for people to look at.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "tools/artgen/artgen.h"
#include "tools/artgen/canvas.h"
#include "tools/artgen/registry.h"

namespace artgen {

namespace {

// Passes true as the second argument only for a JPEG entry marked masked. The artgen:: is needed
// because this function's own name hides the two-argument one inside the unnamed namespace.
// Callers own the returned surface and destroy it after drawing.
cairo_surface_t* loadPicture(const Entry& e) { return artgen::loadPicture(e.name, e.format == JPEG && e.masked); }

// Squares are counted from the area's own corner, so the pattern starts the same wherever it is
// drawn. The clip trims the last row and column when w or h is not a multiple of 8.
void checker(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    rect(cr, x, y, w, h);
    cairo_clip(cr);
    for (double yy = y; yy < y + h; yy += 8)
        for (double xx = x; xx < x + w; xx += 8) {
            bool odd = (int((xx - x) / 8) + int((yy - y) / 8)) & 1;
            rgb(cr, odd ? 120 : 150, odd ? 140 : 170, odd ? 160 : 190);
            rect(cr, xx, yy, 8, 8);
            cairo_fill(cr);
        }
    cairo_restore(cr);
}

}  // namespace

// Draws at the caller's current origin and scale. A negative coalPct leaves the coal heap out.
// Painting order sets what covers what: coal, tender, body, then wheels on top.
void drawLocoWithTender(cairo_t* cr, int k, int coalPct) {
    LocoLayout L = locoLayout(k);
    cairo_surface_t* tend = loadPicture(entryNamed(L.tender));
    if (coalPct >= 0) {
        // The heap rises with the coal, behind the tender's sides, as the close-up draws it.
        cairo_surface_t* coal = loadPicture(entryNamed("Grafix/CoalTend.png"));
        // A smaller y is higher: 0 percent puts the heap's top at 167, 100 percent at 107. The
        // tender is painted afterwards and hides the lower part.
        cairo_set_source_surface(cr, coal, 256 - 72, 251 - 84 - 0.6 * coalPct);
        cairo_paint(cr);
        cairo_surface_destroy(coal);
    }
    cairo_set_source_surface(cr, tend, 0, 251 - 122);
    cairo_paint(cr);
    cairo_surface_destroy(tend);
    const double lx = 320;  // the tender's front coupler meets the locomotive's rear one
    cairo_surface_t* wheel = loadPicture(entryNamed(L.wheel));
    cairo_surface_t* pilot = loadPicture(entryNamed("Grafix/WheelPilot.png"));
    cairo_surface_t* body = loadPicture(entryNamed(L.side));
    cairo_set_source_surface(cr, body, lx, 0);
    cairo_paint(cr);
    for (double px : L.pilots) {
        cairo_set_source_surface(cr, pilot, lx + px - 16, 236.5 - 16);
        cairo_paint(cr);
    }
    for (double dx : L.drivers) {
        cairo_save(cr);
        // With the origin moved to the axle and the wheel drawn from -64, -64, scaling changes the
        // wheel's size without shifting its centre.
        cairo_translate(cr, lx + dx, L.driverRow);
        cairo_scale(cr, L.wheelScale, L.wheelScale);
        cairo_set_source_surface(cr, wheel, -64, -64);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_surface_destroy(body);
    cairo_surface_destroy(pilot);
    cairo_surface_destroy(wheel);
}

void makeContactSheet(const std::string& path) {
    const int W = 1920, cellW = 316, cellH = 260, cols = 6;
    int pictures = 0;
    // This condition must match the one in the grid loop at the end, or the row count will not fit
    // the cells drawn.
    for (const Entry& e : kFiles)
        if ((e.format == PNG || e.format == JPEG) && std::string(e.name) != "Grafix/Backgrds/BkTk60.jpg") pictures++;
    // Rounds up, so 13 pictures take (13 + 5) / 6 = 3 rows.
    const int rows = (pictures + cols - 1) / cols;
    const int stripH = 176 + 24, strips = 8, barH = 3 * (68 + 24), locoH = 2 * 210 + 10;
    // The canvas height is fixed before anything is drawn, so each term has to equal what y
    // advances by below; 382 is the station row's 352 + 30, and barH has room for three data bars.
    const int H = 60 + strips * stripH + 382 + barH + locoH + rows * cellH + 20;
    Canvas c(W, H);
    cairo_t* cr = c.cr;
    fillRect(cr, 0, 0, W, H, 40, 44, 48);
    rgb(cr, 240, 240, 240);
    text(cr, "Ravelsby: generated pictures", 20, 40, 26);
    double y = 60;
    for (const Entry& e : kFiles) {
        if (std::string(e.name) != "Grafix/Backgrds/BkTk60.jpg") continue;
        cairo_surface_t* s = loadPicture(e);
        for (int k = 0; k < strips; k++) {
            rgb(cr, 230, 230, 230);
            char label[96];
            std::snprintf(label, sizeof label, "%s  x %d-%d (half size)", e.name, k * 3840, k * 3840 + 3839);
            text(cr, label, 20, y + 17, 14, 0, false);
            cairo_save(cr);
            cairo_translate(cr, 0, y + 24);
            cairo_scale(cr, 0.5, 0.5);
            // The source is anchored in the coordinates in force now, so it is set after the
            // translate and scale. For k = 2 the strip shows picture columns 7680 to 11519, which
            // at half size fill the 1920 sheet width.
            cairo_set_source_surface(cr, s, -k * 3840.0, 0);
            rect(cr, 0, 0, 3840, 352);
            cairo_fill(cr);
            cairo_restore(cr);
            y += stripH;
        }
        // The eight stations at full size, with their fuel stops and lamp posts.
        const double stationX[8] = {2082, 5133, 8904, 13187, 16281, 21648, 25468, 28746};
        rgb(cr, 230, 230, 230);
        text(cr, "stations at full size", 20, y + 17, 14, 0, false);
        for (int k = 0; k < 8; k++) {
            double x0 = std::max(0.0, stationX[k] - 80);
            cairo_save(cr);
            rect(cr, 10 + k * 237, y + 24, 234, 352);
            cairo_clip(cr);
            // Puts picture column x0 at the cell's left edge: station 2082 gives x0 = 2002 and an
            // offset of 10 - 2002 = -1992. The clip keeps the paint inside the 234 px cell.
            cairo_set_source_surface(cr, s, 10 + k * 237 - x0, y + 24);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        y += 352 + 30;
        cairo_surface_destroy(s);
    }
    // The data bars at full size: their fields only read at 1:1.
    for (const Entry& e : kFiles) {
        if (std::string(e.name).find("DataBar") == std::string::npos) continue;
        rgb(cr, 230, 230, 230);
        text(cr, e.name, 20, y + 17, 14, 0, false);
        cairo_surface_t* s = loadPicture(e);
        cairo_set_source_surface(cr, s, 0, y + 24);
        cairo_paint(cr);
        cairo_surface_destroy(s);
        y += 68 + 24;
    }
    // Each locomotive as play composes it: tender, body, pilot wheels and drivers at their scale.
    for (int k = 1; k <= 4; k++) {
        const LocoLayout L = locoLayout(k);
        // Two columns, two rows: k = 3 lands at the left of the second row. At 0.7 the 1300 x 256
        // area takes 910 x 179, inside the 950 x 210 pitch.
        double ox = 20 + ((k - 1) % 2) * 950, oy = y + ((k - 1) / 2) * 210;
        const double sc = 0.7;
        rgb(cr, 230, 230, 230);
        text(cr, std::string(L.side + 7) + " with its tender and wheels: " + L.arrangement, ox, oy + 17, 14, 0, false);
        cairo_save(cr);
        cairo_translate(cr, ox, oy + 24);
        cairo_scale(cr, sc, sc);
        checker(cr, 0, 0, 1300, 256);
        drawLocoWithTender(cr, k, -1);
        cairo_restore(cr);
    }
    y += locoH;
    int n = 0;
    for (const Entry& e : kFiles) {
        if (!(e.format == PNG || e.format == JPEG) || std::string(e.name) == "Grafix/Backgrds/BkTk60.jpg") continue;
        double cx = 10 + (n % cols) * cellW, cy = y + (n / cols) * cellH;
        n++;
        cairo_surface_t* s = loadPicture(e);
        double iw = cairo_image_surface_get_width(s), ih = cairo_image_surface_get_height(s);
        // Fits the picture into 300 x 220 without distortion and enlarges at most twofold: 512 x
        // 512 gets 220 / 512, about 0.43, while 32 x 32 stops at 2.
        double k = std::min({1.0 * (cellW - 16) / iw, 1.0 * (cellH - 40) / ih, 2.0});
        checker(cr, cx, cy, cellW - 16, cellH - 40);
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, k, k);
        cairo_set_source_surface(cr, s, 0, 0);
        // The filter belongs to the current source pattern, so it is set after the source. Nearest
        // keeps enlarged pixels sharp.
        cairo_pattern_set_filter(cairo_get_source(cr), k > 1 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
        rect(cr, 0, 0, iw, ih);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_surface_destroy(s);
        rgb(cr, 235, 235, 235);
        char label[96];
        // Skips the 7 characters of "Grafix/" and prints the registry's size, not the loaded
        // surface's; a long name is cut to fit the buffer.
        std::snprintf(label, sizeof label, "%s  %dx%d", e.name + 7, e.width, e.height);
        text(cr, label, cx, cy + cellH - 22, 13, 0, false);
    }
    cairo_surface_flush(c.surf);
    if (cairo_surface_write_to_png(c.surf, path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path);
}

}  // namespace artgen
