#include "core/startup.h"

#include <cstdio>
#include <cstdlib>

#include "core/assets.h"
#include "core/data_folder.h"
#include "core/display_modes.h"
#include "core/run_state.h"
#include "core/saved_game.h"
#include "core/screens.h"
#include "core/settings_file.h"
#include "platform/platform.h"

// Defined with the embedded pictures and sounds (Grafix/), or by the empty registry of the tests.
void registerEmbeddedFiles();

namespace {
bool entered = false, started = false;
ExitRoutine exitRoutine = nullptr;
}  // namespace

void setExitRoutine(ExitRoutine routine) { exitRoutine = routine; }

int programEntry(int, char**) {
    if (entered) return 0;
    entered = true;
    startProgram();
    return 0;
}

namespace {

// Everything of prepareRunState but collecting the landscape, the tunnels and the smoke puff, which
// the workers are still decoding when this returns.
void prepareRunStateAhead() {
    registerEmbeddedFiles();
    InitPlatform();
    // Not before: starting the platform may fork a helper, and no other thread may run then.
    decodeAssetsAhead();
    // The display-mode lists are sized by buildDisplayModeList from the modes the display reports.
    loadPictures();
    loadSounds();
    createRunState();  // also sets carsTotal from the initial passCars and freightCars
    exeBaseName = StripDirAndExt(ExecutablePath());
    loadFonts();
    createSprites();
    // createRunState has filled the constant tables and the roundhouse entries.
    buildDataFolderPath();
    prepareDataFolder();
    readSettings();
    readSavedGame();
}

void collectBackgrounds() {
    loadBackgrounds();
    finishDecodingAhead();
}

}  // namespace

void prepareRunState() {
    prepareRunStateAhead();
    collectBackgrounds();
}

void startProgram() {
    if (started) return;
    started = true;
    prepareRunStateAhead();
    if (!InitGui()) {
        std::fprintf(stderr, "ravelsby: cannot open the display for the title screen\n");
        std::fflush(nullptr);
        std::_Exit(1);
    }
    // The GUI starts while the landscape is still being decoded; nothing before this reads it.
    collectBackgrounds();
    buildDisplayModeList();  // may end the program through the screen-width message
    runScreens(ScreenTitle);
    quitProgram();  // no screen handed over: nothing is left to show
}

void stopSoundChannels() {
    for (int i = 1; i <= 11; ++i) {
        if (i == 8) continue;  // holds no channel
        StopChannel(chan[i]);
    }
}

void quitProgram() {
    stopSoundChannels();
    ShowMouse();
    std::fflush(nullptr);
    if (exitRoutine) exitRoutine(0);
    // Straight out: no destructors race the audio thread at exit.
    std::_Exit(0);
}
