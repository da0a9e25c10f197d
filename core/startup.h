// Start-up sequence and the single exit routine.
#pragma once

int programEntry(int argc, char** argv);  // the process's entry: start-up, then the screen loop
void startProgram();                      // the fixed start-up order, then the screens
[[noreturn]] void quitProgram();          // stops the sound channels, shows the pointer, exits 0

// Stops chan[1] to chan[11] in order, skipping the empty element 8; the coupling bump (12) plays on.
void stopSoundChannels();
// The start-up up to the first screen (steps that open no window), for tests and tools.
void prepareRunState();

// Tests replace the end of the process (for example by a throw) to watch a way out of a screen.
using ExitRoutine = void (*)(int code);
void setExitRoutine(ExitRoutine routine);  // nullptr restores the real exit
