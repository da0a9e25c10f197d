/*
 * Runs the Dispatcher and MailTrain set-up dialogs, which share one event handler but each edit a
 * ModeBlock of their own. OK copies the block into the run state, asks for a new game and writes
 * the settings file. Cancel refills the block from the run state and writes nothing, while closing
 * the window keeps the block but copies nothing. Tests therefore set the run state or the block
 * before opening, click, pump the events and compare block, run state and file. Some of what the
 * dialog shows is refreshed by its timer, so those checks wait for a tick first.
 */
#include <string>

#include "frontend/game_setup_dialogs.h"
#include "frontend/setup_controls.h"
#include "setup_fixture.h"

namespace {

bool dialog(int id, Gadget* source) { return handleGameSetupEvent(id, source); }

// What differs between the two dialogs, so that one test body can run for both. The block and the
// high score are pointers to the live globals, so a test sees each change the dialog makes.
// maxTotal is the longest train the mode offers; the shortest is 4 for both.
struct Mode {
    const char* name;
    int id;
    const GameSetupGadgets& (*open)();
    ModeBlock* block;
    Int* highScore;
    int maxTotal;
};
const Mode kDispatcher{"Dispatcher", kModeDispatcher, openDispatcherSetupDialog, &dispBlock, &hiScoreDispatcher, 8};
const Mode kMailTrain{"MailTrain", kModeMailTrain, openMailTrainSetupDialog, &mailBlock, &hiScoreMail, 6};

// Returns the index of the one selected radio between first and last inclusive, -1 for none and -2
// for more than one. With 1 and 3 selected, found becomes 1 and then -2, and a further selected
// radio leaves it at -2. The rows are indexed by the value itself, so totals[6] is the radio for
// six cars.
int selectedOf(Gadget* const* row, int first, int last) {
    int found = -1;
    for (int i = first; i <= last; ++i)
        if (GadgetSelected(row[i])) found = found == -1 ? i : -2;  // -2: more than one
    return found;
}

// Puts a game set-up into the run state, which is where Cancel takes the block's values from and
// where OK puts them.
void setRunSetup(int station, int east, int loco, int pass, int freight, int total) {
    startStation = Byte(station);
    startEastbound = Byte(east);
    playerLoco = Byte(loco);
    passCars = Byte(pass);
    freightCars = Byte(freight);
    carsTotal = Byte(total);
    secondTrain = 1;
}

}  // namespace

class GameSetup : public SetupDialog {
protected:
    // Waits for this dialog's timer. The station radios, direction labels and high score are
    // checked after it, since the dialog brings them up to date at a tick.
    bool waitTick(const GameSetupGadgets& d) { return tick(dialog, d.timer); }
};

TEST_F(GameSetup, OpeningMovesTheTrainToATerminalAndTotalsItsCars) {
    struct Case {
        const Mode* mode;
        int station, pass, freight, total;
        // A station between the terminals moves to the nearer end with its direction: 3 and 4
        // become 1 eastbound, 5 and 7 become 8 westbound. The type follows from the counts: 1 for
        // coaches only, 2 for freight only, 3 for both, and 0 here means that no radio is
        // selected.
        int wantStation, wantEast, wantTotal, wantType;  // type -1: no type radios (MailTrain)
    };
    // Dispatcher adds the two counts and ignores the stored total: 2 and 3 give 5, 1 and 1 give 2,
    // raised to 4, and 6 and 5 give 11, cut to 8. MailTrain starts from the stored total instead,
    // so 9 becomes 6 and 2 becomes 4.
    const Case cases[] = {
        {&kDispatcher, 3, 4, 0, 4, 1, 1, 4, 1},   // a PLAY start station copied by Cancel
        {&kDispatcher, 5, 0, 6, 4, 8, 0, 6, 2},
        {&kDispatcher, 8, 2, 3, 4, 8, 0, 5, 3},   // the total is worked out from the two counts
        {&kDispatcher, 1, 1, 1, 4, 1, 1, 4, 3},   // limited to 4..8
        {&kDispatcher, 1, 6, 5, 4, 1, 1, 8, 3},
        {&kDispatcher, 1, 0, 0, 4, 1, 1, 4, 0},   // neither count: no type shown
        {&kMailTrain, 4, 4, 0, 9, 1, 1, 6, -1},   // the stored total is limited to 4..6
        {&kMailTrain, 7, 4, 0, 2, 8, 0, 4, -1},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.mode->name) + " station " + std::to_string(c.station);
        ModeBlock& b = *c.mode->block;
        b.station = Byte(c.station);
        b.eastbound = Byte(c.wantEast ? 0 : 1);  // the rule sets it whatever it was
        b.passCars = Byte(c.pass);
        b.freightCars = Byte(c.freight);
        b.carsTotal = Byte(c.total);
        // Only MailTrain shows the locomotive, and this value is what its radios are compared with
        // below.
        b.loco = 2;
        *c.mode->highScore = 4321;
        const GameSetupGadgets& d = c.mode->open();
        EXPECT_EQ(GadgetText(d.window), c.mode->id == kModeDispatcher ? "RV4 Dispatcher" : "RV4 MailTrain");
        EXPECT_EQ(b.station, c.wantStation) << name;
        EXPECT_EQ(b.eastbound, c.wantEast) << name;
        EXPECT_EQ(b.carsTotal, c.wantTotal) << name;
        EXPECT_EQ(selectedOf(d.totals, 4, c.mode->maxTotal), c.wantTotal) << name;
        if (c.wantType >= 0) {
            EXPECT_EQ(selectedOf(d.trainTypes, 1, 3), c.wantType == 0 ? -1 : c.wantType) << name;
        } else {
            EXPECT_EQ(selectedOf(d.locos, 1, 3), 2) << name;
        }
        for (int s = 2; s <= 7; ++s) EXPECT_TRUE(GadgetDisabled(d.stations[s])) << name << " station " << s;
        EXPECT_FALSE(GadgetDisabled(d.stations[1]));
        EXPECT_FALSE(GadgetDisabled(d.stations[8]));

        // The totals and types are already right at opening; the checks from here on need the
        // first tick.
        ASSERT_TRUE(waitTick(d)) << name;
        EXPECT_EQ(selectedOf(d.stations, 1, 8), c.wantStation) << name;
        EXPECT_EQ(GadgetText(d.eastLabel), c.wantEast ? " EAST  >>>>>>>>>> " : "") << name;
        EXPECT_EQ(GadgetText(d.westLabel), c.wantEast ? "" : " <<<<<<<<<<  WEST ") << name;
        EXPECT_EQ(GadgetText(d.highScore), "4321 ");
        FreeGadget(d.window);
    }
}

TEST_F(GameSetup, OnlyTheTerminalsCanBeChosen) {
    dispBlock.station = 1;
    const GameSetupGadgets& d = openDispatcherSetupDialog();
    GuiClick(d.stations[4]);  // disabled: the click goes nowhere
    ASSERT_FALSE(pump(dialog));
    EXPECT_EQ(dispBlock.station, 1);
    GuiClick(d.stations[8]);
    ASSERT_TRUE(waitTick(d));
    // The direction is never chosen by itself. It follows the terminal: 8 means westbound, 1
    // eastbound.
    EXPECT_EQ(dispBlock.station, 8);
    EXPECT_EQ(dispBlock.eastbound, 0);
    EXPECT_EQ(selectedOf(d.stations, 1, 8), 8);
    EXPECT_EQ(GadgetText(d.westLabel), " <<<<<<<<<<  WEST ");
    GuiClick(d.stations[1]);
    ASSERT_TRUE(waitTick(d));
    EXPECT_EQ(dispBlock.eastbound, 1);
    EXPECT_EQ(GadgetText(d.eastLabel), " EAST  >>>>>>>>>> ");
    EXPECT_EQ(GadgetText(d.westLabel), "");
    FreeGadget(d.window);
}

TEST_F(GameSetup, DispatcherOkSplitsTheTotalByTrainTypeAndWritesTheFile) {
    struct Case {
        const char* name;
        int type, total, station;
        int wantPass, wantFreight;
    };
    // A mixed train is halved and the odd car goes to freight: 5 gives 2 coaches and 3 freight
    // cars, 8 gives 4 and 4.
    const Case cases[] = {
        {"passenger", 1, 6, 1, 6, 0},
        {"freight", 2, 7, 8, 0, 7},
        {"mixed five: fewer coaches", 3, 5, 8, 2, 3},
        {"mixed eight", 3, 8, 1, 4, 4},
    };
    for (const Case& c : cases) {
        // The file is emptied on each pass, so the bytes checked below can only come from this
        // pass's OK.
        putFile({});
        // The starting set-up differs from what is chosen, so unchanged values would show up.
        // Locomotive 3 is there to prove that Dispatcher leaves it alone.
        setRunSetup(4, 1, 3, 4, 0, 4);
        newGameRequest = 0;
        optDayNight = 0;  // unlike PLAY, the chosen time stands
        dispBlock.timeOfDay = 200;
        const GameSetupGadgets& d = openDispatcherSetupDialog();
        GuiClick(d.stations[c.station]);
        GuiClick(d.trainTypes[c.type]);
        GuiClick(d.totals[c.total]);
        GuiPressKey(d.window, VK_RETURN);
        ASSERT_TRUE(pump(dialog)) << c.name;
        EXPECT_EQ(pendingScreen(), ScreenTitle);
        EXPECT_EQ(newGameRequest, 1);
        EXPECT_EQ(startStation, c.station) << c.name;
        EXPECT_EQ(startEastbound, c.station == 1 ? 1 : 0) << c.name;
        EXPECT_EQ(passCars, c.wantPass) << c.name;
        EXPECT_EQ(freightCars, c.wantFreight) << c.name;
        EXPECT_EQ(carsTotal, c.total) << c.name;
        EXPECT_EQ(dispBlock.passCars, c.wantPass) << c.name;
        EXPECT_EQ(dispBlock.freightCars, c.wantFreight) << c.name;
        EXPECT_EQ(secondTrain, 1);
        EXPECT_EQ(playerLoco, 3) << "the locomotive is chosen in play";
        EXPECT_EQ(timeOfDay, 200);
        const std::vector<uint8_t> b = fileBytes();
        ASSERT_EQ(b.size(), 3260u);
        // The file has to match the run state as it is now, so OK must copy the block before it
        // writes; the other way round the file would hold the old set-up.
        EXPECT_EQ(b, buildSettingsFile());
        // Bytes 140, 144, 145 and 188 hold the start station, the two car counts and the new-game
        // request.
        EXPECT_EQ(b[140], c.station);
        EXPECT_EQ(b[144], c.wantPass);
        EXPECT_EQ(b[145], c.wantFreight);
        EXPECT_EQ(b[188], 1);
        handOver(ScreenNone);
    }
}

TEST_F(GameSetup, MailTrainOkTakesTheLocomotiveAndAPassengerTrain) {
    putFile({});
    setRunSetup(1, 1, 1, 4, 0, 4);
    mailBlock.timeOfDay = 18;
    const GameSetupGadgets& d = openMailTrainSetupDialog();
    GuiClick(d.stations[8]);
    GuiClick(d.locos[3]);
    GuiClick(d.totals[6]);
    GuiClick(d.ok);
    ASSERT_TRUE(pump(dialog));
    EXPECT_EQ(newGameRequest, 1);
    EXPECT_EQ(startStation, 8);
    EXPECT_EQ(startEastbound, 0);
    EXPECT_EQ(playerLoco, 3);
    EXPECT_EQ(carsTotal, 6);
    // A mail train has coaches only, so the whole total of 6 becomes passCars and the 4 set above
    // is replaced.
    EXPECT_EQ(passCars, 6);
    EXPECT_EQ(freightCars, 0);
    EXPECT_EQ(secondTrain, 1);
    EXPECT_EQ(timeOfDay, 18);
    EXPECT_EQ(fileBytes(), buildSettingsFile());
}

// Reset shows 0 at the next tick. Cancel gives back the best score held when the
// dialog opened, whatever the current game scored; OK keeps the reset.
TEST_F(GameSetup, HighScoreResetAndWhatCancelLeaves) {
    struct Case {
        const Mode* mode;
        bool reset, ok;
        Int want;
    };
    const Case cases[] = {
        {&kDispatcher, true, false, 900},   // Cancel undoes the reset
        {&kDispatcher, false, false, 900},  // and never lowers the best score to the game's
        {&kDispatcher, true, true, 0},
        {&kMailTrain, true, true, 0},
        {&kMailTrain, false, false, 900},
        {&kMailTrain, true, false, 900},    // Cancel undoes the reset here too
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.mode->name) + (c.reset ? " reset" : "") + (c.ok ? " OK" : " Cancel");
        putFile({});
        // Both modes start from the same best score, so a reset that touched the wrong one is
        // noticed.
        hiScoreDispatcher = hiScoreMail = 900;
        // The current score lies below the best one, so a Cancel that copied it would leave 150
        // instead of 900.
        score = 150;
        const GameSetupGadgets& d = c.mode->open();
        EXPECT_EQ(GadgetText(d.highScore), "900 ");
        if (c.reset) {
            GuiClick(d.reset);
            ASSERT_TRUE(waitTick(d));
            EXPECT_EQ(GadgetText(d.highScore), "0 ") << name;
            EXPECT_EQ(*c.mode->highScore, 0) << name;
        }
        GuiClick(c.ok ? d.ok : d.cancel);
        ASSERT_TRUE(pump(dialog)) << name;
        EXPECT_EQ(*c.mode->highScore, c.want) << name;
        EXPECT_EQ((c.mode == &kDispatcher ? hiScoreMail : hiScoreDispatcher), 900) << "the other mode's score";
        if (c.ok) {
            const std::vector<uint8_t> b = fileBytes();
            ASSERT_EQ(b.size(), 3260u);
            const int at = c.mode == &kDispatcher ? 176 : 180;
            // The score is four bytes, lowest first, at 176 for Dispatcher and 180 for MailTrain;
            // 900 would be stored as 132, 3, 0, 0.
            EXPECT_EQ(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24, c.want) << name;
        } else {
            EXPECT_EQ(fileBytes().size(), 0u) << name;
        }
        handOver(ScreenNone);
    }
}

TEST_F(GameSetup, CancelPutsTheBlockBackAndLeavesTheFileAsItWas) {
    for (const Mode* m : {&kDispatcher, &kMailTrain}) {
        // These are the values Cancel must bring back: station 8, five cars and locomotive 2, with
        // the time of 77 set next.
        setRunSetup(8, 0, 2, 5, 0, 5);
        timeOfDay = 77;
        writeSettingsAndGame();
        const std::vector<uint8_t> before = fileBytes();
        newGameRequest = 1;
        delays.clear();
        const GameSetupGadgets& d = m->open();
        // Station, total, time and, for MailTrain, the locomotive are all changed, so Cancel has
        // something to undo in each.
        GuiClick(d.stations[1]);
        GuiClick(d.totals[4]);
        GuiClick(d.random);
        GuiClick(d.defaults);
        if (m == &kMailTrain) GuiClick(d.locos[1]);
        GuiPressKey(d.window, VK_ESCAPE);  // Esc is Cancel here
        ASSERT_TRUE(pump(dialog)) << m->name;
        EXPECT_EQ(pendingScreen(), ScreenTitle);
        EXPECT_EQ(fileBytes(), before) << m->name << ": Cancel writes nothing";
        EXPECT_EQ(newGameRequest, 0);
        const ModeBlock& b = *m->block;
        EXPECT_EQ(b.station, 8) << m->name;
        EXPECT_EQ(b.carsTotal, 5) << m->name;
        EXPECT_EQ(b.timeOfDay, 77) << m->name;
        EXPECT_EQ(b.secondTrain, 1);
        if (m == &kMailTrain) {
            EXPECT_EQ(b.loco, 2);
            EXPECT_EQ(b.passCars, 5);
            EXPECT_EQ(b.freightCars, 0);
        }
        // Cancel asks for exactly one delay of 300 ms. The list is cleared on each pass because it
        // is shared by the whole fixture.
        EXPECT_EQ(delays, std::vector<int>{300}) << m->name;
        handOver(ScreenNone);
    }
}

TEST_F(GameSetup, DefaultsAndRandomStayWithinTheModesChoices) {
    for (const Mode* m : {&kDispatcher, &kMailTrain}) {
        const GameSetupGadgets& d = m->open();
        const ModeBlock& b = *m->block;
        GuiClick(d.defaults);
        ASSERT_FALSE(pump(dialog));
        EXPECT_EQ(b.station, 1);
        EXPECT_EQ(b.eastbound, 1);
        EXPECT_EQ(b.carsTotal, 4);
        EXPECT_EQ(b.timeOfDay, m == &kDispatcher ? 280 : 270) << m->name;
        // Dispatcher offers train types where MailTrain offers locomotives, so each mode is
        // checked on the row it has.
        Gadget* const* shown = m == &kDispatcher ? d.trainTypes : d.locos;
        EXPECT_EQ(selectedOf(shown, 1, 3), 1) << m->name << ": shown at once";

        // A fixed seed makes the hundred draws the same on every run, so the check that both
        // terminals turned up cannot fail by chance.
        SeedRandom(4242);
        bool sawEast = false, sawWest = false;
        for (int draw = 0; draw < 100; ++draw) {
            GuiClick(d.random);
            ASSERT_FALSE(pump(dialog));
            SCOPED_TRACE(std::string(m->name) + " draw " + std::to_string(draw));
            ASSERT_TRUE(b.station == 1 || b.station == 8);
            EXPECT_EQ(b.eastbound, b.station == 1 ? 1 : 0);
            sawEast |= b.station == 1;
            sawWest |= b.station == 8;
            EXPECT_GE(b.carsTotal, 4);
            EXPECT_LE(b.carsTotal, m->maxTotal);
            EXPECT_GE(b.timeOfDay, 1);
            EXPECT_LE(b.timeOfDay, 359);
            EXPECT_EQ(b.secondTrain, 1);
            if (m == &kDispatcher) {
                // At least 1 means exactly one type is selected, as none gives -1 and several give
                // -2.
                EXPECT_GE(selectedOf(d.trainTypes, 1, 3), 1);
            } else {
                EXPECT_EQ(b.passCars, b.carsTotal);
                EXPECT_EQ(b.freightCars, 0);
                EXPECT_EQ(selectedOf(d.locos, 1, 3), b.loco);
            }
        }
        EXPECT_TRUE(sawEast && sawWest) << m->name;
        FreeGadget(d.window);
    }
}

TEST_F(GameSetup, ClosingKeepsTheChoicesAndWritesNothing) {
    // Three bytes that are no settings file at all, so a write of any kind would be seen.
    putFile({'o', 'l', 'd'});
    setRunSetup(1, 1, 1, 4, 0, 4);
    newGameRequest = 1;
    hiScoreDispatcher = 500;
    const GameSetupGadgets& d = openDispatcherSetupDialog();
    GuiClick(d.stations[8]);
    GuiClick(d.totals[7]);
    GuiClick(d.reset);
    GuiRequestClose(d.window);
    ASSERT_TRUE(pump(dialog));
    EXPECT_EQ(pendingScreen(), ScreenTitle);
    // The block keeps the choices for the next opening, but the run state still has the old
    // station and the new-game request stays as it was.
    EXPECT_EQ(dispBlock.station, 8);
    EXPECT_EQ(dispBlock.carsTotal, 7);
    EXPECT_EQ(startStation, 1) << "nothing copied";
    EXPECT_EQ(newGameRequest, 1);
    EXPECT_EQ(fileBytes(), (std::vector<uint8_t>{'o', 'l', 'd'}));
    // Unlike Cancel, closing the window asks for no delay.
    EXPECT_TRUE(delays.empty());
}
