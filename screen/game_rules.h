// The Dispatcher and MailTrain games in the world view: their markers, and once a second their rules.
#pragma once
#include "core/numbers.h"

void drawDispatcherPass();  // the Dispatcher spots, end zones and their rules
void drawMailTrainPass();   // the MailTrain stops, their rules and the bonus

// The rules alone, as the two passes run them before drawing: the trackside objects in view follow
// their track; on frame 8 of the second the deliveries or the stop in view are judged and a game
// may complete (gameMode 4 or 5); the mail bonus moves every frame. While the replay runs nothing
// is judged and the bonus stands still.
void runDispatcherRules();
void runMailTrainRules();
// The rules of the game in play (modes 2 and 3), without drawing: what the world view would run
// in this frame. For the simulation harness, which draws nothing.
void runGameRules();

// Seconds left at the current mail stop, 0 when none runs. Written by the MailTrain rules; read by
// the close-up view (the mail car's door).
extern Byte mailStopCountdown;
// The mail car has moved in the current game (the bonus runs from then on). Written and read by
// the MailTrain rules; lives for the process.
extern Byte mailCarMoving;
