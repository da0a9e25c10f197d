#include "sim/switches.h"

int followSwitches(int) { return 0; }
