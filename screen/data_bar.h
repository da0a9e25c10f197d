// The data bar between the world view and the close-up view, the completion banners, and the
// per-frame duties that ride on it (frame counters, crash sound, weather at the locomotives).
#pragma once
#include <string>

struct BarRGB { int r = 0, g = 0, b = 0; };
struct BarFigure { std::string text; BarRGB colour; bool shown = false; };

// The figures of the bar for the current run state, as they are drawn (text and colour).
struct DataBarFigures {
    BarFigure pressure, clock, frames, water, coal, sand, grade, throttle, speed;
    bool bendWarning = false;   // red box behind the speed
    int gradePercent = 0;       // G, signed: tilts the grade bar
};
DataBarFigures dataBarFigures();

// The second half of updateClockAndDrawHud, after the clock.
void drawDataBarAndBanners();

// What the bar's drawing does besides drawing, in its order, for callers that draw nothing (the
// simulation harness). A finished game (modes 4, 5) takes the high score when its score reaches it
// and sets gameOver; the result says whether the high-score picture shows.
bool finishCompletedGame();
// Then the frame countdowns with their rebuild, the crash sound once per crash and, every second
// frame, the weather under each locomotive.
void runDataBarDuties();

// The bend sample, once a second (kept across runs). Exposed for tests.
extern int leadAngleNow, leadAnglePrev;
extern int lastCrashSeen;
