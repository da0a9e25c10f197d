// Not built yet: no puffs move.
#include "sim/smoke.h"

void updateSmoke(int) {}
