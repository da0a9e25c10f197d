// Sets up every vehicle and trackside object for a new game of the current gameMode.
#pragma once

int placeVehiclesForNewGame();

// A requested new game: score and mail bonus fresh, every vehicle placed, the request met.
void startNewGame();
// What every run of play starts with: the history cursor, a held heading, a delayed rebuild, and
// the trains built from the couplings.
void startRunCounters();
