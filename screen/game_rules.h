// The Dispatcher and MailTrain games in the world view: their markers, and once a second their rules.
#pragma once

void drawDispatcherPass();  // the Dispatcher spots, end zones and their rules
void drawMailTrainPass();   // the MailTrain stops, their rules and the bonus
