/*
 * Drives the play set-up dialog under a real GUI: a test fills playBlock, opens the dialog on it,
 * clicks, and pumps the queued events through handlePlaySetupEvent. A handled click changes
 * playBlock at once, but the rules for car counts and terminal direction wait for the dialog's
 * timer tick. So a test either drops ticks to see the bare clicks or waits for one to see the
 * rules. playBlock and the run set-up that OK fills are globals, to be set before the dialog
 * opens. A test that ends with the dialog still open frees the window itself.
 */
#include <string>

#include "frontend/play_setup_dialog.h"
#include "frontend/setup_controls.h"
#include "setup_fixture.h"

namespace {

// The result is what pump and tick act on: true means that the event closed the dialog, false that
// it is still open.
bool dialog(int id, Gadget* source) { return handlePlaySetupEvent(id, source); }
// The clicks alone: a tick that a slow machine lets in meanwhile is dropped, not run.
bool clicksOnly(int id, Gadget* source) { return id != EVENT_TIMERTICK && dialog(id, source); }

// Exactly row[value] of row[first..last] is selected (none when value is outside the row).
void expectRow(Gadget* const* row, int first, int last, int value, const std::string& what) {
    for (int i = first; i <= last; ++i) EXPECT_EQ(GadgetSelected(row[i]), i == value) << what << " radio " << i;
}

// Compares the radios with playBlock as it is now, so it holds only when the dialog has caught up:
// at opening or after a tick. Stations and locos count from 1 and element 0 of those rows is not
// looked at; the car rows start at 0 because no cars is a choice too.
void expectShowsBlock(const PlaySetupGadgets& d, const std::string& when) {
    expectRow(d.stations, 1, 8, playBlock.station, "station " + when);
    EXPECT_EQ(GadgetSelected(d.east), playBlock.eastbound != 0) << when;
    EXPECT_EQ(GadgetSelected(d.west), playBlock.eastbound == 0) << when;
    expectRow(d.locos, 1, 3, playBlock.loco, "loco " + when);
    expectRow(d.passenger, 0, 9, playBlock.passCars, "passenger " + when);
    expectRow(d.freight, 0, 9, playBlock.freightCars, "freight " + when);
    // Unlike the direction, where anything but 0 is east, the second train must be exactly 0 or 1:
    // with another value both radios would have to be off.
    EXPECT_EQ(GadgetSelected(d.noSecondTrain), playBlock.secondTrain == 0) << when;
    EXPECT_EQ(GadgetSelected(d.secondTrain), playBlock.secondTrain == 1) << when;
}

// Call it before openPlaySetupDialog, since the radios take their first state from the block. It
// leaves playBlock.carsTotal alone, so that field need not match the two counts afterwards.
void setBlock(int station, int east, int loco, int pass, int freight, int second) {
    playBlock.station = Byte(station);
    playBlock.eastbound = Byte(east);
    playBlock.loco = Byte(loco);
    playBlock.passCars = Byte(pass);
    playBlock.freightCars = Byte(freight);
    playBlock.secondTrain = Byte(second);
}

// The same six choices in the same order, but in the variables a new game starts from. Giving them
// values other than the clicked ones shows whether a button copied the block into them.
void setRunSetup(int station, int east, int loco, int pass, int freight, int second) {
    startStation = Byte(station);
    startEastbound = Byte(east);
    playerLoco = Byte(loco);
    passCars = Byte(pass);
    freightCars = Byte(freight);
    secondTrain = Byte(second);
}

}  // namespace

class PlaySetup : public SetupDialog {
protected:
    // Goes through dialog and not clicksOnly, so the rules have run on the block when this returns
    // true. Naming d.timer keeps a tick of some other timer from ending the wait too early.
    bool waitTick(const PlaySetupGadgets& d) { return tick(dialog, d.timer); }
};

TEST_F(PlaySetup, OpensInItsWindowShowingTheBlock) {
    // Six coaches and three freight cars make exactly nine, and station 5 is no terminal, so
    // neither rule has a reason to alter this block.
    setBlock(5, 0, 3, 6, 3, 0);
    const PlaySetupGadgets& d = openPlaySetupDialog();
    EXPECT_EQ(GadgetText(d.window), "RV4 Setup");
    EXPECT_EQ(ClientWidth(d.window), 1000);
    EXPECT_EQ(ClientHeight(d.window), 576);
    expectShowsBlock(d, "at opening");
    GuiProcessPending();
    // Controls sit where the layout puts them, relative to their panels.
    struct Place { const char* name; Gadget* g; int x, y, w, h; const char* caption; };
    const Place places[] = {
        {"EsterBurg", d.stations[8], 860, 30, 115, 20, "EsterBurg"},
        {"west", d.west, 260, 25, 200, 20, "  WEST  <<<<<<<"},
        {"Consol", d.locos[3], 522, 30, 200, 20, " 2-8-0 Consol BLUE"},
        {"9 coaches", d.passenger[9], 800, 2, 45, 20, "9"},
        {"0 freight", d.freight[0], 260, 2, 45, 20, "0"},
        {"YES", d.secondTrain, 380, 30, 200, 20, " YES"},
        {"OK", d.ok, 880, 503, 80, 30, "OK"},
        {"Cancel", d.cancel, 770, 503, 80, 30, "Cancel"},
    };
    for (const Place& p : places) {
        int x, y, w, h;
        // Stops the test on failure, because x, y, w and h have no values until the call succeeds.
        ASSERT_TRUE(GadgetGeometry(p.g, x, y, w, h)) << p.name;
        EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{p.x, p.y, p.w, p.h})) << p.name;
        EXPECT_EQ(GadgetText(p.g), p.caption);
    }
    FreeGadget(d.window);
}

// The two counts may add up to nine at most, and a tick brings a larger sum back to nine by
// lowering one of them. The count changed since the last cut is kept and the other gives way; if
// both were changed, the passengers are kept. With 4 and 0, choosing 8 freight cars gives 12, so
// the passengers drop to 1.
TEST_F(PlaySetup, CarRuleCutsTheCountNotChangedSinceItLastCut) {
    // With tickAfter false the next click arrives before the rule has run, so both counts are new
    // when it does.
    struct Click { bool freight; int count; bool tickAfter; };
    struct Case {
        const char* name;
        int pass, freight;
        std::vector<Click> clicks;
        int wantPass, wantFreight;
    };
    // The last case cuts twice: 4 + 8 becomes 1 + 8, then choosing 5 coaches gives 13 and freight
    // drops to 4. In the third case the coaches were changed at an earlier tick that cut nothing,
    // so they still count as changed: 2 + 8 becomes 2 + 7.
    const Case cases[] = {
        {"freight chosen: passengers cut", 4, 0, {{true, 8, true}}, 1, 8},
        {"passengers chosen: freight cut", 0, 4, {{false, 8, true}}, 8, 1},
        {"passengers changed earlier: freight cut", 4, 0, {{false, 2, true}, {true, 8, true}}, 2, 7},
        {"both changed before a tick: passengers kept", 4, 0, {{false, 9, false}, {true, 9, true}}, 9, 0},
        {"nine or fewer: nothing cut", 4, 0, {{false, 5, false}, {true, 4, true}}, 5, 4},
        {"the last cut is remembered", 4, 0, {{true, 8, true}, {false, 5, true}}, 5, 4},
    };
    for (const Case& c : cases) {
        // Station 3 lies between the terminals, which keeps the direction rule out of these cases.
        setBlock(3, 1, 1, c.pass, c.freight, 1);
        const PlaySetupGadgets& d = openPlaySetupDialog();
        for (const Click& k : c.clicks) {
            GuiClick(k.freight ? d.freight[k.count] : d.passenger[k.count]);
            if (k.tickAfter) {
                ASSERT_TRUE(waitTick(d)) << c.name;
            }
        }
        EXPECT_EQ(playBlock.passCars, c.wantPass) << c.name;
        EXPECT_EQ(playBlock.freightCars, c.wantFreight) << c.name;
        expectShowsBlock(d, c.name);
        FreeGadget(d.window);
    }
}

TEST_F(PlaySetup, TerminalsTurnTheDirectionInwardsAtTheTick) {
    struct Case { int station; bool clickEast; int wantEast; };
    const Case cases[] = {
        {1, false, 1},  // WestPort westbound becomes eastbound
        {8, true, 0},   // EsterBurg eastbound becomes westbound
        {5, false, 0},  // between the terminals the choice stands
        {3, true, 1},
    };
    for (const Case& c : cases) {
        // Starts with the direction opposite to the one clicked, so the click has to change the
        // block for the check before the tick to pass.
        setBlock(4, c.clickEast ? 0 : 1, 1, 4, 0, 1);
        const PlaySetupGadgets& d = openPlaySetupDialog();
        GuiClick(d.stations[c.station]);
        GuiClick(c.clickEast ? d.east : d.west);
        // Ticks are dropped here, so the block holds the bare clicks, even westbound at station 1.
        // The rule gets its chance only in waitTick below.
        ASSERT_FALSE(pump(clicksOnly));
        EXPECT_EQ(playBlock.station, c.station);
        EXPECT_EQ(playBlock.eastbound, c.clickEast ? 1 : 0) << "a click alone applies no rule";
        ASSERT_TRUE(waitTick(d));
        EXPECT_EQ(playBlock.eastbound, c.wantEast) << kStationCaptions[c.station];
        expectShowsBlock(d, kStationCaptions[c.station]);
        FreeGadget(d.window);
    }
}

// OK copies the block as it stands, so nine and nine is stored as 18 cars and station 1 stays
// westbound. The run set-up starts with another station, loco and car counts than those clicked,
// so old values cannot pass for copied ones.
TEST_F(PlaySetup, OkMakesTheClicksTheNextNewGameAndWritesTheFile) {
    struct Case {
        const char* name;
        Byte dayNight;
        int station, pass, freight, loco;
        bool east, second;
        Int wantTime;
    };
    const Case cases[] = {
        // pressed before the next tick: no rule applied
        {"nine and nine, WestPort westbound", 1, 1, 9, 9, 2, false, false, 123},
        {"daylight only: the clock starts at noon", 0, 6, 2, 3, 3, true, true, 0},
    };
    for (const Case& c : cases) {
        putFile({});
        setRunSetup(4, 1, 1, 4, 0, 1);
        newGameRequest = 0;
        optDayNight = c.dayNight;
        // Stays 123 when optDayNight is 1 and must become 0 when it is 0.
        timeOfDay = 123;
        setBlock(4, 1, 1, 4, 0, 1);
        const PlaySetupGadgets& d = openPlaySetupDialog();
        GuiClick(d.stations[c.station]);
        GuiClick(d.passenger[c.pass]);
        GuiClick(d.freight[c.freight]);
        GuiClick(d.locos[c.loco]);
        GuiClick(c.east ? d.east : d.west);
        GuiClick(c.second ? d.secondTrain : d.noSecondTrain);
        GuiPressKey(d.window, VK_RETURN);  // Enter is OK
        ASSERT_TRUE(pump(dialog)) << c.name;
        EXPECT_EQ(pendingScreen(), ScreenTitle);
        EXPECT_EQ(newGameRequest, 1);
        EXPECT_EQ(startStation, c.station) << c.name;
        EXPECT_EQ(startEastbound, c.east ? 1 : 0) << c.name;
        EXPECT_EQ(playerLoco, c.loco);
        EXPECT_EQ(passCars, c.pass);
        EXPECT_EQ(freightCars, c.freight);
        EXPECT_EQ(carsTotal, c.pass + c.freight);
        EXPECT_EQ(secondTrain, c.second ? 1 : 0);
        EXPECT_EQ(timeOfDay, c.wantTime) << c.name;
        const std::vector<uint8_t> b = fileBytes();
        ASSERT_EQ(b.size(), 3260u) << c.name;
        EXPECT_EQ(b, buildSettingsFile()) << "the file holds the live settings";
        // Seven bytes, 140 to 146, spelled out in file order. The comparison with
        // buildSettingsFile alone would still pass if the builder put two of them in the wrong
        // order. robotLoco is not clicked here, so its live value is expected.
        const std::vector<uint8_t> runSetup(b.begin() + 140, b.begin() + 147);
        EXPECT_EQ(runSetup, (std::vector<uint8_t>{uint8_t(c.station), c.east, uint8_t(c.loco), robotLoco,
                                                   uint8_t(c.pass), uint8_t(c.freight), c.second}))
            << c.name;
        EXPECT_EQ(b[188], 1) << "a new game at the next run";
        handOver(ScreenNone);
    }
}

// The block and the run set-up start out equal, and the clicks and the random draw then move the
// block away. Cancel must bring back all six choices and also withdraw the pending new game by
// setting newGameRequest to 0.
TEST_F(PlaySetup, CancelPutsTheBlockBackAndLeavesTheFileAsItWas) {
    setRunSetup(8, 0, 2, 3, 5, 0);
    writeSettingsAndGame();
    const std::vector<uint8_t> before = fileBytes();
    ASSERT_EQ(before.size(), 3260u);
    newGameRequest = 1;  // as after the title's MODE
    setBlock(8, 0, 2, 3, 5, 0);
    const PlaySetupGadgets& d = openPlaySetupDialog();
    GuiClick(d.stations[2]);
    GuiClick(d.locos[1]);
    GuiClick(d.passenger[7]);
    GuiClick(d.secondTrain);
    GuiClick(d.random);
    ASSERT_TRUE(waitTick(d));
    // Forgets the delays recorded so far, so the three of 120 checked at the end belong to Cancel.
    delays.clear();
    GuiClick(d.cancel);
    ASSERT_TRUE(pump(dialog));
    EXPECT_EQ(pendingScreen(), ScreenTitle);
    EXPECT_EQ(fileBytes(), before) << "Cancel writes nothing";
    EXPECT_EQ(newGameRequest, 0) << "PLAY continues the stored game";
    EXPECT_EQ(playBlock.station, 8);
    EXPECT_EQ(playBlock.eastbound, 0);
    EXPECT_EQ(playBlock.loco, 2);
    EXPECT_EQ(playBlock.passCars, 3);
    EXPECT_EQ(playBlock.freightCars, 5);
    EXPECT_EQ(playBlock.secondTrain, 0);
    EXPECT_EQ(delays, (std::vector<int>{120, 120, 120}));
}

// Restoring is not a plain copy: the stored pair, station 1 with direction 0, must come back with
// direction 1, as the terminal rule demands.
TEST_F(PlaySetup, CancelAtWestPortWestboundRestoresEastbound) {
    setRunSetup(1, 0, 1, 4, 0, 1);  // stored by an OK pressed before the tick
    const PlaySetupGadgets& d = openPlaySetupDialog();
    GuiClick(d.cancel);
    ASSERT_TRUE(pump(dialog));
    EXPECT_EQ(playBlock.station, 1);
    EXPECT_EQ(playBlock.eastbound, 1);
}

TEST_F(PlaySetup, EscIsNoButtonHere) {
    putFile({});
    const PlaySetupGadgets& d = openPlaySetupDialog();
    GuiPressKey(d.window, VK_ESCAPE);
    // False means the dialog is still open, so its window has to be freed here.
    EXPECT_FALSE(pump(dialog));
    EXPECT_EQ(pendingScreen(), ScreenNone);
    FreeGadget(d.window);
}

TEST_F(PlaySetup, DefaultsShowAtOnceExceptStationAndCars) {
    // Each of the six values differs from its default, so none can pass by being left as it was.
    setBlock(6, 0, 3, 2, 7, 0);
    const PlaySetupGadgets& d = openPlaySetupDialog();
    GuiClick(d.defaults);
    // With ticks dropped, the block already says station 1 while radio 6 is still the selected
    // one. A tick let through here would move the radio and break that check.
    ASSERT_FALSE(pump(clicksOnly));
    EXPECT_EQ(playBlock.station, 1);
    EXPECT_EQ(playBlock.eastbound, 1);
    EXPECT_EQ(playBlock.loco, 1);
    EXPECT_EQ(playBlock.passCars, 4);
    EXPECT_EQ(playBlock.freightCars, 0);
    EXPECT_EQ(playBlock.secondTrain, 1);
    EXPECT_TRUE(GadgetSelected(d.east));
    EXPECT_TRUE(GadgetSelected(d.locos[1]));
    EXPECT_TRUE(GadgetSelected(d.secondTrain));
    EXPECT_TRUE(GadgetSelected(d.stations[6])) << "the station follows at the tick";
    ASSERT_TRUE(waitTick(d));
    expectShowsBlock(d, "after the tick");
    FreeGadget(d.window);
}

TEST_F(PlaySetup, RandomDrawsAWholeTrainAndKeepsTheSecondTrainChoice) {
    bool sawMixedFive = false;
    for (Byte second : {Byte{0}, Byte{1}}) {
        setBlock(4, 1, 1, 4, 0, second);
        const PlaySetupGadgets& d = openPlaySetupDialog();
        // A fixed seed repeats the same sequence of random numbers in each run, so a failing draw
        // can be found again by the number in its trace.
        SeedRandom(20261226);
        for (int draw = 0; draw < 150; ++draw) {
            GuiClick(d.random);
            ASSERT_FALSE(pump(dialog));
            const ModeBlock& b = playBlock;
            SCOPED_TRACE(draw);
            EXPECT_EQ(b.secondTrain, second);
            EXPECT_GE(b.station, 1);
            EXPECT_LE(b.station, 8);
            EXPECT_LE(b.eastbound, 1);
            EXPECT_GE(b.loco, 1);
            EXPECT_LE(b.loco, 3);
            EXPECT_GE(b.carsTotal, 2);
            EXPECT_LE(b.carsTotal, 9);
            EXPECT_EQ(b.passCars + b.freightCars, b.carsTotal);
            const bool mixed = b.passCars > 0 && b.freightCars > 0;
            if (mixed) {
                // Whole-number division leaves the odd car to the coaches: 5 cars are 2 freight
                // and 3 coaches.
                EXPECT_EQ(b.freightCars, b.carsTotal / 2) << "a mixed train has the larger half coaches";
            }
            if (mixed && b.carsTotal == 5) sawMixedFive |= b.passCars == 3 && b.freightCars == 2;
            EXPECT_GE(timeOfDay, 1);
            EXPECT_LE(timeOfDay, 359);
            EXPECT_EQ(GadgetSelected(d.locos[b.loco]), true) << "shown at once";
            EXPECT_EQ(GadgetSelected(d.east), b.eastbound == 1);
        }
        FreeGadget(d.window);
    }
    // The check on mixed trains passes unnoticed if none is drawn, so at least one train of 3
    // coaches and 2 freight cars must have turned up.
    EXPECT_TRUE(sawMixedFive);
}

TEST_F(PlaySetup, ClosingKeepsTheChoicesAndWritesNothing) {
    // Three bytes instead of the 3260 of a settings file, so any write would show.
    putFile({'o', 'l', 'd'});
    setRunSetup(4, 1, 1, 4, 0, 1);
    newGameRequest = 1;
    setBlock(4, 1, 1, 4, 0, 1);
    const PlaySetupGadgets& d = openPlaySetupDialog();
    GuiClick(d.stations[7]);
    GuiClick(d.locos[3]);
    // Closing lies between OK and Cancel: the clicks stay in playBlock, but the run set-up, the
    // file and newGameRequest are untouched.
    GuiRequestClose(d.window);
    ASSERT_TRUE(pump(dialog));
    EXPECT_EQ(pendingScreen(), ScreenTitle);
    EXPECT_EQ(playBlock.station, 7);
    EXPECT_EQ(playBlock.loco, 3);
    EXPECT_EQ(startStation, 4) << "nothing copied";
    EXPECT_EQ(newGameRequest, 1);
    EXPECT_EQ(fileBytes(), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_TRUE(delays.empty());
}
