// Locomotives, tenders and cars, side and top views, from one parametric model per kind.
#include <algorithm>
#include <string>
#include <vector>

#include "tools/artgen/artgen.h"
#include "tools/artgen/canvas.h"

namespace artgen {

namespace {

// Channels run from 0 to 255. shade() clamps to that range, and fillShaded() divides by 255 for
// cairo.
struct Col { int r, g, b; };
// Scales a colour, k above 1 lightening it and k below 1 darkening it. Products are truncated,
// then clamped: kBrass at 1.35 gives 288, 240, 113, and the red is held at 255, so strong
// lightening can shift the hue.
Col shade(Col c, double k) { return {std::clamp(int(c.r * k), 0, 255), std::clamp(int(c.g * k), 0, 255), std::clamp(int(c.b * k), 0, 255)}; }
void src(cairo_t* cr, Col c, double a = 1) { rgb(cr, c.r, c.g, c.b, a); }
const Col kOutline{34, 30, 28};
const Col kIron{46, 46, 50};
const Col kFrame{30, 30, 33};
const Col kBrass{214, 178, 84};
const Col kSteel{150, 150, 156};

// Needs a finished path on the context. On return that path is gone, the source is kOutline and
// the line width is lw, so a caller drawing its own lines next must set colour and width again.
void fillOutline(cairo_t* cr, Col c, double lw = 1.6) {
    src(cr, c);
    // Keeps the path so that the stroke below can trace the same shape. The stroke then consumes
    // it, which lets the next shape start empty.
    cairo_fill_preserve(cr);
    src(cr, kOutline);
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
}
// A horizontal cylinder-ish shading: light band along the top third.
void fillShaded(cairo_t* cr, Col c, double y0, double y1) {
    // The gradient runs in the current user space from y0 to y1. Parts of the path beyond those
    // rows take the nearest end colour, so the range need not match the shape exactly.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    Col hi = shade(c, 1.35), lo = shade(c, 0.7);
    cairo_pattern_add_color_stop_rgb(p, 0, lo.r / 255.0, lo.g / 255.0, lo.b / 255.0);
    cairo_pattern_add_color_stop_rgb(p, 0.3, hi.r / 255.0, hi.g / 255.0, hi.b / 255.0);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r / 255.0, lo.g / 255.0, lo.b / 255.0);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // The context holds its own reference once the pattern is the source, so this releases just
    // the local one.
    cairo_pattern_destroy(p);
    src(cr, kOutline);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
}

// ---- Locomotive model (side view: 512 x 256, rail at row 251, front to the right) ----
struct Loco {
    const char* side;
    const char* top;       // world-view picture
    const char* wheel;     // driver picture used when composing (title)
    Col body;
    // Axle x positions from front to rear, so front() is the rightmost driver and takes the
    // connecting rod, while back() fixes the rear end of the frame. Must not be empty.
    std::vector<double> drivers;
    // Axle height, wheel radius and the distance of the crank pin below the axle. driverRow +
    // tread must equal the rail row, as in 215.5 + 35.5 = 251, or the drivers float or sink.
    double driverRow, tread, crank;
    // Front to rear as well. The first entry sets how far forward the frame reaches, so at least
    // one is needed.
    std::vector<double> pilots;
    double cabX0, cabX1, cabY0, cabY1;  // window hole
    double lampX, lampY, bellX, bellY;
    double couplerRear, couplerFront;
    // The middle of cross0 and cross1 is where drawRods() puts the crosshead. cylRear is the left
    // edge of the cylinder, where the slide bars end.
    double cross0, cross1, cylRear;
    double chimX, chimY, whisX, whisY, sandX;
    bool balloonStack;
};

// The rows are filled by position, so a new field must go into the same place in all four. Row
// order is shared with the arrays in locoLayout() and makeVehicles(), which use the same index.
const Loco kLocos[4] = {
    {"Grafix/LocoAmer.png", "Grafix/LocoReds.png", "Grafix/WheelAmer.png", {176, 34, 30}, {209, 118}, 215.5, 35.5, 20.6,
     {372.3, 303.3}, 87, 146, 116, 150, 396.5, 130, 296, 131, 112, 400, 265, 306, 314.5, 335, 66, 180, 81, 234, true},
    {"Grafix/LocoMogul.png", "Grafix/LocoGren.png", "Grafix/WheelAmer.png", {34, 120, 52}, {268, 197.5, 110}, 220.75, 30.25,
     17.9, {375.6}, 85, 145, 116, 154, 370, 127, 282, 127, 109, 403, 263, 299, 306, 330, 65, 172, 83, 218, false},
    {"Grafix/LocoCons.png", "Grafix/LocoBlue.png", "Grafix/WheelCons.png", {36, 70, 160}, {273, 215, 160, 98}, 227, 24,
     13.75, {371.5}, 82, 144, 116, 154, 367.5, 122, 286, 125, 114, 398, 270, 298, 304.5, 325, 66, 169, 83, 234, false},
    {"Grafix/LocoExp.png", "Grafix/LocoExpr.png", "Grafix/WheelExp2.png", {58, 60, 66}, {207, 118}, 215.5, 35.5, 20.6,
     {371.3, 302.3}, 87, 146, 116, 150, 396.5, 130, 296, 131, 112, 400, 265, 306, 314.5, 335, 66, 179, 78, 234, false},
};

// Paints from back to front: frame, running gear, boiler, fittings, cab, lamp. Later shapes hide
// the joins of earlier ones, so the order matters. Wheels and rods are left out; titleLoco() adds
// them on top.
void drawLocoSide(cairo_t* cr, const Loco& L) {
    const double rail = 251;
    const double boilerTop = L.bellY + 14;                       // the bell sits on the boiler
    // Big drivers push the board up and small ones let it drop to 196 at most. The first engine
    // gets 215.5 - 35.5 - 4 = 176, while the third would get 199 and is held at 196.
    const double board = std::min(L.driverRow - L.tread - 4, 196.0);  // running board, above the drivers
    const double smokeFront = std::min(408.0, L.lampX + 12);
    // Roof and front wall are measured from the window hole, so moving the hole in kLocos moves
    // the cab with it. The rear wall stays at 60.
    const double cabFront = L.cabX1 + 16, cabBack = 60, roof = L.cabY0 - 16;
    const Col dark = kIron;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Frame showing through the spokes of the drivers.
    double fx0 = L.drivers.back() - L.tread - 4, fx1 = L.pilots.front() + 18;
    rect(cr, fx0, board, fx1 - fx0, L.driverRow + 8 - board);
    fillOutline(cr, kFrame);
    // Buffer beams and pilot (cow-catcher) at the front.
    rect(cr, L.couplerFront - 4, 200, smokeFront + 8 - L.couplerFront, 18);
    fillOutline(cr, {150, 30, 26});
    // Pilot: a slatted wedge from the buffer beam down to just above the rail, ahead of the front coupler.
    const double px0 = L.couplerFront + 4, pTop = 217, pFoot = 247;
    cairo_move_to(cr, px0, pTop);
    cairo_line_to(cr, px0 + 14, pTop);
    cairo_line_to(cr, 455, pFoot);
    cairo_line_to(cr, px0, pFoot);
    cairo_close_path(cr);
    fillOutline(cr, {70, 66, 62});
    src(cr, {40, 36, 34});
    cairo_set_line_width(cr, 1.4);
    // The slats are collected in one path and stroked together after the loop.
    for (double x = px0 + 6; x < 452; x += 7) {
        // Follows the top edge of the wedge: flat for the first 14 units, then sloping to the foot
        // at x 455. With couplerFront 400, px0 is 404, and the slat at 438 starts from 217 + 20 /
        // 37 * 30, about 233.
        double yTop = x < px0 + 14 ? pTop : pTop + (x - px0 - 14) / (455 - px0 - 14) * (pFoot - pTop);
        cairo_move_to(cr, x, yTop + 1);
        cairo_line_to(cr, x, pFoot - 1);
    }
    cairo_stroke(cr);
    rect(cr, L.couplerRear - 6, 198, 14, 20);
    fillOutline(cr, dark);
    // Cylinder and slide bars at the driver row.
    rect(cr, L.cylRear, L.driverRow - 17, 44, 30);
    fillShaded(cr, shade(L.body, 0.75), L.driverRow - 17, L.driverRow + 13);
    rect(cr, L.cylRear + 6, L.driverRow - 22, 30, 6);
    fillOutline(cr, dark);
    src(cr, kSteel);
    cairo_set_line_width(cr, 3);
    // The two bars lie 6 above and 6 below the axle row, so the 14-unit crosshead block from
    // drawRods() covers the gap between them.
    cairo_move_to(cr, L.cross0 - 6, L.driverRow - 6);
    cairo_line_to(cr, L.cylRear, L.driverRow - 6);
    cairo_move_to(cr, L.cross0 - 6, L.driverRow + 6);
    cairo_line_to(cr, L.cylRear, L.driverRow + 6);
    cairo_stroke(cr);
    // Running board with splashers over the drivers.
    rect(cr, cabBack + 4, board - 5, smokeFront - cabBack - 4, 7);
    fillOutline(cr, dark);
    for (double x : L.drivers) {
        cairo_new_path(cr);
        cairo_arc(cr, x, L.driverRow, L.tread + 5, M_PI, 2 * M_PI);
        cairo_line_to(cr, x + L.tread + 5, board - 2);
        cairo_line_to(cr, x - L.tread - 5, board - 2);
        cairo_close_path(cr);
        // only the part above the board shows
        cairo_save(cr);
        rect(cr, 0, 0, 512, board - 3);
        cairo_clip(cr);
        cairo_new_path(cr);
        cairo_arc(cr, x, L.driverRow, L.tread + 5, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        fillOutline(cr, L.body);
        cairo_restore(cr);
    }
    // Boiler, smokebox, firebox.
    double bx0 = cabFront - 4;
    // Starts 4 units behind the cab front and ends 2 units inside the smokebox. Both are painted
    // afterwards and cover the ends.
    rect(cr, bx0, boilerTop, smokeFront - 40 - bx0, board - 5 - boilerTop);
    fillShaded(cr, L.body, boilerTop, board - 5);
    rect(cr, smokeFront - 42, boilerTop - 2, 42, board - 3 - boilerTop);
    fillShaded(cr, {56, 56, 60}, boilerTop - 2, board - 3);
    // The channel sums of the four bodies are 240, 206, 266 and 184, so the blue engine gets brass
    // bands and the other three get steel. A small change of body colour can cross the 250 limit.
    src(cr, L.body.r + L.body.g + L.body.b < 250 ? kSteel : kBrass);  // silver lining on the charcoal express
    cairo_set_line_width(cr, 2.5);
    // Stops 50 units short of the smokebox front to keep the bands on the boiler. With bx0 158 and
    // smokeFront 408 they fall at 188, 236, 284 and 332.
    for (double x = bx0 + 30; x < smokeFront - 50; x += 48) {
        cairo_move_to(cr, x, boilerTop + 1);
        cairo_line_to(cr, x, board - 6);
    }
    cairo_stroke(cr);
    // Chimney.
    double cw = 11;
    cairo_new_path(cr);
    if (L.balloonStack) {
        // Runs up the left side, across the lip and down the right. The stack is 16 wide at the
        // foot, flares to 40 just under the lip and closes to 36 at the top.
        cairo_move_to(cr, L.chimX - 8, boilerTop + 2);
        cairo_line_to(cr, L.chimX - 8, L.chimY + 30);
        cairo_line_to(cr, L.chimX - 20, L.chimY + 6);
        cairo_line_to(cr, L.chimX - 18, L.chimY);
        cairo_line_to(cr, L.chimX + 18, L.chimY);
        cairo_line_to(cr, L.chimX + 20, L.chimY + 6);
        cairo_line_to(cr, L.chimX + 8, L.chimY + 30);
        cairo_line_to(cr, L.chimX + 8, boilerTop + 2);
    } else {
        // The plain stack tapers from 22 wide at the foot to 18 below the lip, then spreads to 28.
        cairo_move_to(cr, L.chimX - cw, boilerTop + 2);
        cairo_line_to(cr, L.chimX - cw + 2, L.chimY + 6);
        cairo_line_to(cr, L.chimX - cw - 3, L.chimY);
        cairo_line_to(cr, L.chimX + cw + 3, L.chimY);
        cairo_line_to(cr, L.chimX + cw - 2, L.chimY + 6);
        cairo_line_to(cr, L.chimX + cw, boilerTop + 2);
    }
    cairo_close_path(cr);
    fillShaded(cr, {60, 60, 64}, L.chimY, boilerTop);
    // Sand dome and steam dome.
    cairo_new_path(cr);
    cairo_move_to(cr, L.sandX - 18, boilerTop + 2);
    // The curve does not reach its control points. Its crown lies at a quarter of +2 plus three
    // quarters of -22, which is 16 above boilerTop, so the brass band at 15 above sits just under
    // it.
    cairo_curve_to(cr, L.sandX - 16, boilerTop - 22, L.sandX + 16, boilerTop - 22, L.sandX + 18, boilerTop + 2);
    cairo_close_path(cr);
    fillShaded(cr, L.body, boilerTop - 18, boilerTop);
    src(cr, kBrass);
    rect(cr, L.sandX - 12, boilerTop - 15, 24, 3);
    cairo_fill(cr);
    // Sand pipe down to the rail.
    src(cr, kIron);
    cairo_set_line_width(cr, 2.5);
    cairo_move_to(cr, L.sandX, board);
    cairo_line_to(cr, L.sandX, rail - 8);
    cairo_stroke(cr);
    // Whistle on a stalk.
    src(cr, kBrass);
    // The height is chosen so that the stalk ends 2 units inside the boiler. For the first engine
    // it runs from 89 down to 147, with boilerTop at 145.
    rect(cr, L.whisX - 2, L.whisY + 8, 4, boilerTop - L.whisY - 6);
    cairo_fill(cr);
    rect(cr, L.whisX - 4, L.whisY - 2, 8, 12);
    fillOutline(cr, kBrass, 1);
    // Cab with its window hole.
    cairo_new_path(cr);
    cairo_move_to(cr, cabBack, board + 2);
    cairo_line_to(cr, cabBack, roof + 6);
    cairo_line_to(cr, cabFront, roof + 6);
    cairo_line_to(cr, cabFront, board + 2);
    cairo_close_path(cr);
    fillShaded(cr, L.body, roof, board);
    // The roof plate overlaps the top of the wall by 2 units and overhangs it by 4 at the rear and
    // 6 in front.
    rect(cr, cabBack - 4, roof, cabFront - cabBack + 10, 8);
    fillOutline(cr, shade(L.body, 0.6));
    // Painting can't make a hole, so the window is erased to transparent. It must follow the
    // boiler and cab, since anything painted there later would fill it again.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    roundRect(cr, L.cabX0, L.cabY0, L.cabX1 - L.cabX0, L.cabY1 - L.cabY0, 5);
    cairo_fill(cr);
    // Without this, later drawing on the context would erase instead of paint.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    src(cr, shade(L.body, 0.55));
    cairo_set_line_width(cr, 3);
    // The path lies 1.5 outside the hole and the line is 3 wide, so the inner edge of the frame
    // meets the hole without narrowing it.
    roundRect(cr, L.cabX0 - 1.5, L.cabY0 - 1.5, L.cabX1 - L.cabX0 + 3, L.cabY1 - L.cabY0 + 3, 6);
    cairo_stroke(cr);
    // Head lamp on the smokebox.
    rect(cr, L.lampX - 10, L.lampY - 10, 16, 20);
    fillOutline(cr, {70, 70, 74});
    rect(cr, L.lampX + 5, L.lampY - 7, 5, 14);
    fillOutline(cr, {250, 236, 170}, 1);
}

// Draws a wheel centred on cx, cy with its crank pin straight down, the pose that drawRods()
// expects. A bossDown of 0 leaves the pin out, as for pilot wheels. The tyre reaches 2 units
// beyond tread.
void drawWheel(cairo_t* cr, double cx, double cy, double tread, double bossDown, int spokes, Col rim) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Tyre with flange.
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, tread + 2, 0, 2 * M_PI);
    // Lifts the pen, otherwise a line would join the two circles.
    cairo_new_sub_path(cr);
    // Runs the opposite way round, so under cairo's default winding rule the inside cancels out
    // and a ring is filled rather than a disc.
    cairo_arc_negative(cr, 0, 0, tread * 0.84, 2 * M_PI, 0);
    src(cr, {60, 60, 64});
    cairo_fill(cr);
    cairo_new_path(cr);
    // This ring is narrower than the dark one on both sides, which leaves dark edges showing. With
    // tread 50.7 the dark ring spans 42.6 to 52.7 and this one 43.6 to 49.7.
    cairo_arc(cr, 0, 0, tread - 1, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, 0, 0, tread * 0.86, 2 * M_PI, 0);
    src(cr, rim);
    cairo_fill(cr);
    // Spokes.
    src(cr, rim);
    // The floor of 2 keeps small wheels readable: tread 14.5 would give 1.45, while 50.7 gives
    // about 5.
    cairo_set_line_width(cr, std::max(2.0, tread * 0.1));
    for (int k = 0; k < spokes; k++) {
        double a = 2 * M_PI * k / spokes;
        // Spokes start inside the hub, whose radius is 0.2 of tread, so the hub drawn later hides
        // their inner ends. The outer ends meet the rim.
        cairo_move_to(cr, std::cos(a) * tread * 0.15, std::sin(a) * tread * 0.15);
        cairo_line_to(cr, std::cos(a) * tread * 0.86, std::sin(a) * tread * 0.86);
    }
    cairo_stroke(cr);
    // Counterweight opposite the crank.
    cairo_new_path(cr);
    // Since y grows downward, -M_PI / 2 points up. The weight spans 0.75 radians to either side,
    // and the second arc runs back at the smaller radius to close the segment.
    cairo_arc(cr, 0, 0, tread * 0.84, -M_PI / 2 - 0.75, -M_PI / 2 + 0.75);
    cairo_arc_negative(cr, 0, 0, tread * 0.45, -M_PI / 2 + 0.75, -M_PI / 2 - 0.75);
    cairo_close_path(cr);
    src(cr, rim);
    cairo_fill(cr);
    // Hub and crank boss below it.
    circle(cr, 0, 0, tread * 0.2);
    fillOutline(cr, rim, 1.2);
    if (bossDown > 0) {
        circle(cr, 0, bossDown, tread * 0.17);
        fillOutline(cr, kSteel, 1.2);
    }
    cairo_restore(cr);
}

// Rods as a title picture shows them: crank pins at the bottom.
void drawRods(cairo_t* cr, const Loco& L) {
    // All crank pins hang straight down, so one level line joins them, including those of any
    // middle drivers. For the first engine that is row 236.1.
    double y = L.driverRow + L.crank;
    src(cr, kSteel);
    cairo_set_line_width(cr, 5);
    cairo_move_to(cr, L.drivers.back(), y);
    cairo_line_to(cr, L.drivers.front(), y);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 4);
    cairo_move_to(cr, L.drivers.front(), y);
    // The connecting rod climbs from the front crank pin to the crosshead, which stands midway
    // along its travel at axle height: (265 + 306) / 2 = 285.5.
    cairo_line_to(cr, (L.cross0 + L.cross1) / 2, L.driverRow);
    cairo_stroke(cr);
    rect(cr, (L.cross0 + L.cross1) / 2 - 7, L.driverRow - 7, 14, 14);
    fillOutline(cr, kSteel, 1);
}

// The saved picture has no wheels. locoLayout() supplies the axle positions and the wheel picture
// needed to add them.
void locoSide(const Loco& L) {
    Canvas c(512, 256);
    drawLocoSide(c.cr, L);
    save(c, L.side, Out::Masked);
}

// ---- Tender (side 513 x 128, rail row 122) ----
void drawTenderSide(cairo_t* cr, Col body) {
    const double rail = 122;
    // Trucks with painted wheels.
    for (double tx : {150.0, 362.0}) {
        rect(cr, tx - 40, 92, 80, 12);
        fillOutline(cr, kFrame);
        for (double dx : {-22.0, 22.0}) {
            // Centre 13 above the rail with radius 13, so the wheels touch row 122.
            circle(cr, tx + dx, rail - 13, 13);
            fillOutline(cr, {70, 70, 74});
            circle(cr, tx + dx, rail - 13, 4);
            fillOutline(cr, kSteel, 1);
        }
    }
    rect(cr, 88, 84, 336, 10);
    fillOutline(cr, kFrame);
    rect(cr, 78, 76, 14, 12);
    fillOutline(cr, kIron);
    rect(cr, 421, 76, 14, 12);
    fillOutline(cr, kIron);
    // Tank: raised coal bunker sides from 184 to 376 only up to row 26.
    cairo_new_path(cr);
    cairo_move_to(cr, 85, 86);
    // The raised part is 376 - 184 = 192 wide, the same as the canvas in coal().
    cairo_line_to(cr, 85, 32);
    cairo_line_to(cr, 184, 32);
    cairo_line_to(cr, 184, 26);
    cairo_line_to(cr, 376, 26);
    cairo_line_to(cr, 376, 32);
    cairo_line_to(cr, 427, 32);
    cairo_line_to(cr, 427, 86);
    cairo_close_path(cr);
    fillShaded(cr, body, 26, 86);
    src(cr, shade(body, 0.6));
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, 87, 40);
    cairo_line_to(cr, 425, 40);
    cairo_move_to(cr, 87, 78);
    cairo_line_to(cr, 425, 78);
    cairo_stroke(cr);
    // Water hatch at the rear, lamps at the ends.
    rect(cr, 110, 22, 40, 10);
    fillOutline(cr, kIron);
    for (double lx : {94.0, 418.0}) {
        rect(cr, lx - 6, 40, 12, 14);
        fillOutline(cr, {70, 70, 74}, 1);
    }
}

// ---- Cars (side 512 x 256, rail row 250) ----
enum CarKind { Coach, Baggage, Mail, ExpressCoach, BoxCar, Tank, Gondola };

// The wheels have radius 17 around row 233 and so stand on rail row 250. drawCarSide() calls this
// before painting the body, so the car overlaps the trucks.
void truck(cairo_t* cr, double x) {
    rect(cr, x - 44, 208, 88, 14);
    fillOutline(cr, kFrame);
    for (double dx : {-27.0, 27.0}) {
        circle(cr, x + dx, 233, 17);
        fillOutline(cr, {72, 72, 76});
        circle(cr, x + dx, 233, 5);
        fillOutline(cr, kSteel, 1);
    }
    rect(cr, x - 8, 212, 16, 16);
    fillOutline(cr, kIron, 1);
}

void drawCarSide(cairo_t* cr, CarKind k, Col body, const char* lettering) {
    const bool freight = k == BoxCar || k == Tank || k == Gondola;
    // Both kinds are centred on x 256, freight being 450 long and passenger cars 494. The truck
    // centres below are mirrored about the same line, as in 92 + 420 = 512.
    const double x0 = freight ? 31 : 9, x1 = freight ? 481 : 503;
    truck(cr, freight ? 100 : 92);
    truck(cr, freight ? 412 : 420);
    rect(cr, x0 + 6, 198, x1 - x0 - 12, 12);
    fillOutline(cr, kFrame);
    rect(cr, x0 - 2, 204, 10, 12);
    fillOutline(cr, kIron, 1);
    rect(cr, x1 - 8, 204, 10, 12);
    fillOutline(cr, kIron, 1);
    if (!freight) {
        // Body with clerestory roof.
        rect(cr, x0 + 4, 104, x1 - x0 - 8, 96);
        fillShaded(cr, body, 104, 200);
        cairo_new_path(cr);
        cairo_move_to(cr, x0, 106);
        // The crown of this curve is at 106 / 4 + 92 * 3 / 4 = 95.5, so the raised roof part,
        // whose bottom is at 96, just overlaps it.
        cairo_curve_to(cr, x0 + 10, 92, x1 - 10, 92, x1, 106);
        cairo_close_path(cr);
        fillOutline(cr, {70, 66, 62});
        rect(cr, x0 + 40, 84, x1 - x0 - 80, 12);
        fillOutline(cr, {80, 76, 70});
        src(cr, shade(body, 0.55));
        cairo_set_line_width(cr, 2);
        // The two trim lines run above and below the coach windows, which occupy rows 128 to 160.
        cairo_move_to(cr, x0 + 6, 124);
        cairo_line_to(cr, x1 - 6, 124);
        cairo_move_to(cr, x0 + 6, 166);
        cairo_line_to(cr, x1 - 6, 166);
        cairo_stroke(cr);
        // Vestibule doors at the ends.
        rect(cr, x0 + 8, 112, 40, 86);
        fillOutline(cr, shade(body, 0.85));
        rect(cr, x1 - 48, 112, 40, 86);
        fillOutline(cr, shade(body, 0.85));
        // From here to the switch back to OVER, shapes cut transparent holes in the finished body.
        // Solid parts such as the baggage doors must wait until after it.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        if (k == Coach || k == ExpressCoach) {
            // Gives 12 windows, with x going from 66 to 418. The first begins at 68 and the last
            // ends at 444, so the row is centred on 256 and clears both end doors.
            for (double x = 66; x + 24 <= 446; x += 32) {
                roundRect(cr, x + 2, 128, 24, 32, 3);
                cairo_fill(cr);
            }
        } else if (k == Baggage) {
            for (double x : {70.0, 410.0}) {
                roundRect(cr, x, 130, 22, 26, 3);
                cairo_fill(cr);
            }
        }
        if (k == Mail) {
            // The opening goes down to row 201, one past the body's lower edge, so no sill is left
            // across it.
            rect(cr, 231, 121, 50, 80);
            cairo_fill(cr);
            for (double x : {70.0, 110.0, 380.0, 420.0}) {
                roundRect(cr, x, 130, 20, 24, 3);
                cairo_fill(cr);
            }
        }
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        if (k == Baggage) {
            for (double x : {170.0, 290.0}) {
                rect(cr, x, 118, 56, 80);
                fillOutline(cr, shade(body, 0.8));
                src(cr, shade(body, 0.55));
                cairo_set_line_width(cr, 1.5);
                cairo_move_to(cr, x + 28, 120);
                cairo_line_to(cr, x + 28, 196);
                cairo_stroke(cr);
            }
        }
        if (k == Mail) {
            src(cr, kOutline);
            cairo_set_line_width(cr, 2);
            rect(cr, 229, 119, 54, 84);
            cairo_stroke(cr);
            // Painted after the opening is cut and the operator is back to OVER, so it covers the
            // body beside the doorway.
            rect(cr, 283, 119, 46, 84);   // door pocket, opaque
            fillOutline(cr, shade(body, 0.8));
        }
        src(cr, k == ExpressCoach ? kBrass : Col{240, 220, 150});
        text(cr, lettering, 256, 120, 13, 0.5);
    } else if (k == BoxCar) {
        rect(cr, x0 + 2, 86, x1 - x0 - 4, 114);
        fillOutline(cr, body);
        src(cr, shade(body, 0.7));
        cairo_set_line_width(cr, 1.2);
        // The planks run across the whole side, because the door painted afterwards hides those
        // behind it.
        for (double x = x0 + 14; x < x1 - 4; x += 14) {
            cairo_move_to(cr, x, 88);
            cairo_line_to(cr, x, 198);
        }
        cairo_stroke(cr);
        rect(cr, x0 - 2, 80, x1 - x0 + 4, 8);
        fillOutline(cr, shade(body, 0.6));
        rect(cr, 216, 92, 80, 106);
        fillOutline(cr, shade(body, 0.9));
        src(cr, kOutline);
        cairo_set_line_width(cr, 2);
        cairo_move_to(cr, 216, 92);
        cairo_line_to(cr, 296, 198);
        cairo_move_to(cr, 296, 92);
        cairo_line_to(cr, 216, 198);
        cairo_stroke(cr);
        src(cr, {245, 240, 225});
        text(cr, lettering, 130, 130, 16, 0.5);
        text(cr, "40 TON", 390, 130, 13, 0.5);
    } else if (k == Tank) {
        rect(cr, x0 + 10, 180, x1 - x0 - 20, 20);
        fillOutline(cr, kFrame);
        // The barrel's lower edge at 184 overlaps the frame by 4, and the dome below reaches 2
        // units into its top. A corner radius of 38 on a height of 80 makes the ends almost round.
        roundRect(cr, x0 + 8, 104, x1 - x0 - 16, 80, 38);
        fillShaded(cr, body, 104, 184);
        rect(cr, 236, 84, 40, 22);
        fillOutline(cr, body);
        rect(cr, 230, 80, 52, 6);
        fillOutline(cr, kIron);
        src(cr, {40, 40, 40});
        cairo_set_line_width(cr, 2);
        for (double x : {140.0, 372.0}) {
            cairo_move_to(cr, x, 106);
            cairo_line_to(cr, x, 182);
        }
        cairo_stroke(cr);
        src(cr, {240, 240, 235});
        text(cr, lettering, 256, 150, 16, 0.5);
    } else {  // Gondola: low open sides with a heaped load
        cairo_new_path(cr);
        cairo_move_to(cr, x0 + 20, 150);
        // Builds the heap from a ripple of 8 and a broad hump of 10. Subtracting raises the line,
        // which therefore stays between rows 114 and 140, above the side panel at 146. That panel
        // then hides the flat base at 150.
        for (double x = x0 + 20; x <= x1 - 20; x += 12) cairo_line_to(cr, x, 132 - 8 * std::sin(x * 0.09) - 10 * std::sin((x - x0) / (x1 - x0) * M_PI));
        cairo_line_to(cr, x1 - 20, 150);
        cairo_close_path(cr);
        fillOutline(cr, {58, 56, 54});
        rect(cr, x0 + 2, 146, x1 - x0 - 4, 54);
        fillOutline(cr, body);
        src(cr, shade(body, 0.65));
        cairo_set_line_width(cr, 2);
        for (double x = x0 + 30; x < x1; x += 40) {
            cairo_move_to(cr, x, 148);
            cairo_line_to(cr, x, 198);
        }
        cairo_stroke(cr);
        src(cr, {245, 240, 225});
        text(cr, lettering, 256, 180, 15, 0.5);
    }
}

// ---- Top views (128 x 128, centred, 1 px = 0.4 ft, front toward +x) ----
void topLoco(const char* file, Col body) {
    Canvas c(128, 128);
    cairo_t* cr = c.cr;
    rect(cr, 29, 52, 72, 24);            // running board / frame, buffer beam to 101.5
    fillOutline(cr, kIron, 1.2);
    rect(cr, 99, 53, 3, 22);
    fillOutline(cr, {150, 30, 26}, 0.8);
    roundRect(cr, 44, 57, 56, 14, 6);    // boiler
    fillShaded(cr, body, 57, 71);
    rect(cr, 90, 57, 10, 14);            // smokebox
    fillOutline(cr, {60, 60, 64}, 1);
    circle(cr, 84, 64, 4.5);             // chimney
    fillOutline(cr, {40, 40, 44}, 1);
    circle(cr, 84, 64, 2.5);
    src(cr, {30, 28, 28});
    cairo_fill(cr);
    circle(cr, 66, 64, 4);               // dome
    fillOutline(cr, shade(body, 1.2), 1);
    roundRect(cr, 29, 53, 19, 22, 2);    // cab roof
    fillShaded(cr, shade(body, 0.8), 53, 75);
    save(c, file, Out::Masked);
}
void topTender(const char* file, Col body) {
    Canvas c(128, 128);
    cairo_t* cr = c.cr;
    roundRect(cr, 39, 52, 50, 24, 2);
    fillShaded(cr, body, 52, 76);
    roundRect(cr, 58, 55, 28, 18, 3);     // coal space, front of the tender
    fillOutline(cr, {44, 42, 40}, 1);
    // A fixed seed keeps the lumps independent of earlier urand() calls. A lump takes four draws,
    // so an extra one in the loop would change the lumps after it.
    seed(77);
    for (int i = 0; i < 40; i++) {
        circle(cr, 60 + urand() * 24, 57 + urand() * 14, 1 + urand() * 1.5);
        int gr = 58 + int(urand() * 34);
        src(cr, {gr, gr, gr + 4});
        cairo_fill(cr);
    }
    circle(cr, 47, 64, 4);                // water hatch
    fillOutline(cr, kIron, 1);
    save(c, file, Out::Masked);
}
void topCar(const char* file, CarKind k, Col body) {
    Canvas c(128, 128);
    cairo_t* cr = c.cr;
    const bool freight = k == BoxCar || k == Tank || k == Gondola;
    // Both lengths are centred on 64: freight covers 70 pixels and passenger cars 80.
    const double x0 = freight ? 29 : 24, x1 = freight ? 99 : 104;
    if (!freight) {
        roundRect(cr, x0, 52, x1 - x0, 24, 3);
        fillShaded(cr, k == ExpressCoach ? Col{76, 72, 70} : shade(body, 0.75), 52, 76);
        rect(cr, x0 + 6, 58, x1 - x0 - 12, 12);   // clerestory, plain where the marks go
        fillOutline(cr, k == ExpressCoach ? Col{96, 92, 88} : shade(body, 0.9), 1);
        for (double x : {56.0, 64.0, 72.0}) {
            circle(cr, x, 64, 1.5);
            src(cr, {60, 60, 60});
            cairo_fill(cr);
        }
        if (k == Mail || k == ExpressCoach) {
            rect(cr, x0 + 1, 52, x1 - x0 - 2, 2);
            src(cr, k == Mail ? Col{220, 200, 120} : kBrass);
            cairo_fill(cr);
            // Needs no new colour, because filling clears the path but leaves the source as set
            // for the first stripe.
            rect(cr, x0 + 1, 74, x1 - x0 - 2, 2);
            cairo_fill(cr);
        }
    } else if (k == BoxCar) {
        rect(cr, x0, 52, x1 - x0, 24);
        fillShaded(cr, body, 52, 76);
        rect(cr, x0, 62, x1 - x0, 4);          // walkway
        fillOutline(cr, {120, 100, 70}, 0.8);
    } else if (k == Tank) {
        rect(cr, x0 + 2, 54, x1 - x0 - 4, 20);
        fillOutline(cr, kFrame, 1);
        roundRect(cr, x0 + 3, 53, x1 - x0 - 6, 22, 10);
        fillShaded(cr, body, 53, 75);
        circle(cr, 64, 64, 6);
        fillOutline(cr, shade(body, 1.2), 1);
    } else {
        rect(cr, x0, 52, x1 - x0, 24);
        fillOutline(cr, body, 1.2);
        // The load is inset by 3, leaving a rim of body colour as the car's sides.
        rect(cr, x0 + 3, 55, x1 - x0 - 6, 18);
        fillOutline(cr, {60, 58, 56}, 1);
        seed(91);
        for (int i = 0; i < 90; i++) {
            circle(cr, x0 + 5 + urand() * (x1 - x0 - 10), 57 + urand() * 14, 1 + urand() * 1.6);
            int gr = 62 + int(urand() * 40);
            src(cr, {gr, gr, gr + 4});
            cairo_fill(cr);
        }
    }
    save(c, file, Out::Masked);
}

void wheels() {
    struct W { const char* file; double tread, boss; int spokes; };
    // The boss distance is about 0.58 of the tread radius, close to the crank-to-tread ratio in
    // kLocos, so the pins stay near the rods when these pictures are scaled down.
    for (W w : {W{"Grafix/WheelAmer.png", 50.7, 29.5, 16}, W{"Grafix/WheelCons.png", 47, 27, 14}, W{"Grafix/WheelExp2.png", 50.7, 29.5, 18}}) {
        Canvas c(128, 128);
        drawWheel(c.cr, 64, 64, w.tread, w.boss, w.spokes, {96, 92, 90});
        save(c, w.file, Out::Masked);
    }
    Canvas p(32, 32);
    drawWheel(p.cr, 16, 16, 14.5, 0, 8, {96, 92, 90});
    save(p, "Grafix/WheelPilot.png", Out::Masked);
}

void bells() {
    Canvas c(160, 32);
    cairo_t* cr = c.cr;
    for (int f = 0; f < 5; f++) {
        // The pivot, in the middle of a 32-pixel frame. The bell is drawn relative to it.
        double px = 32 * f + 16, py = 5;
        cairo_save(cr);
        // Confines drawing to this frame. At full swing a corner of the lip gets about 19 pixels
        // sideways from the pivot, past the 16 available, and would spill into the neighbouring
        // frame.
        rect(cr, 32 * f, 0, 32, 32);
        cairo_clip(cr);
        // Yoke: fixed.
        rect(cr, px - 11, 1, 22, 4);
        fillOutline(cr, kIron, 1);
        rect(cr, px - 2, 4, 4, 4);
        fillOutline(cr, kIron, 1);
        cairo_translate(cr, px, py);
        // The five frames turn by -0.56, -0.28, 0, 0.28 and 0.56 radians, so frame 2 hangs
        // straight. The yoke is drawn before the turn and stays still.
        cairo_rotate(cr, (f - 2) * 0.28);
        cairo_new_path(cr);
        cairo_move_to(cr, -3, 1);
        cairo_curve_to(cr, -7, 4, -6, 14, -10, 20);
        cairo_line_to(cr, 10, 20);
        cairo_curve_to(cr, 6, 14, 7, 4, 3, 1);
        cairo_close_path(cr);
        // The gradient is laid in the turned space, so its light band tilts with the bell.
        fillShaded(cr, kBrass, 1, 20);
        // Drops the clip, shift and turn together. Without it they would build up from frame to
        // frame.
        cairo_restore(cr);
    }
    save(c, "Grafix/LocoBells.png", Out::Masked);
}

void coal() {
    Canvas c(192, 48);
    cairo_t* cr = c.cr;
    seed(48);
    cairo_new_path(cr);
    cairo_move_to(cr, 2, 47);
    for (int x = 2; x <= 190; x += 6) {
        double hump = 30 * std::sin((x - 2) / 188.0 * M_PI);
        // The outline starts near row 36 at the ends and rises by up to 30 in the middle, to about
        // row 6. The random part lifts it by up to 5 more, which still fits the canvas.
        cairo_line_to(cr, x, 44 - 8 - hump - urand() * 5);
    }
    cairo_line_to(cr, 190, 47);
    cairo_close_path(cr);
    fillOutline(cr, {46, 46, 48}, 1.2);
    for (int i = 0; i < 160; i++) {
        double x = 6 + urand() * 180;
        // The same profile without the random part. Lumps begin 4 below it, so they mostly stay
        // inside the heap; in the middle y starts at 10 and is capped at 44.
        double top = 44 - 8 - 30 * std::sin((x - 2) / 188.0 * M_PI);
        double y = top + 4 + urand() * (44 - top);
        circle(cr, x, std::min(y, 44.0), 1.5 + urand() * 2);
        int g = 50 + int(urand() * 50);
        rgb(cr, g, g, g + 6);
        cairo_fill(cr);
    }
    // Comes last to cover lumps that hang below the heap and give it a straight lower edge.
    rect(cr, 0, 40, 192, 8);            // flat solid bottom
    src(cr, {44, 44, 46});
    cairo_fill(cr);
    save(c, "Grafix/CoalTend.png", Out::Masked);
}

void mailDoor() {
    Canvas c(64, 128);
    cairo_t* cr = c.cr;
    rect(cr, 1, 1, 62, 126);
    // The same red as the mail colour in makeVehicles(); change both together so that the door
    // matches the car.
    fillOutline(cr, {128, 36, 30});
    src(cr, {90, 24, 20});
    cairo_set_line_width(cr, 1.5);
    for (double y = 16; y < 126; y += 16) {
        cairo_move_to(cr, 4, y);
        cairo_line_to(cr, 60, y);
    }
    cairo_stroke(cr);
    rect(cr, 48, 56, 6, 16);
    fillOutline(cr, kSteel, 1);
    save(c, "Grafix/MailDoor.png", Out::Masked);
}

// The title locomotive: the 4-4-0 side model with its wheels and rods, on black.
void titleLoco() {
    Canvas c(560, 311);
    cairo_t* cr = c.cr;
    const Loco& L = kLocos[0];
    // The title panel shows only rows 36-275: the rail sits at row 266, wheels and all in view.
    cairo_translate(cr, 24, 14);
    src(cr, {90, 80, 64});
    // The -24 undoes the shift, so the track band starts at the left edge and spans all 560
    // columns.
    rect(cr, -24, 252, 560, 5);
    cairo_fill(cr);
    // Body first, then wheels, then rods, so the wheels cover the frame and the rods cross the
    // wheels.
    drawLocoSide(cr, L);
    // 0.58 * 35.5 is 20.59, practically the 20.6 that drawRods() uses as the crank, so the rods
    // end on the pins.
    for (double x : L.drivers) drawWheel(cr, x, L.driverRow, L.tread, 0.58 * L.tread, 16, {96, 92, 90});
    for (double x : L.pilots) drawWheel(cr, x, 236.5, 14.5, 0, 8, {96, 92, 90});
    drawRods(cr, L);
    save(c, "Grafix/LOCO440H.png", Out::Flat);
}

}  // namespace

// k counts from 1 to 4 and is not checked; other values index outside the tables.
LocoLayout locoLayout(int k) {
    const Loco& L = kLocos[k - 1];
    // These names must match tendSide in makeVehicles(), which writes the pictures.
    static const char* tenders[4] = {"Grafix/TendAmr2.png", "Grafix/TendMog2.png", "Grafix/TendCon2.png", "Grafix/TendExp2.png"};
    // Fits the wheel picture to the engine: the radius in kLocos divided by the one drawn in
    // wheels(). That is 35.5 / 50.7 = 0.7, 30.25 / 50.7 = 0.6 and 24 / 47 = 0.51. Changing either
    // radius means changing this too.
    static const double scales[4] = {0.7, 0.6, 0.51, 0.7};
    static const char* names[4] = {"4-4-0", "2-6-0", "2-8-0", "4-4-0 express"};
    return {L.side, tenders[k - 1], L.wheel, scales[k - 1], L.driverRow, L.drivers, L.pilots, names[k - 1]};
}

void makeVehicles() {
    // Tenders take the body colour of their engine, so recolouring a row in kLocos recolours both.
    const Col tend[4] = {kLocos[0].body, kLocos[1].body, kLocos[2].body, kLocos[3].body};
    const char* tendSide[4] = {"Grafix/TendAmr2.png", "Grafix/TendMog2.png", "Grafix/TendCon2.png", "Grafix/TendExp2.png"};
    const char* tendTop[4] = {"Grafix/TendReds.png", "Grafix/TendGren.png", "Grafix/TendBlue.png", "Grafix/TendExpr.png"};
    // One index ties together the engine, its tender colour and both tender file names, so the
    // three arrays above must keep the order of kLocos.
    for (int i = 0; i < 4; i++) {
        locoSide(kLocos[i]);
        topLoco(kLocos[i].top, kLocos[i].body);
        Canvas t(513, 128);
        drawTenderSide(t.cr, tend[i]);
        save(t, tendSide[i], Out::Masked);
        topTender(tendTop[i], tend[i]);
    }
    const Col red{150, 36, 30}, yellow{214, 176, 40}, green{40, 110, 50}, mail{128, 36, 30}, expr{70, 30, 36};
    struct Side { const char* file; CarKind k; Col c; const char* letters; };
    const Side sides[] = {
        {"Grafix/MailCarSide.png", Mail, mail, "RAILWAY MAIL"},   {"Grafix/BagRedSide.png", Baggage, red, "BAGGAGE"},
        {"Grafix/PasExpSide.png", ExpressCoach, expr, "EXPRESS"}, {"Grafix/PasRedSide.png", Coach, red, "RAVELSBY"},
        {"Grafix/BagGrnSide.png", Baggage, green, "BAGGAGE"},     {"Grafix/PasGrnSide.png", Coach, green, "RAVELSBY"},
        {"Grafix/BagYelSide.png", Baggage, yellow, "BAGGAGE"},    {"Grafix/PasYelSide.png", Coach, yellow, "RAVELSBY"},
        {"Grafix/FreightBox.png", BoxCar, {140, 70, 40}, "RAVELSBY"}, {"Grafix/GondSide.png", Gondola, {90, 70, 50}, "RVL"},
        {"Grafix/TankSide.png", Tank, {60, 62, 70}, "RAVELSBY OIL"},
    };
    for (const Side& s : sides) {
        Canvas c(512, 256);
        drawCarSide(c.cr, s.k, s.c, s.letters);
        save(c, s.file, Out::Masked);
    }
    topCar("Grafix/MailCarTop.png", Mail, mail);
    topCar("Grafix/PasExpTop.png", ExpressCoach, expr);
    topCar("Grafix/PasRedTop.png", Coach, red);
    topCar("Grafix/PasGrnTop.png", Coach, green);
    topCar("Grafix/PasYelTop.png", Coach, yellow);
    // The freight colours are repeated from the sides table and must be changed in both places to
    // keep side and top views alike.
    topCar("Grafix/FrBoxTop.png", BoxCar, {140, 70, 40});
    topCar("Grafix/GondTop.png", Gondola, {90, 70, 50});
    topCar("Grafix/TankTop.png", Tank, {60, 62, 70});
    wheels();
    bells();
    coal();
    mailDoor();
    titleLoco();
}

}  // namespace artgen
