#include "sim/placement.h"

int placeVehiclesForNewGame() { return 0; }
