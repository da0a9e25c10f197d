// Not built yet: nothing is recorded, so there is no replay.
#include "sim/history.h"

void recordHistory(int) {}
void stepReplay() {}
