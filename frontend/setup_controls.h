// What the three set-up dialogs share: their window, the station and locomotive captions, and
// controls in the dialogs' one face (Arial, bold). Not a screen: the dialogs' own files use it.
#pragma once
#include "core/numbers.h"

struct Gadget;
struct GuiTimer;

inline constexpr int kStationCount = 8;
// Indexed by StationIndex 1-8 and by locomotive VehicleSlot 1-3; element 0 is unused.
extern const char* const kStationCaptions[kStationCount + 1];
extern const char* const kLocoCaptions[4];
inline constexpr int kStationRadioX[kStationCount + 1] = {0, 20, 140, 260, 380, 500, 620, 740, 860};
inline constexpr int kLocoRadioX[4] = {0, 20, 260, 522};

inline constexpr double kSetupTickHz = 3;  // the dialogs' rules run on these ticks

// The 1000 x 576 window of every set-up dialog, centred, in the dialogs' blue.
Gadget* createSetupWindow(const char* caption);
Gadget* setupLabel(const char* text, int x, int y, int w, int h, Gadget* parent, double points, int style = 0);
Gadget* setupRadio(const char* text, int x, int y, int w, int h, Gadget* parent, double points);
Gadget* setupButton(const char* text, int x, int y, int w, int h, Gadget* parent, double points, int style);
// The dialog's heading: centred yellow text at the top.
Gadget* setupHeading(const char* text, Gadget* window);
// The two history notes beside the buttons.
void setupHistoryNotes(Gadget* window);

// Selects row[value] and clears every other radio of row[first..last]; a value outside the row
// leaves none selected.
void showRadioRow(Gadget* const* row, int first, int last, int value);
// The radio of row[first..last] that is source, or -1.
int radioIndex(Gadget* const* row, int first, int last, const Gadget* source);

// The events every set-up dialog answers alike, before its own controls look at one: a termination
// ends the program at once, writing nothing; the close box leaves with the block as chosen; a tick
// of the dialog's timer applies its rules.
enum SetupEventRoute {
    kSetupEventLeft,     // the dialog is gone: the screen is finished
    kSetupEventHandled,  // nothing more to do with this event
    kSetupEventControl,  // a control's action: the dialog's own handler takes it
};
SetupEventRoute routeSetupEvent(int id, Gadget* source, Gadget* window, GuiTimer* timer, void (*leave)(), void (*tick)());
