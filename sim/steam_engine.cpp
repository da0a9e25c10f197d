#include "sim/steam_engine.h"

void updateSteamEngine(int) {}
