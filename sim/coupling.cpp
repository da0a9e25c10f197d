/*
 * Turns clicks on the joints between vehicles into links, and links into trains. coupledEast and
 * coupledWest hold the links, 0 meaning none; a click changes both sides of a joint and then calls
 * rebuildTrains, which derives membership, ends and extents afresh. A rebuild can also be delayed
 * through consistRebuildDelay, which the once-a-frame countdown carries out.
 */
#include "sim/coupling.h"

#include <algorithm>
#include <cmath>

#include "platform/input.h"
#include "sim/sim_state.h"

namespace {

Int ordersLastCount = 0;  // lettered cars in the current train at the previous rebuild

bool near(double a, double b) { return std::fabs(a - b) < 10; }

// A locomotive and its own tender are never parted; in MailTrain neither is the mail train's engine.
bool mayUncouple(int A, int B) {
    // A tender's slot is its locomotive's plus 4, so 2 and 6 stay together.
    if (A < 10 && B < 10 && std::abs(A - B) == 4) return false;
    if (gameMode == kModeMailTrain && ((vehTrain[A] == vehTrain[70] && A < 10) || (vehTrain[B] == vehTrain[70] && B < 10)))
        return false;
    return true;
}

}  // namespace

int handleCouplingClick() {
    // World units per pixel: the view's height, 0.9375 of the half screen, spans 352 units at zoom
    // 1. A half height of 540 gives about 0.7.
    const double s = 352.0 / (viewZoom * screenHalfHeight * 0.9375);
    const int mx = toInt((MouseX() - screenHalfWidth) * s + viewTrainPos + viewOffsetX);
    const int my = toInt(MouseY() * s);

    int A = -1, B = -1;
    // Looks for B's west end and A's east end both under the pointer, so A is the western vehicle;
    // the first pair found wins.
    for (int b = 0; b <= 73 && A < 0; ++b) {
        if (!(vehPos[b] > 5) || !near(vehWestX[b], mx) || !near(vehWestY[b], my)) continue;
        for (int a = 0; a <= 73; ++a)
            if (a != b && vehPos[a] > 5 && near(vehEastX[a], mx) && near(vehEastY[a], my)) {
                A = a;
                B = b;
                break;
            }
    }
    if (A < 0) {
        pointerMode = 0;
        // Drops clicks made away from a joint, so they don't count once the pointer reaches one.
        FlushMouse();
        return 0;
    }
    pointerMode = (coupledEast[A] == 0 && coupledWest[B] == 0) ? 1 : 2;

    if (MouseHitCount(1) != 0 && toInt(vehSpeed[B]) == 0) {
        if (coupledEast[A] != 0 && coupledWest[B] != 0) {
            if (mayUncouple(A, B)) {
                coupledEast[A] = 0;
                coupledWest[B] = 0;
                // While this runs, stepVehicle holds the body to the track's heading and skips the
                // derailment test.
                holdFrames = 4;
            }
        } else {
            coupledEast[A] = toByte(B);
            coupledWest[B] = toByte(A);
            holdFrames = 4;
        }
        mouseShowTimer = toByte(mouseShowTimer + 60);
        rebuildTrains();
    }
    return 0;
}

int rebuildTrains() {
    for (int k = 0; k <= 73; ++k) vehTrain[k] = 0;
    for (int k = 1; k <= 4; ++k) {
        trainStripWest[k] = trainStripEast[k] = 0;
        trainWestEnd[k] = trainEastEnd[k] = 0;
    }
    const int N = vehPos[4] < 5 ? 3 : 4;
    // Counting down lets the lowest number win: with locomotives 1 and 3 coupled, both end up in
    // train 1.
    for (int k = N; k >= 1; --k) {
        vehTrain[k] = toByte(k);
        // west walk, then east walk, along mutual links only
        for (int side = 0; side < 2; ++side) {
            int c = k;
            // The bound ends the walk if the links form a ring.
            for (int step = 0; step < 74; ++step) {
                // the only candidate is the vehicle this one's link names; it must name this one back
                const int d = side == 0 ? coupledWest[c] : coupledEast[c];
                const bool mutual = d != c && d <= 73 && (side == 0 ? coupledEast[d] : coupledWest[d]) == c;
                if (!mutual) break;
                vehTrain[d] = toByte(k);
                const Float w = toFloat(vehStripHalf[c] + vehStripHalf[d]);
                if (side == 0) {
                    trainStripWest[k] -= w;
                    trainWestEnd[k] = toByte(d);
                } else {
                    trainStripEast[k] += w;
                    trainEastEnd[k] = toByte(d);
                }
                c = d;
            }
        }
        // A walk that found no neighbour leaves 0 here, which becomes the locomotive itself.
        trainEastEnd[k] = toByte(std::max<int>(k, trainEastEnd[k]));
        trainWestEnd[k] = toByte(std::max<int>(k, trainWestEnd[k]));
    }
    if (gameMode == kModeDispatcher) {
        int count = 0;
        for (int k = 1; k <= 73; ++k)
            if (vehTrainOrder[k] != 0 && vehTrain[k] == currentTrain) ++count;
        // Ten points per lettered car gained, and ten lost per car dropped: from 3 to 5 cars adds
        // 20. In the first moments the count is stored without scoring.
        if (gameTime > 5) score += 10 * (count - ordersLastCount);
        ordersLastCount = count;
    }
    return 0;
}

void countDownRebuildAndHold() {
    if (consistRebuildDelay != 0) {
        consistRebuildDelay = toByte(consistRebuildDelay - 1);
        if (consistRebuildDelay == 0) rebuildTrains();
    }
    if (holdFrames != 0) holdFrames = toByte(holdFrames - 1);
}
