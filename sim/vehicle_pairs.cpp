#include "sim/vehicle_pairs.h"

void resolveVehiclePairs() {}
