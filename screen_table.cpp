/*
 * Ties each screen number to the routine that runs it, so that one screen can be reached from
 * another by number alone.
 */
#include "screen_table.h"

#include "core/screens.h"
#include "frontend/full_screen_dialog.h"
#include "frontend/game_setup_dialogs.h"
#include "frontend/options_dialog.h"
#include "frontend/play_setup_dialog.h"
#include "frontend/save_prompt.h"
#include "frontend/text_windows.h"
#include "frontend/title_screen.h"
#include "screen/play_session.h"

// Has to run before a screen is looked up by number.
void installScreenTable() {
    // Static, so the array outlives this call. Entries are placed by enumerator, so their order
    // here doesn't matter, and an index left out would hold a null pointer.
    static const ScreenFn table[ScreenCount] = {
        [ScreenNone] = nullptr,
        [ScreenTitle] = runTitleScreen,
        [ScreenSavePrompt] = askSaveBeforeQuit,
        [ScreenPlay] = startPlaySession,
        [ScreenFullScreenDialog] = runFullScreenDialog,
        [ScreenOptionsDialog] = runOptionsDialog,
        [ScreenPlaySetupDialog] = runPlaySetupDialog,
        [ScreenDispatcherSetupDialog] = runDispatcherSetupDialog,
        [ScreenMailTrainSetupDialog] = runMailTrainSetupDialog,
        [ScreenControlsText] = showControlsText,
        [ScreenHelpText] = showHelpText,
    };
    setScreenTable(table);
}
