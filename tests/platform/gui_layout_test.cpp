// Windows and controls under a real X server (Xvfb): sizes, clipping, pictures, colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gui.h"
#include "tests/platform/gui_fixture.h"

namespace {

// Builds real windows and checks them in two ways: by the geometry the gadgets report and by the
// pixels of a snapshot. Geometry is read after pending toolkit work has been handled, so that the
// layout has settled. The pixel tests mostly put white text or coded pictures on a black window,
// so that anything bright belongs to the gadget under test. Positions are relative to the parent's
// inside, while snapshot coordinates start at the window's top-left corner. A few tests at the end
// cover list selection, text and the enabled state.
struct Rect {
    int x, y, w, h;
};

class GuiLayout : public GuiFixture {};

TEST_F(GuiLayout, WindowClientAreaIsTheStatedSize) {
    Gadget* win = openWindow(1000, 576);
    int x, y, w, h;
    ASSERT_TRUE(GadgetGeometry(win, x, y, w, h));
    EXPECT_EQ(w, 1000);
    // The stated size is that of the client area; the title bar that openWindow asks for by
    // default must not be taken out of it.
    EXPECT_EQ(h, 576);
    EXPECT_EQ(ClientWidth(win), 1000);
    EXPECT_EQ(ClientHeight(win), 576);
}

TEST_F(GuiLayout, CentredWindowSitsAtHalfTheSpareDesktop) {
    Gadget* d = Desktop();
    ASSERT_GT(GadgetWidth(d), 0);
    ASSERT_GT(GadgetHeight(d), 0);
    // Odd sizes: the spare space halves with truncation.
    Gadget* win = openWindow(701, 333, WINDOW_TITLEBAR | WINDOW_CENTER);
    int x, y, w, h;
    ASSERT_TRUE(GadgetGeometry(win, x, y, w, h));
    // On a desktop 1280 wide the spare 579 pixels would give x = 289, the half being dropped.
    EXPECT_EQ(x, (GadgetWidth(d) - 701) / 2);
    EXPECT_EQ(y, (GadgetHeight(d) - 333) / 2);
}

TEST_F(GuiLayout, ChildrenGetExactlyTheirRectangles) {
    Gadget* win = openWindow(1000, 576);
    GuiFont* big = LibraryGuiFont("Arial", 20, true);
    Gadget* panel = CreatePanel(285, 55, 250, 135, win);
    Gadget* sunken = CreatePanel(10, 300, 200, 100, win, PANEL_SUNKEN);
    struct Case {
        const char* what;
        Gadget* g;
        Rect r;
    };
    // The gadgets are created while the table is built, each beside the rectangle it must report.
    // Several are far too small for their captions, since a toolkit's natural minimum size is what
    // could push them out of place.
    std::vector<Case> cases = {
        {"plain panel", panel, {285, 55, 250, 135}},
        {"sunken panel", sunken, {10, 300, 200, 100}},
        {"label far smaller than its text",
         CreateLabel("Ravelsby Full-Screen PLAY and a good deal more text than fits", 0, 20, 60, 12, win, LABEL_CENTER), {0, 20, 60, 12}},
        {"framed right label", CreateLabel("x", 600, 10, 100, 30, win, LABEL_RIGHT | LABEL_FRAME), {600, 10, 100, 30}},
        {"push button", CreateButton("Screen", 25, 476, 115, 30, win), {25, 476, 115, 30}},
        {"tiny push button", CreateButton("A long caption", 5, 5, 3, 3, win), {5, 5, 3, 3}},
        {"default button", CreateButton("PLAY", 853, 476, 115, 30, win, BUTTON_OK), {853, 476, 115, 30}},
        {"cancel button", CreateButton("QUIT", 715, 476, 115, 30, win, BUTTON_CANCEL), {715, 476, 115, 30}},
        {"check box in a panel", CreateButton(" SAVE on QUIT", 10, 30, 175, 20, panel, BUTTON_CHECKBOX), {10, 30, 175, 20}},
        {"radio in a panel", CreateButton(" Normal Slope", 10, 55, 230, 20, panel, BUTTON_RADIO), {10, 55, 230, 20}},
        {"narrow radio", CreateButton("0", 10, 80, 45, 20, panel, BUTTON_RADIO), {10, 80, 45, 20}},
        {"child inside a border", CreateLabel("in", 0, 0, 50, 20, sunken), {0, 0, 50, 20}},
        {"list box", CreateListBox(40, 110, 300, 414, win), {40, 110, 300, 414}},
        {"scroll panel", CreateScrollPanel(300, 300, 200, 150, win), {300, 300, 200, 150}},
        {"child past its parent's edge", CreateLabel("cut", 200, 120, 100, 40, panel), {200, 120, 100, 40}},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.g, nullptr) << c.what;
        SetGadgetFont(c.g, big);  // a large font must not grow anything
    }
    // New fonts can trigger a fresh layout, so it has to be finished before the rectangles are
    // read, or the check would see the sizes from before the change.
    GuiProcessPending();
    for (const Case& c : cases) {
        int x, y, w, h;
        ASSERT_TRUE(GadgetGeometry(c.g, x, y, w, h)) << c.what;
        EXPECT_EQ(x, c.r.x) << c.what;
        EXPECT_EQ(y, c.r.y) << c.what;
        EXPECT_EQ(w, c.r.w) << c.what;
        EXPECT_EQ(h, c.r.h) << c.what;
    }
    // The window itself keeps its size however big the children would like to be.
    int x, y, w, h;
    ASSERT_TRUE(GadgetGeometry(win, x, y, w, h));
    EXPECT_EQ(w, 1000);
    EXPECT_EQ(h, 576);
}

TEST_F(GuiLayout, LabelTextIsCutAtItsRectangle) {
    Gadget* win = openWindow(200, 100);
    // White text on black lets the red channel alone tell ink from background.
    SetGadgetColor(win, 0, 0, 0);
    Gadget* label = CreateLabel("WWWW WWWW WWWW WWWW WWWW WWWW", 10, 10, 60, 20, win);
    SetGadgetFont(label, LibraryGuiFont("Arial", 20, true));
    SetGadgetTextColor(label, 255, 255, 255);
    Pixmap shot;
    ASSERT_TRUE(GuiSnapshot(win, shot));
    int inside = 0, outside = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            bool lit = PixelR(shot.at(x, y)) > 128;
            // The label's rectangle with its far edges excluded: columns 10 to 69 and rows 10 to
            // 29.
            bool in = x >= 10 && x < 70 && y >= 10 && y < 30;
            (in ? inside : outside) += lit;
        }
    EXPECT_GT(inside, 0) << "the text is drawn";
    EXPECT_EQ(outside, 0) << "nothing of the text leaks past the label";
}

// The box holding every pixel brighter than the background in a rectangle of a snapshot.
struct Ink {
    // Starts inverted, so the first bright pixel sets all four edges. Unlike a width, maxX and
    // maxY are the last inked pixel itself, and maxX stays -1 when nothing is found.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    bool any() const { return maxX >= 0; }
};
// Edges are counted from the rectangle's own corner, so labels at different places can be held to
// the same limits. The rectangle must lie inside the snapshot, as the loops do not clip it.
Ink inkIn(const Pixmap& shot, Rect r) {
    Ink ink;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            if (PixelR(shot.at(x, y)) > 128) {
                ink.minX = std::min(ink.minX, x - r.x);
                ink.maxX = std::max(ink.maxX, x - r.x);
                ink.minY = std::min(ink.minY, y - r.y);
                ink.maxY = std::max(ink.maxY, y - r.y);
            }
    return ink;
}

TEST_F(GuiLayout, LabelsAlignToTheTopAndWrapAtWords) {
    Gadget* win = openWindow(400, 400);
    SetGadgetColor(win, 0, 0, 0);
    GuiFont* font = LibraryGuiFont("Arial", 12, true);
    struct Case {
        const char* what;
        const char* text;
        int style;
        Rect r;
    };
    // The rectangles do not overlap, so one snapshot serves all the cases. The checks below pick
    // them by index, so the order of the rows matters.
    const Case cases[] = {
        {"left", "II", LABEL_LEFT, {0, 0, 200, 80}},
        {"centred", "II", LABEL_CENTER, {0, 100, 200, 80}},
        {"right", "II", LABEL_RIGHT, {0, 200, 200, 80}},
        {"wrapping", "IIII IIII IIII IIII", LABEL_LEFT, {220, 0, 60, 200}},
        {"leading blanks kept", "        II", LABEL_LEFT, {220, 250, 150, 40}},
    };
    for (const Case& c : cases) {
        Gadget* l = CreateLabel(c.text, c.r.x, c.r.y, c.r.w, c.r.h, win, c.style);
        SetGadgetFont(l, font);
        SetGadgetTextColor(l, 255, 255, 255);
    }
    Pixmap shot;
    ASSERT_TRUE(GuiSnapshot(win, shot));
    Ink left = inkIn(shot, cases[0].r), centre = inkIn(shot, cases[1].r), right = inkIn(shot, cases[2].r);
    Ink wrap = inkIn(shot, cases[3].r), blanks = inkIn(shot, cases[4].r);
    ASSERT_TRUE(left.any() && centre.any() && right.any() && wrap.any() && blanks.any());
    EXPECT_LT(left.minX, 4);
    // The middle of the ink should be the middle of the 200-pixel label, give or take the glyphs'
    // uneven side space.
    EXPECT_NEAR((centre.minX + centre.maxX) / 2.0, 100, 3);
    EXPECT_GT(right.maxX, 195);
    // 12 points are 16 pixels, so one line at the top ends well above row 25, while text centred
    // in the 80-pixel height would lie around row 40.
    for (const Ink& ink : {left, centre, right}) EXPECT_LT(ink.maxY, 25) << "text sits at the top, not in the middle";
    // Four words of about 20 pixels in a 60-pixel label: more than one line, none cut at the side.
    EXPECT_GT(wrap.maxY, 30);
    // Column 59 is the label's last one; ink reaching it would suggest a word cut off there
    // instead of wrapped.
    EXPECT_LT(wrap.maxX, 59);
    // The same two letters without blanks start before column 4, so the distance is the width of
    // the leading blanks.
    EXPECT_GT(blanks.minX, 15) << "repeated blanks are not collapsed";
}

TEST_F(GuiLayout, PointsMapToPixelsAtNinetySixDpi) {
    Gadget* win = openWindow(300, 200);
    SetGadgetColor(win, 0, 0, 0);
    // 36 points are 48 pixels; the capital height of the Arial-metric face is 0.716 of that.
    Gadget* l = CreateLabel("H", 10, 10, 200, 150, win);
    SetGadgetFont(l, LibraryGuiFont("Arial", 36, true));
    SetGadgetTextColor(l, 255, 255, 255);
    Pixmap shot;
    ASSERT_TRUE(GuiSnapshot(win, shot));
    Ink ink = inkIn(shot, {10, 10, 200, 150});
    ASSERT_TRUE(ink.any());
    // The extent counts both end rows, hence the + 1. The target is about 34.4 pixels, so 33 to 36
    // rows pass.
    EXPECT_NEAR(ink.maxY - ink.minY + 1, 0.716 * 48, 2.0);
}

// Screens that reopen (the title after every dialog) ask for their fonts each time: the same face
// and size must come back as the same font rather than a new one per visit.
TEST(GuiFonts, OneFontPerFaceSizeAndWeight) {
    // Fonts are compared by pointer: the same request must return the same object, and a change of
    // size, weight or face a different one.
    GuiFont* arial = LibraryGuiFont("Arial", 16, true);
    EXPECT_EQ(LibraryGuiFont("Arial", 16, true), arial);
    EXPECT_EQ(LibraryGuiFont("Helvetica", 16, true), arial) << "both stand for the same metric face";
    EXPECT_NE(LibraryGuiFont("Arial", 17, true), arial);
    EXPECT_NE(LibraryGuiFont("Arial", 16, false), arial);
    EXPECT_NE(LibraryGuiFont("Courier New", 16, true), arial);
}

TEST_F(GuiLayout, DisabledControlsDimTheirOwnTextColour) {
    Gadget* win = openWindow(300, 100);
    SetGadgetColor(win, 0, 0, 0);
    GuiFont* font = LibraryGuiFont("Arial", 20, true);
    Gadget* on = CreateLabel("HHHH", 0, 0, 140, 40, win);
    // A check box is used because its caption has a text colour of its own to dim, but its
    // indicator is drawn too and has to be kept out of the measurement.
    Gadget* off = CreateButton("HHHH", 150, 0, 140, 40, win, BUTTON_CHECKBOX);
    for (Gadget* g : {on, off}) {
        SetGadgetFont(g, font);
        SetGadgetTextColor(g, 255, 255, 255);
    }
    DisableGadget(off);
    Pixmap shot;
    ASSERT_TRUE(GuiSnapshot(win, shot));
    // Takes the maximum because the smoothed edges of letters are darker than their strokes; only
    // the brightest pixel shows the real text colour.
    auto brightest = [&](int x0, int x1) {
        int m = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = x0; x < x1; ++x) m = std::max(m, PixelR(shot.at(x, y)));
        return m;
    };
    EXPECT_EQ(brightest(0, 140), 255);
    // The box starts at x = 150, so 180 leaves 30 pixels for the indicator.
    int dim = brightest(180, 290);  // the caption, right of the indicator
    EXPECT_GT(dim, 90);
    // The range lies around half of 255: dimmed white must be clearly darker than enabled text,
    // yet still readable on black.
    EXPECT_LT(dim, 170);
}

TEST_F(GuiLayout, BackgroundColoursFillTheirGadgets) {
    Gadget* win = openWindow(100, 100);
    SetGadgetColor(win, 120, 160, 200);
    Gadget* panel = CreatePanel(10, 10, 30, 30, win);
    SetGadgetColor(panel, 200, 20, 20);
    Gadget* label = CreateLabel("", 50, 10, 30, 30, win);
    SetGadgetColor(label, 20, 200, 20);
    Gadget* button = CreateButton("", 50, 50, 40, 30, win);
    SetGadgetColor(button, 60, 180, 60);
    Pixmap shot;
    ASSERT_TRUE(GuiSnapshot(win, shot));
    // The middle of the label, which covers 50 to 79 across and 10 to 39 down. Its text is empty,
    // so no ink can be hit.
    EXPECT_EQ(shot.at(65, 25), PackRGBA(20, 200, 20));
    EXPECT_EQ(shot.at(70, 65), PackRGBA(60, 180, 60)) << "the theme's gradient must not hide the colour";
    EXPECT_EQ(shot.at(5, 5), PackRGBA(120, 160, 200));
    // The panel covers 10 to 39 both ways, so its first and last pixels carry its colour and (40,
    // 40) is already the window's.
    EXPECT_EQ(shot.at(10, 10), PackRGBA(200, 20, 20));
    EXPECT_EQ(shot.at(39, 39), PackRGBA(200, 20, 20));
    EXPECT_EQ(shot.at(40, 40), PackRGBA(120, 160, 200));
}

// A picture whose every pixel tells where it came from.
Pixmap codedPicture(int w, int h) {
    // Pixel (3, 5) becomes red 30, green 50, blue 77. The constant blue keeps even pixel (0, 0)
    // apart from a black background, and the steps of 10 fit a colour byte for sides up to 26.
    Pixmap pm;
    pm.width = w;
    pm.height = h;
    // The cast comes before the multiplication, so the product is formed in size_t and not in int.
    pm.pixels.resize(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pm.at(x, y) = PackRGBA(x * 10, y * 10, 77);
    return pm;
}

TEST_F(GuiLayout, PicturesCentreAndCutOrTileFromTheTopLeft) {
    Gadget* win = openWindow(200, 100);
    SetGadgetColor(win, 0, 0, 0);
    struct Case {
        const char* what;
        int panelW, panelH, picW, picH, mode;
        // panel pixel (px, py) shows picture pixel (sx, sy); sx < 0 means background
        int px, py, sx, sy;
    };
    // Centring puts the picture at half the spare space: (20 - 4) / 2 = 8 and (20 - 6) / 2 = 7. A
    // bigger picture gives (10 - 20) / 2 = -5 and (10 - 16) / 2 = -3, so the panel starts at
    // picture pixel (5, 3). Tiling takes remainders: 5 mod 4 = 1 and 13 mod 6 = 1.
    const Case cases[] = {
        {"small picture centred", 20, 20, 4, 6, PIXMAP_CENTER, 8, 7, 0, 0},
        {"small picture centred, far corner", 20, 20, 4, 6, PIXMAP_CENTER, 11, 12, 3, 5},
        {"outside a small centred picture", 20, 20, 4, 6, PIXMAP_CENTER, 7, 7, -1, 0},
        {"big picture cut on both sides", 10, 10, 20, 16, PIXMAP_CENTER, 0, 0, 5, 3},
        {"odd spare space truncates", 10, 10, 5, 5, PIXMAP_CENTER, 2, 2, 0, 0},
        {"tile starts at the corner", 20, 20, 4, 6, PIXMAP_TILE, 0, 0, 0, 0},
        {"tile repeats", 20, 20, 4, 6, PIXMAP_TILE, 5, 13, 1, 1},
        {"big tiled picture shows its top-left", 10, 10, 20, 16, PIXMAP_TILE, 9, 9, 9, 9},
    };
    for (const Case& c : cases) {
        Gadget* panel = CreatePanel(50, 40, c.panelW, c.panelH, win);
        Pixmap pic = codedPicture(c.picW, c.picH);
        SetGadgetPixmap(panel, &pic, c.mode);
        pic.pixels.assign(pic.pixels.size(), 0);  // the panel keeps its own copy
        Pixmap shot;
        ASSERT_TRUE(GuiSnapshot(win, shot)) << c.what;
        uint32_t want = c.sx < 0 ? PackRGBA(0, 0, 0) : PackRGBA(c.sx * 10, c.sy * 10, 77);
        EXPECT_EQ(shot.at(50 + c.px, 40 + c.py), want) << c.what;
        // Nothing of the picture shows outside the panel.
        EXPECT_EQ(shot.at(49, 40 + c.py), PackRGBA(0, 0, 0)) << c.what;
        // The first row below the panel; the line before it looks at the column just left of it.
        EXPECT_EQ(shot.at(50 + c.px, 40 + c.panelH), PackRGBA(0, 0, 0)) << c.what;
        // Every case puts its panel at the same place, so the old one has to go before the next is
        // drawn there.
        FreeGadget(panel);
    }
}

TEST_F(GuiLayout, ScrollPanelClientGrowsToItsContent) {
    Gadget* win = openWindow(842, 600);
    Gadget* sp = CreateScrollPanel(0, 0, 842, 550, win);
    Gadget* client = ScrollPanelClient(sp);
    ASSERT_NE(client, nullptr);
    Gadget* page = CreatePanel(0, 0, 816, 5460, client, PANEL_SUNKEN);
    // The content size is stated by the caller, and the same figures must come back as the scroll
    // panel's client size.
    FitScrollPanelClient(sp, 816, 5460);
    GuiProcessPending();
    int x, y, w, h;
    ASSERT_TRUE(GadgetGeometry(page, x, y, w, h));
    EXPECT_EQ(w, 816);
    EXPECT_EQ(h, 5460);
    ASSERT_TRUE(GadgetGeometry(client, x, y, w, h));
    // The scroll panel is 842 wide, so the client may fill more than the 816 asked for. The height
    // far exceeds the 550 on view and must match exactly.
    EXPECT_GE(w, 816);
    EXPECT_EQ(h, 5460);
    EXPECT_EQ(ClientWidth(sp), 816);
    EXPECT_EQ(ClientHeight(sp), 5460);
}

TEST_F(GuiLayout, ListBoxAlwaysHasASelectionOnceFilled) {
    Gadget* win = openWindow(300, 300);
    Gadget* list = CreateListBox(0, 0, 300, 300, win);
    EXPECT_EQ(SelectedGadgetItem(list), -1);
    EXPECT_EQ(CountGadgetItems(list), 0);
    for (const char* s : {"1920 x 1080", "1280 x 720", "800 x 600"}) AddGadgetItem(list, s);
    EXPECT_EQ(CountGadgetItems(list), 3);
    // Nothing has been selected yet: adding the first item to the empty list selects it, and later
    // items leave that alone.
    EXPECT_EQ(SelectedGadgetItem(list), 0);
    SelectGadgetItem(list, 2);
    EXPECT_EQ(SelectedGadgetItem(list), 2);
    SelectGadgetItem(list, 3);   // past the end: ignored
    SelectGadgetItem(list, -1);  // likewise
    EXPECT_EQ(SelectedGadgetItem(list), 2);
    // Giving the list the focus is one more of the program's own changes and has to stay silent
    // like the rest.
    ActivateGadget(list);
    GuiProcessPending();
    EXPECT_EQ(PollEvent(), EVENT_NONE) << "filling and selecting are the program's own changes";
}

TEST_F(GuiLayout, ListBoxScrollsItsSelectionIntoView) {
    Gadget* win = openWindow(300, 300);
    SetGadgetColor(win, 0, 0, 0);
    Gadget* list = CreateListBox(0, 0, 200, 200, win);
    // Thirty entries are more than the 200-pixel list can show at once, so entry 25 is out of
    // sight until the list scrolls.
    for (int i = 0; i < 30; ++i) AddGadgetItem(list, std::to_string(1920 - 40 * i) + " x 600");
    ActivateGadget(list);
    SelectGadgetItem(list, 25);
    Pixmap shot;
    ASSERT_TRUE(GuiSnapshot(win, shot));
    // The theme marks the selected row with its selection colour, a saturated blue.
    auto selectedRows = [&](int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < 180; ++x) {
                uint32_t p = shot.at(x, y);
                // Each matching pixel adds 1, so the result is a count of pixels, not of rows.
                n += PixelB(p) > 180 && PixelR(p) < 120;
            }
        return n;
    };
    // More than 200 pixels in a scan 180 wide cannot be a single line of pixels, so a filled row
    // must be on view.
    EXPECT_GT(selectedRows(0, 200), 200) << "entry 25 of 30 shows";
    EXPECT_EQ(selectedRows(0, 20), 0) << "the list no longer starts at entry 0";
}

TEST_F(GuiLayout, TextAndEnabledState) {
    Gadget* win = openWindow(300, 100);
    Gadget* b = CreateButton("Setup", 0, 0, 100, 30, win);
    SetGadgetColor(b, 220, 192, 0);
    SetGadgetText(b, "Dispatcher");
    EXPECT_EQ(GadgetText(b), "Dispatcher");
    EXPECT_FALSE(GadgetDisabled(b));
    DisableGadget(b);
    EXPECT_TRUE(GadgetDisabled(b));
    GuiClick(b);
    GuiProcessPending();
    // Also shows that changing the colour, the text and the enabled state posted nothing, since
    // the queue has not been read since the window was opened.
    EXPECT_EQ(PollEvent(), EVENT_NONE) << "a disabled button takes no clicks";
    EnableGadget(b);
    GuiClick(b);
    // Enabling must restore clicks fully, and the one event found here comes from the second
    // click, as the queue was empty before it.
    EXPECT_EQ(PollEvent(), EVENT_GADGETACTION);
    EXPECT_EQ(EventSource(), b);
}

}  // namespace
