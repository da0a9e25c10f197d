#include "frontend/dialog_stubs.h"

#include "core/screens.h"
#include "frontend/title_screen.h"

void runFullScreenDialog() { handOver(runTitleScreen); }
void runOptionsDialog() { handOver(runTitleScreen); }
void runPlaySetupDialog() { handOver(runTitleScreen); }
void runDispatcherSetupDialog() { handOver(runTitleScreen); }
void runMailTrainSetupDialog() { handOver(runTitleScreen); }
void showControlsText() { handOver(runTitleScreen); }
void showHelpText() { handOver(runTitleScreen); }
