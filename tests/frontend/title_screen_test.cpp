/*
 * Drives the title screen with clicks, keys and window events and checks where each one leads: to
 * a pending next screen, to the end of the program or nowhere. A round opens the screen, queues
 * input and pumps it through the event handler, which returns true when the screen is left. The
 * mode tests also check that pressing MODE copies the chosen mode's stored setup into the run's
 * variables. Mode, options, file and recorded delays are shared state that outlives a window, so
 * rounds that depend on them reset them first.
 */
#include "frontend/save_prompt.h"
#include "frontend/title_screen.h"
#include "frontend_fixture.h"
#include "screen/play_session.h"

namespace {

bool title(int id, Gadget* source) { return handleTitleEvent(id, source); }

// Leaves what the title keeps in the ModeBlocks distinguishable from the RunSetup.
void distinctModeBlocks() {
    playBlock.station = 3; playBlock.eastbound = 0; playBlock.loco = 2; playBlock.passCars = 5; playBlock.freightCars = 2;
    playBlock.carsTotal = 7; playBlock.secondTrain = 0;
    dispBlock.station = 8; dispBlock.eastbound = 0; dispBlock.loco = 3; dispBlock.passCars = 1; dispBlock.freightCars = 4;
    dispBlock.carsTotal = 5; dispBlock.secondTrain = 1;
    // Here 4 passenger cars differ from the total of 6, so the mode test can tell that passCars
    // takes the total in this mode.
    mailBlock.station = 8; mailBlock.eastbound = 0; mailBlock.loco = 2; mailBlock.passCars = 4; mailBlock.carsTotal = 6;
    mailBlock.secondTrain = 1;
}

}  // namespace

using TitleScreen = FrontEnd;

// The three clicks go to one window and come round to the mode they began with, so the last step
// also shows that the Play values return after the other two modes have overwritten the run's
// variables.
TEST_F(TitleScreen, ModeCyclesThroughTheThreeModes) {
    distinctModeBlocks();
    const TitleGadgets& t = openTitleScreen();
    EXPECT_EQ(GadgetText(t.setup), "Setup");
    struct Step {
        int mode;
        const char* caption;
        int station, east, loco, pass, freight, total, second;
    };
    const Step steps[] = {
        {kModeDispatcher, "Dispatcher", 8, 0, 3, 1, 4, 5, 1},
        {kModeMailTrain, "MailTrain", 8, 0, 2, 6, 0, 6, 1},  // the whole mail train counts as passenger cars
        {kModePlay, "Setup", 3, 0, 2, 5, 2, 7, 0},
    };
    for (const Step& s : steps) {
        // Cleared before each click, so the 1 checked below belongs to this click and not to an
        // earlier one.
        newGameRequest = 0;
        GuiClick(t.mode);
        EXPECT_FALSE(pump(title)) << "MODE keeps the window open";
        EXPECT_EQ(gameMode, s.mode);
        EXPECT_EQ(newGameRequest, 1) << s.mode;
        EXPECT_EQ(GadgetText(t.setup), s.caption);
        EXPECT_EQ(startStation, s.station) << s.mode;
        EXPECT_EQ(startEastbound, s.east) << s.mode;
        EXPECT_EQ(playerLoco, s.loco) << s.mode;
        EXPECT_EQ(passCars, s.pass) << s.mode;
        EXPECT_EQ(freightCars, s.freight) << s.mode;
        EXPECT_EQ(carsTotal, s.total) << s.mode;
        EXPECT_EQ(secondTrain, s.second) << s.mode;
    }
    EXPECT_EQ(fileBytes().size(), 0u) << "MODE writes nothing";
    EXPECT_EQ(pendingScreen(), ScreenNone);
    FreeGadget(t.window);
}

TEST_F(TitleScreen, SetupButtonOpensTheDialogOfTheShownMode) {
    // Indexed by the number of MODE presses: none stays on Play, one reaches Dispatcher, two reach
    // MailTrain.
    const ScreenId dialogs[] = {ScreenPlaySetupDialog, ScreenDispatcherSetupDialog, ScreenMailTrainSetupDialog};
    for (int presses = 0; presses < 3; ++presses) {
        // The mode is global and outlives the window. Without this, the round with two presses
        // would begin at Dispatcher and come back to Play instead of reaching MailTrain.
        gameMode = kModePlay;
        const TitleGadgets& t = openTitleScreen();
        for (int i = 0; i < presses; ++i) GuiClick(t.mode);
        // Works off the queued MODE clicks before Setup is clicked; none of them may close the
        // window.
        ASSERT_FALSE(pump(title));
        GuiClick(t.setup);
        EXPECT_TRUE(pump(title));
        EXPECT_EQ(pendingScreen(), dialogs[presses]) << presses << " presses";
        handOver(ScreenNone);
    }
}

TEST_F(TitleScreen, StoredModeOutsideTheThreeStillOpensAScreen) {
    gameMode = 0;  // only reachable by hand; the reader corrects stored values
    const TitleGadgets& t = openTitleScreen();
    // A mode that matches none of the three is treated like Play, both in the button's caption and
    // in the dialog it opens.
    EXPECT_EQ(GadgetText(t.setup), "Setup");
    GuiClick(t.setup);
    EXPECT_TRUE(pump(title));
    EXPECT_EQ(pendingScreen(), ScreenPlaySetupDialog);
}

TEST_F(TitleScreen, EachButtonHandsOverToItsScreen) {
    // The buttons are named by pointers to members because the gadgets are made anew in each
    // round; t.*c.button finds the one in the window just opened.
    struct Case { const char* name; Gadget* TitleGadgets::*button; ScreenId next; };
    const Case cases[] = {
        {"Screen", &TitleGadgets::screen, ScreenFullScreenDialog},
        {"Options", &TitleGadgets::options, ScreenOptionsDialog},
        {"Controls", &TitleGadgets::controls, ScreenControlsText},
        {"Help", &TitleGadgets::help, ScreenHelpText},
        {"PLAY", &TitleGadgets::play, ScreenPlay},
    };
    for (const Case& c : cases) {
        const TitleGadgets& t = openTitleScreen();
        Gadget* b = t.*c.button;
        EXPECT_EQ(GadgetText(b), c.name);
        GuiClick(b);
        EXPECT_TRUE(pump(title)) << c.name;
        EXPECT_EQ(pendingScreen(), c.next) << c.name;
        handOver(ScreenNone);
    }
    // None of these buttons waits before handing over, unlike quitting, which records one delay of
    // 100.
    EXPECT_TRUE(delays.empty());
}

TEST_F(TitleScreen, EnterIsPlay) {
    const TitleGadgets& t = openTitleScreen();
    // The key goes to the window with no button clicked, so this tests the window's own handling
    // of Enter.
    GuiPressKey(t.window, VK_RETURN);
    EXPECT_TRUE(pump(title));
    EXPECT_EQ(pendingScreen(), ScreenPlay);
}

TEST_F(TitleScreen, QuitWithoutSaveOnQuitAsksAfterTheWait) {
    enum Way { kButton, kEsc, kCloseBox };
    for (Way way : {kButton, kEsc, kCloseBox}) {
        // The check below wants exactly one delay. Left over from the round before, the list would
        // hold 100 twice.
        delays.clear();
        optSaveOnQuit = 0;
        const TitleGadgets& t = openTitleScreen();
        if (way == kButton) GuiClick(t.quit);
        if (way == kEsc) GuiPressKey(t.window, VK_ESCAPE);
        if (way == kCloseBox) GuiRequestClose(t.window);
        EXPECT_TRUE(pump(title)) << way;
        EXPECT_EQ(pendingScreen(), ScreenSavePrompt) << way;
        EXPECT_EQ(delays, std::vector<int>{100}) << way;
        // Nothing is written before the prompt opens, so the choice to save is still open at this
        // point.
        EXPECT_EQ(fileBytes().size(), 0u) << way;
        handOver(ScreenNone);
    }
}

TEST_F(TitleScreen, QuitWithSaveOnQuitSavesAndEndsWithoutAsking) {
    for (bool closeBox : {false, true}) {
        delays.clear();
        putFile({});
        optSaveOnQuit = 1;
        const TitleGadgets& t = openTitleScreen();
        if (closeBox) GuiRequestClose(t.window);
        else GuiClick(t.quit);
        // Takes the place of pump, because the program ends while the event is handled and no next
        // screen follows.
        expectProgramEnds(title);
        EXPECT_EQ(fileBytes().size(), 3260u);
        EXPECT_EQ(delays, std::vector<int>{100});
        EXPECT_EQ(pendingScreen(), ScreenNone) << "the save prompt never opens";
    }
}

TEST_F(TitleScreen, SystemEndWritesOnlyWithSaveOnQuit) {
    for (Byte save : {Byte{0}, Byte{1}}) {
        putFile({});
        optSaveOnQuit = save;
        const TitleGadgets& t = openTitleScreen();
        PostEvent(EVENT_APPTERMINATE);
        expectProgramEnds(title);
        EXPECT_EQ(fileBytes().size(), save ? 3260u : 0u);
        // A system end does not go through the wait of 100 that the quit button makes.
        EXPECT_TRUE(delays.empty());
        FreeGadget(t.window);  // the title leaves its window to the end of the process
    }
}
