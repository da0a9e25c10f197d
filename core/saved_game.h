// The game in progress inside "RV4prefsD" (offsets 189-3259): its reader and the save on quit.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Loads the stored game into the run state, or requests a new game when the file holds none usable.
void readSavedGame();
// Rewinds the live game to a clean recorded frame (when there is one) and writes the whole file.
void saveGameOnQuit();

// By HistoryColumn: 1 when the column was recorded since the current game was placed or loaded, in
// a frame without a crash. The history recorder sets it; a load or a new game clears it. Until then
// the save on quit writes the live game.
extern uint8_t histColumnClean[256];
void clearHistoryColumns();

// Pieces, callable on bytes in memory (tests, the fuzzer).
void encodeSavedGame(std::vector<uint8_t>& file);            // fills bytes 189-3259 of a 3,260-byte file
bool applySavedGameBytes(const uint8_t* data, size_t size);  // takes the game whole or not at all
void requestNewGameIfNoView();                               // newGameRequest = 1 unless viewTrainPos >= 1
