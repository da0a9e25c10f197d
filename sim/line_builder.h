// Builds the railway: the seven tracks' plan y, heading and grade counter at every sample, and
// tunnels 0-7. Pure computation over the run state's tables: no platform or display needed.
#pragma once

// Fills trackHeight, trackAngle, trackGrade (tracks 1-7), tunnelStart/End/PicY [0-7] and
// trackSamples. Clears what it fills first, so calling it again gives the same tables.
void buildLine();
