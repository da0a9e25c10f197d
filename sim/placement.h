// Sets up every vehicle and trackside object for a new game of the current gameMode.
#pragma once

int placeVehiclesForNewGame();
