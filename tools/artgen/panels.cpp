// Title lettering, the help page, the completion banners, the data bars, markers and the text windows.
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tools/artgen/artgen.h"
#include "tools/artgen/canvas.h"

namespace artgen {

namespace {

// Word-wrapped paragraph; returns the baseline after the last line.
double para(cairo_t* cr, const std::string& s, double x, double y, double width, double size, bool bold = false,
            double lead = 1.35) {
    // Splitting on spaces drops empty words, so a double space in the source text is set as a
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
        // The test for an empty line lets a word wider than the column stand alone and overhang,
        // instead of first setting a blank line. The text takes whatever colour the caller set
        // last.
        if (textWidth(cr, trial, size, bold) > width && !line.empty()) {
            text(cr, line, x, y, size, 0, bold);
            y += size * lead;
            line = word;
        } else {
            line = trial;
        }
    }
    // The last line is still pending when the words run out. At size 15 and lead 1.35, two lines
    // from y = 100 sit at 100 and 120.25 and the result is 140.5. An empty string draws nothing
    // and returns y unchanged.
    if (!line.empty()) {
        text(cr, line, x, y, size, 0, bold);
        y += size * lead;
    }
    return y;
}

// One row of a key table: the keys go in bold at the left and are not wrapped, the explanation
// wraps in the column beside them.
struct KeyRow { const char* keys; const char* what; };

// The four key tables are shared by the help page and the controls sheet. Both pass the row counts
// as plain numbers (8, 4, 4 and 3), so a row added or removed here needs the count changed in
// helpPage and in controlsText.
const KeyRow kDriving[] = {
    {"Right / Left", "regulator a step east / west (throttle -10 to +10); both together: 0"},
    {"Space", "brake on / off (also takes the train back from the robot driver, except in MailTrain)"},
    {"S", "sander on / off"},
    {"P / Shift+P", "boiler pressure setting +10 / -10 (70 to 150)"},
    {"W (hold)", "whistle"},
    {"B", "bell on / off"},
    {"L", "lantern on / off"},
    {"F", "standing with the fire out: 20 % more water, coal and sand (-20 points in Dispatcher and MailTrain)"},
};
const KeyRow kLine[] = {
    {"Up / Down", "switch preference: take the upper or lower track"},
    {"T / Shift+T", "turn the turntable in view one way / the other"},
    {"R", "robot driver on / off"},
    {"Tab / Shift+Tab", "next / previous train"},
};
const KeyRow kView[] = {
    {"Page Up / Page Down", "zoom the view from above out / in, four levels (the close-up the other way)"},
    {"A", "automatic view on / off"},
    {"C (hold)", "advance the time of day (PLAY, with day and night on)"},
    {"Mouse at an edge", "scroll the view along the line (over the close-up view: along the train)"},
};
const KeyRow kGame[] = {
    {"Enter", "replay the crash, after a crash"},
    {"H or F1", "open / close the help page"},
    {"Esc", "back to the title screen"},
};

// Sets a heading and its rows downward from baseline y and returns the baseline for whatever
// follows, so tables can be chained. The t colour serves the heading and the explanations, the k
// colour the keys. keyW has to hold the widest key name, since the explanation starts at x + keyW
// regardless.
double keyTable(cairo_t* cr, const char* title, const KeyRow* rows, int n, double x, double y, double keyW, double width,
                double size, int tr, int tg, int tb, int kr, int kg, int kb) {
    rgb(cr, tr, tg, tb);
    text(cr, title, x, y, size + 3, 0, true);
    // At size 15 a heading at 92 puts the first row at 92 + 18 * 1.45 = 118.1.
    y += (size + 3) * 1.45;
    for (int i = 0; i < n; i++) {
        rgb(cr, kr, kg, kb);
        text(cr, rows[i].keys, x, y, size, 0, true);
        rgb(cr, tr, tg, tb);
        // The explanation starts on the baseline of its keys, and the y that para returns becomes
        // the next row, so a wrapped explanation pushes the later rows down.
        y = para(cr, rows[i].what, x + keyW, y, width - keyW, size, false, 1.25);
    }
    // Half a line of air, on top of the line step para has already added.
    return y + size * 0.5;
}

// Paints back to front: sky, ground strip, sleepers, then lettering, each covering what lies under
// it.
void title() {
    Canvas c(700, 175);
    cairo_t* cr = c.cr;
    // A sky band with the name across it; only the middle rows show in the title panel.
    rect(cr, 0, 28, 700, 120);
    // The gradient runs over the same rows, 28 to 148, as the rectangle just laid down as its
    // path.
    vgrad(cr, 28, 148, 40, 60, 110, 200, 120, 60);
    fillRect(cr, 0, 128, 700, 4, 60, 40, 30);
    // Sleepers 8 wide every 14 columns leave gaps of 6; 50 of them span the 700 columns.
    for (int x = 0; x < 700; x += 14) fillRect(cr, x, 132, 8, 4, 90, 70, 50);
    // The dark copy goes first, 3 right and 3 down of the light one, so that it shows only as a
    // shadow.
    rgb(cr, 30, 20, 10, 0.8);
    text(cr, "Ravelsby", 353, 109, 90, 0.5);
    rgb(cr, 255, 236, 170);
    text(cr, "Ravelsby", 350, 106, 90, 0.5);
    rgb(cr, 255, 250, 230);
    // Baseline 145 keeps this line just inside the band, which ends at row 148.
    text(cr, "STEAM RAILWAY", 350, 145, 13, 0.5);
    save(c, "Grafix/RV4Title.png", Out::Flat);
}

// Two columns, each with its own running baseline: the left one covers 30 to 490 and the right one
// 530 to 990. Longer text in one column leaves the other where it is.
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
    // With 150 of the 460 columns given to the keys, the explanations wrap at 310.
    y1 = keyTable(cr, "Driving", kDriving, 8, 30, y1, 150, 460, 15, tr, tg, tb, kr, kg, kb);
    y1 = keyTable(cr, "Switches, turntables, trains", kLine, 4, 30, y1 + 4, 150, 460, 15, tr, tg, tb, kr, kg, kb);
    double y2 = 92;
    y2 = keyTable(cr, "View", kView, 4, 530, y2, 170, 460, 15, tr, tg, tb, kr, kg, kb);
    y2 = keyTable(cr, "Game", kGame, 3, 530, y2 + 4, 170, 460, 15, tr, tg, tb, kr, kg, kb);
    rgb(cr, tr, tg, tb);
    text(cr, "Coupling", 530, y2 + 8, 18, 0, true);
    // The paragraph starts 24 rows under its heading, both measured from where the Game table
    // ended.
    y2 = para(cr, "Click a joint between two vehicles: a yellow ring means coupled, a red cross means free. "
                  "The vehicle on the east side must stand still.",
              530, y2 + 32, 460, 15);
    rgb(cr, 255, 230, 160);
    // Alignment 1.0 makes 706 the right end of the prompt, so a change of wording moves its left
    // end and not the place where the bar follows.
    text(cr, "Press H, F1 or Esc to close this page", 706, 632, 16, 1.0);
    save(c, "Grafix/RV4Help.jpg", Out::FlatLift);
}

// Draws a completion banner; the two games differ only in file name, caption and second line. The
// fixed layout expects both texts to fit on one line inside the frame, because neither is wrapped.
void completed(const char* file, const char* caption, const char* line2) {
    Canvas c(664, 376);
    cairo_t* cr = c.cr;
    roundRect(cr, 2, 2, 660, 372, 18);
    vgrad(cr, 0, 376, 70, 40, 30, 36, 22, 18);
    rgb(cr, 220, 180, 90);
    cairo_set_line_width(cr, 4);
    // The gold frame lies 8 inside the panel's edge, with a smaller corner radius so that the
    // curves run roughly parallel.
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

// At 207 by 38 this fits the plain band of 226 by 52 that completed() leaves for it, with 19
// columns and 14 rows to spare. A larger banner would need a larger band there.
void highScore() {
    Canvas c(207, 38);
    cairo_t* cr = c.cr;
    fillRect(cr, 0, 0, 207, 38, 120, 20, 20);
    // The lighter fill is inset by 2 on each side, which leaves the first fill showing as a
    // border.
    fillRect(cr, 2, 2, 203, 34, 170, 30, 26);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);  // crisp under the mask test too
    rgb(cr, 255, 220, 80);
    text(cr, "HIGH SCORE", 103.5, 28, 24, 0.5);
    save(c, "Grafix/HighScore.png", Out::FlatLift);
}

// Draws one data bar background; the modes differ only in the captions of the clock field and the
// one after it. The readings are not part of it: dataBarFigure shows where they go, and its
// coordinates repeat the field positions used here.
void dataBar(const char* file, const char* clockLabel, const char* lastLabel) {
    Canvas c(1920, 68);
    cairo_t* cr = c.cr;
    rect(cr, 0, 0, 1920, 68);
    // The gradient starts at row 9 because the light strip covers the rows above.
    vgrad(cr, 9, 68, 64, 74, 70, 40, 46, 44);
    fillRect(cr, 0, 0, 1920, 9, 236, 226, 196);    // the strip the locomotive marks slide along
    fillRect(cr, 0, 8, 1920, 1, 150, 140, 120);
    // Ticks stand at -72 + 129 * k, so k = 8 falls on the middle, 960, while k = 0 (-72) and k =
    // 16 (1992) lie off the picture. This is the scale of the marks in dataBarFigure: one tick for
    // every 1920 units of position.
    for (int k = 0; k <= 16; k++) fillRect(cr, 960 - 1032 + k * 129, 1, 1, 6, 170, 160, 140);
    fillRect(cr, 0, 66, 1920, 2, 40, 46, 44);        // plain last rows
    // A field spans columns x0 to x1. box draws a dark framed well for a reading, and a label is
    // centred over the span; a field with neither draws nothing and only records the space that is
    // taken.
    struct Field { const char* label; double x0, x1; bool box; };
    // Moving a field also means moving its sample reading in dataBarFigure, and the cuts there if
    // the gaps around columns 615 or 1260 shift.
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
            roundRect(cr, fd.x0, 29, fd.x1 - fd.x0, 32, 4);
            rgb(cr, 22, 26, 25);
            // The preserving fill keeps the path, so the same rounded outline can be stroked next.
            cairo_fill_preserve(cr);
            rgb(cr, 150, 130, 80);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
        // An empty label is skipped; the pointer itself has to be valid, since its first character
        // is read.
        if (*fd.label) {
            rgb(cr, 230, 225, 200);
            // WATER, from 91 to 157, is centred on 124. Baseline 23 leaves the caption clear of
            // the box, which starts at row 29.
            text(cr, fd.label, (fd.x0 + fd.x1) / 2, 23, 12, 0.5);
        }
    }
    // Columns 500-580 stay plain: the grade bar tilts there under its figure.
    save(c, file, Out::FlatLift);
}

// Four arrows side by side in cells of 64 by 64, picked by cell number, so their order must match
// the numbers dataBarFigure passes to its cell helper.
void triangle() {
    Canvas c(256, 64);
    cairo_t* cr = c.cr;
    // down, up, right, left
    const double pts[4][6] = {{10, 16, 54, 16, 32, 52}, {10, 48, 54, 48, 32, 12}, {16, 10, 16, 54, 52, 32}, {48, 10, 48, 54, 12, 32}};
    // Cell k starts at column 64 * k: the right arrow, k = 2, has its corners at (144, 10), (144,
    // 54) and (180, 32). The points keep at least 10 from the cell's edges, which leaves room for
    // the outline.
    for (int k = 0; k < 4; k++) {
        cairo_move_to(cr, 64 * k + pts[k][0], pts[k][1]);
        cairo_line_to(cr, 64 * k + pts[k][2], pts[k][3]);
        cairo_line_to(cr, 64 * k + pts[k][4], pts[k][5]);
        cairo_close_path(cr);
        rgb(cr, 215, 215, 210);
        cairo_fill_preserve(cr);
        rgb(cr, 90, 90, 90);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    save(c, "Grafix/Triangle.png", Out::Masked);
}

// Draws an octagon in a 64 by 64 cell, placed so that it stays clear of the data bar's last rows.
void stopSign() {
    Canvas c(64, 64);
    cairo_t* cr = c.cr;
    // The data bar draws the sign centred 47 rows down its 68: centred a row high, 37 across the
    // flats, its rim ends at bar row 65, above the bar's plain last rows and the viewport's edge.
    constexpr double kCentreY = 31, kRadius = 20;
    for (int i = 0; i < 8; i++) {
        // The half step puts the first corner at 22.5 degrees, so flat sides lie at top and
        // bottom. The lower flat is at 31 + 18.5 = 49.5, or 50.5 with the rim; the sign's cell
        // starts at bar row 15, which gives 65.5. Without the half step a corner would point down
        // and the rim would reach row 67.
        double a = (i + 0.5) * M_PI / 4;
        double x = 32 + kRadius * std::cos(a), y = kCentreY + kRadius * std::sin(a);
        // The first corner starts the path and the other seven extend it; closing it draws the
        // eighth side.
        i ? cairo_line_to(cr, x, y) : cairo_move_to(cr, x, y);
    }
    cairo_close_path(cr);
    rgb(cr, 200, 30, 25);
    cairo_fill_preserve(cr);
    rgb(cr, 245, 240, 235);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    rgb(cr, 250, 250, 250);
    // The baseline sits 3.5 under the centre so that the capitals look centred in height.
    text(cr, "BRAKE", 32, kCentreY + 3.5, 9.5, 0.5);
    save(c, "Grafix/Stop.png", Out::Masked);
}

// Sets the same key tables as the help page in a single column from 48 to 768, followed by
// paragraphs on the mouse and the data bar. The type size is fixed, so added text moves everything
// after it down the 1056-row page.
void controlsText() {
    Canvas c(816, 1056);
    cairo_t* cr = c.cr;
    fillRect(cr, 0, 0, 816, 1056, 252, 250, 244);
    rgb(cr, 40, 30, 20);
    text(cr, "Controls", 408, 56, 32, 0.5);
    double y = 100;
    const int tr = 30, tg = 30, tb = 30, kr = 120, kg = 30, kb = 20;
    // Each table returns where it ended and the next starts 8 below, so the order of these calls
    // is the order on the page.
    y = keyTable(cr, "Driving", kDriving, 8, 48, y, 190, 720, 16, tr, tg, tb, kr, kg, kb);
    y = keyTable(cr, "Switches, turntables and trains", kLine, 4, 48, y + 8, 190, 720, 16, tr, tg, tb, kr, kg, kb);
    y = keyTable(cr, "View", kView, 4, 48, y + 8, 190, 720, 16, tr, tg, tb, kr, kg, kb);
    y = keyTable(cr, "Game", kGame, 3, 48, y + 8, 190, 720, 16, tr, tg, tb, kr, kg, kb);
    rgb(cr, tr, tg, tb);
    text(cr, "Mouse", 48, y + 12, 20, 0, true);
    // The text starts at y + 38, which is 26 under the heading at y + 12; the later paragraphs of
    // the section add only 6.
    y = para(cr, "Click the joint between two vehicles to couple or uncouple them. A yellow ring marks a coupled "
                 "joint, a red cross a free one. The vehicle on the east side of the joint must be standing still.",
             48, y + 38, 720, 16);
    y = para(cr, "Move the mouse to the left or right edge of the screen to scroll the view from above along the "
                 "line or, with the pointer over the close-up view, that view along the train. The view from above "
                 "comes back to the train once the train moves or the pointer leaves that view.",
             48, y + 6, 720, 16);
    y = para(cr, "The turntable only turns when it is in view and nothing is crashed; each press turns the deck "
                 "to the next lined-up track, and turning it across reverses the locomotive and tender on it.",
             48, y + 6, 720, 16);
    rgb(cr, tr, tg, tb);
    text(cr, "The data bar", 48, y + 12, 20, 0, true);
    y = para(cr, "From left to right: the west approach warning; water, coal and sand left; the sander; the grade "
                 "under the train; the switch preference; the brake; AUTO when the view follows the train; the "
                 "train you drive (ROBO when the robot drives it); SLIP when the wheels spin; the throttle; the speed "
                 "(a red box with a yellow figure above 49 mph in a sharp bend); the boiler pressure; the clock or the schedule; the frame "
                 "rate or the score; the east approach warning. The marks along the top strip show where each "
                 "locomotive is on the line.",
             48, y + 38, 720, 16);
    save(c, "Grafix/ControlsText.png", Out::Flat);
}

// ---- The help text ----
// The Help window scrolls over the top-left 816 x 5460 of the 850 x 5600 picture, so all of the
// page is set inside that and reaches down to its foot.
constexpr int kHelpW = 850, kHelpH = 5600, kHelpShownH = 5460;
constexpr double kHelpX = 48, kHelpTextW = 720;      // text from column 48 to 768 of the 816 shown
constexpr double kHelpTop = 76, kHelpFoot = 5410;    // first baseline; where the last line should end
// Body text and heading colours as red, green and blue, handed to rgb() by HelpPage::ink.
const int kInk[3] = {30, 30, 30}, kRed[3] = {110, 30, 20};

// A term with its explanation for HelpPage::defs. The strings are only pointed to, so they must
// outlive the drawing, as literals do.
struct Def { const char* term; const char* what; };

// The PLAY data bar as play shows it, with sample readings on it, cut into three strips at gaps
// between its fields so that its labels read at about their size in play.
double dataBarFigure(cairo_t* cr, double x, double y, double width) {
    // The bar is put together at full size on its own canvas first, so the readings can use the
    // bar's own columns and the scaling happens once, when it is cut up.
    Canvas bar(1920, 68);
    cairo_t* b = bar.cr;
    // This picture and the two loaded below are saved by makePanels, which therefore has to run
    // before the help text is made.
    cairo_surface_t* pic = loadPicture("Grafix/DataBarX.png", false);
    cairo_set_source_surface(b, pic, 0, 0);
    cairo_paint(b);
    // The context keeps its own reference to the picture while it is the source, so ours can be
    // dropped here.
    cairo_surface_destroy(pic);
    // The readings at the places and in the colours the bar gives them (design x + 960).
    auto mark = [&](double pos, int r, int g, int bl) { fillRect(b, 960 + (pos / 15360 - 1) * 1032 - 7, 0, 14, 8.2, r, g, bl); };
    // Position 5650 gives 960 + (5650 / 15360 - 1) * 1032 = 307.6, and the 14-wide mark is centred
    // there. Position 15360 would be the middle of the bar, 960.
    mark(5650, 191, 0, 0);
    mark(16500, 0, 111, 0);
    mark(28220, 0, 0, 223);
    // The same red as the first mark, so the figure shows the westernmost of the three locomotives
    // as the one being driven.
    fillRect(b, 920, 29, 80, 32.2, 191, 0, 0);  // the current train's colour
    fillRect(b, 424, 29, 5, 32.2, 191, 191, 0);  // the sander
    cairo_surface_t* tri = loadPicture("Grafix/Triangle.png", false);
    // Draws one arrow of the strip centred on (cx, cy). The whole strip is shifted left by 64 *
    // frame and the clip hides the other cells: frame 2 at (50, 36) opens columns 18 to 82 and
    // puts the strip's origin at -110.
    auto cell = [&](int frame, double cx, double cy, bool red) {
        cairo_save(b);
        rect(b, cx - 32, cy - 32, 64, 64);
        cairo_clip(b);
        // Used as a mask, the picture lends only its shape, and the arrow comes out in one flat
        // red, outline included.
        if (red) {
            rgb(b, 223, 0, 0);
            cairo_mask_surface(b, tri, cx - 32 - 64 * frame, cy - 32);
        } else {
            cairo_set_source_surface(b, tri, cx - 32 - 64 * frame, cy - 32);
            cairo_paint(b);
        }
        // Lifts the clip, which would otherwise confine everything drawn on the bar afterwards.
        cairo_restore(b);
    };
    cell(2, 50, 36, true);    // a train closing from the west
    cell(1, 681, 45, false);  // switch preference up
    // Released only now because both calls of cell draw from it.
    cairo_surface_destroy(tri);
    cairo_surface_t* stop = loadPicture("Grafix/Stop.png", false);
    // The sign's 64 by 64 cell is centred on column 812, the middle of the BRAKE field, and on row
    // 47.
    cairo_set_source_surface(b, stop, 812 - 32, 47 - 32);
    cairo_paint(b);
    cairo_surface_destroy(stop);
    // The sample grade, which sets the tilt of the bar below. The figure "2" in the list further
    // down is separate text and has to be changed along with it.
    const int G = 2;
    rgb(b, 0, 127, 0);
    cairo_set_line_width(b, 3);
    // Both halves start from the pivot at (540, 46). With G = 2 the left end lies 4.8 lower, at
    // 50.8, and the right end 4.8 higher, at 41.2, so the line climbs toward the east.
    cairo_move_to(b, 540, 46);
    cairo_line_to(b, 503, 46 + 2.4 * G);
    cairo_move_to(b, 540, 46);
    cairo_line_to(b, 576, 46 - 2.4 * G);
    cairo_stroke(b);
    // A sample reading: its text, the column where it starts and its colour.
    struct Figure { const char* s; double x; int r, g, bl; };
    // The colours follow the rules in kBarFields: water at 85 is green, coal at 34 is yellow
    // because it is below 40. Each x lies a few columns inside its field in dataBar.
    const Figure figs[] = {
        {"85", 97, 0, 223, 0},     {"34", 225, 223, 223, 0},  {"100", 349, 0, 223, 0}, {"2", 530, 223, 223, 223},
        {"30", 1113, 0, 223, 0},   {"24", 1294, 0, 223, 0},   {"100", 1448, 223, 223, 223},
        {"14", 1614, 223, 223, 223}, {"60", 1770, 223, 223, 223},
    };
    for (const Figure& f : figs) {
        rgb(b, f.r, f.g, f.bl);
        text(b, f.s, f.x, 56, 28);
    }
    rgb(b, 255, 255, 255);
    text(b, "AUTO", 856, 49, 14);
    text(b, "SLIP", 1026, 49, 14);
    // Finishes any pending drawing on the bar before its surface is used as a source.
    cairo_surface_flush(bar.surf);
    // The cuts fall in gaps: 615 between GRADE, ending at 580, and SWITCH, starting at 649; 1260
    // between THROTTLE and SPEED. The pieces are 615, 645 and 660 wide.
    const double cuts[4] = {0, 615, 1260, 1920};
    // The widest piece, 660, fills the given width and the others keep the same scale. At width
    // 720 that is about 1.09, so a piece is some 74 rows high and the whole figure about 250.
    const double k = width / 660;
    for (int i = 0; i < 3; i++) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, k, k);
        rect(cr, 0, 0, cuts[i + 1] - cuts[i], 68);
        // The clip keeps the rectangle as the current path, which the fill below then uses.
        cairo_clip_preserve(cr);
        // Shifting the bar left by the cut brings the piece's first column to the figure's left
        // edge.
        cairo_set_source_surface(cr, bar.surf, -cuts[i], 0);
        cairo_fill(cr);
        cairo_restore(cr);
        y += 68 * k + 14;
    }
    // Takes back the gap added after the last piece, so the result is the figure's lower edge.
    return y - 14;
}

// A fuel stop in the close-up view, drawn from the game's pictures as play places them: the
// station's handle 636 right of its picture, the door raised while a tender fills, and the
// tender's middle 33 units (356 pixels) west of the stop, under the chute.
double fuelStopFigure(cairo_t* cr, double x, double y, double width) {
    // The part of the scene that is shown, in the game pictures' own pixels with the ground at row
    // 400. It is 894 by 446, so at width 720 the scale is about 0.805 and the figure about 359
    // rows high.
    const double x0 = -24, x1 = 870, y0 = 24, y1 = 470;
    const double k = width / (x1 - x0);
    cairo_save(cr);
    // The rounded frame is laid down before the scaling, so its corner radius of 6 is in page
    // units; the clip trims the whole scene to it.
    roundRect(cr, x, y, width, (y1 - y0) * k, 6);
    cairo_clip(cr);
    // Moves the scene point (x0, y0) to the figure's corner (x, y). The at helper below repeats
    // this mapping by hand for the labels, so the two must change together.
    cairo_translate(cr, x - x0 * k, y - y0 * k);
    cairo_scale(cr, k, k);
    // The scene is painted back to front: sky, track bed, station, door, then the locomotive and
    // tender over them.
    rect(cr, x0, y0, x1 - x0, 400 - y0);
    vgrad(cr, y0, 400, 150, 185, 220, 215, 228, 236);
    cairo_surface_t* bed = loadPicture("Grafix/TrkBed.png", false);
    cairo_set_source_surface(cr, bed, 0, 400);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);  // no seams where the pieces meet
    rect(cr, x0, 400, x1 - x0, y1 - 400);
    cairo_fill(cr);
    cairo_surface_destroy(bed);
    cairo_surface_t* station = loadPicture("Grafix/Fueling.png", false);
    cairo_set_source_surface(cr, station, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(station);
    cairo_surface_t* door = loadPicture("Grafix/FuelDoor.png", false);
    cairo_set_source_surface(cr, door, 636 - 371.5, 400 - 238 - 44);
    cairo_paint(cr);
    cairo_surface_destroy(door);
    // Puts the origin at 23.6 across and 149 down, 256 left of the tender's middle at 636 - 356.4
    // = 279.6. The shift adds to the scene's scaling and is undone by the restore.
    cairo_translate(cr, 636 - 33 * 10.8 - 256, 400 - 251);
    drawLocoWithTender(cr, 1, 55);
    // Drops the clip and the scale, so the labels keep their type size and line width however wide
    // the figure is.
    cairo_restore(cr);
    // Labels in the sky over the coal stage and on the ground under the tender's middle.
    auto at = [&](double sx, double sy) { return std::pair<double, double>{x + (sx - x0) * k, y + (sy - y0) * k}; };
    // Leader line between two page points, in the colour set last.
    auto line = [&](std::pair<double, double> a, std::pair<double, double> b) {
        cairo_set_line_width(cr, 1.5);
        cairo_move_to(cr, a.first, a.second);
        cairo_line_to(cr, b.first, b.second);
        cairo_stroke(cr);
    };
    rgb(cr, 20, 30, 60);
    text(cr, "door raised: filling", at(330, 78).first, at(330, 78).second, 17);
    line(at(318, 82), at(283, 116));
    // The same tender middle as in the placement above, 279.6; it keeps the label and its leader
    // under the tender only as long as both use the same distance.
    const double mid = 636 - 33 * 10.8;
    // A light colour, as this label lies on the ground and not on the sky.
    rgb(cr, 250, 248, 235);
    text(cr, "the tender's middle under the chute", at(mid, 458).first, at(mid, 458).second, 17, 0.5);
    line(at(mid, 436), at(mid, 404));
    // The lower edge with no gap added; HelpPage::figure adds the space before the next text.
    return y + (y1 - y0) * k;
}

// One setting of the page: sets the text from the top and says where it ended. The page is set
// twice, first to measure it, then with the space left over shared out between the sections.
class HelpPage {
public:
    // Only borrows the context, which must outlive the page. extra is the additional space for
    // each heading and is 0 while measuring.
    HelpPage(cairo_t* cr, double size, double extra) : cr_(cr), s_(size), extra_(extra), y_(kHelpTop) {}
    // The next free baseline, including the space the last block left after itself; at the end of
    // a setting this is the page's measured length.
    double y() const { return y_; }

    // Takes half a share of extra, the half counted in the 13.5 gaps of makeHelpText.
    void title(const char* t) {
        rgb(cr_, 40, 30, 20);
        text(cr_, t, kHelpX + kHelpTextW / 2, y_, s_ * 1.8, 0.5);
        y_ += s_ * 1.2 + extra_ * 0.5;
    }
    void head(const char* h) {
        // One full share of extra goes above each heading. Spacing depends on it but line breaks
        // don't, so the length grows by exactly the shares handed out.
        y_ += s_ * 1.2 + extra_;
        ink(kRed);
        text(cr_, h, kHelpX, y_, s_ * 1.4);
        y_ += s_ * 1.9;
        // Leaves the body colour set, which p() relies on because it sets none itself.
        ink(kInk);
    }
    void p(const char* t) { y_ = para(cr_, t, kHelpX, y_, kHelpTextW, s_, false, 1.36) + s_ * 0.5; }
    // Terms in a column at the left, each followed by its explanation.
    void defs(const Def* rows, int n, double termW) {
        for (int i = 0; i < n; i++) {
            ink(kRed);
            // Terms and explanations are set at 0.9 of the body size and start on the same
            // baseline. At body size 20, a term wider than 170 - 12 = 158 pushes its explanation
            // down one line.
            text(cr_, rows[i].term, kHelpX, y_, s_ * 0.9);
            // A term too wide for its column takes a line of its own.
            if (textWidth(cr_, rows[i].term, s_ * 0.9) > termW - s_ * 0.6) y_ += s_ * 0.9 * 1.4;
            ink(kInk);
            // The explanation wraps in what the term column leaves, 720 - 170 = 550 for the tables
            // here; the baseline it returns starts the next row.
            y_ = para(cr_, rows[i].what, kHelpX + termW, y_, kHelpTextW - termW, s_ * 0.9, false, 1.4) + s_ * 0.3;
        }
        y_ += s_ * 0.3;
    }
    // A drawing across the text's width, from the current line down.
    template <typename Draw> void figure(Draw draw) {
        // draw takes the context, left edge, top and width, and returns its lower edge. y_ is a
        // baseline, so the drawing starts 0.4 of a line above it, and 1.9 lines follow before the
        // next baseline.
        y_ = draw(cr_, kHelpX, y_ - s_ * 0.4, kHelpTextW) + s_ * 1.9;
        // The drawings leave colours of their own set, so the body colour is put back for the
        // paragraph that follows.
        ink(kInk);
    }

private:
    void ink(const int* c) { rgb(cr_, c[0], c[1], c[2]); }
    cairo_t* cr_;
    // Body size, extra space for each heading, and the baseline where the next block starts; the
    // other sizes and gaps in the class are multiples of s_, while the figures scale with the text
    // width.
    double s_, extra_, y_;
};

// Listed from left to right as on the bar. The row count is worked out with sizeof where the table
// is used, so rows can be added without changing a number.
const Def kBarFields[] = {
    {"top strip", "a mark for each locomotive where it stands on the line, west at the left: red for the 4-4-0, "
                  "green for the 2-6-0, blue for the 2-8-0, black for the express"},
    {"red arrows", "at the left end a train closing on yours from the west, at the right end one from the east, "
                   "on the main line and its passing loops; the whistle blows as the warning comes on"},
    {"WATER, COAL, SAND", "what is left, in percent: green, yellow below 40, red below 20; the yellow bar after SAND "
                          "shows while the sander is on and there is sand"},
    {"GRADE", "the grade in whole percent under the vehicle the close-up shows; the bar beside it tilts with the "
              "line"},
    {"SWITCH", "the switch preference: the arrow up for the upper branch, down for the lower (always down while "
               "the robot drives)"},
    {"BRAKE", "the sign shows while the brake is on"},
    {"AUTO", "the view follows the train by itself (A)"},
    {"TRAIN", "the colour of the locomotive you drive; ROBO while the robot driver has it"},
    {"SLIP", "the driving wheels are slipping"},
    {"THROTTLE", "the regulator, 0 to 100: green while it drives the locomotive the way it faces, red in reverse"},
    {"SPEED", "in miles or kilometres an hour (Options): green forward, red backward; yellow on red when you run "
              "faster than 49 mph into a sharp bend"},
    {"PRESSURE", "the boiler pressure; a red 0 when the fire is out"},
    {"CLOCK", "the hour of the day; in MailTrain the SCHEDULE bonus, green, or red below zero"},
    {"FRAMES", "frames drawn a second; in Dispatcher and MailTrain the SCORE, green, or red below zero"},
};

// One line each: the sections above give the conditions.
const Def kHelpKeys[] = {
    {"Right / Left", "regulator a step toward the east / the west; both: closed"},
    {"Space", "brake on / off"},
    {"S", "sander on / off"},
    {"P / Shift+P", "boiler pressure setting 10 up / down"},
    {"W (hold)", "whistle"},
    {"B", "bell on / off"},
    {"L", "lantern on / off"},
    {"F", "refuel a standing train whose fire is out"},
    {"Up / Down", "switch preference: the upper / the lower branch"},
    {"T / Shift+T", "turn the turntable in view one way / the other"},
    {"R", "robot driver on / off"},
    {"Tab / Shift+Tab", "next / previous train"},
    {"Page Up / Down", "zoom out / in"},
    {"A", "automatic view on / off"},
    {"C (hold)", "move the time of day on"},
    {"H or F1", "the help page; H, F1 or Esc closes it"},
    {"Enter", "after a crash: replay it"},
    {"Esc", "back to the title screen"},
    {"Mouse", "at the screen's left or right edge: scroll; on a joint: couple or uncouple"},
};

// Sets the whole page once and returns where it ended. It runs for each trial size and again for
// the final page, so its output must depend only on size and extra, or the measurement would not
// hold. The paper is painted first, under everything.
double setHelpText(cairo_t* cr, double size, double extra) {
    fillRect(cr, 0, 0, kHelpW, kHelpH, 252, 250, 244);
    HelpPage pg(cr, size, extra);
    pg.title("Ravelsby: how to play");

    // A heading added or removed in this function changes the number of gaps that makeHelpText
    // divides the spare rows by.
    pg.head("The line");
    // The adjacent literals join into one string, so each piece needs its own space at the end, or
    // two words run together at the join.
    pg.p("Ravelsby is one main line about 30,000 feet long with eight stations: WestPort, SmallVille, LittleTon, "
         "LakeShore, LostMine, RiverFront, Summit and EsterBurg, from west to east. Passing loops, sidings and yards "
         "lie beside it, it runs through eight tunnels, and at each end stands a roundhouse with a turntable.");
    pg.p("The world view at the top shows the line from above, west at the left; the data bar lies under it, and "
         "the close-up view at the bottom shows your train from the side.");

    pg.head("Driving");
    pg.p("The Right arrow moves the regulator a step toward the east (the right of the screen) and the Left arrow "
         "a step toward the west, whichever way the locomotive faces; both together close it. Space puts the brake "
         "on and takes it off. With the Brake-Throttle Link option on, a press of Right or Left lets the brake off "
         "and putting the brake on closes the regulator.");
    pg.p("Watch the speed: too fast on a bend and the train leaves the rails. A train that runs off the end of a "
         "track or into another train crashes too.");
    pg.p("R gives your train to the robot driver, which runs it at the ROBO TRAINS speed of the options and stops "
         "it near the end of the line it is heading for; Space takes it back. With a second train set up, a robot "
         "train shuttles between the ends of the line and rests at least 10 to 30 seconds at each end. Tab and "
         "Shift+Tab change the train you drive.");

    pg.head("The data bar");
    pg.p("The bar shows the train you drive. Here it is in three pieces, from left to right:");
    // Drawn again at each setting, so the pictures are loaded on each trial too. Its height comes
    // from the column width and doesn't shrink with the type.
    pg.figure(dataBarFigure);
    pg.defs(kBarFields, int(sizeof kBarFields / sizeof kBarFields[0]), 170);
    pg.p("The whole bar blinks red after a crash and green during its replay.");

    pg.head("Steam, water, coal and sand");
    pg.p("P raises the boiler pressure setting by 10 and Shift+P lowers it, from 70 to 150: a higher pressure pulls "
         "harder and uses more water and coal. With WATER-COAL-SAND set to Variable Levels (always in Dispatcher) "
         "the engine uses water and coal as it works and the sander uses sand; with Fixed Amounts all three stay "
         "full. A train under the robot driver uses no water or coal.");
    pg.p("The wheels slip when the regulator asks for more than the rails will grip, most of all with much "
         "regulator from a stand, or in rain or snow: SLIP lights up. Ease the regulator, or use the sander (S), which gives "
         "more grip while there is sand. Deep snow also holds a train back.");
    pg.p("When water or coal runs out the fire goes out: no steam, no smoke, and the pressure reads a red 0. "
         "With the train standing and its fire out, press F anywhere: 20 % more water, coal and sand, at a cost of "
         "20 points in Dispatcher and MailTrain. Once the fire is lit again F gives no more; the fuel stops fill a "
         "tender.");

    pg.head("Fuel stops");
    pg.p("Every station but Summit has a fuel stop, which fills a tender by itself, free of charge. Each stop serves "
         "only some tracks: at SmallVille and LakeShore the main line, at the other stations the tracks beside the "
         "main line, not the main line itself. When your train comes near a stop on a track it serves, the fuel "
         "station appears in the close-up view.");
    pg.figure(fuelStopFigure);
    pg.p("Stop the train with the middle of its tender under the coal chute, within about 11 feet, and stand "
         "still. While the tender fills, the chute's door is raised, the loading noise runs and the WATER, COAL and "
         "SAND figures climb until all three are full.");

    pg.head("Switches and coupling");
    pg.p("Where a track divides, the switch preference decides the way of your train's leading vehicle: Up takes "
         "the branch higher on the screen, Down the lower one, and the vehicles behind follow it. A robot train "
         "always takes the lower branch.");
    pg.p("Point at the joint between two vehicles in the world view: a red cross means they stand apart, a yellow "
         "ring that they are coupled. Click to couple or uncouple them; the vehicle on the east side of the joint "
         "must be standing still. A locomotive never parts from its own tender.");

    pg.head("Turntables and roundhouses");
    pg.p("At each end of the line a turntable serves the roundhouse stalls. Drive a locomotive onto the deck and "
         "stop it there, with its tender on the deck too; then press T, or Shift+T to turn the other way. Each "
         "press turns the deck on to the next track that meets it. Turned from one side to the other, the deck "
         "swings across and the locomotive leaves it facing the other way.");
    pg.p("The deck turns only while it is in view, every vehicle close to its middle rides on it, and nothing has "
         "crashed. Cars never ride it, and a vehicle that runs onto the deck while it does not line up with its "
         "track falls into the pit.");

    pg.head("Crashes and the replay");
    pg.p("A derailment or a collision is a crash: every train brakes to a stand and the view turns to the "
         "crashed vehicle. Press Enter to watch the last seconds run backward; play then goes on from just before "
         "the crash. A replay costs 40 points in Dispatcher and MailTrain. Esc returns to the title screen instead.");

    pg.head("Dispatcher");
    pg.p("The game starts with your locomotive at the roundhouse at your end of the line. Cars "
         "bearing letters stand about the line, and framed spots along it bear the same letters. Leave each "
         "lettered car, uncoupled, on the spot of its letter, or in the end zone at the far end of the line, under "
         "UNCOUPLE LETTERED CARS: each delivery scores 20 points.");
    pg.p("A lettered car taken into your train scores 10, and one taken out of it loses 10. The robot driver "
         "refuses a train that holds a lettered car. Refuelling with F costs 20 points, a crash replay 40. A robot "
         "train runs from the opposite end of the line.");
    pg.p("The game is complete when a car left in the end zone has no other lettered car within 2400 feet of the "
         "zone: DISPATCHER COMPLETED shows your score, and HIGH SCORE when it reaches the best so far.");

    pg.head("MailTrain");
    pg.p("The mail train stands at your end of the line, and framed mail stops lie along it. Halt with the mail "
         "car inside a stop's frame and stand, at under 2 feet a second, for five seconds: the bell rings and a "
         "blue dot marks the mail car while the mail is loaded. Each stop scores 30 points; the last one, at the far "
         "end, completes the game.");
    pg.p("SCHEDULE is a bonus: it grows with the distance the mail car runs and falls by one every second the "
         "mail is not being loaded, and what is left is added, in whole tens, at the last stop; below zero it takes points away. The harder the "
         "options, the faster it grows. The Phantom Express appears at one end of the main line and runs it under "
         "its robot driver; its first run comes toward you. There is no robot driver for your own train.");
    pg.p("Stops, spots and end zones are judged once a second, and only while they are in the world view.");

    pg.head("Night and weather");
    pg.p("With LIGHT set to Day or Night the day passes as you play, a whole day in 72 minutes at 60 frames a "
         "second; in PLAY, holding C moves the clock on. At night the head lamps, the lamp posts and the stations "
         "light up, and L lights a lantern at the mouse pointer while your train stands. With WEATHER set to Mixed "
         "each new game lays a stretch of rain and a stretch of snow along the line.");

    pg.head("The title screen");
    // The double spaces in the two dialog names come out single, because para splits the text on
    // spaces and rejoins the words with one.
    pg.p("MODE cycles PLAY, Dispatcher and MailTrain, and asks for a new game. The button under it is captioned "
         "Setup in PLAY, and Dispatcher or MailTrain in those games. It opens Ravelsby Setup in PLAY: the station, "
         "the direction, the locomotive, up to nine passenger and freight cars, and a second train. Ravelsby  "
         "Dispatcher and Ravelsby  MailTrain set up the two scored games: a start at WestPort or EsterBurg, the "
         "cars and, in MailTrain, the locomotive, with the high score and its Reset. OK makes the choice the next "
         "new game; Cancel keeps the game in progress.");
    pg.p("Options opens Ravelsby Options: BASICS (SAVE on QUIT, Scroll AUTO [A], Brake-Throttle Link), SOUND (Loco "
         "Chugging, Other Sounds), BOILER, WATER-COAL-SAND (Fixed Amounts or Variable Levels), SPEED (MPH or KPH), "
         "GRADE (Flat, Normal, Steep or Extreme Slope), SHOW (Loco Smoke, Car Shadows), WEATHER (Clear or Mixed), "
         "LIGHT (Daylight or Day or Night) and ROBO TRAINS (Slow, Medium or Fast); Easy, Normal and Hard set "
         "several at once. Screen opens Ravelsby Full-Screen PLAY: the resolution and the graphics driver.");
    pg.p("QUIT with SAVE on QUIT on, or YES to SAVE Game before Quitting?, keeps the game in progress: at the next "
         "start of the program PLAY carries on from it, every vehicle at rest, unless MODE or a set-up's OK asks "
         "for a new game first.");

    pg.head("Keys");
    pg.defs(kHelpKeys, int(sizeof kHelpKeys / sizeof kHelpKeys[0]), 170);
    // The baseline after the last key row and its trailing gaps, a little below the last line of
    // text.
    return pg.y();
}

}  // namespace

// Needs the pictures that the two figures load, among them those saved by makePanels, to exist
// already.
void makeHelpText() {
    // Set once to measure; the type shrinks until the page fits, then the spare rows go between sections.
    const double gaps = 13.5;  // thirteen headings, and half a gap under the title
    // Sizes are tried from 24 down in half steps, and the first that ends by row 5410 wins, so the
    // type is as large as the text allows.
    double size = 24, end = 0;
    for (;; size -= 0.5) {
        // A scratch page for measuring only; it is dropped at the end of each pass.
        Canvas trial(kHelpW, kHelpH);
        end = setHelpText(trial.cr, size, 0);
        if (end <= kHelpFoot) break;
        // Tested after the fit, so 16 itself still gets its chance; text too long even for that
        // stops the run instead of being cut off.
        if (size <= 16) throw std::runtime_error("the help text does not fit its page");
    }
    Canvas c(kHelpW, kHelpH);
    // The spare rows can't be negative here, as the loop ended with a fit. If the trial ended at
    // 5275, the 135 rows left give 10 above each of the thirteen headings and 5 under the title.
    end = setHelpText(c.cr, size, (kHelpFoot - end) / gaps);
    // With the gap count right the page ends at 5410. The limit of 5440 catches a setting that has
    // grown past it, for example through headings not counted in gaps.
    if (end > kHelpShownH - 20) throw std::runtime_error("the help text runs past what its window shows");
    save(c, "Grafix/HelpText5.png", Out::Flat);
}

namespace {
}  // namespace

// Writes each of the panel pictures. None of them reads another, so their order here is free, but
// the group as a whole has to come before makeHelpText.
void makePanels() {
    title();
    helpPage();
    completed("Grafix/DspComp.png", "DISPATCHER COMPLETED", "Every lettered car delivered.");
    completed("Grafix/MailComp.png", "MAILTRAIN COMPLETED", "The mail is in.");
    highScore();
    // Going by the help text's account of the fields, X is the bar for PLAY, Y for Dispatcher,
    // which shows the score, and Z for MailTrain, where the schedule takes the clock's place.
    dataBar("Grafix/DataBarX.png", "CLOCK", "FRAMES");
    dataBar("Grafix/DataBarY.png", "CLOCK", "SCORE");
    dataBar("Grafix/DataBarZ.png", "SCHEDULE", "SCORE");
    triangle();
    stopSign();
    controlsText();
}

}  // namespace artgen
