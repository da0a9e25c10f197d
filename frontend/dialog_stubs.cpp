#include "frontend/dialog_stubs.h"

#include "core/screens.h"

void runFullScreenDialog() { handOver(ScreenTitle); }
void runOptionsDialog() { handOver(ScreenTitle); }
void runPlaySetupDialog() { handOver(ScreenTitle); }
void runDispatcherSetupDialog() { handOver(ScreenTitle); }
void runMailTrainSetupDialog() { handOver(ScreenTitle); }
void showControlsText() { handOver(ScreenTitle); }
void showHelpText() { handOver(ScreenTitle); }
