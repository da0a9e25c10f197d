// The passing-loop lamps of the world view.
#pragma once

void updateLoopLamps();  // leaves alpha 0.875, the lightByte grey, rotation 0, scale 1, mask blend
