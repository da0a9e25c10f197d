// The full-screen settings dialog: the display mode play runs in, from the accepted-mode list, and
// the graphics driver. It writes nothing to the settings file; the next write takes them along.
#pragma once

struct Gadget;

void runFullScreenDialog();  // a screen of the screen loop: returns once it has handed over to the title

struct FullScreenGadgets {
    Gadget* window = nullptr;
    Gadget* modeList = nullptr;
    Gadget* driverPanel = nullptr;
    Gadget* directX = nullptr;
    Gadget* openGL = nullptr;
    Gadget* ok = nullptr;
};

// The pieces runFullScreenDialog is made of, for tests: build the window for a desktop of this
// height, then feed it events until one finishes the screen (true: the window is gone and the title
// is handed over). AppTerminate ends the program.
const FullScreenGadgets& openFullScreenDialog(int desktopHeight);
bool handleFullScreenEvent(int id, Gadget* source);
