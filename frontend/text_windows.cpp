#include "frontend/text_windows.h"

#include "core/run_state.h"
#include "core/saved_game.h"
#include "core/screens.h"
#include "core/startup.h"
#include "platform/platform.h"

namespace {

struct TextWindow {
    const char* caption;
    const char* picture;
    int areaWidth, areaHeight;  // what the scroll bars reach; the rest of the picture stays hidden
    bool grey;                  // background 200,200,200, else the platform's
};

const TextWindow kWindows[] = {
    {"Controls Text", "Incbin::Grafix/ControlsText.png", 816, 1050, true},
    {"Help Text", "Incbin::Grafix/HelpText5.png", 816, 5460, false},
};

constexpr int kWindowWidth = 842;
constexpr int kBelowDesktop = 20;   // the window is this much lower than the desktop
constexpr int kButtonStrip = 50;    // the bottom of the window that the scroll panel leaves free

TextWindowGadgets g;

}  // namespace

const TextWindowGadgets& openTextWindow(TextWindowKind kind, int desktopHeight) {
    const TextWindow& t = kWindows[kind == TextHelp ? 1 : 0];
    Pixmap* picture = LoadPixmap(t.picture);
    const int h = desktopHeight - kBelowDesktop;

    g = TextWindowGadgets{};
    g.window = CreateGuiWindow(t.caption, 0, 0, kWindowWidth, h, nullptr, WINDOW_TITLEBAR | WINDOW_CENTER);
    if (t.grey) SetGadgetColor(g.window, 200, 200, 200);
    g.scroller = CreateScrollPanel(0, 0, ClientWidth(g.window), ClientHeight(g.window) - kButtonStrip, g.window);
    g.page = CreatePanel(0, 0, t.areaWidth, t.areaHeight, ScrollPanelClient(g.scroller), PANEL_SUNKEN);
    SetGadgetPixmap(g.page, picture, PIXMAP_TILE);  // natural size from the top-left, cut at the panel
    delete picture;
    FitScrollPanelClient(g.scroller, t.areaWidth, t.areaHeight);

    g.close = CreateButton("Close", kWindowWidth - 130, h - 65, 100, 30, g.window, BUTTON_OK);
    SetGadgetFont(g.close, LibraryGuiFont("Arial", 12, true));
    ActivateGadget(g.window);
    return g;
}

bool handleTextWindowEvent(int id, Gadget* source) {
    if (!g.window) return true;
    if (id == EVENT_APPTERMINATE) {
        // A termination signal ends the program here as on the title, not by reopening it.
        if (optSaveOnQuit) saveGameOnQuit();
        quitProgram();
    }
    if ((id == EVENT_GADGETACTION && source == g.close) || (id == EVENT_WINDOWCLOSE && source == g.window)) {
        FreeGadget(g.window);
        g = TextWindowGadgets{};
        handOver(ScreenTitle);
        return true;
    }
    return false;
}

namespace {

void runTextWindow(TextWindowKind kind) {
    openTextWindow(kind, GadgetHeight(Desktop()));
    for (;;) {
        int id = WaitEvent();
        if (handleTextWindowEvent(id, EventSource())) return;
    }
}

}  // namespace

void showControlsText() { runTextWindow(TextControls); }
void showHelpText() { runTextWindow(TextHelp); }
