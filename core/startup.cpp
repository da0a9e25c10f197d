#include "core/startup.h"

#include <cstdlib>

int programEntry(int, char**) { return 0; }
void startProgram() {}
void quitProgram() { std::exit(0); }
