// Close-up scenery, turntable and roundhouse pictures, lights and the smoke puff.
#include <algorithm>
#include <cmath>

#include "tools/artgen/artgen.h"
#include "tools/artgen/canvas.h"

namespace artgen {

namespace {

void outline(cairo_t* cr, double lw = 1.5) {
    rgb(cr, 40, 34, 30);
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
}

// Scattered speckle over a rectangle, for ballast, earth and stone.
void speckle(cairo_t* cr, double x, double y, double w, double h, int n, int r, int g, int b, int spread) {
    for (int i = 0; i < n; i++) {
        int d = int((urand() - 0.5) * spread);
        rgb(cr, std::clamp(r + d, 8, 255), std::clamp(g + d, 8, 255), std::clamp(b + d, 8, 255));
        rect(cr, x + urand() * w, y + urand() * h, 1 + urand() * 2, 1 + urand() * 2);
        cairo_fill(cr);
    }
}

void trackBed() {
    Canvas c(512, 256);
    cairo_t* cr = c.cr;
    seed(101);
    // Embankment below the track, olive-brown ground.
    // Near the olive-brown the game paints over the bed where a track ends, so the patch blends in.
    rect(cr, 0, 14, 512, 242);
    vgrad(cr, 14, 256, 74, 70, 14, 54, 54, 6);
    speckle(cr, 0, 30, 512, 226, 2500, 64, 62, 12, 30);
    // Ballast, then sleepers every 32 px so the strip tiles at 512.
    rect(cr, 0, 12, 512, 16);
    vgrad(cr, 12, 28, 130, 120, 104, 90, 84, 72);
    speckle(cr, 0, 12, 512, 16, 900, 120, 112, 96, 60);
    for (int x = 0; x < 512; x += 32) {
        rect(cr, x + 4, 8, 22, 8);
        rgb(cr, 92, 66, 40);
        cairo_fill_preserve(cr);
        outline(cr, 1);
    }
    // Rail head at row 0.
    rect(cr, 0, 0, 512, 4);
    rgb(cr, 196, 196, 200);
    cairo_fill(cr);
    rect(cr, 0, 4, 512, 5);
    rgb(cr, 100, 90, 84);
    cairo_fill(cr);
    save(c, "Grafix/TrkBed.png", Out::Masked);
}

void stoneWall(cairo_t* cr, double x, double y, double w, double h, int r, int g, int b) {
    rect(cr, x, y, w, h);
    rgb(cr, r, g, b);
    cairo_fill(cr);
    for (double yy = y; yy < y + h; yy += 14) {
        double off = (int((yy - y) / 14) % 2) * 13;
        for (double xx = x - off; xx < x + w; xx += 26) {
            cairo_save(cr);
            rect(cr, x, y, w, h);
            cairo_clip(cr);
            int d = int((urand() - 0.5) * 30);
            rect(cr, xx + 1, yy + 1, 24, 12);
            rgb(cr, std::clamp(r + d, 10, 255), std::clamp(g + d, 10, 255), std::clamp(b + d, 10, 255));
            cairo_fill_preserve(cr);
            rgb(cr, r * 0.6, g * 0.6, b * 0.6);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
    }
}

void portal8() {
    Canvas c(411, 384);
    cairo_t* cr = c.cr;
    seed(108);
    // Hillside falling away to the right, behind the head wall.
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, 140, 10, 240, 180, 411, 300);
    cairo_line_to(cr, 411, 320);
    cairo_line_to(cr, 0, 320);
    cairo_close_path(cr);
    // The grass speckle stays on the hill, not in the sky above its slope.
    cairo_save(cr);
    cairo_clip_preserve(cr);
    vgrad(cr, 0, 320, 96, 132, 60, 70, 96, 40);
    speckle(cr, 40, 40, 360, 270, 1500, 80, 110, 50, 40);
    cairo_restore(cr);
    // Head wall with the tunnel mouth 250 above the rail.
    stoneWall(cr, 0, 0, 50, 320, 150, 140, 126);
    rect(cr, 0, 70, 46, 250);
    rgb(cr, 24, 22, 22);
    cairo_fill(cr);
    rect(cr, 0, 62, 50, 8);
    rgb(cr, 180, 170, 150);
    cairo_fill(cr);
    // Nothing below the rail: the close-up's track bed, not quite opaque, lies over the sky there, and
    // a ground of the portal's own would show through it as a lighter patch.
    save(c, "Grafix/Portal8.png", Out::Masked);
}

void fueling() {
    Canvas c(512, 512);
    cairo_t* cr = c.cr;
    seed(109);
    const double rail = 400;
    // Water tank on its trestle at the left, coal stage with its chute at the right.
    for (double x : {40.0, 120.0, 200.0}) {
        rect(cr, x, 200, 10, rail - 200);
        rgb(cr, 110, 80, 50);
        cairo_fill_preserve(cr);
        outline(cr, 1);
    }
    rect(cr, 30, 80, 190, 124);
    vgrad(cr, 80, 204, 150, 110, 70, 110, 80, 50);
    for (double y = 96; y < 204; y += 18) {
        rect(cr, 30, y, 190, 3);
        rgb(cr, 70, 70, 74);
        cairo_fill(cr);
    }
    cairo_move_to(cr, 24, 80);
    cairo_line_to(cr, 125, 40);
    cairo_line_to(cr, 226, 80);
    cairo_close_path(cr);
    rgb(cr, 90, 60, 50);
    cairo_fill_preserve(cr);
    outline(cr);
    // Water spout.
    rect(cr, 218, 180, 40, 8);
    rgb(cr, 70, 70, 74);
    cairo_fill(cr);
    // Coal stage: a timber bin on posts, the chute mouth open at 264-297 x 246-290.
    for (double x : {250.0, 320.0, 400.0, 480.0}) {
        rect(cr, x, 220, 12, rail - 220);
        rgb(cr, 110, 80, 50);
        cairo_fill_preserve(cr);
        outline(cr, 1);
    }
    rect(cr, 240, 120, 262, 110);
    vgrad(cr, 120, 230, 140, 100, 60, 100, 70, 40);
    for (double x = 240; x < 500; x += 16) {
        cairo_move_to(cr, x, 121);
        cairo_line_to(cr, x, 229);
    }
    rgb(cr, 80, 56, 34);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    rect(cr, 256, 226, 50, 70);
    rgb(cr, 80, 80, 84);
    cairo_fill_preserve(cr);
    outline(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    rect(cr, 264, 246, 33, 44);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    rgb(cr, 245, 235, 200);
    text(cr, "COAL", 372, 176, 22, 0.5);
    text(cr, "WATER", 125, 150, 22, 0.5);
    // Nothing below the rail: the close-up's track bed is drawn over it, and a ground of its own
    // would show through the bed as a lighter patch.
    save(c, "Grafix/Fueling.png", Out::Masked);
}

void fuelDoor() {
    Canvas c(32, 128);
    cairo_t* cr = c.cr;
    rect(cr, 1, 1, 30, 126);
    rgb(cr, 100, 100, 106);
    cairo_fill_preserve(cr);
    outline(cr);
    for (double y = 20; y < 128; y += 20) {
        rect(cr, 3, y, 26, 2);
        rgb(cr, 70, 70, 74);
        cairo_fill(cr);
    }
    save(c, "Grafix/FuelDoor.png", Out::Masked);
}

void brickWall() {
    Canvas c(1024, 192);
    cairo_t* cr = c.cr;
    seed(110);
    // Bright near-grey: the game tints it brick red.
    rect(cr, 0, 160, 1024, 32);
    rgb(cr, 200, 196, 190);
    cairo_fill(cr);
    for (double y = 160; y < 192; y += 8) {
        double off = (int((y - 160) / 8) % 2) * 12;
        for (double x = -off; x < 1024; x += 24) {
            int d = int((urand() - 0.5) * 40);
            rect(cr, x + 1, y + 1, 22, 6);
            rgb(cr, 220 + d / 2, 214 + d / 2, 206 + d / 2);
            cairo_fill(cr);
        }
    }
    rect(cr, 0, 156, 1024, 5);
    rgb(cr, 235, 232, 228);
    cairo_fill(cr);
    save(c, "Grafix/BrickWall.png", Out::Masked);
}

void roundhouseSide() {
    Canvas c(1490, 349);
    cairo_t* cr = c.cr;
    seed(111);
    // Cut-away front: eave and roof edge along the top, posts, a low sill, open bays.
    cairo_move_to(cr, 0, 40);
    cairo_line_to(cr, 1490, 40);
    cairo_line_to(cr, 1490, 78);
    cairo_line_to(cr, 0, 78);
    cairo_close_path(cr);
    rgb(cr, 210, 206, 200);
    cairo_fill_preserve(cr);
    outline(cr, 2);
    for (double x = 0; x < 1490; x += 10) {
        rect(cr, x, 12 + 6 * std::sin(x * 0.01), 10, 28 - 6 * std::sin(x * 0.01));
        rgb(cr, 180 + int(urand() * 20), 176, 170);
        cairo_fill(cr);
    }
    for (double x = 10; x < 1490; x += 186) {
        rect(cr, x, 78, 26, 240);
        rgb(cr, 220, 214, 206);
        cairo_fill_preserve(cr);
        outline(cr, 1.5);
    }
    rect(cr, 0, 318, 1490, 31);
    rgb(cr, 200, 196, 190);
    cairo_fill_preserve(cr);
    outline(cr, 1.5);
    for (double x = 0; x < 1490; x += 24) {
        rect(cr, x + 1, 322, 22, 10);
        rgb(cr, 226, 220, 212);
        cairo_fill(cr);
    }
    save(c, "Grafix/RHside.png", Out::Masked);
}

void roundhouseRoof() {
    Canvas c(128, 256);
    cairo_t* cr = c.cr;
    // A sector about the pivot, which lies off the picture at (215, 129).
    const double px = 215, py = 129, r0 = 88, r1 = 220, a = 30 * M_PI / 180;
    cairo_new_path(cr);
    cairo_arc(cr, px, py, r1, M_PI - a, M_PI + a);
    cairo_arc_negative(cr, px, py, r0, M_PI + a, M_PI - a);
    cairo_close_path(cr);
    rgb(cr, 120, 90, 70);
    cairo_fill_preserve(cr);
    outline(cr, 2);
    for (int k = -3; k <= 3; k++) {
        double t = M_PI + k * a / 3.5;
        cairo_move_to(cr, px + r0 * std::cos(t), py + r0 * std::sin(t));
        cairo_line_to(cr, px + r1 * std::cos(t), py + r1 * std::sin(t));
    }
    rgb(cr, 90, 64, 50);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    for (double r = r0 + 20; r < r1; r += 22) {
        cairo_new_path(cr);
        cairo_arc(cr, px, py, r, M_PI - a, M_PI + a);
        rgb(cr, 140, 108, 86);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    save(c, "Grafix/RHroofH.png", Out::Masked);
}

void turnTable() {
    Canvas c(256, 256);
    cairo_t* cr = c.cr;
    seed(112);
    circle(cr, 128, 128, 126);
    rgb(cr, 96, 90, 74);
    cairo_fill(cr);
    circle(cr, 128, 128, 118);
    rgb(cr, 70, 66, 56);
    cairo_fill(cr);
    circle(cr, 128, 128, 112);
    rgb(cr, 180, 180, 186);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Deck bridge along x, rails 12 px apart.
    rect(cr, 128 - 116, 128 - 16, 232, 32);
    rgb(cr, 110, 84, 56);
    cairo_fill_preserve(cr);
    outline(cr, 2);
    for (double x = 128 - 112; x < 128 + 112; x += 12) {
        rect(cr, x, 128 - 13, 6, 26);
        rgb(cr, 90, 66, 42);
        cairo_fill(cr);
    }
    for (double y : {128 - 6.0, 128 + 6.0}) {
        rect(cr, 128 - 116, y - 1.5, 232, 3);
        rgb(cr, 200, 200, 206);
        cairo_fill(cr);
    }
    circle(cr, 128, 128, 8);
    rgb(cr, 60, 60, 64);
    cairo_fill(cr);
    save(c, "Grafix/TurnTable.png", Out::Masked);
}

void portals() {
    Canvas c(64, 32);
    cairo_t* cr = c.cr;
    seed(113);
    for (int f = 0; f < 2; f++) {
        cairo_save(cr);
        cairo_translate(cr, 32 * f + 16, 16);
        if (f == 1) cairo_scale(cr, -1, 1);
        // Head wall across the track, its mouth toward -x.
        rect(cr, -4, -15, 10, 30);
        rgb(cr, 160, 150, 136);
        cairo_fill_preserve(cr);
        outline(cr, 1);
        rect(cr, -14, -7, 12, 14);
        rgb(cr, 26, 24, 24);
        cairo_fill(cr);
        rect(cr, 6, -13, 8, 26);
        rgb(cr, 90, 120, 60);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    save(c, "Grafix/Portals.png", Out::Masked);
}

void headLight() {
    Canvas c(512, 512);
    for (int y = 0; y < 512; y++) {
        uint32_t* row = c.row(y);
        for (int x = 0; x < 512; x++) {
            double dx = (x - 256) / 256.0, dy = y / 512.0;
            double spread = 0.08 + 0.9 * dy;
            double across = std::fabs(dx) / spread;
            double v = dy > 0 ? std::max(0.0, 1 - across * across) * std::pow(1 - dy, 1.6) * std::min(1.0, dy * 12) : 0;
            v = std::clamp(v, 0.0, 1.0);
            int r = int(255 * v), g = int(246 * v), b = int(200 * v);
            row[x] = 0xff000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
        }
    }
    cairo_surface_mark_dirty(c.surf);
    save(c, "Grafix/HeadLight.png", Out::Flat);
}

void lampPost() {
    Canvas c(128, 128);
    for (int y = 0; y < 128; y++) {
        uint32_t* row = c.row(y);
        for (int x = 0; x < 128; x++) {
            double d = std::hypot(x - 63.5, y - 63.5) / 63.5;
            double v = d < 1 ? std::pow(1 - d, 1.8) : 0;
            int r = int(255 * v), g = int(230 * v), b = int(160 * v);
            row[x] = 0xff000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
        }
    }
    cairo_surface_mark_dirty(c.surf);
    save(c, "Grafix/LampPost.png", Out::Flat);
}

void smoke() {
    Canvas c(32, 32);
    seed(114);
    for (int y = 0; y < 32; y++) {
        uint32_t* row = c.row(y);
        for (int x = 0; x < 32; x++) {
            double d = std::hypot(x - 15.5, y - 15.5) / 15.5;
            double a = d < 1 ? std::pow(1 - d, 1.3) * (0.85 + 0.15 * urand()) : 0;
            a = std::clamp(a, 0.0, 1.0);
            int g = int(215 + 30 * (1 - d));
            int A = int(a * 255);
            int v = std::min(255, g) * A / 255;  // premultiplied
            row[x] = uint32_t(A) << 24 | uint32_t(v) << 16 | uint32_t(v) << 8 | uint32_t(v);
        }
    }
    cairo_surface_mark_dirty(c.surf);
    save(c, "Grafix/Smoke2aa.png", Out::Alpha);
}

}  // namespace

void makeScenery() {
    trackBed();
    portal8();
    fueling();
    fuelDoor();
    brickWall();
    roundhouseSide();
    roundhouseRoof();
    turnTable();
    portals();
    headLight();
    lampPost();
    smoke();
}

}  // namespace artgen
