// Helpers shared by the play-screen tests: a clean run state, a screen size, a hand-driven clock.
#pragma once
#include <gtest/gtest.h>

#include "core/run_state.h"
#include "platform/systime.h"
#include "screen/frame_clock.h"
#include "screen/play_state.h"
#include "sim/weather_zoom.h"

// Every run-state value at its initial value, and the play screen's and simulation's shared values
// that the tests read back at zero.
inline void freshPlayState() {
    createRunState();
    resetSimState();
    frameCount = 0;
    frameDt = 0;
    gameTime = 0;
    framesThisSecond = 0;
    fpsText.clear();
    consistScroll = 0;
    focusVehicle = 0;
    scrollLeftRepeat = scrollRightRepeat = consistLeftRepeat = consistRightRepeat = 0;
    trackEndEast = trackEndWest = 0;
    resetFrameClock();
}

inline void setScreen(int w, int h, int zoom) {
    screenWidth = w;
    screenHeight = h;
    screenHalfWidth = w / 2;
    screenHalfHeight = h / 2;
    zoomLevel = Byte(zoom);
    applyZoomLevel();
}

// A millisecond clock the test moves; Delay advances it instead of sleeping.
struct TestClock {
    int now = 100000;
    TestClock() {
        SetTestClock([this] { return now; });
        SetTestDelay([this](int ms) { now += ms; });
    }
    ~TestClock() {
        SetTestClock(nullptr);
        SetTestDelay(nullptr);
    }
};
