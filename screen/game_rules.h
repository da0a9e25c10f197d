// The Dispatcher and MailTrain games in the world view: their markers, and once a second their rules.
#pragma once
#include "core/numbers.h"

void drawDispatcherPass();  // the Dispatcher spots, end zones and their rules
void drawMailTrainPass();   // the MailTrain stops, their rules and the bonus

// Seconds left at the current mail stop, 0 when none runs. Written by the MailTrain rules; read by
// the close-up view (the mail car's door).
extern Byte mailStopCountdown;
