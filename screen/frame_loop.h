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

// Closing play, shared by Esc and a termination, after the run's state is settled: pauses the play
// channels, ends the graphics and shows the pointer.
void closePlay();
void pausePlayChannels();  // channels 1-7 and 9-11; the coupling bump (12) is left to finish

// A termination signal or a close of the play window: the run ends as Esc ends it, then the program
// ends as the title screen's AppTerminate ends it. Never returns.
[[noreturn]] void endRunOnTerminate();
