/*
 * Runs screens from an installed table; nextScreen carries each hand-over back to the loop.
 */
#include "core/screens.h"

namespace {
ScreenId nextScreen = ScreenNone;
ScreenFn screenTable[ScreenCount] = {};
}  // namespace

void setScreenTable(const ScreenFn (&table)[ScreenCount]) {
    for (int i = 0; i < ScreenCount; ++i) screenTable[i] = table[i];
}

void handOver(ScreenId next) { nextScreen = next; }

ScreenId pendingScreen() { return nextScreen; }

void runScreens(ScreenId first) {
    nextScreen = first;
    while (nextScreen > ScreenNone && nextScreen < ScreenCount) {
        ScreenFn run = screenTable[nextScreen];
        // Cleared before the call, so a screen that returns without handOver ends the loop.
        nextScreen = ScreenNone;
        if (!run) break;
        run();
    }
}
