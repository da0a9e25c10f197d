// The PLAY set-up: the station, direction, locomotive, passenger and freight cars and the second
// train of a free-driving game, kept in playBlock (core/run_state.h). A click changes the block; the
// station and car rules follow on the dialog's ticks, three a second. OK makes the block the next
// new game and writes the settings file; Cancel puts the block back from the RunSetup and writes
// nothing. Reads and writes playBlock, the RunSetup, newGameRequest and timeOfDay.
#pragma once

struct Gadget;
struct GuiTimer;

void runPlaySetupDialog();  // a screen of the screen loop: returns once it has handed over to the title

struct PlaySetupGadgets {
    Gadget* window = nullptr;
    Gadget* stations[9] = {};  // by StationIndex 1-8
    Gadget* east = nullptr;
    Gadget* west = nullptr;
    Gadget* locos[4] = {};     // by locomotive 1-3
    Gadget* passenger[10] = {};  // by count 0-9
    Gadget* freight[10] = {};
    Gadget* noSecondTrain = nullptr;
    Gadget* secondTrain = nullptr;
    Gadget* defaults = nullptr;
    Gadget* random = nullptr;
    Gadget* cancel = nullptr;
    Gadget* ok = nullptr;
    GuiTimer* timer = nullptr;
};

// The pieces runPlaySetupDialog is made of, for tests: build the window, then feed it events until
// one finishes the screen (true: the window is gone and the title is handed over). AppTerminate
// ends the program.
const PlaySetupGadgets& openPlaySetupDialog();
bool handlePlaySetupEvent(int id, Gadget* source);
