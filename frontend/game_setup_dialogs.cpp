/*
 * Runs the set-up window of either scored game with one set of functions, switched by mode.
 * Opening points block at that game's settings, builds the gadgets and brings the stored values
 * into range. Control events then edit the block, or trainType and the high score, and the timer's
 * tick copies most of these values back to the gadgets. OK copies the block to the live game
 * variables and saves, while Cancel copies the live variables back to the block. mode and block
 * must be set before the other helpers run, since the limits, the score and the radio rows depend
 * on them.
 */
#include "frontend/game_setup_dialogs.h"

#include <algorithm>
#include <string>

#include "core/run_state.h"
#include "core/screens.h"
#include "core/settings_file.h"
#include "frontend/setup_controls.h"
#include "platform/platform.h"

namespace {

// How long the window stays up after Cancel has put the values back, before leave frees it.
constexpr int kCancelShowMs = 300;
constexpr int kMinTotal = 4;
constexpr int kDispatcherMaxTotal = 8;
constexpr int kMailMaxTotal = 6;
constexpr int kDispatcherDefaultTime = 280;
constexpr int kMailDefaultTime = 270;
constexpr const char* kEastText = " EAST  >>>>>>>>>> ";
constexpr const char* kWestText = " <<<<<<<<<<  WEST ";

enum TrainType { kNoType = 0, kPassenger = 1, kFreight = 2, kMixed = 3 };

GameSetupGadgets g;
int mode = kModeDispatcher;  // the dialog open: kModeDispatcher or kModeMailTrain
ModeBlock* block = &dispBlock;
// Kept apart because the block stores only car counts: typeOfCounts derives it on opening and ok
// turns it back into counts.
int trainType = kNoType;     // Dispatcher only
Int heldHighScore = 0;       // the mode's best score when the dialog opened: Cancel restores it

bool dispatcher() { return mode == kModeDispatcher; }
int maxTotal() { return dispatcher() ? kDispatcherMaxTotal : kMailMaxTotal; }
// Returns a reference, so Reset and Cancel assign through it to the score of the open mode.
Int& highScore() { return dispatcher() ? hiScoreDispatcher : hiScoreMail; }

// The scored games start at a terminal: the nearer one, leaving inwards.
void terminalRule() {
    // Stations 1 to 4 become 1 heading east, 5 and up become the last one heading west. A stored 4
    // thus opens as 1, and a stored 5 as 8.
    ModeBlock& b = *block;
    if (b.station < 5) {
        b.station = 1;
        b.eastbound = 1;
    } else {
        b.station = kStationCount;
        b.eastbound = 0;
    }
}

// The reverse of the split in ok: 3 passenger and 4 freight cars read as mixed, 5 and 0 as
// passenger. A mixed total is at least 4, so each half gets 2 or more and the type survives a
// reopening.
int typeOfCounts(const ModeBlock& b) {
    if (b.passCars > 0 && b.freightCars > 0) return kMixed;
    if (b.passCars > 0) return kPassenger;
    if (b.freightCars > 0) return kFreight;
    return kNoType;
}

void showStations() { showRadioRow(g.stations, 1, kStationCount, block->station); }
void showTypes() { showRadioRow(g.trainTypes, 1, 3, trainType); }
void showLocos() { showRadioRow(g.locos, 1, 3, block->loco); }
void showTotal() { showRadioRow(g.totals, kMinTotal, maxTotal(), block->carsTotal); }
void showHighScore() { SetGadgetText(g.highScore, std::to_string(highScore()) + " "); }

// Refreshes the rows that handlers change without redrawing. Train type and locomotive are not
// among them, so code that sets those must call showTypes or showLocos itself. Both direction
// labels are created with their text, and the tick blanks the one that does not apply.
void tick() {
    showStations();
    bool east = block->eastbound > 0;
    SetGadgetText(g.eastLabel, east ? kEastText : "");
    SetGadgetText(g.westLabel, east ? "" : kWestText);
    showTotal();
    showHighScore();
}

void defaults() {
    ModeBlock& b = *block;
    b.station = 1;
    b.eastbound = 1;
    b.carsTotal = kMinTotal;
    b.secondTrain = 1;
    // Dispatcher leaves the block's car counts alone here, as ok works them out from total and
    // type; MailTrain has no type and sets them directly.
    if (dispatcher()) {
        trainType = kPassenger;
        b.timeOfDay = kDispatcherDefaultTime;
        showTypes();
    } else {
        b.loco = 1;
        b.passCars = kMinTotal;
        b.freightCars = 0;
        b.timeOfDay = kMailDefaultTime;
        showLocos();
    }
}

void randomSetup() {
    ModeBlock& b = *block;
    // The draw covers all stations, but terminalRule folds it to an end: 1 to 4 give station 1, 5
    // to 8 give station 8.
    b.station = toByte(RandInt(1, kStationCount));
    terminalRule();
    if (dispatcher()) {
        trainType = RandInt(1, 3);
        b.secondTrain = 1;
        b.carsTotal = toByte(RandInt(kMinTotal, kDispatcherMaxTotal));
        b.timeOfDay = RandInt(1, 359);
        showTypes();
    } else {
        b.loco = toByte(RandInt(1, 3));
        b.carsTotal = toByte(RandInt(kMinTotal, kMailMaxTotal));
        b.passCars = b.carsTotal;
        b.freightCars = 0;
        b.secondTrain = 1;
        b.timeOfDay = RandInt(1, 359);
        showLocos();
    }
}

// Clearing g after the free drops the stale gadget pointers, so a caller must stop feeding events
// once this has run.
void leave() {
    FreeGadget(g.window);  // stops the timer and drops its pending tick
    g = GameSetupGadgets{};
    handOver(ScreenTitle);
}

// The live variables are filled before the write, because the settings file is built from them. A
// Reset made in this dialog is saved by the same write, as it has already changed the live score.
void ok() {
    ModeBlock& b = *block;
    newGameRequest = 1;
    startStation = b.station;
    startEastbound = b.eastbound;
    secondTrain = 1;
    timeOfDay = b.timeOfDay;  // whatever the LIGHT option says
    if (dispatcher()) {
        if (trainType == kPassenger) {
            b.passCars = b.carsTotal;
            b.freightCars = 0;
        } else if (trainType == kFreight) {
            b.freightCars = b.carsTotal;
            b.passCars = 0;
        } else if (trainType == kMixed) {
            // Integer division gives the odd car to freight: a total of 7 becomes 3 passenger and
            // 4 freight.
            b.passCars = toByte(b.carsTotal / 2);
            b.freightCars = toByte(b.carsTotal - b.passCars);
        }
        // playerLoco is left as it is in this mode, since the locomotive is chosen at the
        // roundhouse.
        carsTotal = b.carsTotal;
        passCars = b.passCars;
        freightCars = b.freightCars;
    } else {
        playerLoco = b.loco;
        carsTotal = b.carsTotal;
        passCars = b.carsTotal;  // the whole mail train is passenger stock
        freightCars = 0;
    }
    writeSettingsAndGame();
    leave();
}

// The live variables change only in ok, so they still hold the set-up from before the dialog.
// Dispatcher's car counts need no restoring, because until OK only the total and trainType are
// edited.
void cancel() {
    ModeBlock& b = *block;
    newGameRequest = 0;
    b.station = startStation;
    b.secondTrain = 1;
    b.carsTotal = carsTotal;
    b.timeOfDay = timeOfDay;
    highScore() = heldHighScore;  // undoes a Reset; never lowers the best score
    if (!dispatcher()) {
        b.loco = playerLoco;
        b.passCars = carsTotal;
        b.freightCars = 0;
    }
    GuiShowChanges();
    Delay(kCancelShowMs);
    leave();
}

const GameSetupGadgets& openGameSetupDialog(int which) {
    mode = which;
    block = dispatcher() ? &dispBlock : &mailBlock;
    ModeBlock& b = *block;
    heldHighScore = highScore();
    trainType = typeOfCounts(b);

    // Starting from an empty set leaves the other mode's radios null: MailTrain has no train
    // types, Dispatcher no locomotives.
    g = GameSetupGadgets{};
    g.window = createSetupWindow(dispatcher() ? "RV4 Dispatcher" : "RV4 MailTrain");
    g.timer = CreateTimer(kSetupTickHz);  // after the window, so it ends with it
    setupHeading(dispatcher() ? "Ravelsby  Dispatcher" : "Ravelsby  MailTrain", g.window);
    setupHistoryNotes(g.window);

    Gadget* p = CreatePanel(10, 60, 990, 82, g.window);
    setupLabel("STATION", 5, 0, 100, 24, p, 14);
    // Only the two ends can be clicked. The radios between still exist, so a block holding another
    // station can be shown until terminalRule has moved it.
    for (int s = 1; s <= kStationCount; ++s) {
        g.stations[s] = setupRadio(kStationCaptions[s], kStationRadioX[s], 30, 115, 20, p, 12);
        if (s != 1 && s != kStationCount) DisableGadget(g.stations[s]);
    }
    g.eastLabel = setupLabel(kEastText, 40, 58, 400, 24, p, 12, LABEL_LEFT);
    g.westLabel = setupLabel(kWestText, 542, 58, 400, 24, p, 12, LABEL_RIGHT);

    if (dispatcher()) {
        p = CreatePanel(10, 155, 990, 30, g.window);
        setupLabel("LOCOMOTIVE -- choose from roundhouse via turntable", 5, 0, 580, 24, p, 14);
        p = CreatePanel(10, 215, 980, 60, g.window);
        setupLabel("TRAIN TYPE", 5, 0, 140, 24, p, 14);
        g.trainTypes[kPassenger] = setupRadio(" Passenger (coaches)", 140, 25, 240, 24, p, 12);
        g.trainTypes[kFreight] = setupRadio(" Freight (goods)", 380, 25, 240, 24, p, 12);
        g.trainTypes[kMixed] = setupRadio(" Mixed Passenger and Freight", 620, 25, 300, 24, p, 12);
    } else {
        p = CreatePanel(10, 155, 990, 60, g.window);
        setupLabel("LOCOMOTIVE", 5, 0, 130, 24, p, 14);
        for (int l = 1; l <= 3; ++l) g.locos[l] = setupRadio(kLocoCaptions[l], kLocoRadioX[l], 30, 200, 20, p, 13);
        p = CreatePanel(10, 225, 980, 30, g.window);
        setupLabel("TRAIN TYPE -- Mail Car + Baggage Car + Passenger Coaches", 5, 0, 600, 24, p, 14);
    }

    p = CreatePanel(10, 275, 980, 60, g.window);
    setupLabel("CARS TOTAL", 5, 0, 140, 24, p, 14);
    // The column follows from the total, 4 at x 140 and 8 at x 620, so both modes place the same
    // total at the same spot.
    for (int k = kMinTotal; k <= maxTotal(); ++k) g.totals[k] = setupRadio(std::to_string(k).c_str(), 120 * k - 340, 32, 60, 20, p, 12);

    p = CreatePanel(10, 345, 990, 60, g.window);
    if (dispatcher()) setupLabel("SECOND TRAIN -- opposite terminal -- auto launched", 5, 0, 500, 24, p, 14);
    else setupLabel("SECOND TRAIN -- Phantom Express (appears & vanishes)", 5, 0, 600, 24, p, 14);

    p = CreatePanel(10, 440, 400, 30, g.window);
    setupLabel(dispatcher() ? "HIGH SCORE DISP" : "HIGH SCORE MAIL", 5, 0, 180, 24, p, 14);
    g.highScore = setupLabel((std::to_string(highScore()) + " ").c_str(), 195, 0, 80, 24, p, 14, LABEL_RIGHT | LABEL_FRAME);
    g.reset = setupButton("Reset", 300, 0, 70, 24, p, 12, BUTTON_PUSH);

    g.defaults = setupButton("Defaults", 540, 503, 80, 30, g.window, 12, BUTTON_PUSH);
    g.random = setupButton("Random", 655, 503, 80, 30, g.window, 12, BUTTON_PUSH);
    g.cancel = setupButton("Cancel", 770, 503, 80, 30, g.window, 12, BUTTON_CANCEL);
    g.ok = setupButton("OK", 880, 503, 80, 30, g.window, 13, BUTTON_OK);

    if (dispatcher()) showTypes();
    else showLocos();
    showStations();
    terminalRule();  // the radios follow at the next tick
    // The total is rebuilt from the counts, 3 and 4 giving 7, and the clamp keeps it on a radio
    // that exists: empty counts give 4. MailTrain clamps its stored total instead, so 8 becomes 6.
    if (dispatcher()) b.carsTotal = toByte(std::clamp(b.passCars + b.freightCars, kMinTotal, kDispatcherMaxTotal));
    else b.carsTotal = toByte(std::clamp(int(b.carsTotal), kMinTotal, kMailMaxTotal));
    showTotal();
    ActivateGadget(g.window);
    return g;
}

void runGameSetupDialog(int which) {
    openGameSetupDialog(which);
    for (;;) {
        int id = WaitEvent();
        if (handleGameSetupEvent(id, EventSource())) return;
    }
}

}  // namespace

const GameSetupGadgets& openDispatcherSetupDialog() { return openGameSetupDialog(kModeDispatcher); }
const GameSetupGadgets& openMailTrainSetupDialog() { return openGameSetupDialog(kModeMailTrain); }

// Returns true only when the window is gone, which is what ends the loop in runGameSetupDialog.
// Window and timer events are sorted out by routeSetupEvent first; only control events reach the
// chain below.
bool handleGameSetupEvent(int id, Gadget* source) {
    switch (routeSetupEvent(id, source, g.window, g.timer, leave, tick)) {
        case kSetupEventLeft: return true;
        case kSetupEventHandled: return false;
        case kSetupEventControl: break;
    }

    // A station click is handled apart from the chain, and terminalRule then sets the matching
    // direction: clicking 8 also turns the train west.
    if (int s = radioIndex(g.stations, 1, kStationCount, source); s >= 0) block->station = toByte(s);
    terminalRule();
    if (int k = radioIndex(g.totals, kMinTotal, maxTotal(), source); k >= 0) {
        // Only the block changes here; the totals row catches up at the next tick.
        block->carsTotal = toByte(k);
    } else if (int t = radioIndex(g.trainTypes, 1, 3, source); t >= 0 && dispatcher()) {
        trainType = t;
    } else if (int l = radioIndex(g.locos, 1, 3, source); l >= 0 && !dispatcher()) {
        block->loco = toByte(l);
    } else if (source == g.reset) {
        highScore() = 0;  // shown at the next tick
    } else if (source == g.defaults) {
        defaults();
    } else if (source == g.random) {
        randomSetup();
    } else if (source == g.cancel) {
        cancel();
        return true;
    } else if (source == g.ok) {
        ok();
        return true;
    }
    return false;
}

void runDispatcherSetupDialog() { runGameSetupDialog(kModeDispatcher); }
void runMailTrainSetupDialog() { runGameSetupDialog(kModeMailTrain); }
