/*
 * Puts the drawing state to the loop lamps' fixed end values; the other passes here draw nothing.
 */
#include "screen/later_passes.h"

#include "platform/draw.h"
#include "screen/play_state.h"

void updateLoopLamps() {
    SetAlpha(0.875);
    SetColor(lightByte, lightByte, lightByte);
    SetRotation(0);
    SetScale(1, 1);
    SetBlend(MASKBLEND);
}

void drawDustCloudWorld(int) {}
void drawSmokeWorld(int) {}
void drawDispatcherPass() {}
void drawMailTrainPass() {}
void drawCloseUpView() {}
