#include "sim/coupling.h"

int handleCouplingClick() { return 0; }
int rebuildTrains() { return 0; }
