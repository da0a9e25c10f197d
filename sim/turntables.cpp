#include "sim/turntables.h"

void carryOnTurntable(int) {}
