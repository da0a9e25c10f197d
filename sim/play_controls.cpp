#include "sim/play_controls.h"

#include <algorithm>

#include "platform/input.h"
#include "sim/coupling.h"
#include "sim/sim_state.h"
#include "sim/track_lookup.h"
#include "sim/weather_zoom.h"

Byte keyRepeat = 0;
Int turntableTurning[4] = {0, 0, 0, 0};

namespace {

bool pressed(int vk) { return KeyHitCount(vk) != 0; }
bool held(int vk) { return KeyIsDown(vk); }
bool shift() { return KeyIsDown(VK_LSHIFT) || KeyIsDown(VK_RSHIFT); }
bool unlocked() { return keyRepeat == 0; }

// Every test in a chain is made left to right and stops at the first that fails, so a key's presses
// are only consumed once its turn comes.

void throttleKey(int cur, int vk, int step) {
    const bool canStep = step > 0 ? trainThrottle[cur] < 10 : trainThrottle[cur] > -10;
    if (pressed(vk) && unlocked()) {
        if (canStep) trainThrottle[cur] += step;
        if (throttleReleasesBrake) trainBrake[cur] = 0;
        keyRepeat = 12;
    } else if (held(vk) && unlocked()) {
        if (canStep) trainThrottle[cur] += step;
        keyRepeat = 8;
    }
}

void drivingKeys(int cur) {
    throttleKey(cur, VK_RIGHT, +1);
    throttleKey(cur, VK_LEFT, -1);
    if (held(VK_RIGHT) && held(VK_LEFT)) {
        trainThrottle[cur] = 0;
        keyRepeat = 6;
    }
    if (pressed(VK_SPACE) && unlocked()) {
        trainBrake[cur] = trainBrake[cur] ? 0 : 1;
        if (throttleReleasesBrake && trainBrake[cur]) trainThrottle[cur] = 0;
        if (trainRobot[cur] && gameMode != kModeMailTrain) trainRobot[cur] = 0;
        keyRepeat = 12;
    }
}

void turntableKeys() {
    if (pressed('T') && crashVehicle == 0 && unlocked()) {
        const double p = viewTrainPos + viewOffsetX;  // the middle of the world view
        const int dir = shift() ? -1 : 1;
        if (turntableBusy[1] == 0 && p < 3510) turntableTurning[1] = dir;
        if (turntableBusy[2] == 0 && p > 27220) turntableTurning[2] = dir;
        keyRepeat = 12;
    }
    if (!oddFrame) return;
    for (int j = 1; j <= 2; ++j) {
        if (turntableTurning[j] == 0) continue;
        turntableAngle[j] += turntableTurning[j];
        // -90 and 90 are the same deck line; a deck turned on past either end (reversed just after
        // a flip, or left there by a saved game) flips back instead of running on for ever.
        if (std::abs(turntableAngle[j]) >= 90) {
            turntableFlip[j] = 1;
            turntableAngle[j] -= sgn(turntableAngle[j]) * 180;
        }
        if (turntableAngle[j] == 0 || turntableAngle[j] == 18 || turntableAngle[j] == -18) turntableTurning[j] = 0;
    }
}

void robotKey(int cur) {
    if (!(pressed('R') && gameMode != kModeMailTrain && unlocked())) return;
    if (trainRobot[cur]) trainThrottle[cur] = 5 * sgn(toInt(vehSpeed[cur]));
    trainRobot[cur] = trainRobot[cur] ? 0 : 1;
    if (gameMode == kModeDispatcher)
        for (int k = 10; k <= 73; ++k)
            if (vehTrainOrder[k] != 0 && vehTrain[k] == vehTrain[cur]) trainRobot[cur] = 0;
    if (trainRobot[cur]) {
        if (toInt(vehSpeed[cur]) == 0) {
            trainThrottle[cur] = 10 * sgn(vehDir[cur]) * (shift() ? -1 : 1);  // full regulator to the front
        } else {
            trainThrottle[cur] = toInt(5 * sgn(vehSpeed[cur]));
        }
        trainBrake[cur] = 0;
    }
    keyRepeat = 20;
}

void tabKey(int& cur) {
    if (!(pressed(VK_TAB) && crashVehicle == 0 && unlocked())) return;
    Byte next = toByte(shift() ? cur - 1 : cur + 1);
    const int N = vehPos[4] < 5 ? 3 : 4;
    if (next > N) next = 1;
    if (next == 0) next = toByte(N);
    cur = next;
    currentTrain = next;
    consistRebuildDelay = 2;
    trackEndEast = 0;
    trackEndWest = 0;
    viewOffsetX = 0;
    keyRepeat = 12;
}

void refuelKey(int cur) {
    if (!(pressed('F') && toInt(vehSpeed[cur]) == 0 && trainSupplied[cur] == 0 && unlocked())) return;
    trainWaterPct[cur] = toByte(std::clamp(trainWaterPct[cur] + 20, 0, 100));
    trainCoalPct[cur] = toByte(std::clamp(trainCoalPct[cur] + 20, 0, 100));
    trainSandPct[cur] = toByte(std::clamp(trainSandPct[cur] + 20, 0, 100));
    tenderWater[cur + 4] = trainWaterPct[cur] * 160.0f;
    tenderCoal[cur + 4] = trainCoalPct[cur] * 40.0f;
    if (gameMode == kModeDispatcher || gameMode == kModeMailTrain) score -= 20;
    keyRepeat = 20;
}

// Esc: leaves play for the title screen. Returns true when play is finished.
bool escapeKey() {
    if (!(pressed(VK_ESCAPE) && unlocked() && turntableTurning[1] == 0 && turntableTurning[2] == 0)) return false;
    settleRunOnLeave();
    return true;
}

}  // namespace

void settleRunOnLeave() {
    if (crashVehicle != 0) {  // the crash is dropped without a replay
        crashVehicle = 0;
        for (int t = 1; t <= 4; ++t) smokeHead[t] = 0;
        histIndex = 0;
    }
    if (gameMode > kModeMailTrain) {  // a finished Dispatcher or MailTrain game
        newGameRequest = 1;
        gameMode = kModePlay;
        for (int t = 1; t <= 4; ++t) smokeHead[t] = 0;
        histIndex = 0;
    }
    helpShown = 0;
    gameOver = 0;
}

PlayControlsResult handlePlayControls() {
    if (MouseXSpeed() != 0 || MouseYSpeed() != 0 || MouseIsDown(1)) {
        mouseShowTimer = 60;
        handleCouplingClick();
    }
    int cur = currentTrain;

    // driving keys, not for the express
    if (cur < 4) drivingKeys(cur);

    // switch preference
    if (pressed(VK_UP) && unlocked()) {
        keyUpLatch = 1;
        keyDownLatch = 0;
        keyRepeat = 2;
    }
    if (pressed(VK_DOWN) && unlocked()) {
        keyDownLatch = 1;
        keyUpLatch = 0;
        keyRepeat = 2;
    }

    // zoom, not gated
    if (pressed(VK_PRIOR)) {
        zoomLevel = toByte(std::clamp(zoomLevel - 1, 1, 4));
        applyZoomLevel();
    }
    if (pressed(VK_NEXT)) {
        zoomLevel = toByte(std::min(4, zoomLevel + 1));
        applyZoomLevel();
    }

    turntableKeys();

    robotKey(cur);

    if (pressed('A') && unlocked()) {
        autoView = autoView ? 0 : 1;
        keyRepeat = 8;
    }
    if (pressed('S') && unlocked()) {
        trainSander[cur] = trainSander[cur] ? 0 : 1;
        for (int k = 1; k <= 4; ++k)
            if (vehTrain[k] == vehTrain[cur]) trainSander[k] = trainSander[cur];
        keyRepeat = 4;
    }
    if (pressed('B') && unlocked()) {
        bellOn = bellOn ? 0 : 1;
        keyRepeat = 4;
    }

    // whistle, every frame while held
    if (held('W') && crashVehicle == 0) trainWhistle[cur] = toByte(trainWhistle[cur] + 12);

    // pressure setting
    if (pressed('P') && trainRobot[cur] == 0 && unlocked()) {
        pressureSetting[cur] = std::clamp(pressureSetting[cur] + (shift() ? -10 : 10), 70, 150);
        keyRepeat = 4;
    }

    tabKey(cur);

    // time of day
    if (held('C') && gameMode == kModePlay && optDayNight && unlocked()) {
        timeOfDay += 15;
        if (timeOfDay >= 360) timeOfDay = 0;
        keyRepeat = 16;
    }

    refuelKey(cur);
    if (pressed('L') && unlocked()) {
        lanternOn = lanternOn ? 0 : 1;
        keyRepeat = 12;
    }
    if ((pressed('H') || pressed(VK_F1)) && unlocked()) {
        helpShown = helpShown ? 0 : 1;
        keyRepeat = 12;
    }

    // crash replay; Enter is only queried while a crash is shown
    if (crashVehicle != 0 && pressed(VK_RETURN) && replayRequest == 0 && replayMode == 0 && unlocked()) {
        replayRequest = 1;
        if (gameMode == kModeDispatcher || gameMode == kModeMailTrain) score -= 40;
        keyRepeat = 12;
    }

    // back to the title screen: nothing more of this frame runs
    if (escapeKey()) return kPlayEscaped;

    // locomotives coupled into one train follow the driven one during the lock-out
    if (keyRepeat != 0)
        for (int k = 1; k <= 4; ++k)
            if (vehTrain[k] == vehTrain[cur]) {
                trainBrake[k] = trainBrake[cur];
                trainThrottle[k] = trainThrottle[cur];
                trainRobot[k] = trainRobot[cur];
            }

    if (keyRepeat != 0) --keyRepeat;
    if (mouseShowTimer != 0) --mouseShowTimer;
    turntableBusy[1] = turntableBusy[2] = 0;
    return kPlayGoesOn;
}
