#include "sim/smoke.h"

#include <cmath>

#include "core/run_state.h"
#include "platform/systime.h"

namespace {
// Roundhouse stalls, reached by tracks 5-7 only.
constexpr double kWestStallFrom = 2424, kWestStallTo = 2554;
constexpr double kEastStallFrom = 28176, kEastStallTo = 28306;
constexpr double kStandingSpeed = 3;  // below it the puffs spread sideways
}  // namespace

bool insideRoundhouse(int k) {
    const double x = vehPos[k];
    return vehTrack[k] > 4 && ((kWestStallFrom < x && x < kWestStallTo) || (kEastStallFrom < x && x < kEastStallTo));
}

void updateSmoke(int t) {
    const double v = vehSpeed[t];
    if (insideRoundhouse(t)) locoIndoors[t] = 1;
    const double dt = frameDt;
    for (int i = 0; i < 256; ++i) {
        const Byte p = toByte(smokeHead[t] + i);
        if (i == 0) {
            smokeDriftX[t][p] = toFloat(RandInt(-3, 3));
            smokeVelX[t][p] = toFloat(RandInt(-3, 3));
            smokeDriftY[t][p] = toFloat(RandInt(-3, 3));
            smokeVelY[t][p] = toFloat(RandInt(-3, 3));
            smokeHeight[t][p] = toFloat(RandInt(-4, 0));
            smokeRise[t][p] = toFloat(RandInt(-32, -16) - 0.5 * std::fabs(v));
            if (std::fabs(v) < kStandingSpeed) smokeVelX[t][p] = toFloat(smokeVelX[t][p] + RandInt(-24, 24));
            // Held in under the roof: a slow rise that is weaker the higher the puff starts.
            if (locoIndoors[t] != 0) smokeRise[t][p] = toFloat(RandInt(-20, -10) - 4.0 * smokeHeight[t][p]);
        } else {
            // A fixed step per frame: the rise decays toward +2.5, so old puffs sink slowly.
            smokeRise[t][p] = toFloat(smokeRise[t][p] + 0.025 - 0.01 * smokeRise[t][p]);
        }
        smokeDriftX[t][p] = toFloat(smokeDriftX[t][p] + smokeVelX[t][p] * dt);
        smokeDriftY[t][p] = toFloat(smokeDriftY[t][p] + smokeVelY[t][p] * dt);
        smokeHeight[t][p] = toFloat(smokeHeight[t][p] + smokeRise[t][p] * dt);
    }
    smokeHead[t] = toByte(smokeHead[t] + 1);
}
