// Small shared services of the simulation: the symmetric clamp, the zoom levels (with the MailTrain
// bonus rate) and the two random weather zones of a new game.
#pragma once
#include "core/numbers.h"

// Max(-limit, Min(limit, x)) in double precision; the limit comes first and is not negative.
double clampSym(Float limit, Float x);

// viewZoom and hudScale from zoomLevel and screenWidth, and bonusRate from the difficulty options.
void applyZoomLevel();

// Reseeds the random generator from the millisecond clock and redraws cells 0-119 of both zones.
void randomizeWeatherZones();

// The zone drawing with the generator as it stands (randomizeWeatherZones after its reseed).
void drawWeatherZones();
