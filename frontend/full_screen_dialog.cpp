/*
 * Lets the player choose a screen size and a graphics driver, and keeps both in global settings.
 * Opening builds the window and fills its list from modeWidth and modeHeight; the loop then passes
 * each event to the handler until it reports the end. A driver click is stored at once, while the
 * size is read from the list only on leaving. The gadget pointers in g link these steps, so the
 * window must be opened before events are handled.
 */
#include "frontend/full_screen_dialog.h"

#include <algorithm>
#include <string>

#include "core/run_state.h"
#include "core/screens.h"
#include "core/startup.h"
#include "platform/platform.h"

namespace {

constexpr Byte kDriverDirectX = 1;  // SDL's own renderer
constexpr Byte kDriverOpenGL = 3;
constexpr int kWindowWidth = 700, kMaxWindowHeight = 576;

// A null window here means no dialog is open, and the handler then reports the screen as finished.
FullScreenGadgets g;

Gadget* label(const char* text, int x, int y, int w, int h, Gadget* parent, int style, double points, bool yellow) {
    Gadget* l = CreateLabel(text, x, y, w, h, parent, style);
    SetGadgetFont(l, LibraryGuiFont("Arial", points, true));
    if (yellow) SetGadgetTextColor(l, 255, 255, 0);
    return l;
}

// modeCount is the last index, not a length: with modeCount 4 and five entries in each vector the
// result is 5. The shorter vector caps it, so a loop up to this bound stays inside both.
int listedModes() { return std::min<int>(modeCount + 1, int(std::min(modeWidth.size(), modeHeight.size()))); }

// The last listed mode of the current screen size, else the widest (entry 0).
int modeInForce() {
    // Without a match this stays 0; with duplicates of one size the later entry overwrites the
    // earlier.
    int found = 0;
    for (int i = 0; i < listedModes(); ++i)
        if (modeWidth[i] == screenWidth && modeHeight[i] == screenHeight) found = i;
    return found;
}

// The selection has to be read before the window is freed, because the list goes with it.
void leave() {
    // An empty list keeps the size in force.
    int i = SelectedGadgetItem(g.modeList);
    if (i >= 0 && i < listedModes()) {
        screenWidth = modeWidth[i];
        screenHeight = modeHeight[i];
    }
    FreeGadget(g.window);
    g = FullScreenGadgets{};
    handOver(ScreenTitle);
}

}  // namespace

const FullScreenGadgets& openFullScreenDialog(int desktopHeight) {
    // The list and the OK button are placed from h, so they follow a low desktop: at 576 the list
    // is 414 high and OK sits at 496.
    const int h = std::min(kMaxWindowHeight, desktopHeight);
    g = FullScreenGadgets{};
    g.window = CreateGuiWindow("", 0, 0, kWindowWidth, h, nullptr, WINDOW_TITLEBAR | WINDOW_CENTER);
    SetGadgetColor(g.window, 120, 160, 200);
    label("Ravelsby Full-Screen PLAY", 0, 20, 700, 44, g.window, LABEL_CENTER, 17, true);
    label("HORZ x VERT Resolution", 40, 68, 300, 28, g.window, LABEL_LEFT, 15, true);
    g.modeList = CreateListBox(40, 110, 300, h - 162, g.window);
    SetGadgetFont(g.modeList, LibraryGuiFont("Arial", 15, true));

    g.driverPanel = CreatePanel(436, 68, 280, 420, g.window, PANEL_PLAIN);
    label("GRAPHICS Driver", 5, 0, 260, 28, g.driverPanel, LABEL_LEFT, 15, true);
    GuiFont* driverFont = LibraryGuiFont("Arial", 18, true);
    g.directX = CreateButton(" DirectX", 0, 80, 240, 30, g.driverPanel, BUTTON_RADIO);
    SetGadgetFont(g.directX, driverFont);
    g.openGL = CreateButton(" OpenGL", 0, 180, 280, 30, g.driverPanel, BUTTON_RADIO);
    SetGadgetFont(g.openGL, driverFont);
    label("NOTE:  Drivers not always supported", 0, 360, 290, 28, g.driverPanel, LABEL_LEFT, 9, false);

    g.ok = CreateButton("OK", 590, h - 80, 80, 30, g.window, BUTTON_OK);
    SetGadgetFont(g.ok, LibraryGuiFont("Arial", 13, true));

    for (int i = 0; i < listedModes(); ++i)
        AddGadgetItem(g.modeList, std::to_string(modeWidth[i]) + " x " + std::to_string(modeHeight[i]));
    ActivateGadget(g.modeList);
    SelectGadgetItem(g.modeList, modeInForce());
    // Any other stored driver value shows neither, and stays until a radio is clicked.
    SetGadgetSelected(g.directX, useDirect3D == kDriverDirectX);
    SetGadgetSelected(g.openGL, useDirect3D == kDriverOpenGL);
    return g;
}

bool handleFullScreenEvent(int id, Gadget* source) {
    if (!g.window) return true;
    if (id == EVENT_APPTERMINATE) quitProgram();
    if ((id == EVENT_GADGETACTION && source == g.ok) || (id == EVENT_WINDOWCLOSE && source == g.window)) {
        leave();  // closing the window applies the chosen mode too
        return true;
    }
    if (id != EVENT_GADGETACTION) return false;
    if (source == g.directX) useDirect3D = kDriverDirectX;
    else if (source == g.openGL) useDirect3D = kDriverOpenGL;
    return false;
}

void runFullScreenDialog() {
    openFullScreenDialog(GadgetHeight(Desktop()));
    for (;;) {
        int id = WaitEvent();
        if (handleFullScreenEvent(id, EventSource())) return;
    }
}
