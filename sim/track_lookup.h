// Bounds-safe reads of the track tables: outside the line, or on no track, there is no track.
#pragma once
#include "core/run_state.h"

inline bool onTable(long x, int t) { return x >= 0 && x < kTrackSamples && t >= 0 && t < kTrackCount; }
inline double trackH(long x, int t) { return onTable(x, t) ? trackHeight[x][t] : 0.0; }
inline double trackA(long x, int t) { return onTable(x, t) ? trackAngle[x][t] : 0.0; }
inline double trackG(long x, int t) { return onTable(x, t) ? trackGrade[x][t] : 0.0; }

inline int sgn(double x) { return (x > 0) - (x < 0); }
