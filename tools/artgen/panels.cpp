// Title lettering, the help page, the completion banners, the data bars, markers and the text windows.
#include <string>
#include <vector>

#include "tools/artgen/artgen.h"
#include "tools/artgen/canvas.h"

namespace artgen {

namespace {

// Word-wrapped paragraph; returns the baseline after the last line.
double para(cairo_t* cr, const std::string& s, double x, double y, double width, double size, bool bold = false,
            double lead = 1.35) {
    // Splits at spaces and drops empty words, so a doubled space inside a paragraph comes out as a
    // single one.
    std::vector<std::string> words;
    std::string w;
    for (char ch : s) {
        if (ch == ' ') {
            if (!w.empty()) words.push_back(w);
            w.clear();
        } else {
            w += ch;
        }
    }
    // The last word has no space after it to push it, so it is added here.
    if (!w.empty()) words.push_back(w);
    std::string line;
    for (const std::string& word : words) {
        std::string trial = line.empty() ? word : line + " " + word;
        // The width is tested with the new word already joined on. The second condition lets a
        // word wider than the column take a line of its own; without it an empty line would be
        // drawn and y moved down before such a word.
        if (textWidth(cr, trial, size, bold) > width && !line.empty()) {
            text(cr, line, x, y, size, 0, bold);
            // The step is size times lead: 15 at a lead of 1.25 moves 18.75 down, 18 at the
            // default 1.35 moves 24.3.
            y += size * lead;
            line = word;
        } else {
            line = trial;
        }
    }
    // The loop draws a line only when the next word overflows it, so the last one is still waiting
    // here. An empty paragraph draws nothing and returns y unchanged, and callers can chain the
    // result either way.
    if (!line.empty()) {
        text(cr, line, x, y, size, 0, bold);
        y += size * lead;
    }
    return y;
}

// One line of a key table: keys is drawn bold in the left column and what is wrapped beside it.
// The row arrays are passed as plain pointers, so their length has to travel separately.
struct KeyRow { const char* keys; const char* what; };

// The row count, 8, is written out in helpPage, controlsText and helpText; adding or removing a
// row means changing it in all three. The same holds for the three tables below, with 4, 4 and 3
// rows.
const KeyRow kDriving[] = {
    {"Right / Left", "regulator a step east / west (throttle -10 to +10); both together: 0"},
    {"Space", "brake on / off (also switches the robot driver off)"},
    {"S", "sander on / off"},
    {"P / Shift+P", "boiler pressure setting +10 / -10 (70 to 150)"},
    {"W (hold)", "whistle"},
    {"B", "bell on / off"},
    {"L", "lantern on / off"},
    {"F", "refuel water, coal and sand when standing with the fire out"},
};
const KeyRow kLine[] = {
    {"Up / Down", "switch preference: take the upper or lower track"},
    {"T / Shift+T", "turn the turntable in view one way / the other"},
    {"R", "robot driver on / off"},
    {"Tab / Shift+Tab", "next / previous train"},
};
const KeyRow kView[] = {
    {"Page Up / Page Down", "zoom out / in (four levels)"},
    {"A", "automatic view on / off"},
    {"C (hold)", "advance the time of day"},
    {"Mouse at an edge", "scroll the view along the line"},
};
const KeyRow kGame[] = {
    {"Enter", "replay the crash, after a crash"},
    {"H or F1", "open / close the help page"},
    {"Esc", "back to the title screen"},
};

// Draws a heading and n rows and returns the baseline for whatever follows, so that tables can be
// stacked by feeding y back in. The t colour serves the heading and descriptions, the k colour the
// keys. Only the description wraps, inside width - keyW, so keyW must be wide enough for the
// longest key name. At size 15 the heading is 18 high and the first row lies 26.1 below it.
double keyTable(cairo_t* cr, const char* title, const KeyRow* rows, int n, double x, double y, double keyW, double width,
                double size, int tr, int tg, int tb, int kr, int kg, int kb) {
    rgb(cr, tr, tg, tb);
    text(cr, title, x, y, size + 3, 0, true);
    y += (size + 3) * 1.45;
    for (int i = 0; i < n; i++) {
        // Drawing uses the context's current colour, so it is switched before the keys and back
        // before the description in each row.
        rgb(cr, kr, kg, kb);
        text(cr, rows[i].keys, x, y, size, 0, true);
        rgb(cr, tr, tg, tb);
        // The key shares its baseline with the first line of the description; para's result then
        // places the next row below the last wrapped line, however many there were.
        y = para(cr, rows[i].what, x + keyW, y, width - keyW, size, false, 1.25);
    }
    return y + size * 0.5;
}

// Paints the title lettering from back to front: sky band, track, shadow, name. The order matters,
// since each layer covers part of the one before.
void title() {
    Canvas c(700, 175);
    cairo_t* cr = c.cr;
    // A sky band with the name across it; only the middle rows show in the title panel.
    rect(cr, 0, 28, 700, 120);
    vgrad(cr, 28, 148, 40, 60, 110, 200, 120, 60);
    fillRect(cr, 0, 128, 700, 4, 60, 40, 30);
    // Ties 8 wide every 14 columns leave gaps of 6; they begin at row 132, right where the 4-row
    // rail drawn from row 128 ends.
    for (int x = 0; x < 700; x += 14) fillRect(cr, x, 132, 8, 4, 90, 70, 50);
    // The shadow goes first, three pixels right and down of the name and slightly transparent, so
    // that the bright lettering lands on top of it.
    rgb(cr, 30, 20, 10, 0.8);
    text(cr, "Ravelsby", 353, 109, 90, 0.5);
    rgb(cr, 255, 236, 170);
    text(cr, "Ravelsby", 350, 106, 90, 0.5);
    rgb(cr, 255, 250, 230);
    text(cr, "STEAM RAILWAY", 350, 145, 13, 0.5);
    save(c, "Grafix/RV4Title.png", Out::Flat);
}

// Lays out two columns, each with its own running baseline: y1 for the left one at x = 30, y2 for
// the right one at x = 530. Both are 460 wide, ending at 490 and 990, inside the frame. A longer
// row pushes down only the rest of its own column, and the columns must end above the frame's
// lower edge at row 606.
void helpPage() {
    Canvas c(1024, 640);
    cairo_t* cr = c.cr;
    rect(cr, 0, 0, 1024, 640);
    vgrad(cr, 0, 640, 34, 48, 40, 20, 28, 24);
    rgb(cr, 200, 170, 100);
    cairo_set_line_width(cr, 3);
    // The frame closes above the closing prompt, which the game's blinking bar follows at row 637.5.
    rect(cr, 8, 8, 1008, 598);
    cairo_stroke(cr);
    rgb(cr, 255, 230, 160);
    text(cr, "How to drive", 512, 50, 30, 0.5);
    const int tr = 235, tg = 235, tb = 225, kr = 255, kg = 210, kb = 110;
    double y1 = 92;
    y1 = keyTable(cr, "Driving", kDriving, 8, 30, y1, 150, 460, 15, tr, tg, tb, kr, kg, kb);
    y1 = keyTable(cr, "Switches, turntables, trains", kLine, 4, 30, y1 + 4, 150, 460, 15, tr, tg, tb, kr, kg, kb);
    double y2 = 92;
    // The key column is 170 here against 150 on the left, which leaves 290 for the descriptions
    // instead of 310.
    y2 = keyTable(cr, "View", kView, 4, 530, y2, 170, 460, 15, tr, tg, tb, kr, kg, kb);
    y2 = keyTable(cr, "Game", kGame, 3, 530, y2 + 4, 170, 460, 15, tr, tg, tb, kr, kg, kb);
    rgb(cr, tr, tg, tb);
    text(cr, "Coupling", 530, y2 + 8, 18, 0, true);
    y2 = para(cr, "Click a joint between two vehicles: a yellow ring means coupled, a red cross means free. "
                  "The vehicle on the east side must stand still.",
              530, y2 + 32, 460, 15);
    rgb(cr, 255, 230, 160);
    text(cr, "Press H, F1 or Esc to close this page", 706, 632, 16, 1.0);
    save(c, "Grafix/RV4Help.jpg", Out::FlatLift);
}

// Shared by both completion banners, which differ only in file name and the two lines of text. The
// 664 by 376 canvas is the size the registry gives for both files, so a change here needs one
// there.
void completed(const char* file, const char* caption, const char* line2) {
    Canvas c(664, 376);
    cairo_t* cr = c.cr;
    roundRect(cr, 2, 2, 660, 372, 18);
    vgrad(cr, 0, 376, 70, 40, 30, 36, 22, 18);
    rgb(cr, 220, 180, 90);
    cairo_set_line_width(cr, 4);
    roundRect(cr, 10, 10, 644, 356, 14);
    cairo_stroke(cr);
    rgb(cr, 255, 225, 140);
    text(cr, caption, 332, 92, 40, 0.5);
    rgb(cr, 240, 235, 220);
    text(cr, line2, 332, 132, 20, 0.5, false);
    // Plain band where the high-score banner lands.
    fillRect(cr, 220, 152, 226, 52, 52, 32, 24);
    rgb(cr, 240, 235, 220);
    text(cr, "Esc: back to the title", 332, 300, 24, 0.5);
    save(c, file, Out::FlatLift);
}

// The whole canvas is filled dark, then a lighter rectangle inset by 2 leaves a rim two pixels
// wide.
void highScore() {
    Canvas c(207, 38);
    cairo_t* cr = c.cr;
    fillRect(cr, 0, 0, 207, 38, 120, 20, 20);
    fillRect(cr, 2, 2, 203, 34, 170, 30, 26);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);  // crisp under the mask test too
    rgb(cr, 255, 220, 80);
    text(cr, "HIGH SCORE", 103.5, 28, 24, 0.5);
    save(c, "Grafix/HighScore.png", Out::FlatLift);
}

// Draws the bar in three versions that share their geometry and differ only in the labels of the
// clock box and the last box. Live figures are not drawn here; the boxes are left empty for them.
void dataBar(const char* file, const char* clockLabel, const char* lastLabel) {
    Canvas c(1920, 68);
    cairo_t* cr = c.cr;
    rect(cr, 0, 0, 1920, 68);
    // The gradient starts at row 9 because the strip painted next covers rows 0 to 8.
    vgrad(cr, 9, 68, 64, 74, 70, 40, 46, 44);
    fillRect(cr, 0, 0, 1920, 9, 236, 226, 196);    // the strip the locomotive marks slide along
    fillRect(cr, 0, 8, 1920, 1, 150, 140, 120);
    // Marks stand 129 apart, symmetrical about the middle: k = 8 gives column 960. The sixteen
    // steps span 2064, wider than the canvas, so k = 0 at -72 and k = 16 at 1992 are clipped away
    // and fifteen marks show, from 57 to 1863.
    for (int k = 0; k <= 16; k++) fillRect(cr, 960 - 1032 + k * 129, 1, 1, 6, 170, 160, 140);
    // Painted after the gradient so that it replaces the gradient's last two rows.
    fillRect(cr, 0, 66, 1920, 2, 40, 46, 44);        // plain last rows
    // A column range on the bar. The label is centred above the range and box asks for a frame
    // round it; the two are independent, so an entry with an empty label and no box draws nothing.
    struct Field { const char* label; double x0, x1; bool box; };
    const Field f[] = {
        {"", 18, 82, false},         {"WATER", 91, 157, true},    {"COAL", 219, 285, true},
        {"SAND", 343, 409, true},    {"", 421, 432, true},         {"GRADE", 500, 580, false},
        {"SWITCH", 649, 713, false}, {"BRAKE", 780, 844, false},   {"", 850, 918, false},
        {"TRAIN", 920, 1000, true},  {"", 1020, 1090, false},      {"THROTTLE", 1104, 1172, true},
        {"SPEED", 1272, 1352, true}, {"PRESSURE", 1440, 1512, true}, {clockLabel, 1604, 1730, true},
        {lastLabel, 1762, 1862, true}, {"", 1838, 1902, false},
    };
    for (const Field& fd : f) {
        if (fd.box) {
            // The frame takes rows 29 to 61, below the label's baseline at row 23 and clear of the
            // plain rows that start at 66.
            roundRect(cr, fd.x0, 29, fd.x1 - fd.x0, 32, 4);
            rgb(cr, 22, 26, 25);
            // Keeps the path after filling, so the stroke below can outline the same shape.
            cairo_fill_preserve(cr);
            rgb(cr, 150, 130, 80);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
        // Tests the first character, so an empty label is skipped; labels must therefore not be
        // null. WATER, with the range 91 to 157, is centred on column 124.
        if (*fd.label) {
            rgb(cr, 230, 225, 200);
            text(cr, fd.label, (fd.x0 + fd.x1) / 2, 23, 12, 0.5);
        }
    }
    // Columns 500-580 stay plain: the grade bar tilts there under its figure.
    save(c, file, Out::FlatLift);
}

// Puts four arrowheads side by side in cells 64 wide, in the order of the point table. Each keeps
// at least 10 pixels from its cell's edges, so the outlines do not run into a neighbouring cell.
void triangle() {
    Canvas c(256, 64);
    cairo_t* cr = c.cr;
    // down, up, right, left
    const double pts[4][6] = {{10, 16, 54, 16, 32, 52}, {10, 48, 54, 48, 32, 12}, {16, 10, 16, 54, 52, 32}, {48, 10, 48, 54, 12, 32}};
    // Each row of pts holds three x, y pairs relative to its cell. For k = 2 the cell starts at
    // 128, so the points are (144, 10), (144, 54) and (180, 32): an arrow to the right.
    for (int k = 0; k < 4; k++) {
        cairo_move_to(cr, 64 * k + pts[k][0], pts[k][1]);
        cairo_line_to(cr, 64 * k + pts[k][2], pts[k][3]);
        cairo_line_to(cr, 64 * k + pts[k][4], pts[k][5]);
        // Without closing the path the stroke would leave out the side from the third point back
        // to the first.
        cairo_close_path(cr);
        rgb(cr, 215, 215, 210);
        cairo_fill_preserve(cr);
        rgb(cr, 90, 90, 90);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    save(c, "Grafix/Triangle.png", Out::Masked);
}

// Draws an octagon with a light rim and the word BRAKE in it. The ground outside stays unpainted,
// and the picture is saved as Masked like the triangles, not FlatLift like the full panels.
void stopSign() {
    Canvas c(64, 64);
    cairo_t* cr = c.cr;
    // The data bar draws the sign centred 47 rows down its 68: centred a row high, 37 across the
    // flats, its rim ends at bar row 65, above the bar's plain last rows and the viewport's edge.
    constexpr double kCentreY = 31, kRadius = 20;
    // The half step puts the first corner at 22.5 degrees, so the octagon rests on a flat side
    // instead of a point. Its sides lie 20 * cos(22.5°), about 18.5, from the centre: the lower
    // one at 49.5, or 50.5 with half the rim. That is 18.5 below the canvas middle, which at bar
    // row 47 gives 65.5.
    for (int i = 0; i < 8; i++) {
        double a = (i + 0.5) * M_PI / 4;
        double x = 32 + kRadius * std::cos(a), y = kCentreY + kRadius * std::sin(a);
        // The first corner opens the path and the other seven extend it.
        i ? cairo_line_to(cr, x, y) : cairo_move_to(cr, x, y);
    }
    cairo_close_path(cr);
    rgb(cr, 200, 30, 25);
    cairo_fill_preserve(cr);
    rgb(cr, 245, 240, 235);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    rgb(cr, 250, 250, 250);
    text(cr, "BRAKE", 32, kCentreY + 3.5, 9.5, 0.5);
    save(c, "Grafix/Stop.png", Out::Masked);
}

// Sets the same key tables as the help page in one column on a light page, then explains the mouse
// and the data bar. One y runs through the whole page, each block starting from the value the last
// one returned, so the blocks must stay in reading order.
void controlsText() {
    Canvas c(816, 1056);
    cairo_t* cr = c.cr;
    fillRect(cr, 0, 0, 816, 1056, 252, 250, 244);
    rgb(cr, 40, 30, 20);
    text(cr, "Controls", 408, 56, 32, 0.5);
    double y = 100;
    const int tr = 30, tg = 30, tb = 30, kr = 120, kg = 30, kb = 20;
    // With 190 for the keys, the descriptions wrap at 530. Later tables start 8 lower than the
    // returned baseline, to set the groups apart.
    y = keyTable(cr, "Driving", kDriving, 8, 48, y, 190, 720, 17, tr, tg, tb, kr, kg, kb);
    y = keyTable(cr, "Switches, turntables and trains", kLine, 4, 48, y + 8, 190, 720, 17, tr, tg, tb, kr, kg, kb);
    y = keyTable(cr, "View", kView, 4, 48, y + 8, 190, 720, 17, tr, tg, tb, kr, kg, kb);
    y = keyTable(cr, "Game", kGame, 3, 48, y + 8, 190, 720, 17, tr, tg, tb, kr, kg, kb);
    rgb(cr, tr, tg, tb);
    text(cr, "Mouse", 48, y + 12, 20, 0, true);
    // The heading sits at y + 12 and the paragraph at y + 42, thirty rows below it. The paragraphs
    // that follow without a heading add only 6.
    y = para(cr, "Click the joint between two vehicles to couple or uncouple them. A yellow ring marks a coupled "
                 "joint, a red cross a free one. The vehicle on the east side of the joint must be standing still.",
             48, y + 42, 720, 17);
    y = para(cr, "Move the mouse to the left or right edge of the screen to scroll the view along the line; "
                 "press A to let the view follow your train again.",
             48, y + 6, 720, 17);
    y = para(cr, "The turntable only turns when it is in view and nothing is crashed; a deck stops lined up with "
                 "a stall track and flips the locomotive when it has turned half way round.",
             48, y + 6, 720, 17);
    rgb(cr, tr, tg, tb);
    text(cr, "The data bar", 48, y + 12, 20, 0, true);
    // The text goes through the fields in the order dataBar lays them out, so moving a field there
    // means moving its phrase here.
    y = para(cr, "From left to right: the west approach warning; water, coal and sand left; the sander; the grade "
                 "under the train; the switch preference; the brake; AUTO when the view follows the train; the "
                 "train you drive (ROBO when the robot drives it); SLIP when the wheels spin; the throttle; the speed "
                 "(red when too fast for the bend ahead); the boiler pressure; the clock or the schedule; the frame "
                 "rate or the score; the east approach warning. The marks along the top strip show where each "
                 "locomotive is on the line.",
             48, y + 42, 720, 17);
    save(c, "Grafix/ControlsText.png", Out::Flat);
}

// Writes the long manual as a single column on one tall canvas. The height is fixed at 5600, as in
// the registry, and does not grow with the text: added paragraphs must still end above that row,
// or cairo clips them.
void helpText() {
    Canvas c(850, 5600);
    cairo_t* cr = c.cr;
    fillRect(cr, 0, 0, 850, 5600, 252, 250, 244);
    const double x = 48, w = 740, s = 18;
    double y = 70;
    // Opens a section: 18 extra above the heading, 40 below it. It leaves the body colour set,
    // which the paragraphs rely on, since p does not choose a colour itself.
    auto head = [&](const char* h) {
        y += 18;
        rgb(cr, 110, 30, 20);
        text(cr, h, x, y, 26, 0, true);
        y += 40;
        rgb(cr, 30, 30, 30);
    };
    // Captures y by reference, so each call starts where the last one stopped, with a gap of 10
    // added after the paragraph.
    auto p = [&](const char* t) { y = para(cr, t, x, y, w, s) + 10; };
    rgb(cr, 40, 30, 20);
    text(cr, "Ravelsby: how to play", 425, y, 34, 0.5);
    y += 50;
    head("The line");
    p("Ravelsby is a single main line about 30,000 feet long, from WestPort in the west to EsterBurg in the east, "
      "with passing loops, sidings, stations, eight tunnels and a roundhouse with a turntable at each end. "
      "The view shows the line from above; the close-up strip shows your train from the side.");
    p("Where tracks divide, the switch preference (Up and Down arrows) decides which way your train goes: Up takes "
      "the track toward the top of the screen, Down the one toward the bottom.");
    head("Playing");
    p("In the PLAY game you drive freely. The Right arrow moves the regulator a step toward the east (the right of "
      "the screen), the Left arrow toward the west, whichever way the locomotive faces: the throttle box is green "
      "while it drives the locomotive forward, red in reverse. Space puts the brake on and off. Watch the speed: "
      "too fast on a bend and the train leaves the rails. The speed box turns red as a warning.");
    p("A second train may run on the line under a robot driver. Tab changes which train you control. R gives your "
      "own train to the robot driver, and Space takes it back.");
    head("Steam, water, coal and sand");
    p("The engine needs water and coal; the sander needs sand. The data bar shows what is left of each. Boiler "
      "pressure follows the pressure setting (P raises it, Shift+P lowers it); a higher pressure pulls harder "
      "and burns more.");
    p("On a wet or steep rail the wheels may slip: SLIP lights up in the data bar. Use the sander (S) and ease the "
      "regulator.");
    p("Fuel stops stand beside the main line and the loops near most stations. Stop the tender under the chute: "
      "water, coal and sand are loaded while the train stands there. If the fire goes out away from a fuel stop, "
      "stand still and press F to refuel: each press adds a fifth of each supply.");
    head("Dispatcher");
    p("Lettered cars stand about the line. Each letter belongs to a spot marked with the same letter. Bring each "
      "lettered car to its spot, or to the end zone at the far end of the line, and leave it there uncoupled: "
      "every delivery scores 20 points.");
    p("Coupling or uncoupling a lettered car scores +10 or -10. Refuelling with F costs 20 points, and asking for "
      "a crash replay costs 40. The robot driver refuses to drive a train that holds lettered cars.");
    p("The game is complete when a lettered car is left in the end zone with no other lettered car within 2400 "
      "feet of it; the completion banner shows your score and the high score.");
    head("MailTrain");
    p("The mail car calls at the mail stops along the line; the last one, at the far end, completes the game. Stop "
      "with the mail car inside the frame of the stop and stand, at under 2 feet a second, for five seconds: the "
      "bell rings while the mail is loaded. Each stop scores 30 points.");
    p("The schedule bonus grows with the distance the mail car runs and falls by one every second; what is left "
      "is added, in whole tens, at the last stop. The Phantom Express appears at one end of the main line, runs "
      "it under its robot driver and vanishes at the other; its first run comes toward you.");
    head("Turntables and roundhouses");
    p("At each end of the line a turntable turns locomotives round and sends them into the roundhouse stalls. "
      "Drive onto the deck, stop in the middle and press T or Shift+T. The deck stops when it lines up with a "
      "stall track; past half a turn the locomotive faces the other way.");
    head("Crashes and the replay");
    p("A derailment or collision is a crash: every train brakes to a stand. Press Enter to watch the last seconds "
      "run backwards and play on from just before the crash, or Esc to return to the title screen.");
    head("Night and weather");
    p("With the day-and-night option on, the day passes as you play; C moves the time of day on. At night the "
      "stations, lamps and head lamps light up; L switches your lantern. Rain and snow come and go along the line: "
      "a wet rail gives less grip.");
    head("Options and set-up");
    p("Ravelsby Options: BASICS (SAVE on QUIT, Scroll AUTO [A], Brake-Throttle Link), SOUND (Loco Chugging, "
      "Other Sounds), BOILER, WATER-COAL-SAND (Fixed Amounts or Variable Levels), SPEED (MPH or KPH), GRADE (Flat, "
      "Normal, Steep or Extreme Slope), SHOW (Loco Smoke, Car Shadows), WEATHER (Clear or Mixed), LIGHT (Daylight or "
      "Day or Night) and ROBO TRAINS (Slow, Medium or Fast).");
    p("Ravelsby Setup (PLAY): the locomotive, the number and type of cars, the starting station from WestPort to "
      "EsterBurg, the direction, and a second train. Ravelsby  Dispatcher and Ravelsby  MailTrain set up those two "
      "games; they start at WestPort or EsterBurg. Ravelsby Full-Screen PLAY chooses the resolution and the "
      "graphics driver.");
    p("With SAVE on QUIT off, leaving asks: SAVE Game before Quitting?");
    p("Your game is kept when you leave: the next start carries on where you stopped, unless you begin a new game.");
    head("Keys");
    // The arrays decay to pointers in this list, so their lengths are lost and have to be
    // recovered below.
    for (const KeyRow* t : {kDriving, kLine, kView, kGame}) {
        // Picks the row count by comparing pointers: 8 for kDriving, 3 for kGame, 4 for both kLine
        // and kView. A count above the table's real length would read past its end.
        int n = t == kDriving ? 8 : t == kGame ? 3 : 4;
        for (int i = 0; i < n; i++) {
            rgb(cr, 110, 30, 20);
            text(cr, t[i].keys, x, y, s, 0, true);
            rgb(cr, 30, 30, 30);
            // Descriptions start 210 to the right of the keys and wrap at 740 - 210 = 530; the 4
            // added separates the rows.
            y = para(cr, t[i].what, x + 210, y, w - 210, s) + 4;
        }
    }
    save(c, "Grafix/HelpText5.png", Out::Flat);
}

}  // namespace

// Produces the twelve pictures of this group. Each maker opens its own canvas and saves it under a
// name spelt as in the registry, so none of them draws on another's result. The three data bars
// come from one routine and differ in two labels: clock with frames, clock with score, schedule
// with score.
void makePanels() {
    title();
    helpPage();
    completed("Grafix/DspComp.png", "DISPATCHER COMPLETED", "Every lettered car delivered.");
    completed("Grafix/MailComp.png", "MAILTRAIN COMPLETED", "The mail is in.");
    highScore();
    dataBar("Grafix/DataBarX.png", "CLOCK", "FRAMES");
    dataBar("Grafix/DataBarY.png", "CLOCK", "SCORE");
    dataBar("Grafix/DataBarZ.png", "SCHEDULE", "SCORE");
    triangle();
    stopSign();
    controlsText();
    helpText();
}

}  // namespace artgen
