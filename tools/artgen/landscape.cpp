// The plan of the whole line (30720 x 352) and the eight tunnel covers, painted from the game's own
// track tables so every rail lies where the simulation puts it.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/run_state.h"
#include "screen/lamp_posts.h"
#include "sim/dynamics.h"
#include "sim/line_builder.h"
#include "tools/artgen/artgen.h"
#include "tools/artgen/canvas.h"
#include "tools/artgen/landscape.h"
#include "tools/artgen/registry.h"

namespace artgen {

namespace {

constexpr int W = 30720, H = 352;

// Smooth value noise, periodic-free, deterministic from integer lattice hashes.
double lattice(int x, int y, uint32_t s) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + s * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xffff) / 65535.0;
}
double vnoise(double x, double y, uint32_t s) {
    int xi = int(std::floor(x)), yi = int(std::floor(y));
    double fx = x - xi, fy = y - yi;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    double a = lattice(xi, yi, s), b = lattice(xi + 1, yi, s), c = lattice(xi, yi + 1, s), d = lattice(xi + 1, yi + 1, s);
    return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy;
}
double fbm(double x, double y, uint32_t s) { return 0.55 * vnoise(x / 90, y / 90, s) + 0.3 * vnoise(x / 30, y / 30, s + 1) + 0.15 * vnoise(x / 8, y / 8, s + 2); }

bool present(int x, int t) { return x > 0 && x < W && trackHeight[x][t] != 0.0f; }

// Distance across the plan from (x, y) to the nearest other track (2-7) present at x.
double otherTrackDistance(int x, double y) {
    double d = 1e9;
    if (x <= 0 || x >= W) return d;
    for (int t = 2; t <= 7; t++)
        if (present(x, t)) d = std::min(d, std::fabs(y - trackHeight[x][t]));
    return d;
}

}  // namespace

const int kCoverW[8] = {434, 435, 277, 502, 365, 368, 317, 459};
const int kCoverH[8] = {352, 128, 352, 134, 385, 352, 352, 270};

namespace {

// The open ground's colour, as the landscape paints it (without its grain).
void groundColour(double x, double y, double& r, double& g, double& b) {
    const double n = fbm(x, y, 3), m = vnoise(x / 400.0, y / 400.0, 4);
    r = 70 + 40 * n + 30 * m;
    g = 100 + 45 * n + 10 * m;
    b = 44 + 20 * n;
}

// Light from the lower right, high in the sky (shadows fall up and to the left).
constexpr double kLightX = 0.42, kLightY = 0.42, kLightZ = 0.80;
constexpr double kCrownGrid = 7.0;  // tree crowns on a jittered grid this wide

struct Crown { double cx, cy, r, tone; };

// The crown of grid cell (gx, gy) of cover i, if a tree stands there.
bool crownAt(int i, int gx, int gy, Crown& c) {
    const uint32_t s = 90 + 7 * uint32_t(i);
    c.cx = (gx + 0.15 + 0.7 * lattice(gx, gy, s)) * kCrownGrid;
    c.cy = (gy + 0.15 + 0.7 * lattice(gx, gy, s + 1)) * kCrownGrid;
    c.r = 3.0 + 2.6 * lattice(gx, gy, s + 2);
    c.tone = lattice(gx, gy, s + 3);
    return true;
}

}  // namespace

// The hill over tunnel i at cover pixel (u, v): a wooded ridge whose foot fades into the open ground
// around it and whose edge is a ragged line of tree crowns, lit from the lower right.
bool hillPixel(int i, int u, int v, uint8_t rgbOut[3]) {
    const int w = kCoverW[i], h = kCoverH[i];
    const int x = tunnelStart[i] + u;
    const double y = tunnelPicY[i] + v;
    const int xs = std::clamp(x, 1, W - 1);
    const double y1 = trackHeight[xs][1];
    // The hill's reach above and below the line, tapering to the portals; a crown's width is kept
    // clear of the picture's top and bottom so no crown is cut straight.
    auto reachAt = [&](double uu, double vv, double dy) {
        const double taper = std::pow(std::max(0.0, std::sin(M_PI * (uu + 0.5) / w)), 0.6);
        const double wobble = 0.72 + 0.28 * vnoise(uu / 23.0, vv / 23.0, 50 + i);
        const double room = dy <= 0 ? y1 - tunnelPicY[i] - 9 : tunnelPicY[i] + h - 9 - y1;
        return 6 + std::max(0.0, room - 6) * taper * wobble;
    };
    const double dy = y - y1;
    const double reach = reachAt(u, v, dy);
    const double depth = std::fabs(dy) / reach;  // 0 on the line, 1 at the foot
    bool inside = depth <= 1;

    // The canopy: the topmost crown over this point, among the neighbouring grid cells. Crowns stand
    // wherever their centre lies on the hill, so the edge is a line of crowns, not a smooth curve.
    const int gx = int(std::floor(x / kCrownGrid)), gy = int(std::floor(y / kCrownGrid));
    double best = -1, nx = 0, ny = 0, nz = 0, tone = 0, shade = 0;
    for (int j = -1; j <= 1; j++)
        for (int k = -1; k <= 1; k++) {
            Crown c;
            crownAt(i, gx + j, gy + k, c);
            const double cu = c.cx - tunnelStart[i];
            if (cu < 0 || cu > w - 1) continue;
            const double cdy = c.cy - y1;
            const double cReach = reachAt(cu, c.cy - tunnelPicY[i], cdy);
            if (std::fabs(cdy) > cReach - 1) continue;
            if (fbm(c.cx, c.cy, 86 + i) < 0.30) continue;  // a clearing
            // The wood thins out towards the foot of the hill.
            const double cDepth = std::fabs(cdy) / cReach;
            if (cDepth > 0.75 && lattice(gx + j, gy + k, 97 + i) < (cDepth - 0.75) * 3) continue;
            const double ddx = x + 0.5 - c.cx, ddy = y + 0.5 - c.cy, d2 = ddx * ddx + ddy * ddy;
            if (d2 < c.r * c.r) {
                const double top = c.r * c.r - d2;
                if (top > best) {
                    best = top;
                    nx = ddx / c.r;
                    ny = ddy / c.r;
                    nz = std::sqrt(top) / c.r;
                    tone = c.tone;
                }
            }
            // The crown's shadow on what lies up and to the left of it.
            const double sx = ddx + 2.0, sy = ddy + 2.0;
            if (sx * sx + sy * sy < c.r * c.r) shade = 1;
        }
    const bool crown = best >= 0;
    if (crown) inside = true;
    // Track 1 is always covered; other tracks through the same stretch stay in sight.
    if (std::fabs(dy) > 5 && otherTrackDistance(x, y) < 8) inside = false;
    if (std::fabs(dy) <= 5) inside = true;
    if (!inside) return false;

    // The ground under the trees: the open ground's colour at the foot, greener and lighter higher up,
    // the slope facing the light brighter.
    const double height = std::pow(1 - std::min(1.0, depth), 0.8);
    double r, g, b;
    groundColour(x, y, r, g, b);
    r += (92 - r) * 0.5 * height;
    g += (132 - g) * 0.5 * height;
    b += (58 - b) * 0.5 * height;
    // The lower side faces the light, the upper side lies in the hill's shade; steepest at the foot.
    const double slope = (dy > 0 ? 1 : -1) * (0.35 + 0.65 * (1 - height)) * std::min(1.0, 60 / reach);
    double light = 1.0 + 0.22 * slope + 0.08 * height + 0.12 * (fbm(x, y, 77) - 0.5);
    if (crown) {
        // A dome lit by the sun, darker where it bends away; the tones vary from tree to tree.
        const double lambert = std::max(0.0, nx * kLightX + ny * kLightY + nz * kLightZ);
        const double lit = 0.55 + 0.7 * lambert;
        r = (50 + 28 * tone) * lit;
        g = (98 + 44 * tone) * lit;
        b = (38 + 16 * tone) * lit;
        light = 1.0 + 0.22 * slope + 0.10 * height;
        if (nx * nx + ny * ny > 0.8) {  // a dark, never black, rim: the edge survives the alpha test
            r *= 0.78;
            g *= 0.78;
            b *= 0.78;
        }
    } else if (shade > 0) {
        r *= 0.62;
        g *= 0.66;
        b *= 0.62;
    }
    const double crag = fbm(x * 1.3, y * 1.3, 81);
    if (!crown && height > 0.6 && crag > 0.56) {  // bare rock in the clearings high up
        const double k = std::min(1.0, (crag - 0.56) * 10);
        r += (150 - r) * k;
        g += (144 - g) * k;
        b += (124 - b) * k;
    }
    // Floors that keep the hue and keep JPEG error well away from the mask's black.
    rgbOut[0] = uint8_t(std::clamp(r * light, 36.0, 255.0));
    rgbOut[1] = uint8_t(std::clamp(g * light, 56.0, 255.0));
    rgbOut[2] = uint8_t(std::clamp(b * light, 30.0, 255.0));
    return true;
}

void prepareLine() {
    static bool built = false;
    if (built) return;
    createRunState();
    buildLine();
    built = true;
}

namespace {

// Track 1 must stay covered from the cover's first column to its last after encoding.
void verifyCover(int i, const std::string& name) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb = readJpegRgb(outputDir() + "/" + name, w, h);
    for (int u = 0; u < w; u++) {
        int v = int(std::lround(trackHeight[tunnelStart[i] + u][1] - tunnelPicY[i]));
        if (v < 0 || v >= h) throw std::runtime_error(name + ": track 1 leaves the cover");
        const uint8_t* p = &rgb[(size_t(v) * w + u) * 3];
        if (p[0] == 0 && p[1] == 0 && p[2] == 0) throw std::runtime_error(name + ": the mask opens over track 1");
    }
}

void setPx(Canvas& c, int x, int y, const uint8_t p[3]) {
    c.row(y)[x] = 0xff000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

void ground(Canvas& c) {
    for (int y = 0; y < H; y++) {
        uint32_t* row = c.row(y);
        for (int x = 0; x < W; x++) {
            double n = fbm(x, y, 3);
            double m = vnoise(x / 400.0, y / 400.0, 4);
            double r = 70 + 40 * n + 30 * m, g = 100 + 45 * n + 10 * m, b = 44 + 20 * n;
            double grain = (lattice(x, y, 9) - 0.5) * 10;
            row[x] = 0xff000000u | uint32_t(std::clamp(r + grain, 20.0, 255.0)) << 16 |
                     uint32_t(std::clamp(g + grain, 20.0, 255.0)) << 8 | uint32_t(std::clamp(b + grain, 20.0, 255.0));
        }
    }
    cairo_surface_mark_dirty(c.surf);
}

void trees(Canvas& c) {
    cairo_t* cr = c.cr;
    seed(301);
    for (int k = 0; k < 9000; k++) {
        double x = urand() * W, y = 6 + urand() * (H - 12);
        if (vnoise(x / 600, y / 600, 5) < 0.45) continue;  // woods in patches
        bool clear = true;
        int xi = int(x);
        for (int t = 1; t <= 7 && clear; t++)
            for (int dx = -14; dx <= 14 && clear; dx += 7)
                if (present(xi + dx, t) && std::fabs(trackHeight[std::clamp(xi + dx, 1, W - 1)][t] - y) < 18) clear = false;
        if (!clear) continue;
        double r = 4 + urand() * 5;
        circle(cr, x - 2, y - 2, r);  // shadow falls up and to the left
        rgb(cr, 30, 50, 24, 0.5);
        cairo_fill(cr);
        circle(cr, x, y, r);
        int g = 80 + int(urand() * 50);
        rgb(cr, 34, g, 30);
        cairo_fill(cr);
        circle(cr, x + r * 0.3, y + r * 0.3, r * 0.5);
        rgb(cr, 60, g + 30, 44);
        cairo_fill(cr);
    }
}

// Polylines along a track at an offset across it, one per run of present samples.
void trackPath(cairo_t* cr, int t, double offset) {
    bool open = false;
    for (int x = 1; x < W; x++) {
        if (!present(x, t)) {
            open = false;
            continue;
        }
        double a = trackAngle[x][t] * M_PI / 180;
        double px = x - std::sin(a) * offset, py = trackHeight[x][t] + std::cos(a) * offset;
        if (!open) cairo_move_to(cr, px, py);
        else cairo_line_to(cr, px, py);
        open = true;
    }
}

void tracks(Canvas& c) {
    cairo_t* cr = c.cr;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // Ballast under every track, then sleepers, then the rails.
    for (int t = 1; t <= 7; t++) {
        cairo_new_path(cr);
        trackPath(cr, t, 0);
        rgb(cr, 132, 122, 104);
        cairo_set_line_width(cr, 12);
        cairo_stroke(cr);
    }
    for (int t = 1; t <= 7; t++) {
        cairo_new_path(cr);
        for (int x = 2; x < W; x += 3) {
            if (!present(x, t)) continue;
            double a = trackAngle[x][t] * M_PI / 180, y = trackHeight[x][t];
            double nx = -std::sin(a), ny = std::cos(a);
            cairo_move_to(cr, x + nx * 4.3, y + ny * 4.3);
            cairo_line_to(cr, x - nx * 4.3, y - ny * 4.3);
        }
        rgb(cr, 96, 70, 46);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
    }
    for (int t = 1; t <= 7; t++)
        for (double off : {-2.35, 2.35}) {
            cairo_new_path(cr);
            trackPath(cr, t, off);
            rgb(cr, 214, 214, 220);
            cairo_set_line_width(cr, 1.1);
            cairo_stroke(cr);
        }
}

void turntablePit(cairo_t* cr, double x, double y) {
    circle(cr, x, y, 53);
    rgb(cr, 90, 84, 70);
    cairo_fill(cr);
    circle(cr, x, y, 49);
    rgb(cr, 64, 60, 52);
    cairo_fill(cr);
    circle(cr, x, y, 45);
    rgb(cr, 190, 190, 196);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

void roundhouseFloor(cairo_t* cr, double px, double py, double dir) {
    // Stall floor under the roof sector: concrete with inspection pits along each stall.
    const double r0 = 88, r1 = 220, a = 30 * M_PI / 180, mid = dir > 0 ? 0 : M_PI;
    cairo_new_path(cr);
    cairo_arc(cr, px, py, r1, mid - a, mid + a);
    cairo_arc_negative(cr, px, py, r0, mid + a, mid - a);
    cairo_close_path(cr);
    rgb(cr, 150, 146, 138, 0.9);
    cairo_fill(cr);
}

// Whether a footprint (x0..x1, y0..y1) keeps off every track's ballast and every lamp post.
bool clearOfTracksAndLamps(int x0, int x1, double y0, double y1) {
    constexpr double kBed = 6.5, kPost = 5;  // half the ballast; a post, its shadow and a pixel
    if (y0 < 0 || y1 >= H) return false;
    for (int x = x0; x <= x1; x++)
        for (int t = 1; t <= 7; t++)
            if (present(x, t) && trackHeight[x][t] + kBed > y0 && trackHeight[x][t] - kBed < y1) return false;
    bool clear = true;
    forEachLampPost([&](double lx, double ly) {
        if (lx + kPost > x0 && lx - kPost < x1 && ly + kPost > y0 && ly - kPost < y1) clear = false;
    });
    return clear;
}

// Beside the track the stop reaches, where the tender stands to fill, not at the stop's point; on
// the side with room, or on the other where that side's room is taken by another track or a lamp.
void fuelStation(cairo_t* cr, int x, int t) {
    const int cx = x - kFuelTenderOffset;
    if (!present(cx, t)) return;
    const double y = trackHeight[cx][t];
    const double preferred = y > 40 ? -1 : 1;
    double ty = 0;
    bool placed = false;
    for (double side : {preferred, -preferred}) {
        ty = y + side * 16;
        // The tank's shadow to the bin's far edge.
        if ((placed = clearOfTracksAndLamps(cx - 23, cx + 14, ty - 9, ty + 7))) break;
    }
    if (!placed)
        throw std::runtime_error("no room beside track " + std::to_string(t) + " for the fuel station at " +
                                 std::to_string(x));
    circle(cr, cx - 14 - 2, ty - 2, 7);
    rgb(cr, 30, 40, 24, 0.5);
    cairo_fill(cr);
    circle(cr, cx - 14, ty, 7);
    rgb(cr, 140, 100, 64);
    cairo_fill(cr);
    circle(cr, cx - 14, ty, 4);
    rgb(cr, 110, 80, 50);
    cairo_fill(cr);
    rect(cr, cx - 2, ty - 5, 16, 10);
    rgb(cr, 70, 66, 62);
    cairo_fill(cr);
    rect(cr, cx, ty - 3, 12, 6);
    rgb(cr, 46, 46, 48);
    cairo_fill(cr);
}

void station(cairo_t* cr, double x, double y, double w, double h) {
    // Platform along the lit area, building with a pitched roof beside it.
    rect(cr, x - 6, y - 2, w + 12, h + 4);
    rgb(cr, 170, 160, 140);
    cairo_fill(cr);
    double bw = w * 0.6, bx = x + (w - bw) / 2;
    double by = y + h / 2 - 6;
    rect(cr, bx - 2, by - 2, bw, 12);
    rgb(cr, 60, 50, 40, 0.5);
    cairo_fill(cr);
    rect(cr, bx, by, bw, 6);
    rgb(cr, 170, 70, 50);
    cairo_fill(cr);
    rect(cr, bx, by + 6, bw, 6);
    rgb(cr, 130, 50, 38);
    cairo_fill(cr);
}

void lampPost(cairo_t* cr, double x, double y) {
    circle(cr, x - 1.5, y - 1.5, 2);
    rgb(cr, 30, 30, 30, 0.5);
    cairo_fill(cr);
    circle(cr, x, y, 2);
    rgb(cr, 60, 60, 64);
    cairo_fill(cr);
    circle(cr, x, y, 1);
    rgb(cr, 230, 220, 160);
    cairo_fill(cr);
}

}  // namespace

void makeLandscape() {
    prepareLine();
    for (int i = 0; i < 8; i++)
        if (tunnelEnd[i] - tunnelStart[i] != kCoverW[i])
            throw std::runtime_error("tunnel " + std::to_string(i) + " is not as wide as its cover picture");
    Canvas c(W, H);
    ground(c);
    cairo_t* cr = c.cr;
    trees(c);
    // Stations and platforms, under the night's lit areas.
    const double st[8][4] = {{2082, 326, 92, 22}, {5133, 322, 90, 17}, {8904, 233, 84, 20}, {13187, 325, 90, 19},
                             {16281, 6, 62, 16},  {21648, 326, 91, 21}, {25468, 326, 91, 20}, {28746, 327, 90, 20}};
    for (auto& s : st) station(cr, s[0], s[1], s[2], s[3]);
    roundhouseFloor(cr, 2345, 120, 1);
    roundhouseFloor(cr, 28392, 104, -1);
    tracks(c);
    // The pits go over the rails: the turning deck carries its own.
    turntablePit(cr, 2345, 120);
    turntablePit(cr, 28392, 104);
    for (const FuelStop& f : kFuelStops) fuelStation(cr, f.x, f.yTrack);
    // Name boards beside each platform, drawn over everything but kept clear of the rails.
    const char* names[8] = {"WestPort", "SmallVille", "LittleTon", "LakeShore", "LostMine", "RiverFront", "Summit", "EsterBurg"};
    for (int k = 0; k < 8; k++) {
        double w = textWidth(cr, names[k], 10) + 8;
        double bx = st[k][0] + st[k][2] + 8, by = st[k][1] + st[k][3] / 2 - 6;
        bool clear = true;
        for (int x = int(bx); x <= int(bx + w) && clear; x++)
            for (int t = 1; t <= 7; t++)
                if (present(x, t) && trackHeight[x][t] > by - 8 && trackHeight[x][t] < by + 13 + 8) clear = false;
        if (!clear) continue;
        rect(cr, bx, by, w, 13);
        rgb(cr, 236, 232, 214);
        cairo_fill(cr);
        rgb(cr, 40, 36, 30);
        text(cr, names[k], bx + w / 2, by + 10, 10, 0.5);
    }

    forEachLampPost([&](double x, double y) { lampPost(cr, x, y); });
    cairo_surface_flush(c.surf);
    // Hills over the tunnels, the same pixels the covers carry; the buried track shows as a dark line.
    for (int i = 0; i < 8; i++) {
        uint8_t p[3];
        for (int v = 0; v < kCoverH[i]; v++) {
            int y = tunnelPicY[i] + v;
            if (y < 0 || y >= H) continue;
            for (int u = 0; u < kCoverW[i]; u++) {
                int x = tunnelStart[i] + u;
                if (x < 0 || x >= W || !hillPixel(i, u, v, p)) continue;
                if (present(x, 1) && std::fabs(y - trackHeight[x][1]) < 1.5) {
                    for (auto& q : p) q = uint8_t(q * 0.6);
                }
                setPx(c, x, y, p);
            }
        }
    }
    cairo_surface_mark_dirty(c.surf);
    save(c, "Grafix/Backgrds/BkTk60.jpg", Out::Flat);

    for (int i = 0; i < 8; i++) {
        Canvas t(kCoverW[i], kCoverH[i]);
        uint8_t p[3];
        for (int v = 0; v < kCoverH[i]; v++) {
            uint32_t* row = t.row(v);
            for (int u = 0; u < kCoverW[i]; u++)
                row[u] = hillPixel(i, u, v, p) ? 0xff000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2] : 0;
        }
        // Close pinholes the hill's edge noise leaves: the mask would show them as holes.
        for (int pass = 0; pass < 2; pass++)
            for (int v = 1; v + 1 < kCoverH[i]; v++)
                for (int u = 1; u + 1 < kCoverW[i]; u++) {
                    uint32_t* row = t.row(v);
                    if (row[u]) continue;
                    uint32_t n[4] = {row[u - 1], row[u + 1], t.row(v - 1)[u], t.row(v + 1)[u]};
                    int solid = 0;
                    for (uint32_t q : n) solid += q != 0;
                    if (solid >= 3) row[u] = n[0] ? n[0] : n[1] ? n[1] : n[2];
                }
        cairo_surface_mark_dirty(t.surf);
        char name[64];
        std::snprintf(name, sizeof name, "Grafix/Backgrds/TUNN%d.jpg", i);
        save(t, name, Out::Masked);
        verifyCover(i, name);
    }
}

}  // namespace artgen
