#include "screen/frame_loop.h"

#include <cmath>

#include "core/assets.h"
#include "core/saved_game.h"
#include "core/screens.h"
#include "core/startup.h"
#include "platform/audio.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/systime.h"
#include "screen/camera.h"
#include "screen/frame_clock.h"
#include "screen/close_up_view.h"
#include "screen/play_state.h"
#include "screen/world_view.h"
#include "sim/dynamics.h"
#include "sim/history.h"
#include "sim/play_controls.h"
#include "sim/vehicle_pairs.h"

namespace {
constexpr int kHelpPictureWidth = 1024;
}  // namespace

void pausePlayChannels() {
    for (int c = 1; c <= 11; ++c)
        if (c != 8 && chan[c]) PauseChannel(chan[c]);  // the coupling bump (12) plays on
}

void closePlay() {
    pausePlayChannels();
    EndGraphics();
    ShowMouse();
}

void endRunOnTerminate() {
    // As Esc leaves play, without its lock-out and turntable tests.
    settleRunOnLeave();
    closePlay();
    // Then as the title screen's AppTerminate.
    if (optSaveOnQuit != 0) saveGameOnQuit();
    quitProgram();
}

void showHelpPage() {
    SetViewport(0, 0, screenWidth, screenHeight);
    SetOrigin(0, 0);
    SetBlend(SOLIDBLEND);
    SetColor(208, 208, 208);
    SetLineWidth(7);
    SetMidFocus();
    SetZoom(screenWidth * 0.75 / kHelpPictureWidth);
    SetScale(1, 1);
    Cls();
    if (imgRV4Help) DrawImage(imgRV4Help, 0, 0, 0);
    // The closing prompt's bar fades in and out: 36 frames lit, 36 dark.
    // Play's first pass draws the landscape in mask blend at the alpha in force, so the bar's alpha
    // is not left behind: on a dark phase it would drop the landscape from the frame after the page.
    const double playAlpha = GetAlpha();
    SetBlend(ALPHABLEND);
    SetAlpha(SinDeg(5.0 * helpBlink));
    SetColor(255, 255, 255);
    DrawLine(198, 317.5, 218, 317.5, true);
    SetAlpha(playAlpha);
    helpBlink += 1;
    pausePlayChannels();
    helpPageKeys();
    Delay(12);
}

void helpPageKeys() {
    // A key not queried keeps its presses for the play controls of the next frame.
    if (KeyHitCount('H') != 0 || KeyHitCount(VK_F1) != 0 || KeyHitCount(VK_ESCAPE) != 0) helpShown = 0;
}

bool runPlayFrame() {
    // Keys and mouse were read by the last frame's Flip.
    if (TerminateRequested() || WindowCloseRequested()) endRunOnTerminate();

    if (helpShown != 0) {
        showHelpPage();
    } else {
        if (replayMode != 0) {
            stepReplay();
        } else {
            // After Esc nothing more of this frame runs.
            if (handlePlayControls() == kPlayEscaped) {
                closePlay();
                handOver(ScreenTitle);
                return false;
            }
            stepVehicleDynamics();
            resolveVehiclePairs();
            updateCamera();
        }
        Cls();
        drawWorldView();
        drawCloseUpView();
        updateClockAndDrawHud();
    }
    Flip(1);
    Delay(1);
    return true;
}

void runPlayLoop() {
    while (runPlayFrame()) {
    }
}
