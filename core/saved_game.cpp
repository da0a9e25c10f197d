#include "core/saved_game.h"

void readSavedGame() {}
void saveGameOnQuit() {}
void encodeSavedGame(std::vector<uint8_t>&) {}
bool applySavedGameBytes(const uint8_t*, size_t) { return false; }
void requestNewGameIfNoView() {}
