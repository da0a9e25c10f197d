/*
 * Builds each track sample by sample from west to east, then moves the result 1,024 samples east.
 * runTrackRow supplies the row's values and the tangent of the heading is added to the height one
 * sample back, so samples must be built in rising order.
 */
#include "sim/line_builder.h"

#include <cstring>

#include "core/run_state.h"
#include "sim/track_profiles.h"

namespace {

constexpr int kShift = 1024;         // everything is built 1,024 samples west of where it ends up
constexpr int kShiftedTunnels = 5;   // only tunnels 0-4 move with the line
constexpr int kTunnelsOfLine = 8;

void clearLineTables() {
    for (int x = 0; x < kTrackSamples; ++x)
        for (int t = 1; t <= 7; ++t) {
            trackHeight[x][t] = 0;
            trackAngle[x][t] = 0;
            trackGrade[x][t] = 0;
        }
    for (int i = 0; i < kTunnelsOfLine; ++i) tunnelStart[i] = tunnelEnd[i] = tunnelPicY[i] = 0;
}

template <class T>
void shiftEast(T (&table)[kTrackSamples][kTrackCount], int t) {
    // Runs from the east end down so that no row is overwritten before it is copied; sample 1
    // lands on 1025.
    for (int k = kTrackSamples - 1 - kShift; k >= 1; --k) table[k + kShift][t] = table[k][t];
    for (int k = 1; k <= kShift; ++k) table[k][t] = 0;
}

}  // namespace

void buildLine() {
    clearLineTables();
    LineBuildVars v;
    trackSamples = toInt(1024.0 * 30);
    for (int t = 1; t <= 7; ++t) {
        for (int k = 1; k < trackSamples; ++k) {
            v.u = toFloat(k / 1024.0);
            runTrackRow(v, t, k);
            v.Y = toFloat(double(v.Y) + double(44.76233f) * double(v.X));
            trackHeight[k][t] = toFloat(double(trackHeight[k - 1][t]) + TanDeg(v.Y));
            trackAngle[k][t] = v.Y;
            trackGrade[k][t] = trackGrade[k - 1][t] + v.V;
            // A height of 0 spreads east: the sample after it is set to 0 too, while its angle and
            // grade stay.
            if (trackHeight[k - 1][t] == 0) trackHeight[k][t] = 0;
        }
    }
    for (int t = 1; t <= 7; ++t) {
        shiftEast(trackHeight, t);
        shiftEast(trackAngle, t);
        shiftEast(trackGrade, t);
    }
    for (int i = 0; i < kShiftedTunnels; ++i) {
        tunnelStart[i] += kShift;
        tunnelEnd[i] += kShift;
    }
}
