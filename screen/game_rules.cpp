#include "screen/game_rules.h"

void drawDispatcherPass() {}
void drawMailTrainPass() {}

Byte mailStopCountdown = 0;
