#include "screen/loop_lamps.h"

#include "platform/draw.h"
#include "screen/play_state.h"

void updateLoopLamps() {
    SetAlpha(0.875);
    SetColor(lightByte, lightByte, lightByte);
    SetRotation(0);
    SetScale(1, 1);
    SetBlend(MASKBLEND);
}
