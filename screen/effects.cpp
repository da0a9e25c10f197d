#include "screen/effects.h"

void drawSmokeWorld(int) {}
void drawDustCloudWorld(int) {}
void drawSmokeCloseUp(int, int, int) {}
void drawSnowSpray(int, int) {}
void drawDustCloudCloseUp(int) {}
void drawSteamCloud(int, int, int) {}
