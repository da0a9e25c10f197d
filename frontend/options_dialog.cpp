/*
 * Builds the Options window from the table kGroups, where each option holds its caption and the
 * address of the global it edits. Opening creates the gadgets in table order and sets them from
 * the globals. A click is matched back to its table entry by gadget pointer and written straight
 * to that global, while a preset sets several globals and then refreshes the controls. The globals
 * are the only store of the choices, so OK and the close box act alike. The dialog must be opened
 * before events or lookups mean anything: both take a null g.window as a closed dialog.
 */
#include "frontend/options_dialog.h"

#include <cstring>

#include "core/run_state.h"
#include "core/screens.h"
#include "core/startup.h"
#include "platform/platform.h"

namespace {

// A check box flips its global; a radio sets its global to the radio's value.
struct Control {
    const char* caption;
    bool radio;
    int width;
    Byte* byteGlobal;  // exactly one of the two is set
    Int* intGlobal;
    // Read for radios only; check() fills in 0 because a check box tests its global for zero or
    // non-zero.
    int value;
};

Control check(const char* caption, int width, Byte* global) { return {caption, false, width, global, nullptr, 0}; }
// The two radio() overloads are chosen by the type of the global's address, so a table entry never
// says which pointer it fills.
Control radio(const char* caption, int width, Byte* global, int value) { return {caption, true, width, global, nullptr, value}; }
Control radio(const char* caption, int width, Int* global, int value) { return {caption, true, width, nullptr, global, value}; }

// The position is within the window, while the controls inside are placed relative to the group's
// panel.
struct Group {
    const char* label;
    int x, y, w, h;
    int labelWidth;
    Control controls[4];
    // Must match the number of controls listed: a slot past it has both pointers null, and
    // valueOf() would then dereference a null intGlobal.
    int count;
};

// The index of a group here is also its index in panels and controls, and the captions serve as
// lookup keys, so a changed caption must also be changed wherever optionControl() is asked for it.
const Group kGroups[] = {
    {"BASICS", 10, 55, 220, 100, 100,
     {check(" SAVE on QUIT", 175, &optSaveOnQuit), check(" Scroll AUTO  [A]", 175, &autoView),
      check(" Brake-Throttle Link", 175, &throttleReleasesBrake)}, 3},
    {"SOUND", 10, 170, 220, 80, 100,
     {check(" Loco Chugging", 175, &optChugSound), check(" Other Sounds", 175, &optOtherSounds)}, 2},
    {"BOILER", 10, 260, 220, 80, 100,
     {radio(" Fixed Pressure", 175, &optVariablePressure, 0), radio(" Variable Pressure", 175, &optVariablePressure, 1)}, 2},
    {"WATER-COAL-SAND", 10, 350, 220, 80, 195,
     {radio(" Fixed Amounts", 175, &optVariableSupplies, 0), radio(" Variable Levels", 180, &optVariableSupplies, 1)}, 2},
    {"SPEED", 10, 440, 235, 80, 195,
     {radio(" MPH - Miles/Hour ", 215, &optKph, 0), radio(" KPH - Kilometers/Hour", 220, &optKph, 1)}, 2},
    {"GRADE", 285, 55, 250, 135, 170,
     {radio(" Flat Slope - easy", 230, &slopeSetting, 0), radio(" Normal Slope", 230, &slopeSetting, 1),
      radio(" Steep Slope - hard", 230, &slopeSetting, 2), radio(" Extreme Slope", 230, &slopeSetting, 3)}, 4},
    {"SHOW", 285, 195, 240, 80, 195,
     {check(" Loco Smoke", 140, &optLocoSmoke), check(" Car Shadows", 140, &optCarShadows)}, 2},
    {"WEATHER", 285, 285, 240, 80, 170,
     {radio(" Clear - easy", 225, &optWeather, 0), radio(" Mixed - hard", 225, &optWeather, 1)}, 2},
    {"LIGHT", 285, 375, 240, 80, 170,
     {radio(" Daylight - easy", 225, &optDayNight, 0), radio(" Day or Night - hard", 225, &optDayNight, 1)}, 2},
    {"ROBO TRAINS", 563, 55, 250, 110, 170,
     {radio(" Slow - easy", 225, &robotSpeedOpt, 45), radio(" Medium", 230, &robotSpeedOpt, 60),
      radio(" Fast - hard", 225, &robotSpeedOpt, 75)}, 3},
};
constexpr int kGroupCount = sizeof kGroups / sizeof kGroups[0];
// One row offset per slot of Group::controls; a group with five controls would need a fifth entry
// here as well as larger arrays.
constexpr int kControlRows[] = {30, 55, 80, 105};
constexpr int kControlX = 10, kControlHeight = 20;
constexpr int kGroupLabelX = 5, kGroupLabelHeight = 24;

OptionsGadgets g;
// Both arrays are filled on opening and not reset on closing, so their pointers count only while
// g.window is set.
Gadget* panels[kGroupCount];
Gadget* controls[kGroupCount][4];

int valueOf(const Control& c) { return c.byteGlobal ? *c.byteGlobal : *c.intGlobal; }

// Writes through whichever pointer the entry has, narrowing to a Byte only for byte globals.
void store(const Control& c, int v) {
    if (c.byteGlobal) *c.byteGlobal = toByte(v);
    else *c.intGlobal = v;
}

// Shows every control from its global; a value outside a group's radios leaves none selected.
void showOptions() {
    for (int i = 0; i < kGroupCount; ++i) {
        for (int k = 0; k < kGroups[i].count; ++k) {
            const Control& c = kGroups[i].controls[k];
            // A radio is on only at an exact match, a check box at any non-zero value. With
            // robotSpeedOpt at 60, Medium is selected and Slow (45) and Fast (75) are cleared.
            SetGadgetSelected(controls[i][k], c.radio ? valueOf(c) == c.value : valueOf(c) != 0);
        }
    }
}

struct Preset {
    bool randomTime;  // timeOfDay drawn from -60 to 60, so it may start before dawn
    // Used only when randomTime is false; kNormal's 0 is therefore never applied.
    int timeOfDay;
    Byte variableSupplies, weather, dayNight;
    Int slope;
    Byte robotSpeed;
};
constexpr Preset kEasy = {false, 0, 0, 0, 0, 0, 45};
constexpr Preset kNormal = {true, 0, 1, 1, 1, 1, 60};
constexpr Preset kHard = {false, 90, 1, 1, 1, 2, 75};

// The options a preset does not name (save on quit, the link, sounds, speed unit, smoke and
// shadows) keep their values.
void applyPreset(const Preset& p) {
    // Every preset turns automatic scrolling off and fixes the boiler pressure, which is why
    // neither has a field in Preset.
    autoView = 0;
    timeOfDay = p.randomTime ? RandInt(-60, 60) : p.timeOfDay;
    optVariablePressure = 0;
    optVariableSupplies = p.variableSupplies;
    optWeather = p.weather;
    optDayNight = p.dayNight;
    slopeSetting = p.slope;
    robotSpeedOpt = p.robotSpeed;
    // The globals were changed behind the gadgets' backs, so all the controls are set again from
    // them.
    showOptions();
}

// All the buttons along the bottom share a row and a size; g.window must exist before this is
// called, as it is the parent.
Gadget* pushButton(const char* caption, int x, int style, double points) {
    Gadget* b = CreateButton(caption, x, 503, 80, 30, g.window, style);
    SetGadgetFont(b, LibraryGuiFont("Arial", points, true));
    return b;
}

}  // namespace

const OptionsGadgets& openOptionsDialog() {
    g = OptionsGadgets{};
    g.window = CreateGuiWindow("RV4 Options", 0, 0, 1000, 576, nullptr, WINDOW_TITLEBAR | WINDOW_CENTER);
    SetGadgetColor(g.window, 120, 160, 200);
    g.heading = CreateLabel("Ravelsby Options", 300, 12, 400, 34, g.window, LABEL_CENTER);
    SetGadgetFont(g.heading, LibraryGuiFont("Arial", 20, true));
    SetGadgetTextColor(g.heading, 255, 255, 0);

    GuiFont* labelFont = LibraryGuiFont("Arial", 14, true);
    GuiFont* controlFont = LibraryGuiFont("Arial", 12, true);
    // Control k of group i lands in controls[i][k], the same indices as its table entry.
    // showOptions() and the event handler rely on this match to get from a gadget to its global
    // and back.
    for (int i = 0; i < kGroupCount; ++i) {
        const Group& grp = kGroups[i];
        panels[i] = CreatePanel(grp.x, grp.y, grp.w, grp.h, g.window, PANEL_PLAIN);
        Gadget* label = CreateLabel(grp.label, kGroupLabelX, 0, grp.labelWidth, kGroupLabelHeight, panels[i]);
        SetGadgetFont(label, labelFont);
        for (int k = 0; k < grp.count; ++k) {
            const Control& c = grp.controls[k];
            controls[i][k] = CreateButton(c.caption, kControlX, kControlRows[k], c.width, kControlHeight, panels[i],
                                          c.radio ? BUTTON_RADIO : BUTTON_CHECKBOX);
            SetGadgetFont(controls[i][k], controlFont);
        }
    }

    g.easy = pushButton("Easy", 550, BUTTON_PUSH, 12);
    g.normal = pushButton("Normal", 660, BUTTON_PUSH, 12);
    g.hard = pushButton("Hard", 770, BUTTON_PUSH, 12);
    g.ok = pushButton("OK", 880, BUTTON_OK, 13);

    // Must follow the loop above, since it goes through the gadget arrays the loop fills.
    showOptions();
    // The lookup compares whole captions, leading space included, and finds the gadget only
    // because g.window and the arrays are already filled.
    DisableGadget(optionControl(" Variable Pressure"));  // variable pressure is not offered
    ActivateGadget(g.window);
    return g;
}

// Searches the table, not the gadgets, and returns the gadget at the same indices. The window test
// comes first because the array may still hold pointers from a dialog that has closed.
Gadget* optionControl(const char* caption) {
    if (!g.window) return nullptr;
    for (int i = 0; i < kGroupCount; ++i)
        for (int k = 0; k < kGroups[i].count; ++k)
            if (std::strcmp(kGroups[i].controls[k].caption, caption) == 0) return controls[i][k];
    return nullptr;
}

Gadget* optionGroupPanel(const char* label) {
    if (!g.window) return nullptr;
    for (int i = 0; i < kGroupCount; ++i)
        if (std::strcmp(kGroups[i].label, label) == 0) return panels[i];
    return nullptr;
}

bool handleOptionsEvent(int id, Gadget* source) {
    // An event arriving after the dialog has closed reports it as finished again and touches no
    // gadget.
    if (!g.window) return true;
    if (id == EVENT_APPTERMINATE) quitProgram();  // nothing is saved, whatever SAVE on QUIT says
    // Nothing is copied or undone here: each click has already changed its global, so there is no
    // way to leave without keeping the changes.
    if ((id == EVENT_GADGETACTION && source == g.ok) || (id == EVENT_WINDOWCLOSE && source == g.window)) {
        FreeGadget(g.window);
        g = OptionsGadgets{};
        handOver(ScreenTitle);
        return true;
    }
    if (id != EVENT_GADGETACTION || source == nullptr) return false;

    if (source == g.easy) applyPreset(kEasy);
    else if (source == g.normal) applyPreset(kNormal);
    else if (source == g.hard) applyPreset(kHard);
    // The preset buttons are not in controls, so after a preset this loop matches nothing. For a
    // radio the stored value comes from the table: a click on " Fast - hard" writes 75, whatever
    // was there before.
    for (int i = 0; i < kGroupCount; ++i) {
        for (int k = 0; k < kGroups[i].count; ++k) {
            if (source != controls[i][k]) continue;
            const Control& c = kGroups[i].controls[k];
            // A check box flips the global, whatever the box shows.
            store(c, c.radio ? c.value : (valueOf(c) == 0 ? 1 : 0));
        }
    }
    return false;
}

// Blocks until the handler reports the end; by then the window is freed and the title handed over,
// so nothing is left to clean up.
void runOptionsDialog() {
    openOptionsDialog();
    for (;;) {
        int id = WaitEvent();
        if (handleOptionsEvent(id, EventSource())) return;
    }
}
