// The dialogs opened from the title. Until each is built, it is a screen that goes straight back
// to the title (the title is rebuilt, as after any dialog).
#pragma once

void runPlaySetupDialog();
void runDispatcherSetupDialog();
void runMailTrainSetupDialog();
