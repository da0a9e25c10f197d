// The chains of rows that steer each of the seven tracks, sample by sample, while the line is built.
#pragma once
#include "core/numbers.h"

// The build variables: zeroed once when the build begins, never between tracks.
struct LineBuildVars {
    Float u = 0;  // k / 1024, before the final shift
    Float X = 0;  // turn rate
    Float Y = 0;  // heading in degrees
    Float D = 0;  // side offset of a parallel run; a remembered y in track 1's steering row
    Float P = 0;  // target y values of track 1's steering row
    Float Q = 0;
    Int V = 0;    // grade step per sample
};

// Runs the row of track t's chain that covers sample k (u already set). The actions only write
// track t at sample k - 1, read it up to k - 1, and read finished lower tracks anywhere.
void runTrackRow(LineBuildVars& vars, int t, int k);
