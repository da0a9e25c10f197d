// The screen loop. A screen that opens the next one names it with handOver and returns; the loop
// then runs it. The call depth never grows, and a screen destroys its windows before it returns.
#pragma once

using ScreenFn = void (*)();

void handOver(ScreenFn next);    // the screen to run once the current one returns
void runScreens(ScreenFn first); // runs screens until one returns without handing over (or quitProgram)
ScreenFn pendingScreen();        // the screen handed over to, nullptr when none (tests)
