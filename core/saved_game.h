// The game in progress inside "RV4prefsD" (offsets 189-3259): its reader and the save on quit.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Loads the stored game into the run state, or requests a new game when the file holds none usable.
void readSavedGame();
// Rewinds the live game to a clean recorded frame (when there is one) and writes the whole file.
void saveGameOnQuit();

// Forgets which history columns hold a clean frame of the game (histColumnClean and histLastClean
// in the run state): called when a game is placed or loaded, so the save on quit never rewinds into
// the game that was replaced.
void clearHistoryColumns();
// The column the save on quit rewinds to: the one 62 frames before the last crash (histMark + 128)
// when it holds a clean frame; otherwise the last clean column written, taken back along the clean
// columns before it by up to 62 frames (about a second before a crash that cut the rewind short);
// -1 when no clean column was written since the game was placed or loaded.
int rewindColumn();

// Pieces, callable on bytes in memory (tests, the fuzzer).
void encodeSavedGame(std::vector<uint8_t>& file);            // fills bytes 189-3259 of a 3,260-byte file
bool applySavedGameBytes(const uint8_t* data, size_t size);  // takes the game whole or not at all
void requestNewGameIfNoView();                               // newGameRequest = 1 unless viewTrainPos >= 1
