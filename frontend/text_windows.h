// The Controls and Help windows: one tall picture of text each, in a scrolling window with "Close".
// The picture is loaded at every opening and not kept.
#pragma once

struct Gadget;

void showControlsText();  // screens of the screen loop: return once they have handed over to the title
void showHelpText();

enum TextWindowKind { TextControls, TextHelp };

struct TextWindowGadgets {
    Gadget* window = nullptr;
    Gadget* scroller = nullptr;
    Gadget* page = nullptr;    // the sunken panel that shows the picture
    Gadget* close = nullptr;
};

// The pieces the two screens are made of, for tests: build the window for a desktop of this
// height, then feed it events until one finishes the screen (true: the window is gone and the title
// is handed over). AppTerminate acts as on the title: it saves with " SAVE on QUIT" and ends.
const TextWindowGadgets& openTextWindow(TextWindowKind kind, int desktopHeight);
bool handleTextWindowEvent(int id, Gadget* source);
