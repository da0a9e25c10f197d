/*
 * Supplies the controls, radio-row handling and common event routing for the set-up dialogs. It
 * keeps no dialog state: callers pass in their gadgets, timer and callbacks. A dialog sends each
 * event through routeSetupEvent() first and looks at its own controls only when told to, then uses
 * radioIndex() to turn the clicked gadget into a value and showRadioRow() to display one.
 */
#include "frontend/setup_controls.h"

#include "core/startup.h"
#include "platform/platform.h"

const char* const kStationCaptions[kStationCount + 1] = {
    "", "WestPort", "SmallVille", "LittleTon", "LakeShore", "LostMine", "RiverFront", "Summit", "EsterBurg"};
const char* const kLocoCaptions[4] = {"", " 4-4-0 American RED", " 2-6-0 Mogul GREEN", " 2-8-0 Consol BLUE"};

namespace {
GuiFont* arial(double points) { return LibraryGuiFont("Arial", points, true); }
}  // namespace

Gadget* createSetupWindow(const char* caption) {
    Gadget* w = CreateGuiWindow(caption, 0, 0, 1000, 576, nullptr, WINDOW_TITLEBAR | WINDOW_CENTER);
    SetGadgetColor(w, 120, 160, 200);
    return w;
}

Gadget* setupLabel(const char* text, int x, int y, int w, int h, Gadget* parent, double points, int style) {
    Gadget* l = CreateLabel(text, x, y, w, h, parent, style);
    SetGadgetFont(l, arial(points));
    return l;
}

Gadget* setupRadio(const char* text, int x, int y, int w, int h, Gadget* parent, double points) {
    return setupButton(text, x, y, w, h, parent, points, BUTTON_RADIO);
}

// setupRadio() comes through here too, so a change of font or creation order affects both kinds of
// button.
Gadget* setupButton(const char* text, int x, int y, int w, int h, Gadget* parent, double points, int style) {
    Gadget* b = CreateButton(text, x, y, w, h, parent, style);
    SetGadgetFont(b, arial(points));
    return b;
}

Gadget* setupHeading(const char* text, Gadget* window) {
    Gadget* l = setupLabel(text, 300, 15, 400, 35, window, 20, LABEL_CENTER);
    SetGadgetTextColor(l, 255, 255, 0);
    return l;
}

void setupHistoryNotes(Gadget* window) {
    setupLabel("OK Button Clears History", 20, 500, 480, 20, window, 13);
    setupLabel("Cancel Preserves History", 20, 520, 480, 20, window, 13);
}

void showRadioRow(Gadget* const* row, int first, int last, int value) {
    // The others are cleared before the chosen one is set, so two are never selected at once. The
    // chosen radio is skipped, which spares it being switched off and on again.
    for (int i = first; i <= last; ++i)
        if (i != value) SetGadgetSelected(row[i], false);
    if (value >= first && value <= last) SetGadgetSelected(row[value], true);
}

int radioIndex(Gadget* const* row, int first, int last, const Gadget* source) {
    // Unfilled elements are null, and a null source would otherwise match one of them. Callers
    // must test for >= 0, since 0 is a valid index in a row that starts there.
    if (!source) return -1;
    for (int i = first; i <= last; ++i)
        if (row[i] == source) return i;
    return -1;
}

SetupEventRoute routeSetupEvent(int id, Gadget* source, Gadget* window, GuiTimer* timer, void (*leave)(), void (*tick)()) {
    if (!window) return kSetupEventLeft;
    if (id == EVENT_APPTERMINATE) quitProgram();
    if (id == EVENT_WINDOWCLOSE && source == window) {
        leave();  // the block keeps what was chosen; nothing is copied or written
        return kSetupEventLeft;
    }
    // A tick is recognised by its timer, not by source; one from another timer falls through and
    // is reported as handled.
    if (id == EVENT_TIMERTICK && EventTimer() == timer) {
        tick();
        return kSetupEventHandled;
    }
    if (id != EVENT_GADGETACTION || source == nullptr) return kSetupEventHandled;
    return kSetupEventControl;
}
