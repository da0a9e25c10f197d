// The screen loop. A screen that opens the next one names it with handOver and returns; the loop
// then runs it. The call depth never grows, and a screen destroys its windows before it returns.
// Screens name each other only by ScreenId: the program's entry installs the one table that maps an
// id to the routine that runs it, so no screen includes another screen's header.
#pragma once

enum ScreenId : int {
    ScreenNone = 0,
    ScreenTitle,             // title screen and main menu
    ScreenSavePrompt,        // "SAVE Game before Quitting?"
    ScreenPlay,              // the start of a run, then the frame loop
    ScreenFullScreenDialog,  // display mode and driver
    ScreenOptionsDialog,
    ScreenPlaySetupDialog,
    ScreenDispatcherSetupDialog,
    ScreenMailTrainSetupDialog,
    ScreenControlsText,
    ScreenHelpText,
    ScreenCount
};

using ScreenFn = void (*)();

// Written once by the program's entry (and by tests that run screens); read by runScreens.
void setScreenTable(const ScreenFn (&table)[ScreenCount]);

void handOver(ScreenId next);    // the screen to run once the current one returns
void runScreens(ScreenId first); // runs screens until one returns without handing over (or quitProgram)
ScreenId pendingScreen();        // the screen handed over to, ScreenNone when none (tests)
