/*
 * Lets the player choose the start of a free-driving game, editing playBlock directly through the
 * reference b. Clicks only record a value in the block; the timer tick then enforces the direction
 * and car limits and refreshes those rows, so a choice may break a rule until the next tick. OK
 * copies the block into the globals that start a game and writes the settings, Cancel copies those
 * globals back into the block, and the close box does neither. All three ways end in leave(),
 * which empties g; a null g.window marks the dialog as closed.
 */
#include "frontend/play_setup_dialog.h"

#include <string>

#include "core/run_state.h"
#include "core/screens.h"
#include "core/settings_file.h"
#include "frontend/setup_controls.h"
#include "platform/platform.h"

namespace {

// Also the last index of both car rows, so the passenger and freight arrays in PlaySetupGadgets
// need kMaxCars + 1 elements.
constexpr int kMaxCars = 9;          // passenger plus freight
constexpr int kCancelShowMs = 120;   // each step of putting the choices back stays in view this long

PlaySetupGadgets g;
// The counts as they were when the car rule last cut: the rule cuts the count not changed since.
int rememberedPass = 0, rememberedFreight = 0;

// A reference, not a copy: every assignment to b changes playBlock at once and outlives the
// window.
ModeBlock& b = playBlock;

void showStations() { showRadioRow(g.stations, 1, kStationCount, b.station); }
// Any non-zero eastbound shows as east, so exactly one of the two radios is selected.
void showDirection() {
    SetGadgetSelected(g.east, b.eastbound != 0);
    SetGadgetSelected(g.west, b.eastbound == 0);
}
void showLocos() { showRadioRow(g.locos, 1, 3, b.loco); }
void showSecondTrain() {
    SetGadgetSelected(g.noSecondTrain, b.secondTrain == 0);
    SetGadgetSelected(g.secondTrain, b.secondTrain == 1);
}
void showCars() {
    showRadioRow(g.passenger, 0, kMaxCars, b.passCars);
    showRadioRow(g.freight, 0, kMaxCars, b.freightCars);
}

// A train at either terminal can only leave inwards.
void directionRule() {
    // Station 1 forces east and station 8, the last, forces west; at stations 2 to 7 the player's
    // choice stands.
    if (b.station == 1) {
        b.eastbound = 1;
        showDirection();
    } else if (b.station == kStationCount) {
        b.eastbound = 0;
        showDirection();
    }
}

// Runs about three times a second and repeats its work even when nothing was clicked, which is how
// changes made by defaults() and randomSetup() reach the station and car rows.
void tick() {
    showStations();
    directionRule();
    if (b.passCars + b.freightCars > kMaxCars) {
        // The count that differs from its remembered value is the one kept. From 4 passenger and 0
        // freight, a click on freight 7 makes 11: passenger still equals 4, freight has changed,
        // so passenger becomes 9 - 7 = 2. If both have changed, passenger stands, since freight is
        // cut first and the second line then gives back the same passenger count.
        if (b.passCars != rememberedPass) b.freightCars = toByte(kMaxCars - b.passCars);
        if (b.freightCars != rememberedFreight) b.passCars = toByte(kMaxCars - b.freightCars);
        // Remembering the pair after the cut lets the next click be told apart. From 2 and 7,
        // passenger 5 makes 12, and this time freight drops to 4.
        rememberedPass = b.passCars;
        rememberedFreight = b.freightCars;
    }
    showCars();
}

// Changes the block only, so Cancel can still undo it. The station and car rows are not refreshed
// here; the next tick does that.
void defaults() {
    b.station = 1;
    b.passCars = 4;
    b.freightCars = 0;
    b.secondTrain = 1;
    b.eastbound = 1;
    b.loco = 1;
    showDirection();
    showLocos();
    showSecondTrain();
}

void randomSetup() {
    b.station = toByte(RandInt(1, kStationCount));
    // May draw an outward direction at a terminal; directionRule() turns it round on the next
    // tick.
    b.eastbound = toByte(RandInt(0, 1));
    b.loco = toByte(RandInt(1, 3));
    // Picks an all-passenger, all-freight or mixed train. The total is drawn once and then
    // divided, so the sum cannot go over kMaxCars and the car rule has nothing to cut.
    int type = RandInt(1, 3);
    b.carsTotal = toByte(RandInt(2, kMaxCars));
    if (type == 1) {
        b.passCars = b.carsTotal;
        b.freightCars = 0;
    } else if (type == 2) {
        b.freightCars = b.carsTotal;
        b.passCars = 0;
    } else {
        // An odd total gives the extra car to passenger: 7 cars become 3 freight and 4 passenger.
        b.freightCars = toByte(b.carsTotal / 2);
        b.passCars = toByte(b.carsTotal - b.freightCars);
    }
    // Goes straight into the global, as the time is not part of the block. The range leaves out 0,
    // which ok() sets for full daylight.
    timeOfDay = RandInt(1, 359);
    showDirection();
    showLocos();
    showSecondTrain();
}

void leave() {
    FreeGadget(g.window);  // stops the timer and drops its pending tick
    // Empties g so that a late event finds no window and is answered as finished.
    g = PlaySetupGadgets{};
    handOver(ScreenTitle);
}

void ok() {
    // Every assignment must come before writeSettingsAndGame(), so that the new choices are in the
    // globals when it runs, and leave() comes last.
    newGameRequest = 1;
    startStation = b.station;
    passCars = b.passCars;
    freightCars = b.freightCars;
    // Summed from the two counts rather than taken from b.carsTotal, which the car radios do not
    // update.
    carsTotal = toByte(b.passCars + b.freightCars);
    startEastbound = b.eastbound;
    playerLoco = b.loco;
    secondTrain = b.secondTrain;
    if (optDayNight == 0) timeOfDay = 0;  // full daylight
    writeSettingsAndGame();
    leave();
}

// The globals still hold the last accepted set-up, because nothing but ok() writes them in this
// dialog; they are the source for undoing the block.
void cancel() {
    newGameRequest = 0;
    b.station = startStation;
    b.passCars = passCars;
    b.freightCars = freightCars;
    b.eastbound = startEastbound;
    b.loco = playerLoco;
    b.secondTrain = secondTrain;
    // The choices spring back one row after another before the window goes.
    showStations();
    directionRule();
    showDirection();
    // The event loop is not running during these pauses, so each step is shown explicitly before
    // its Delay. The three pauses add up to 360 ms.
    GuiShowChanges();
    Delay(kCancelShowMs);
    showLocos();
    GuiShowChanges();
    Delay(kCancelShowMs);
    showSecondTrain();
    showCars();
    GuiShowChanges();
    Delay(kCancelShowMs);
    leave();
}

}  // namespace

const PlaySetupGadgets& openPlaySetupDialog() {
    // Starts from the counts on show, so the first click that goes over the limit is recognised as
    // the change.
    rememberedPass = b.passCars;
    rememberedFreight = b.freightCars;

    g = PlaySetupGadgets{};
    g.window = createSetupWindow("RV4 Setup");
    g.timer = CreateTimer(kSetupTickHz);  // after the window, so it ends with it
    setupHeading("Ravelsby Setup", g.window);
    setupHistoryNotes(g.window);

    // p is reused for one panel after another; the positions that follow are relative to the
    // latest one.
    Gadget* p = CreatePanel(10, 60, 990, 60, g.window);
    setupLabel("STATION", 5, 0, 100, 24, p, 14);
    // Filled from index 1 so that the index is the station number; element 0 stays null and is
    // never passed over by the row functions, which start at 1.
    for (int s = 1; s <= kStationCount; ++s) g.stations[s] = setupRadio(kStationCaptions[s], kStationRadioX[s], 30, 115, 20, p, 13);

    p = CreatePanel(10, 140, 990, 60, g.window);
    setupLabel("DIRECTION", 5, 0, 120, 24, p, 14);
    g.east = setupRadio("  EAST  >>>>>>>", 20, 25, 200, 20, p, 13);
    g.west = setupRadio("  WEST  <<<<<<<", 260, 25, 200, 20, p, 13);

    p = CreatePanel(10, 220, 990, 60, g.window);
    setupLabel("LOCOMOTIVE", 5, 0, 130, 24, p, 14);
    for (int l = 1; l <= 3; ++l) g.locos[l] = setupRadio(kLocoCaptions[l], kLocoRadioX[l], 30, 200, 20, p, 13);

    p = CreatePanel(10, 300, 980, 32, g.window);
    setupLabel("CARS TYPE", 5, 0, 200, 24, p, 14);
    setupLabel("CARS NUMBER                    9 Maximum", 385, 0, 500, 24, p, 14);

    p = CreatePanel(10, 332, 980, 32, g.window);
    setupLabel(" Passenger (coaches)", 20, 2, 220, 20, p, 13);
    // Index k is the car count itself, from 0 at x = 260 to 9 at x = 800, so a matched index can
    // be stored unchanged.
    for (int k = 0; k <= kMaxCars; ++k) g.passenger[k] = setupRadio(std::to_string(k).c_str(), 260 + 60 * k, 2, 45, 20, p, 13);

    p = CreatePanel(10, 364, 980, 30, g.window);
    setupLabel(" Freight (goods)", 20, 2, 220, 20, p, 13);
    for (int k = 0; k <= kMaxCars; ++k) g.freight[k] = setupRadio(std::to_string(k).c_str(), 260 + 60 * k, 2, 45, 20, p, 13);

    p = CreatePanel(10, 412, 990, 60, g.window);
    setupLabel("SECOND TRAIN -- random station -- auto launched", 5, 0, 500, 24, p, 14);
    g.noSecondTrain = setupRadio(" NO", 140, 30, 200, 20, p, 13);
    g.secondTrain = setupRadio(" YES", 380, 30, 200, 20, p, 13);

    g.defaults = setupButton("Defaults", 540, 503, 80, 30, g.window, 12, BUTTON_PUSH);
    g.random = setupButton("Random", 655, 503, 80, 30, g.window, 12, BUTTON_PUSH);
    g.cancel = setupButton("Cancel", 770, 503, 80, 30, g.window, 12, BUTTON_PUSH);  // Esc does not press it
    g.ok = setupButton("OK", 880, 503, 80, 30, g.window, 13, BUTTON_OK);

    showStations();
    showDirection();
    showLocos();
    showCars();
    showSecondTrain();
    ActivateGadget(g.window);
    return g;
}

bool handlePlaySetupEvent(int id, Gadget* source) {
    // Deals with termination, the close box and ticks first; only a gadget action with a source
    // gets past this switch.
    switch (routeSetupEvent(id, source, g.window, g.timer, leave, tick)) {
        case kSetupEventLeft: return true;
        case kSetupEventHandled: return false;
        case kSetupEventControl: break;
    }

    // A click only records the choice; the next tick applies the station and car rules.
    if (int s = radioIndex(g.stations, 1, kStationCount, source); s >= 0) b.station = toByte(s);
    else if (int k = radioIndex(g.passenger, 0, kMaxCars, source); k >= 0) b.passCars = toByte(k);
    else if (int f = radioIndex(g.freight, 0, kMaxCars, source); f >= 0) b.freightCars = toByte(f);
    else if (source == g.east) b.eastbound = 1;
    else if (source == g.west) b.eastbound = 0;
    else if (int l = radioIndex(g.locos, 1, 3, source); l >= 0) b.loco = toByte(l);
    else if (source == g.noSecondTrain) b.secondTrain = 0;
    else if (source == g.secondTrain) b.secondTrain = 1;
    else if (source == g.defaults) defaults();
    else if (source == g.random) randomSetup();
    else if (source == g.cancel) {
        // cancel() and ok() have already freed the window, so the caller must stop here and not
        // use the gadgets again.
        cancel();
        return true;
    } else if (source == g.ok) {
        ok();
        return true;
    }
    return false;
}

void runPlaySetupDialog() {
    openPlaySetupDialog();
    for (;;) {
        int id = WaitEvent();
        if (handlePlaySetupEvent(id, EventSource())) return;
    }
}
