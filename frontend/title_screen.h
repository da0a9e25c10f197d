// The title screen: the home screen with the mode cycle, the way into every dialog, PLAY and QUIT.
#pragma once

struct Gadget;

void runTitleScreen();  // a screen of the screen loop: returns once it has handed over

// The window and the controls an event can come from, for the event handler and for tests.
struct TitleGadgets {
    Gadget* window = nullptr;
    Gadget* screen = nullptr;
    Gadget* options = nullptr;
    Gadget* mode = nullptr;
    Gadget* bar = nullptr;
    Gadget* setup = nullptr;
    Gadget* controls = nullptr;
    Gadget* help = nullptr;
    Gadget* quit = nullptr;
    Gadget* play = nullptr;
    Gadget* version = nullptr;
};

// The pieces runTitleScreen is made of: build the window, then feed it events until one finishes
// the screen (true: the window is gone and the next screen is handed over, or the program ended).
const TitleGadgets& openTitleScreen();
bool handleTitleEvent(int id, Gadget* source);
const char* setupCaption(int mode);  // "Setup", "Dispatcher" or "MailTrain"
void cycleGameMode();                // what MODE does to the run state
