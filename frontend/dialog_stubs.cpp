/*
 * Each entry point hands straight over to the title, opening no window.
 */
#include "frontend/dialog_stubs.h"

#include "core/screens.h"

void runPlaySetupDialog() { handOver(ScreenTitle); }
void runDispatcherSetupDialog() { handOver(ScreenTitle); }
void runMailTrainSetupDialog() { handOver(ScreenTitle); }
