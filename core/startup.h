// Start-up sequence and the single exit routine.
#pragma once

int programEntry(int argc, char** argv);  // the process's entry: start-up, then the screen loop
void startProgram();                      // the fixed start-up order
[[noreturn]] void quitProgram();          // stops the sound channels, shows the pointer, exits 0
