// The set-ups of the two scored games, Dispatcher and MailTrain, kept in dispBlock and mailBlock
// (core/run_state.h). The train starts at a terminal and leaves inwards; the cars are a total
// (Dispatcher 4-8 of a train type, MailTrain 4-6); a second train always runs; each shows its high
// score with a reset, and chooses the time of day of the new game. OK makes the block the next new
// game and writes the settings file; Cancel puts the block back from the RunSetup and writes
// nothing. Reads and writes the mode's block, the RunSetup, newGameRequest, timeOfDay and the
// mode's high score (hiScoreDispatcher, hiScoreMail).
#pragma once

struct Gadget;
struct GuiTimer;

// Screens of the screen loop: each returns once it has handed over to the title.
void runDispatcherSetupDialog();
void runMailTrainSetupDialog();

struct GameSetupGadgets {
    Gadget* window = nullptr;
    Gadget* stations[9] = {};   // by StationIndex 1-8; only 1 and 8 can be clicked
    Gadget* eastLabel = nullptr;
    Gadget* westLabel = nullptr;
    Gadget* trainTypes[4] = {}; // Dispatcher: 1 passenger, 2 freight, 3 mixed
    Gadget* locos[4] = {};      // MailTrain: locomotive 1-3
    Gadget* totals[9] = {};     // by total 4-8 (Dispatcher) or 4-6 (MailTrain)
    Gadget* highScore = nullptr;
    Gadget* reset = nullptr;
    Gadget* defaults = nullptr;
    Gadget* random = nullptr;
    Gadget* cancel = nullptr;
    Gadget* ok = nullptr;
    GuiTimer* timer = nullptr;
};

// The pieces the two screens are made of, for tests: build one of the windows, then feed it events
// until one finishes the screen (true: the window is gone and the title is handed over).
// AppTerminate ends the program.
const GameSetupGadgets& openDispatcherSetupDialog();
const GameSetupGadgets& openMailTrainSetupDialog();
bool handleGameSetupEvent(int id, Gadget* source);
