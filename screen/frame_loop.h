// The frame loop of play and the help page.
#pragma once

// Runs frames until play is left (a screen has been handed over to).
void runPlayLoop();

// One pass of the loop, flip and sleep included. False once play is finished: Esc has handed over
// to the title screen, and nothing more of that frame ran.
bool runPlayFrame();

// One frame of the help page and its keys.
void showHelpPage();
// The help page's keys alone: H, F1 or Esc closes it.
void helpPageKeys();

// A termination signal or a close of the play window: the run ends as Esc ends it, then the program
// ends as the title screen's AppTerminate ends it. Never returns.
[[noreturn]] void endRunOnTerminate();
