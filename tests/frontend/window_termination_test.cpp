#include <csignal>

#include "frontend/full_screen_dialog.h"
#include "frontend/options_dialog.h"
#include "frontend/text_windows.h"
#include "frontend_fixture.h"

using WindowTermination = FrontEnd;

// A real termination signal, raised while each window waits for its events: every window ends the
// program; only the text windows save first, as the title does with " SAVE on QUIT".
TEST_F(WindowTermination, SignalEndsTheProgramFromEachWindow) {
    struct Case {
        const char* name;
        ScreenFn screen;
        bool saves;
    };
    const Case cases[] = {
        {"Options", runOptionsDialog, false},
        {"Screen", runFullScreenDialog, false},
        {"Controls", showControlsText, true},
        {"Help", showHelpText, true},
    };
    InstallSignalHandlers();
    for (const Case& c : cases) {
        for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
            putFile({});
            optSaveOnQuit = 1;
            ClearTerminateRequest();
            std::raise(sig);
            try {
                c.screen();
                ADD_FAILURE() << c.name << ": the program did not end";
            } catch (const ProgramExit& e) {
                EXPECT_EQ(e.code, 0) << c.name;
            }
            EXPECT_EQ(fileBytes().size(), c.saves ? 3260u : 0u) << c.name << " signal " << sig;
            EXPECT_EQ(pendingScreen(), ScreenNone) << c.name << ": the title is not reopened";
            // The window stays to the end of the process; here the next case needs a clean slate.
            while (PollEvent() != EVENT_NONE) {}
        }
    }
    ClearTerminateRequest();
}
