// The frame clock and the day clock: the first half of updateClockAndDrawHud.
#pragma once

// Measures the frame, advances gameTime, counts the frames of the second (with the once-a-second
// clearing) and steps the day clock.
void advanceFrameClock();

// The clock, then the data bar and banners (screen/data_bar.cpp); last in every play frame.
void updateClockAndDrawHud();

// Tests: the clock's private readings back to their process-start values.
void resetFrameClock();
