#include "sim/dynamics.h"

void stepVehicleDynamics() {}
