// The Options dialog: every option of the game in one window, each click in force at once, with the
// Easy, Normal and Hard presets. It writes nothing to the settings file; the next write takes the
// options along.
#pragma once

struct Gadget;

void runOptionsDialog();  // a screen of the screen loop: returns once it has handed over to the title

struct OptionsGadgets {
    Gadget* window = nullptr;
    Gadget* heading = nullptr;
    Gadget* easy = nullptr;
    Gadget* normal = nullptr;
    Gadget* hard = nullptr;
    Gadget* ok = nullptr;
};

// The pieces runOptionsDialog is made of, for tests: build the window, then feed it events until
// one finishes the screen (true: the window is gone and the title is handed over). AppTerminate
// ends the program.
const OptionsGadgets& openOptionsDialog();
bool handleOptionsEvent(int id, Gadget* source);
Gadget* optionControl(const char* caption);  // the open dialog's control with this caption, or nullptr
Gadget* optionGroupPanel(const char* label); // the open dialog's panel of this group, or nullptr
