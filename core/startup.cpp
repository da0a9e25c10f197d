#include "core/startup.h"

int programEntry(int, char**) { return 0; }
