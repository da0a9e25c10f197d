// Feeds arbitrary bytes to the readers of "RV4prefsD". Besides crashes and undefined behaviour it
// traps when a rejected part of a file changed anything, or when what was taken is not stable
// (writing it and reading it back must give the same state).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/run_state.h"
#include "core/saved_game.h"
#include "core/settings_file.h"
#include "sim/sim_state.h"

namespace {

const std::vector<uint8_t>& baseline() {
    static const std::vector<uint8_t> file = [] {
        createRunState();
        currentTrain = 1;  // a usable game, so both halves can be restored from it
        viewTrainPos = 500;
        vehPos[1] = 500;
        return buildSettingsFile();
    }();
    return file;
}

void restore() {
    const std::vector<uint8_t>& b = baseline();
    if (!applySettingsBytes(b.data(), b.size()) || !applySavedGameBytes(b.data(), b.size())) __builtin_trap();
    unpackOptionBytes();
}

bool sameRange(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    restore();
    const std::vector<uint8_t> before = buildSettingsFile();

    const bool tookSettings = applySettingsBytes(data, size);
    const bool tookGame = applySavedGameBytes(data, size);
    const std::vector<uint8_t> after = buildSettingsFile();

    if (after.size() != static_cast<size_t>(kSettingsFileSize)) __builtin_trap();
    if (!tookSettings && !sameRange(before, after, kSettingsStart, kSavedGameStart)) __builtin_trap();
    if (!tookGame && !sameRange(before, after, kSavedGameStart, kSettingsFileSize)) __builtin_trap();
    if (tookGame && !tookSettings) __builtin_trap();  // a game is never read from a file without settings

    // As the start-up does: the option bytes are unpacked after every read. What was taken then
    // writes and reads back unchanged.
    unpackOptionBytes();
    requestNewGameIfNoView();
    if (tookSettings || tookGame) {
        const std::vector<uint8_t> taken = buildSettingsFile();
        if (!applySettingsBytes(taken.data(), taken.size())) __builtin_trap();
        if (tookGame && !applySavedGameBytes(taken.data(), taken.size())) __builtin_trap();
        unpackOptionBytes();
        requestNewGameIfNoView();
        if (buildSettingsFile() != taken) __builtin_trap();
    }
    return 0;
}
