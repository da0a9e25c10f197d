/*
 * Holds standing vehicles on a deck by keeping each one's signed distance from the pivot and
 * working out its position from that distance and the deck angle. A pending flip negates distance
 * and direction, and has the trains rebuilt once the links are settled. A vehicle that does not
 * ride marks the deck busy, and leaves the rails if its deck track is out of line.
 */
#include "sim/turntables.h"

#include <cmath>

#include "sim/coupling.h"
#include "sim/sim_state.h"
#include "sim/track_lookup.h"

namespace {

constexpr double kPivotX[3] = {0, 2345, 28392};
constexpr double kPivotY[3] = {0, 120, 104};

void clearLinks(int k) {
    coupledWest[k] = coupledEast[k] = 0;
    bufferWest[k] = bufferEast[k] = 0;
}

void reverse(int k) {
    vehDir[k] = -sgn(vehDir[k]);
    turntableRadius[k] = -turntableRadius[k];
    clearLinks(k);
}

// Turns the vehicles on the deck round. A locomotive takes its tender with it only when the tender
// rides the same deck; a tender riding alone turns by itself.
void flip(int k, double pivotX) {
    const int tender = k + 4;
    const bool withTender = k <= 4 && vehOnDeck[tender] && std::fabs(vehPos[tender] - pivotX) < 64;
    reverse(k);
    if (withTender) {
        reverse(tender);
        // reverse() wiped the links of both slots, so the pair is joined again here: the tender
        // goes on the west side of a locomotive whose new direction is positive.
        if (vehDir[k] > 0) {
            coupledWest[k] = toByte(tender);
            coupledEast[tender] = toByte(k);
        } else {
            coupledEast[k] = toByte(tender);
            coupledWest[tender] = toByte(k);
        }
    }
    rebuildTrains();
}

}  // namespace

void carryOnTurntable(int k) {
    const int here = turntableHere;
    if (here < 1 || here > 2) return;
    const double X = kPivotX[here], Y = kPivotY[here];
    const int D = turntableAngle[here];

    // The limit is 27 units to get on but 29 once on the deck, so a vehicle near the edge does not
    // flicker between the two states.
    const bool rides = k < 9 && vehOnRails[k] && std::fabs(vehPos[k] - X) < 27 + 2 * vehOnDeck[k] &&
                       toInt(vehSpeed[k]) == 0;
    if (rides) {
        // Measured once, near an aligned angle, then kept while the deck turns. With the pivot at
        // 2345 and D at 0, a vehicle at 2355 gets 10; a flip makes it -10 and puts it at 2335.
        if (toInt(turntableRadius[k]) == 0 && std::abs(D) < 20)
            turntableRadius[k] = toFloat((vehPos[k] - X) / CosDeg(D));
        if (turntableFlip[here]) {
            flip(k, X);
            // The first rider to see the request uses it up, so the next call does not turn a
            // vehicle back.
            turntableFlip[here] = 0;
        }
        vehAngle[k] = toFloat(D);
        vehBodyYaw[k] = toFloat(D);
        vehPos[k] = toFloat(X + turntableRadius[k] * CosDeg(D));
        vehY[k] = toFloat(Y + turntableRadius[k] * SinDeg(D));
        if (D == 18) vehTrack[k] = 7;
        else if (D == -18) vehTrack[k] = 6;
        else {
            vehTrack[k] = 5;
            if (D != 0) {  // between aligned angles: held still on the deck
                if (k < 5) {
                    trainThrottle[k] = 0;
                    trainBrake[k] = 1;
                } else {
                    vehBraked[k] = 0;
                }
            }
        }
        if (crashVehicle == 0) vehOnDeck[k] = 1;
    } else {
        turntableBusy[here] = 1;
        if (crashVehicle == 0) {
            if (k < 9 && std::abs(D) < 20) turntableRadius[k] = 0;
            vehOnDeck[k] = 0;
        }
    }

    // the pit: a deck track the deck does not line up with
    if (consistRebuildDelay == 0 && vehOnDeck[k] == 0 &&
        ((vehTrack[k] == 5 && D != 0) || (vehTrack[k] == 6 && D != -18) || (vehTrack[k] == 7 && D != 18))) {
        vehOnRails[k] = 0;
        crashVehicle = toByte(k);
    }
}
