/*
 * Shows the title window and sends the player on to the other screens. Most buttons free the
 * window and hand over to a next screen; MODE instead changes the game mode in place, loads that
 * mode's set-up into the start globals and relabels the set-up button. QUIT and the close box
 * share one path, which either saves and ends the program or moves to the save prompt, depending
 * on optSaveOnQuit. The gadgets live in g, filled on opening and emptied on leaving, and a null
 * g.window means the title has finished.
 */
#include "frontend/title_screen.h"

#include "core/run_state.h"
#include "core/saved_game.h"
#include "core/screens.h"
#include "core/startup.h"
#include "platform/platform.h"

namespace {

TitleGadgets g;

constexpr int kQuitDelayMs = 100;

Gadget* pictureFrom(const char* url, int x, int y, int w, int h, Gadget* parent) {
    Gadget* panel = CreatePanel(x, y, w, h, parent);
    // If the picture cannot be loaded, the panel stays without one and the title still opens.
    if (Pixmap* pm = LoadPixmap(url)) {
        SetGadgetPixmap(panel, pm, PIXMAP_CENTER);  // copies the pixels
        delete pm;
    }
    return panel;
}

// Uses g.window as the parent, so the window must be created first. MODE is built separately
// because it sits above this row.
Gadget* button(const char* text, int x, int y, int style, double points, int r, int gr, int b) {
    Gadget* btn = CreateButton(text, x, y, 115, 30, g.window, style);
    SetGadgetFont(btn, LibraryGuiFont("Arial", points, true));
    SetGadgetColor(btn, r, gr, b);
    return btn;
}

// Leaves the title for another screen: the window goes before the next screen opens.
void leaveFor(ScreenId next) {
    // Frees the gadget that sent the event as well, so callers must not use source or g's old
    // pointers afterwards.
    FreeGadget(g.window);
    g = TitleGadgets{};
    handOver(next);
}

void quitSequence() {
    // Saving comes before the window and graphics are taken down. Without the option nothing is
    // written here, and the save prompt takes the decision.
    if (optSaveOnQuit) {
        saveGameOnQuit();
        Delay(kQuitDelayMs);
        FreeGadget(g.window);
        g = TitleGadgets{};
        EndGraphics();
        quitProgram();
    }
    Delay(kQuitDelayMs);
    leaveFor(ScreenSavePrompt);
}

// Any mode other than dispatcher and mail train gets the PLAY set-up, matching the fallback in
// setupCaption().
ScreenId setupDialogOf(int mode) {
    if (mode == kModeDispatcher) return ScreenDispatcherSetupDialog;
    if (mode == kModeMailTrain) return ScreenMailTrainSetupDialog;
    return ScreenPlaySetupDialog;
}

}  // namespace

const char* setupCaption(int mode) {
    if (mode == kModeDispatcher) return "Dispatcher";
    if (mode == kModeMailTrain) return "MailTrain";
    return "Setup";
}

void cycleGameMode() {
    // Steps through the modes by number and wraps after kModeMailTrain to kModePlay, so the mode
    // constants must stay consecutive with mail train last.
    gameMode = toByte(gameMode + 1);
    if (gameMode > kModeMailTrain) gameMode = kModePlay;
    // The start globals below now describe another mode's game, so a new game is requested along
    // with them.
    newGameRequest = 1;
    const ModeBlock& m = modeBlockOf(gameMode);
    startStation = m.station; startEastbound = m.eastbound; playerLoco = m.loco;
    secondTrain = m.secondTrain;
    if (gameMode == kModeMailTrain) {  // the whole mail train is passenger stock
        // The block's total goes to passenger and its own split is ignored: a total of 6 gives 6
        // passenger and 0 freight cars.
        passCars = m.carsTotal; freightCars = 0; carsTotal = m.carsTotal;
    } else {
        passCars = m.passCars; freightCars = m.freightCars; carsTotal = m.carsTotal;
    }
}

const TitleGadgets& openTitleScreen() {
    // Runs at every opening of the title, so each visit starts a new random sequence from the
    // clock.
    SeedRandom(SystemMillis());  // the set-up dialogs' "Random" buttons draw from here

    g = TitleGadgets{};
    g.window = CreateGuiWindow("Ravelsby", 0, 0, 1000, 576, nullptr, WINDOW_TITLEBAR | WINDOW_CENTER);
    SetGadgetColor(g.window, 0, 0, 0);
    pictureFrom("Incbin::Grafix/RV4Title.png", 0, 0, 1000, 120, g.window);
    pictureFrom("Incbin::Grafix/LOCO440H.png", 60, 170, 580, 240, g.window);
    ShowMouse();

    g.version = CreateLabel("Version  5.0", 0, 120, 1000, 36, g.window, LABEL_CENTER);
    SetGadgetFont(g.version, LibraryGuiFont("Arial", 20, true));
    SetGadgetTextColor(g.version, 255, 255, 0);

    g.screen = button("Screen", 25, 476, BUTTON_PUSH, 16, 160, 140, 0);
    g.options = button("Options", 163, 476, BUTTON_PUSH, 16, 160, 140, 0);
    g.mode = CreateButton("MODE", 301, 430, 115, 30, g.window, BUTTON_PUSH);
    SetGadgetFont(g.mode, LibraryGuiFont("Arial", 16, true));
    SetGadgetColor(g.mode, 220, 192, 0);
    SetGadgetTextColor(g.mode, 120, 0, 0);
    g.bar = CreateLabel("|       |       |", 310, 458, 95, 16, g.window, LABEL_CENTER);
    SetGadgetTextColor(g.bar, 160, 140, 0);
    g.setup = button("Setup", 301, 476, BUTTON_PUSH, 16, 220, 192, 0);
    SetGadgetTextColor(g.setup, 100, 0, 0);
    g.controls = button("Controls", 439, 476, BUTTON_PUSH, 16, 20, 180, 20);
    g.help = button("Help", 577, 476, BUTTON_PUSH, 16, 20, 180, 20);
    g.quit = button("QUIT", 715, 476, BUTTON_CANCEL, 16, 180, 60, 60);
    SetGadgetTextColor(g.quit, 255, 255, 0);
    g.play = button("PLAY", 853, 476, BUTTON_OK, 17, 60, 180, 60);

    // The button was created as "Setup"; this gives it the caption of the mode already in force,
    // which may have been chosen on an earlier visit.
    SetGadgetText(g.setup, setupCaption(gameMode));
    ActivateGadget(g.window);
    return g;
}

bool handleTitleEvent(int id, Gadget* source) {
    if (!g.window) return true;
    if (id == EVENT_APPTERMINATE) {
        // The system is ending the program: no question, and the window stays until the end.
        if (optSaveOnQuit) saveGameOnQuit();
        quitProgram();
    }
    // Unlike a termination event, closing the window goes through quitSequence() and so may lead
    // to the save prompt.
    if (id == EVENT_WINDOWCLOSE && source == g.window) {
        quitSequence();
        return true;
    }
    if (id != EVENT_GADGETACTION || source == nullptr) return false;

    if (source == g.mode) {
        cycleGameMode();
        SetGadgetText(g.setup, setupCaption(gameMode));
        return false;  // nothing is written; the window stays open
    }
    // From here each match closes the title, so exactly one branch may run and the function then
    // reports true. An action from any other gadget leaves the window open.
    if (source == g.screen) leaveFor(ScreenFullScreenDialog);
    else if (source == g.options) leaveFor(ScreenOptionsDialog);
    else if (source == g.controls) leaveFor(ScreenControlsText);
    else if (source == g.help) leaveFor(ScreenHelpText);
    else if (source == g.setup) leaveFor(setupDialogOf(gameMode));
    else if (source == g.play) leaveFor(ScreenPlay);  // the run decides by newGameRequest
    else if (source == g.quit) quitSequence();
    else return false;
    return true;
}

// Returns once a handler has handed over to the next screen, with the title window already freed.
void runTitleScreen() {
    openTitleScreen();
    for (;;) {
        int id = WaitEvent();
        if (handleTitleEvent(id, EventSource())) return;
    }
}
