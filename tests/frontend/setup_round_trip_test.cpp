// The set-up dialogs between the title and the next start of the program, and their answer to a
// termination signal.
#include <csignal>

#include "core/saved_game.h"
#include "frontend/game_setup_dialogs.h"
#include "frontend/play_setup_dialog.h"
#include "frontend/save_prompt.h"
#include "frontend/title_screen.h"
#include "setup_fixture.h"

namespace {

bool title(int id, Gadget* s) { return handleTitleEvent(id, s); }
bool gameSetup(int id, Gadget* s) { return handleGameSetupEvent(id, s); }
bool playSetup(int id, Gadget* s) { return handlePlaySetupEvent(id, s); }

// What a new start of the program knows: a fresh run state and what the file gives back.
void nextStart() {
    createRunState();
    buildDataFolderPath();
    readSettings();
    readSavedGame();
}

}  // namespace

using SetupRoundTrip = SetupDialog;

// A new player's Dispatcher game: a mixed train at EsterBurg, chosen through the title and the
// dialog, is the next run's new game, and still the stored set-up after QUIT, NO and a new start.
TEST_F(SetupRoundTrip, DispatcherMixedTrainAtEsterBurgFromTheTitleToTheNextStart) {
    const TitleGadgets& t = openTitleScreen();
    GuiClick(t.mode);
    ASSERT_FALSE(pump(title));
    EXPECT_EQ(GadgetText(t.setup), "Dispatcher");
    GuiClick(t.setup);
    ASSERT_TRUE(pump(title));
    ASSERT_EQ(pendingScreen(), ScreenDispatcherSetupDialog);

    const GameSetupGadgets& d = openDispatcherSetupDialog();
    GuiClick(d.stations[8]);
    GuiClick(d.trainTypes[3]);
    GuiClick(d.totals[5]);
    GuiClick(d.ok);
    ASSERT_TRUE(pump(gameSetup));
    ASSERT_EQ(pendingScreen(), ScreenTitle);

    const TitleGadgets& again = openTitleScreen();
    EXPECT_EQ(GadgetText(again.setup), "Dispatcher");
    GuiClick(again.play);
    ASSERT_TRUE(pump(title));
    EXPECT_EQ(pendingScreen(), ScreenPlay);
    // What the start of the run places the new game from.
    EXPECT_EQ(gameMode, kModeDispatcher);
    EXPECT_EQ(newGameRequest, 1);
    EXPECT_EQ(startStation, 8);
    EXPECT_EQ(startEastbound, 0);
    EXPECT_EQ(passCars, 2);
    EXPECT_EQ(freightCars, 3);
    EXPECT_EQ(carsTotal, 5);
    EXPECT_EQ(secondTrain, 1);
    handOver(ScreenNone);

    // QUIT, NO: the stored set-up is the one chosen.
    const TitleGadgets& last = openTitleScreen();
    GuiClick(last.quit);
    ASSERT_TRUE(pump(title));
    handOver(ScreenNone);
    const SavePromptGadgets& p = openSavePrompt();
    GuiClick(p.no);
    EXPECT_THROW(pump([](int id, Gadget* s) { handleSavePromptEvent(id, s); return false; }), ProgramExit);
    FreeGadget(p.window);

    nextStart();
    EXPECT_EQ(gameMode, kModeDispatcher);
    EXPECT_EQ(startStation, 8);
    EXPECT_EQ(startEastbound, 0);
    EXPECT_EQ(passCars, 2);
    EXPECT_EQ(freightCars, 3);
    EXPECT_EQ(dispBlock.station, 8);
    EXPECT_EQ(newGameRequest, 1);
    // The dialog finds the train as it was left.
    const GameSetupGadgets& reopened = openDispatcherSetupDialog();
    EXPECT_TRUE(GadgetSelected(reopened.stations[8]));
    EXPECT_TRUE(GadgetSelected(reopened.trainTypes[3]));
    EXPECT_TRUE(GadgetSelected(reopened.totals[5]));
    FreeGadget(reopened.window);
}

TEST_F(SetupRoundTrip, PlayChoicesReachTheNextStart) {
    const PlaySetupGadgets& d = openPlaySetupDialog();
    GuiClick(d.stations[6]);
    GuiClick(d.west);
    GuiClick(d.locos[2]);
    GuiClick(d.passenger[3]);
    GuiClick(d.freight[5]);
    GuiClick(d.noSecondTrain);
    GuiClick(d.ok);
    ASSERT_TRUE(pump(playSetup));

    nextStart();
    const ModeBlock& b = playBlock;
    EXPECT_EQ((std::vector<int>{b.station, b.eastbound, b.loco, b.passCars, b.freightCars, b.secondTrain}),
              (std::vector<int>{6, 0, 2, 3, 5, 0}));
    EXPECT_EQ((std::vector<int>{startStation, startEastbound, playerLoco, passCars, freightCars, secondTrain}),
              (std::vector<int>{6, 0, 2, 3, 5, 0}));
    EXPECT_EQ(newGameRequest, 1);
}

// A real termination signal while a set-up dialog waits for its events ends the program at once:
// nothing is written, even with " SAVE on QUIT", and the title does not open again.
TEST_F(SetupRoundTrip, TerminationSignalEndsTheProgramFromEachSetUpDialog) {
    struct Case {
        const char* name;
        Gadget* (*open)();
        bool (*handle)(int, Gadget*);
    };
    const Case cases[] = {
        {"PLAY", [] { return openPlaySetupDialog().window; }, playSetup},
        {"Dispatcher", [] { return openDispatcherSetupDialog().window; }, gameSetup},
        {"MailTrain", [] { return openMailTrainSetupDialog().window; }, gameSetup},
    };
    InstallSignalHandlers();
    for (const Case& c : cases) {
        for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
            putFile({});
            optSaveOnQuit = 1;
            ClearTerminateRequest();
            Gadget* window = c.open();
            std::raise(sig);
            try {
                while (!c.handle(WaitEvent(), EventSource())) {}
                ADD_FAILURE() << c.name << ": the dialog closed instead";
            } catch (const ProgramExit& e) {
                EXPECT_EQ(e.code, 0) << c.name;
            }
            EXPECT_EQ(fileBytes().size(), 0u) << c.name << " signal " << sig;
            EXPECT_EQ(pendingScreen(), ScreenNone) << c.name << ": the title is not reopened";
            FreeGadget(window);  // the program would end here; the next case needs a clean slate
            while (PollEvent() != EVENT_NONE) {}
        }
    }
    ClearTerminateRequest();
}
