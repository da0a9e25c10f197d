// What the three set-up dialogs share: their window, the station and locomotive captions, and
// controls in the dialogs' one face (Arial, bold). Not a screen: the dialogs' own files use it.
#pragma once
#include "core/numbers.h"

struct Gadget;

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
