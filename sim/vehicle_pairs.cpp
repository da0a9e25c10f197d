/*
 * Compares the vehicles on the line pair by pair, derails those whose centres come too close, and
 * turns the gap between facing ends into a spring and damper force for joined pairs. Buffer
 * contact is updated before the force, so the current gap decides whether the pair counts as
 * joined.
 */
#include "sim/vehicle_pairs.h"

#include <cmath>

#include "core/assets.h"
#include "platform/audio.h"
#include "sim/sim_state.h"

void resolveVehiclePairs() {
    // vehicles on the line, in ascending slot order (the visiting order of the pairs matters)
    int on[74];
    int n = 0;
    for (int k = 1; k <= 73; ++k)
        if (vehPos[k] > 5) on[n++] = k;

    const double range = gameTime < 1 ? 12.0 + 24.0 : 12.0;
    // The gap is the distance less 12, so it can be below range only under range + 12. The limit
    // of range + 13, normally 25 squared or 625, leaves one unit to spare.
    const double far2 = (range + 13) * (range + 13);
    for (int a = 0; a < n; ++a) {
        const int i = on[a];
        for (int b = 0; b < n; ++b) {
            const int j = on[b];
            if (i == j) continue;
            if (oddFrame) {
                const double ex = vehPos[j] - vehPos[i], ey = vehY[j] - vehY[i];
                if (ex * ex + ey * ey < 14.0 * 14.0) {
                    vehOnRails[i] = 0;
                    vehOnRails[j] = 0;
                    // The first hit is kept: for slots 3 and 7, (3, 7) is visited before (7, 3),
                    // so 7 is recorded.
                    if (crashVehicle == 0) crashVehicle = toByte(j);
                }
            }
            // From here on i lies west of j, so a pair passes in one order only.
            if (!(vehPos[j] > vehPos[i])) continue;

            const double dx = vehWestX[j] - vehEastX[i], dy = vehWestY[j] - vehEastY[i];
            const double d2 = dx * dx + dy * dy;
            // far apart pairs (nearly all of them) need no square root
            const double gap = d2 > far2 ? range + 1 : std::sqrt(d2) - 12;
            if (gap < range) {
                if (gap < 0) {
                    bufferWest[j] = toByte(i);
                    bufferEast[i] = toByte(j);
                } else if (bufferWest[j] != 0 && bufferEast[i] != 0) {
                    // Cleared before the link test, so that uncoupled vehicles which merely
                    // touched are not pulled together by a positive gap.
                    bufferWest[j] = 0;
                    bufferEast[i] = 0;
                }
                const bool linked = (coupledWest[j] == i && coupledEast[i] == j) ||
                                    (bufferWest[j] != 0 && bufferEast[i] != 0);
                if (linked) {
                    // At equal speeds a gap of 2 gives 62500, above the sound's threshold of
                    // 50000; a gap of -1 gives -31250.
                    const double F = 31250.0 * gap + 5000.0 * (vehSpeed[j] - vehSpeed[i]);
                    vehForceW[i] = toFloat(F);
                    vehForceE[j] = toFloat(F);
                    const double theta = ATan2Deg(dy, dx);
                    vehForceZ2[j] = toFloat(F * SinDeg(theta - vehAngle[j]));
                    if (consistRebuildDelay == 0 && gameTime > 1 && std::fabs(F) > 50000 && chan[12] &&
                        !ChannelPlaying(chan[12]) && sndCoupling)
                        StartSound(sndCoupling, chan[12]);
                }
            } else if (coupledWest[j] == i || coupledEast[i] == j) {
                coupledWest[j] = 0;  // the gap has opened: the coupling breaks
                coupledEast[i] = 0;
            }
        }
    }
}
