#include "sim/switches.h"

#include <cmath>

#include "sim/sim_state.h"
#include "sim/track_lookup.h"

int followSwitches(int v) {
    int up, down;
    if (trainRobot[vehTrain[v]]) {
        up = 0;  // robot trains always take the branch lower on the screen
        down = 1;
    } else {
        up = keyUpLatch;
        down = keyDownLatch;
    }
    const long x = toInt(vehPos[v]);
    const int dir = sgn(toInt(20.0 * vehSpeed[v]));
    const int t = vehTrack[v];
    if (dir == 0 || t == 0) return 0;

    const long ahead = x + 32 * dir, behind = x - 8 * dir;
    const int E = coupledEast[v] ? coupledEast[v] : v;
    const int W = coupledWest[v] ? coupledWest[v] : v;
    auto exists = [&](long at, int track) { return toInt(trackH(at, track)) != 0; };

    for (int u = 0; u <= 7; ++u) {
        if (u == t) continue;
        // own track begins or ends between the point behind and here
        if (exists(x, t) != exists(behind, t) && std::fabs(trackH(behind, u) - trackH(behind, t)) < 3) {
            if (!exists(x, t)) vehTrack[v] = toByte(u);
            return 0;
        }
        // track u leaves or joins here
        if (exists(x, u) != exists(behind, u) && std::fabs(trackH(x, u) - trackH(x, t)) < 3) {
            if (x > vehPos[W] - 9.0 * dir && x < vehPos[E] - 9.0 * dir) {
                // coupled on the leading side: the vehicle ahead passed the turnout first and decides
                vehTrack[v] = dir > 0 ? vehTrack[E] : vehTrack[W];
                return 0;
            }
            const double hu = trackH(ahead, u), ht = trackH(ahead, t);
            if (hu == ht) continue;
            if (up) {
                if (hu < ht) vehTrack[v] = toByte(u);  // the branch higher on the screen
                return 0;
            }
            if (down) {
                if (hu > ht) vehTrack[v] = toByte(u);  // the branch lower on the screen
                return 0;
            }
        }
    }
    return 0;
}
