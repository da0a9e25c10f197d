// Disabled captions under a real X server (Xvfb): they look disabled, yet still read, on every
// background and in every text colour the game's windows use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui.h"
#include "tests/platform/caption_contrast.h"
#include "tests/platform/gui_fixture.h"

namespace {

// Holds a colour or, by default, none. Black {0, 0, 0} counts as set because r is 0, while the
// default r of -1 does not, so set() has to be asked before r, g and b go to a gadget.
struct Colour {
    int r = -1, g = 0, b = 0;  // r < 0: the theme's own
    bool set() const { return r >= 0; }
};
constexpr Colour kTheme{};

// Single bits, so one case can name several kinds: kLabel | kCheck | kRadio is 7, and the test
// picks them out again with &.
enum Kinds { kLabel = 1, kCheck = 2, kRadio = 4, kPush = 8, kAll = 15 };

struct Case {
    // Goes into the failure messages, so it should tell the reader which screen of the game to
    // look at.
    const char* what;
    Colour window;   // the window's background
    // Read for kPush alone; the other kinds have no background of their own here.
    Colour button;   // a push button's own background
    Colour text;
    int kinds;
};

const Case kCases[] = {
    {"set-up, Options and full-screen dialogs", {120, 160, 200}, kTheme, kTheme, kAll},
    {"Controls window", {200, 200, 200}, kTheme, kTheme, kAll},
    {"theme's window (Help, save prompt)", kTheme, kTheme, kTheme, kAll},
    {"save prompt's question", kTheme, kTheme, {180, 20, 20}, kLabel},
    {"title's yellow on black", {0, 0, 0}, kTheme, {255, 255, 0}, kLabel | kCheck | kRadio},
    {"title's bar", {0, 0, 0}, kTheme, {160, 140, 0}, kLabel},
    {"title's Screen and Options", {0, 0, 0}, {160, 140, 0}, kTheme, kPush},
    {"title's MODE", {0, 0, 0}, {220, 192, 0}, {120, 0, 0}, kPush},
    {"title's set-up", {0, 0, 0}, {220, 192, 0}, {100, 0, 0}, kPush},
    {"title's Controls and Help", {0, 0, 0}, {20, 180, 20}, kTheme, kPush},
    {"title's QUIT", {0, 0, 0}, {180, 60, 60}, {255, 255, 0}, kPush},
    {"title's PLAY", {0, 0, 0}, {60, 180, 60}, kTheme, kPush},
};

const char* kindName(int kind) {
    return kind == kLabel ? "label" : kind == kCheck ? "check box" : kind == kRadio ? "radio" : "push button";
}

// Builds one gadget of the given kind. Called twice with the same case it gives a pair that
// differs just in position, so a later difference in measured contrast comes from disabling one of
// them.
Gadget* make(int kind, int x, int y, Gadget* win, const Case& c) {
    const char* caption = " SmallVille";
    Gadget* g = kind == kLabel ? CreateLabel(caption, x, y, 150, 24, win)
                               : CreateButton(caption, x, y, 150, kind == kPush ? 30 : 20, win,
                                              kind == kCheck ? BUTTON_CHECKBOX : kind == kRadio ? BUTTON_RADIO : BUTTON_PUSH);
    SetGadgetFont(g, LibraryGuiFont("Arial", 12, true));
    if (kind == kPush && c.button.set()) SetGadgetColor(g, c.button.r, c.button.g, c.button.b);
    if (c.text.set()) SetGadgetTextColor(g, c.text.r, c.text.g, c.text.b);
    return g;
}

class GuiDisabledText : public GuiFixture {};

TEST_F(GuiDisabledText, CaptionsReadAtThreeToOneAndBelowTheEnabledOnes) {
    for (const Case& c : kCases) {
        Gadget* win = openWindow(680, 120);
        if (c.window.set()) SetGadgetColor(win, c.window.r, c.window.g, c.window.b);
        struct Pair {
            const char* kind;
            Gadget *on, *off;
        };
        std::vector<Pair> pairs;
        // Columns are 165 apart and gadgets 150 wide, so four kinds start at 10, 175, 340 and 505
        // and the last ends at 655, inside the 680 wide window.
        int x = 10;
        for (int kind : {kLabel, kCheck, kRadio, kPush}) {
            if (!(c.kinds & kind)) continue;
            Pair p{kindName(kind), make(kind, x, 10, win, c), make(kind, x, 60, win, c)};
            DisableGadget(p.off);
            pairs.push_back(p);
            x += 165;
        }
        // An unfocused window must not grey its enabled text out below its disabled text.
        for (const char* focus : {"focused", "unfocused"}) {
            // The focused pass has to come first: nothing in the loop gives the focus back once
            // the windows show as unfocused.
            if (focus[0] == 'u') showWindowsUnfocused();
            for (const Pair& p : pairs) {
                const std::string what = std::string(c.what) + ", " + p.kind + ", " + focus;
                CaptionContrast enabled = measureCaption(win, p.on), disabled = measureCaption(win, p.off);
                // A contrast ratio taken from a handful of pixels would mean little, so the test
                // stops here if a caption was barely drawn.
                ASSERT_GT(enabled.textPixels, 20) << what;
                ASSERT_GT(disabled.textPixels, 20) << what;
                // The ratio is held from both sides. With an enabled caption at 4.5, a disabled
                // one at 3.2 passes, while 2.9 is too faint and 4.5 is not dimmed.
                EXPECT_GE(disabled.ratio, 3.0) << what << ": " << describe(disabled);
                EXPECT_LT(disabled.ratio, enabled.ratio) << what << ": disabled " << describe(disabled);
                EXPECT_NE(disabled.text, enabled.text) << what << ": a disabled caption must look disabled";
            }
        }
        closeWindow(win);
    }
}

}  // namespace
