#include "screen/loop_lamps.h"

#include "core/run_state.h"
#include "platform/draw.h"

void updateLoopLamps() {
    SetAlpha(0.875);
    SetColor(lightByte, lightByte, lightByte);
    SetRotation(0);
    SetScale(1, 1);
    SetBlend(MASKBLEND);
}
