// The passing-loop lamps of the world view: a lamp at every switch marker where track 2 meets the
// main line, both lamps of a pair red while a locomotive on track 1 stands or runs between them.
// The pairs are judged on frame 24 of each second (switchState); the lamps are drawn every frame.
#pragma once

// Called by the world view in its camera, after mask blend and the daylight grey were set. Leaves
// alpha 0.875, the lightByte grey, rotation 0, scale (1, 1) and mask blend.
void updateLoopLamps();
