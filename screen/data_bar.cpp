/*
 * Turns the play state of the current train into the figures of the bar, draws them with the
 * end-of-game banner, and finishes with the frame's side duties. dataBarFigures only reads state
 * and returns text with colours; drawDataBarAndBanners places the results. The two bend samples
 * persist between frames: drawing refreshes them and the speed figure compares them.
 * finishCompletedGame and runDataBarDuties change game state without drawing, so they can run on
 * their own, in that order.
 */
#include "screen/data_bar.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/assets.h"
#include "platform/audio.h"
#include "platform/draw.h"
#include "screen/camera.h"
#include "screen/draw_helpers.h"
#include "screen/play_state.h"
#include "sim/coupling.h"
#include "sim/track_lookup.h"

int leadAngleNow = 0, leadAnglePrev = 0;
int lastCrashSeen = 0;

namespace {
// The bar is laid out for 1920 x 1080; design positions are multiplied by sx, sy.
constexpr double kDesignW = 1920.0, kDesignH = 1080.0;
constexpr double kFigureY = 27.5;
constexpr double kMphPerFtS = 0.6818181872;
constexpr double kKmPerMile = 1.609344;

// Daylight from 0 to 1 maps to 63 to 255, so the bar stays readable at night; at 0.5 it gives 159.
// The colour helpers below scale this level, so they dim together.
int greyLevel() { return toInt(63 + 192 * double(lightLevel)); }
int part(double f) { return toInt(f * greyLevel()); }
BarRGB grey(double f) { return {part(f), part(f), part(f)}; }
BarRGB red(double f) { return {part(f), 0, 0}; }
BarRGB green(double f) { return {0, part(f), 0}; }
BarRGB blue(double f) { return {0, 0, part(f)}; }
BarRGB yellow(double f) { return {part(f), part(f), 0}; }
void setColour(BarRGB c) { SetColor(c.r, c.g, c.b); }

// The limits belong to the upper band: 19 is red, 20 and 39 are yellow, 40 is green. redF applies
// to red alone.
BarRGB supplyColour(int pct, double redF) {
    if (pct < 20) return red(redF);
    if (pct < 40) return yellow(0.875);
    return green(0.875);
}


// Positive means moving the way the locomotive faces: an eastward speed times a west-facing
// direction of -1 comes out negative, which is reversing.
double speedMph() { return double(vehSpeed[currentTrain]) * kMphPerFtS * vehDir[currentTrain]; }

// Samples the track angle under the leading end of the train, east end when moving east. A
// standing train falls into the west branch.
void sampleLeadAngle() {
    leadAnglePrev = leadAngleNow;
    int e = vehSpeed[currentTrain] > 0 ? trainEastEnd[currentTrainId] : trainWestEnd[currentTrainId];
    leadAngleNow = toInt(trackA(toInt(vehPos[e]), vehTrack[e]));
}
}  // namespace

DataBarFigures dataBarFigures() {
    const int cur = currentTrain;
    DataBarFigures f;

    if (trainSupplied[cur] != 0) f.pressure = {std::to_string(toInt(steamPressure[cur])), grey(0.875), true};
    else f.pressure = {"0", red(0.875), true};

    if (gameMode == kModePlay || gameMode == kModeDispatcher) {
        // 64 bits: the stored time of day is not range-checked, and any Int must show an hour.
        const long long hour = ((static_cast<long long>(timeOfDay) * 24) / 360 + 11) % 24 + 1;
        // Time 0 shows 12, 180 shows 24 and 195 wraps to 1, so midnight reads as 24 and not 0.
        f.clock = {std::to_string(hour), grey(0.875), true};
    } else if (gameMode >= kModeMailTrain && gameMode <= kModeMailTrainDone) {
        // Drops the last digit, so 637 shows as 630; the sign survives only in the colour.
        const long long sched = std::llabs(static_cast<long long>(toInt(0.1 * double(mailBonus))) * 10);
        f.clock = {std::to_string(sched), mailBonus < 0 ? red(0.875) : green(0.875), true};
    }
    if (gameMode == kModePlay) f.frames = {fpsText, grey(0.875), true};
    else if (gameMode >= kModeDispatcher && gameMode <= kModeMailTrainDone)
        f.frames = {std::to_string(std::llabs(static_cast<long long>(score))), score >= 0 ? green(0.875) : red(0.875), true};

    f.water = {std::to_string(trainWaterPct[cur]), supplyColour(trainWaterPct[cur], 0.999), true};
    f.coal = {std::to_string(trainCoalPct[cur]), supplyColour(trainCoalPct[cur], 0.875), true};
    f.sand = {std::to_string(trainSandPct[cur]), supplyColour(trainSandPct[cur], 0.999), true};

    const double gradeDeg = vehGrade[focusVehicle];
    // Adding half toward the sign before truncation rounds both directions alike: 1 degree gives
    // 1.75 + 0.5, shown as 2, and -1 degree gives -2.
    f.gradePercent = toInt(100 * SinDeg(gradeDeg) + 0.5 * sgn(gradeDeg));
    f.grade = {std::to_string(std::abs(f.gradePercent)), grey(0.875), true};

    const int t = trainThrottle[cur] * 10 * vehDir[cur];
    f.throttle = {std::to_string(std::abs(t)), t > 0 ? green(0.875) : t < 0 ? red(0.875) : grey(0.875), true};

    const double s = speedMph();
    const int shownSpeed = toInt(std::abs(optKph != 0 ? s * kKmPerMile : s));
    BarRGB sc;
    // The limit is in mph even when km/h is shown. This test comes first because the warning
    // colour must override the direction colours.
    if (std::abs(s) > 49 && std::abs(leadAngleNow - leadAnglePrev) > 28) {
        f.bendWarning = true;
        sc = yellow(0.875);
    } else if (s > 1) {
        sc = green(0.875);
    } else if (s < -1) {
        sc = red(0.875);
    } else {
        // Within 1 mph of rest the figure stays grey, so a creeping train does not flicker between
        // green and red.
        sc = grey(0.875);
    }
    f.speed = {std::to_string(shownSpeed), sc, true};
    return f;
}

void drawDataBarAndBanners() {
    const int cur = currentTrain;
    const int v = toInt(double(viewZoom) * screenHalfHeight * 0.9375);
    const int b = toInt(screenHalfHeight * 0.125);
    const double sx = screenWidth / kDesignW, sy = screenHeight / kDesignH;
    const int g = greyLevel();

    SetViewport(0, v - 1, screenWidth, b + 1);
    SetBlend(MASKBLEND);
    SetImageFont(font32);
    // Flashes for half of each 48-frame cycle; when a replay shows a crash, the green replay tint
    // wins.
    if (replayMode != 0 && frameCount % 48 < 24) SetColor(toInt(0.5 * g), g, toInt(0.5 * g));
    else if (crashVehicle != 0 && frameCount % 48 < 24) SetColor(g, toInt(0.5 * g), toInt(0.5 * g));
    else SetColor(g, g, g);
    SetLineWidth(3);
    SetOrigin(screenHalfWidth, v);
    SetRotation(0);
    SetScale(sx, sy);

    const bool dispatcherBar = gameMode == kModeDispatcher || gameMode == kModeDispatcherDone;
    Image* bar = gameMode == kModePlay ? imgDataBarX : dispatcherBar ? imgDataBarY : imgDataBarZ;
    drawImg(bar, -0.25 * sx, 0);

    // Where the four locomotives stand on the line, in screen pixels from the middle.
    const BarRGB locoColour[5] = {{}, red(0.75), green(0.4375), blue(0.875), {0, 0, 0}};
    for (int k = 1; k <= 4; ++k) {
        setColour(locoColour[k]);
        // Position 15360 lands in the middle, and 7680 lands 0.5375 of a half-width to its left.
        // The 7 subtracted centres the 14-wide mark.
        DrawRect((double(vehPos[k]) / 15360 - 1) * 1.075 * screenHalfWidth - 7, 0, 14, 8.2);
        // Reuses the colour just set for locomotive k, so it has to stay inside this loop.
        if (k == cur) DrawRect(-40 * sx, 29 * sy, 80, 32.2);
    }

    setColour(grey(0.975));
    if (trainBrake[cur] != 0) drawImg(imgStop, -148 * sx, 47 * sy, 0);
    // -1 draws no triangle. Robot state 1 takes precedence over the latched keys.
    int switchFrame = -1;
    if (trainRobot[cur] == 1) switchFrame = 0;
    else if (keyUpLatch == 1) switchFrame = 1;
    else if (keyDownLatch == 1) switchFrame = 0;
    if (switchFrame >= 0) drawImg(imgTriangle, -279 * sx, 45 * sy, switchFrame);
    setColour(red(0.875));
    if (approachWarnWest[cur] != 0) drawImg(imgTriangle, -910 * sx, 36 * sy, 2);
    if (approachWarnEast[cur] != 0) drawImg(imgTriangle, 910 * sx, 36 * sy, 3);

    setColour(grey(0.875));
    SetBlend(LIGHTBLEND);
    SetAlpha(0.875);
    DataBarFigures f = dataBarFigures();
    // Leaves the figure's colour set, so shapes drawn after a call must choose their own.
    auto text = [&](const BarFigure& fig, double x) {
        if (!fig.shown) return;
        setColour(fig.colour);
        DrawFontText(fig.text, x * sx, kFigureY * sy);
    };
    text(f.pressure, 488);
    setColour(grey(0.875));
    text(f.clock, 654);
    text(f.frames, 810);
    text(f.water, -863);
    text(f.coal, -735);
    text(f.sand, -611);
    if (trainSander[cur] != 0 && trainSandPct[cur] > 0) {
        setColour(yellow(0.75));
        DrawRect(-536 * sx, 29 * sy, 5, 32.2);
    }
    // The grade bar tilts by screen pixels, not design units.
    setColour(green(0.5));
    SetLineWidth(3);
    // Both halves meet at -420 and move oppositely: a grade of 2 lowers the left end and raises
    // the right end by 4.8 pixels.
    DrawLine(-420 * sx, 46 * sy, -457 * sx, 46 * sy + 2.4 * f.gradePercent);
    DrawLine(-420 * sx, 46 * sy, -384 * sx, 46 * sy - 2.4 * f.gradePercent);
    text(f.grade, -430);
    text(f.throttle, 153);
    // Sampling happens only here, so a caller that skips drawing keeps the old angles. Figures
    // already drawn above are not affected by the recomputed set.
    if (framesThisSecond == 12) {
        sampleLeadAngle();
        f = dataBarFigures();  // the speed's bend warning uses the fresh sample
    }
    // Drawn before the speed text, which would otherwise be covered.
    if (f.bendWarning) {
        setColour(red(0.875));
        DrawRect(312 * sx, 29 * sy, 80, 32.2);
    }
    text(f.speed, 334);

    setColour(grey(0.875));
    // Switches to the small font, so these words must follow the figures drawn in font32.
    auto word = [&](const char* w, double x) {
        SetColor(g, g, g);
        SetImageFont(font14);
        DrawFontText(w, x * sx, 36 * sy);
    };
    if (autoView != 0) word("AUTO", -104);
    if (trainRobot[cur] != 0) word("ROBO", -22.5);
    if (trainSlip[cur] != 0) word("SLIP", 66);

    SetAlpha(0.925);
    // Undoes the bar's origin and viewport; the banner is centred in full-screen coordinates.
    SetOrigin(0, 0);
    SetViewport(0, 0, screenWidth, screenHeight);

    if (gameMode == kModeDispatcherDone || gameMode == kModeMailTrainDone) {
        const bool dispatcher = gameMode == kModeDispatcherDone;
        SetBlend(SOLIDBLEND);
        SetColor(208, 208, 208);
        SetScale(1, 1);
        drawImg(dispatcher ? imgDspComp : imgMailComp, screenHalfWidth, screenHalfHeight - 8);
        if (finishCompletedGame()) {
            SetBlend(dispatcher ? ALPHABLEND : MASKBLEND);
            drawImg(imgHighScore, screenHalfWidth, screenHalfHeight - (dispatcher ? 18 : 20));
        }
    }

    runDataBarDuties();
}

bool finishCompletedGame() {
    if (gameMode != kModeDispatcherDone && gameMode != kModeMailTrainDone) return false;
    Int& hiScore = gameMode == kModeDispatcherDone ? hiScoreDispatcher : hiScoreMail;
    // Equality counts as best. This runs every frame while the finished mode lasts, and after the
    // first frame the record equals the score, so a strict comparison would make the picture
    // vanish.
    const bool best = score >= hiScore;
    if (best) hiScore = score;
    gameOver = 1;
    return best;
}

void runDataBarDuties() {
    countDownRebuildAndHold();

    if (optOtherSounds != 0 && crashVehicle != 0 && crashVehicle != lastCrashSeen && sndCrash && chan[5])
        StartSound(sndCrash, chan[5]);
    // Updated even when sounds are off, so enabling them later does not replay an old crash.
    // Returning to 0 lets the same vehicle sound again.
    lastCrashSeen = crashVehicle;

    if (oddFrame == 0) {
        for (int k = 1; k <= 4; ++k) {
            if (optWeather != 0) {
                int cell = toInt(vehPos[k]) / 8;
                // Each cell spans 8 world units; positions from 32768 up use cell 4095 and
                // negative cells use 0, which keeps the map reads in range.
                cell = cell < 0 ? 0 : cell > 4095 ? 4095 : cell;
                trainWeatherA[k] = weatherMapA[cell];
                trainWeatherB[k] = weatherMapB[cell];
            } else {
                // Clearing the values stops the last weather from lingering once the option is
                // turned off.
                trainWeatherA[k] = 0;
                trainWeatherB[k] = 0;
            }
        }
    }
}
