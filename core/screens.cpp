#include "core/screens.h"

namespace {
ScreenFn nextScreen = nullptr;
}

void handOver(ScreenFn next) { nextScreen = next; }

ScreenFn pendingScreen() { return nextScreen; }

void runScreens(ScreenFn first) {
    nextScreen = first;
    while (ScreenFn run = nextScreen) {
        nextScreen = nullptr;
        run();
    }
}
