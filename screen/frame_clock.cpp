#include "screen/frame_clock.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/assets.h"
#include "platform/audio.h"
#include "platform/systime.h"
#include "screen/data_bar.h"
#include "screen/play_state.h"

namespace {
// Private to the clock; they survive the return to the title screen, so the first frame of a run
// sees a long gap and takes the capped step.
Int prevMillis = 0, nowMillis = 0;
Int fpsSecondStart = 0, fpsNow = 0;
Int dayTickFrames = 0;

constexpr Int kMaxStepMs = 36;
constexpr Int kFramesPerDayStep = 720;

Int millisApart(Int a, Int b) {
    int64_t d = std::llabs(int64_t(a) - int64_t(b));
    return d > INT32_MAX ? INT32_MAX : Int(d);
}
}  // namespace

void resetFrameClock() {
    prevMillis = nowMillis = fpsSecondStart = fpsNow = dayTickFrames = 0;
}

void advanceFrameClock() {
    oddFrame = oddFrame == 0 ? 1 : 0;
    frameCount += 1;
    prevMillis = nowMillis;
    nowMillis = SystemMillis();
    Int stepMs = millisApart(nowMillis, prevMillis);
    if (stepMs > kMaxStepMs) stepMs = kMaxStepMs;
    frameDt = toFloat(double(stepMs) * double(0.001f));
    gameTime = toFloat(double(gameTime) + double(frameDt));

    if (millisApart(fpsNow, fpsSecondStart) > 999) {
        // A steady 60 (or 30) a second counts one frame fewer: the rollover frame itself is not counted.
        if (framesThisSecond == 29 || framesThisSecond == 59) framesThisSecond += 1;
        fpsText = std::to_string(framesThisSecond);
        fpsSecondStart = fpsNow;
        framesThisSecond = 0;
        trackEndEast = 0;
        trackEndWest = 0;
        for (int k = 1; k <= 4; ++k) {
            locoIndoors[k] = 0;
            trainAtFuel[k] = 0;
        }
        if (vehPos[4] < 5 && chan[4]) PauseChannel(chan[4]);
    } else {
        fpsNow = SystemMillis();
        framesThisSecond += 1;
    }

    if (optDayNight != 0) {
        dayTickFrames += 1;
        if (dayTickFrames >= kFramesPerDayStep) {
            timeOfDay += 1;
            dayTickFrames = 0;
        }
        if (timeOfDay >= 360) timeOfDay = 0;
    }
}

void updateClockAndDrawHud() {
    advanceFrameClock();
    drawDataBarAndBanners();
}
