#include "screen/loop_lamps.h"

#include <cmath>

#include "core/assets.h"
#include "core/run_state.h"
#include "platform/draw.h"
#include "screen/camera.h"

namespace {
constexpr int kLastMarker = 25;       // pairs (1, 2) to (25, 26) are judged
constexpr double kPairMargin = 100;   // a locomotive this close to a marker is not yet between them
constexpr double kLampRange = 1200;   // lamps further from the middle of the view are not drawn
constexpr int kJudgeFrame = 24;       // once a second

bool holdsMainLine(int j, int first, int second) {
    return vehTrack[j] == 1 && switchX[first] + kPairMargin < vehPos[j] && vehPos[j] < switchX[second] - kPairMargin;
}
}  // namespace

void updateLoopLamps() {
    SetAlpha(0.875);
    const double vx = viewX();
    for (int i = 0; i <= kLastMarker; ++i) {
        if (framesThisSecond == kJudgeFrame && i % 2 == 1) {
            switchState[i] = switchState[i + 1] = 0;
            for (int j = 1; j <= 4; ++j)
                if (holdsMainLine(j, i, i + 1)) switchState[i] = switchState[i + 1] = 1;
        }
        // Past the last recorded marker the entries are 0: no marker stands there to light.
        const bool recorded = i == 0 || switchX[i] != 0;
        if (recorded && std::abs(vx - switchX[i]) < kLampRange) {
            SetRotation(switchRot[i]);
            SetScale(0.1, 0.05);
            SetBlend(LIGHTBLEND);
            if (switchState[i] == 1) SetColor(240, 0, 0);
            else SetColor(0, 160, 0);
            if (imgHeadLight) DrawImage(imgHeadLight, switchX[i] - vx, switchY[i], 0);
            SetBlend(MASKBLEND);
        }
    }
    SetColor(lightByte, lightByte, lightByte);
    SetRotation(0);
    SetScale(1, 1);
}
