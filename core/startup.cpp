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

// What the start-up waits on, named when one step takes long.
constexpr const char* kStagePlatform =
    "SDL's video and the sound output (SDL connects to the display and to the D-Bus session bus, "
    "OpenAL to a sound server)";
constexpr const char* kStageLoading = "loading the pictures, sounds and fonts";
constexpr const char* kStageData = "the data folder, the settings file and the stored game";
constexpr const char* kStageGui = "GTK's connection to the display and to the accessibility bus";
constexpr const char* kStageBackgrounds = "decoding the landscape";

// Everything of prepareRunState but collecting the landscape, the tunnels and the smoke puff, which
// the workers are still decoding when this returns.
void prepareRunStateAhead() {
    registerEmbeddedFiles();
    SetStartStage(kStagePlatform);
    InitPlatform();
    SetStartStage(kStageLoading);
    // Not before: starting the platform may fork a helper, and no other thread may run then (the
    // start-up watchdog only sleeps).
    decodeAssetsAhead();
    // The display-mode lists are sized by buildDisplayModeList from the modes the display reports.
    loadPictures();
    loadSounds();
    createRunState();  // also sets carsTotal from the initial passCars and freightCars
    exeBaseName = StripDirAndExt(ExecutablePath());
    loadFonts();
    createSprites();
    // createRunState has filled the constant tables and the roundhouse entries.
    SetStartStage(kStageData);
    buildDataFolderPath();
    prepareDataFolder();
    readSettings();
    readSavedGame();
}

void collectBackgrounds() {
    SetStartStage(kStageBackgrounds);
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
    WatchStartUp();
    prepareRunStateAhead();
    SetStartStage(kStageGui);
    if (!InitGui()) {
        std::fprintf(stderr, "ravelsby: cannot open the display for the title screen\n");
        std::fflush(nullptr);
        std::_Exit(1);
    }
    // SDL's own connection failed though GTK's did not (a server at its client limit, or one
    // resetting as its last client left): no play window could open, and the display modes SDL
    // would list are not the screen's, so the too-narrow message would give the wrong reason.
    if (!VideoOnDisplay()) {
        std::fprintf(stderr,
                     "ravelsby: cannot open the display for the play window: SDL could not connect to it\n");
        std::fflush(nullptr);
        std::_Exit(1);
    }
    // The GUI starts while the landscape is still being decoded; nothing before this reads it.
    collectBackgrounds();
    SetStartStage(nullptr);  // from here on a window waits for the player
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
