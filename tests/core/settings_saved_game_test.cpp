/*
 * Tests the saved game that follows the settings in the same file, from byte 189 to byte 3259: its
 * layout, its loading, its refusal and the choice of what is written on quit. placeSmallGame fills
 * the globals, a save writes them, createRunState resets them, and readSavedGame brings them back
 * or sets newGameRequest. On quit the game can come from a recorded history column instead of the
 * live state, so those tests fill the history as well and look in the file to see which moment was
 * saved.
 */
#include <functional>

#include "core/saved_game.h"
#include "settings_fixture.h"
#include "sim/history.h"
#include "sim/sim_state.h"

namespace {

// A small game: train 1 of locomotive 1, tender 5 and coach 10, standing east of the west end.
void placeSmallGame() {
    currentTrain = 1; currentTrainId = 1;
    viewTrainPos = 812.9f; viewOffsetX = -40.6f;
    const int slots[] = {1, 5, 10};
    float x = 812.9f;
    // The vehicles stand 30 apart going west: 812.9, 782.9 and 752.9. The fractions show how
    // values are cut toward zero when stored: 812.9 becomes 812 and -3.9 becomes -3.
    for (int i : slots) {
        vehPos[i] = x; vehY[i] = 120.7f; vehAngle[i] = -3.9f; vehTrack[i] = 2; vehTrainOrder[i] = 0;
        vehSpeed[i] = 33.3f; vehOdometer[i] = 5000.5f; vehConsistOfs[i] = 1200.2f; vehBodyYaw[i] = -3.2f;
        vehTrain[i] = 1; vehOnRails[i] = 1; vehBraked[i] = 0;
        x -= 30;
    }
    // Each coupling is entered from both sides: tender 5 is west of locomotive 1, and coach 10 is
    // west of the tender. 0 means that nothing is coupled at that end.
    coupledWest[1] = 5; coupledEast[5] = 1; coupledWest[5] = 10; coupledEast[10] = 5;
    vehTrack[10] = 0;  // derailed
    vehOnRails[10] = 0;
    vehPos[80] = 20000; vehTrainOrder[80] = 3;  // a trackside delivery spot
    trainThrottle[1] = 7; trainBrake[1] = 0; trainSupplied[1] = 1;
    trainWaterPct[1] = 50; trainCoalPct[1] = 25; trainSandPct[1] = 90;
    pressureSetting[1] = 200; steamPressure[1] = 130.7f; trainSpare[1] = 100;
    vehDir[1] = -1;
    weatherZoneA[1] = 88; weatherZoneB[119] = 76;
    turntableAngle[1] = 90; turntableAngle[2] = -45;
}

}  // namespace

using SavedGame = SettingsFolder;

TEST_F(SavedGame, BlockLayout) {
    placeSmallGame();
    std::vector<uint8_t> b = buildSettingsFile();
    ASSERT_EQ(b.size(), 3260u);
    struct At { const char* name; int offset, size; int32_t value; };
    // The block is a row of arrays counted from 1. Vehicle i has 14 bytes from 189 + 14 * (i - 1),
    // so vehicle 5 begins at 245, and a second record of 21 bytes from 1407 + 21 * (i - 1), so
    // that of vehicle 10 begins at 1596. Trains take 16 bytes each from 2940 and weather cells 2
    // bytes each from 3004. Single values follow from 3242 up to the end at 3260.
    const At fields[] = {
        {"vehPos 1", 189, 4, 812}, {"vehY 1", 193, 4, 120}, {"vehAngle 1", 197, 4, -3},
        {"vehTrack 1", 201, 1, 2}, {"vehPos 5", 189 + 14 * 4, 4, 782},
        {"vehPos 80", 189 + 14 * 79, 4, 20000}, {"vehTrainOrder 80", 189 + 14 * 79 + 13, 1, 3},
        {"vehSpeed 1", 1407, 4, 33}, {"vehOdometer 1", 1411, 4, 5000}, {"vehConsistOfs 1", 1415, 4, 1200},
        {"vehBodyYaw 1", 1419, 4, -3}, {"coupledWest 1", 1423, 1, 5}, {"coupledEast 1", 1424, 1, 0},
        {"vehTrain 1", 1425, 1, 1}, {"vehOnRails 10", 1407 + 21 * 9 + 19, 1, 0},
        {"coupledEast 10", 1407 + 21 * 9 + 17, 1, 5},
        {"trainThrottle 1", 2940, 4, 7}, {"trainBrake 1", 2944, 1, 0}, {"trainSupplied 1", 2945, 1, 1},
        {"trainWaterPct 1", 2946, 1, 50}, {"trainCoalPct 1", 2947, 1, 25}, {"trainSandPct 1", 2948, 1, 90},
        {"pressureSetting 1", 2949, 1, 200}, {"steamPressure 1", 2950, 1, 130}, {"trainSpare 1", 2951, 1, 100},
        {"vehDir 1", 2952, 4, -1},
        {"weatherZoneA 1", 3004, 1, 88}, {"weatherZoneB 119", 3004 + 2 * 118 + 1, 1, 76},
        {"currentTrain", 3242, 1, 1}, {"currentTrainId", 3243, 1, 1}, {"viewTrainPos", 3244, 4, 812},
        {"viewOffsetX", 3248, 4, -40}, {"turntableAngle 1", 3252, 4, 90}, {"turntableAngle 2", 3256, 4, -45},
    };
    for (const At& f : fields) {
        int32_t got = f.size == 4 ? getInt(b, f.offset) : b[f.offset];
        EXPECT_EQ(got, f.value) << f.name << " at " << f.offset;
    }
}

// Loading keeps the place but not the motion: the saved speed 33 and throttle 7 become 0, and the
// brakes are on. The tender is filled from the percentages of its train: 50 percent water gives
// 8000 and 25 percent coal gives 1000 in tender 5. The tender also gets direction -1, although
// placeSmallGame set it for the locomotive alone.
TEST_F(SavedGame, LoadedGameStandsStillOnTheRailsBraked) {
    placeSmallGame();
    writeSettingsAndGame();
    createRunState();
    viewTrainPos = 0; currentTrain = 0;
    readSavedGame();
    EXPECT_FLOAT_EQ(vehPos[1], 812.0f);
    EXPECT_FLOAT_EQ(vehY[1], 120.0f);
    EXPECT_FLOAT_EQ(vehAngle[1], -3.0f);
    EXPECT_FLOAT_EQ(vehOdometer[1], 5000.0f);
    EXPECT_FLOAT_EQ(vehBodyYaw[1], -3.0f);
    EXPECT_EQ(coupledWest[1], 5); EXPECT_EQ(coupledEast[10], 5); EXPECT_EQ(vehTrain[10], 1);
    for (int i : {1, 5, 10}) {
        EXPECT_EQ(vehSpeed[i], 0.0f) << i;
        EXPECT_EQ(vehOnRails[i], 1) << i;
        EXPECT_EQ(vehBraked[i], 1) << i;
    }
    EXPECT_EQ(vehTrack[10], 0);  // derailed, yet counted on the rails
    EXPECT_EQ(trainThrottle[1], 0);
    EXPECT_EQ(trainBrake[1], 1);
    EXPECT_FLOAT_EQ(tenderWater[5], 8000.0f);
    EXPECT_FLOAT_EQ(tenderCoal[5], 1000.0f);
    EXPECT_FLOAT_EQ(steamPressure[1], 130.0f);
    EXPECT_EQ(pressureSetting[1], 200);
    EXPECT_EQ(vehDir[1], -1); EXPECT_EQ(vehDir[5], -1);
    EXPECT_EQ(vehTrainOrder[80], 3); EXPECT_FLOAT_EQ(vehPos[80], 20000.0f);
    EXPECT_EQ(weatherZoneA[1], 88); EXPECT_EQ(weatherZoneB[119], 76);
    EXPECT_EQ(currentTrain, 1);
    EXPECT_FLOAT_EQ(viewTrainPos, 812.0f); EXPECT_FLOAT_EQ(viewOffsetX, -40.0f);
    EXPECT_EQ(turntableAngle[1], 90); EXPECT_EQ(turntableAngle[2], -45);
    EXPECT_EQ(newGameRequest, 0);
}

TEST_F(SavedGame, NoUsableGameRequestsANewOne) {
    placeSmallGame();
    const std::vector<uint8_t> full = buildSettingsFile();
    struct Case { const char* name; std::vector<uint8_t> file; };
    std::vector<uint8_t> lowView = full;
    putInt(lowView, 3244, 0);
    std::vector<uint8_t> unmarked = full;
    unmarked[1] = 'r';
    const Case cases[] = {
        {"empty", {}},
        {"settings only", std::vector<uint8_t>(full.begin(), full.begin() + 189)},
        {"cut inside the block", std::vector<uint8_t>(full.begin(), full.begin() + 3259)},
        {"no marker", unmarked},
        {"view position below 1", lowView},
    };
    for (const Case& c : cases) {
        putFile(c.file);
        createRunState();
        // The request depends on the view position left in memory. With 0 a refused file asks for
        // a new game; with a live game at 812.9, as in RejectedBlockLeavesTheLiveGame, it does
        // not.
        viewTrainPos = 0;
        readSavedGame();
        EXPECT_EQ(newGameRequest, 1) << c.name;
        if (c.file.size() < 3260) {
            EXPECT_EQ(vehPos[1], 0.0f) << c.name << ": nothing partly loaded";
        }
    }
}

// Unlike a bad setting, which is replaced alone, one bad value here refuses the whole block.
// Several cases lie just past a limit: coupling 74 with 73 vehicles, train 5 with 4 trains,
// turntable 91 after 90. The turntable angles are the last bytes of the block, so those cases also
// show that no vehicle data stored before them is left behind.
TEST_F(SavedGame, AnyOutOfRangeValueRejectsTheWholeGame) {
    placeSmallGame();
    const std::vector<uint8_t> good = buildSettingsFile();
    struct Case { const char* name; int offset, size; int32_t value; };
    const Case cases[] = {
        {"track 8", 189 + 12, 1, 8},
        {"coupling 74", 1407 + 16, 1, 74},
        {"coupling 255", 1407 + 21 * 9 + 17, 1, 255},
        {"train 5", 1407 + 18, 1, 5},
        {"position -1", 189, 4, -1},
        {"position 30720", 189 + 14 * 79, 4, 30720},
        {"facing 2", 2952, 4, 2},
        {"facing -7", 2940 + 16 * 3 + 12, 4, -7},
        {"currentTrain 0", 3242, 1, 0},
        {"currentTrain 5", 3242, 1, 5},
        {"currentTrainId 5", 3243, 1, 5},
        {"turntable 91", 3252, 4, 91},
        {"turntable -91", 3256, 4, -91},
        {"zone A cell 89", 3004, 1, 89},
        {"zone B cell 77", 3005, 1, 77},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> b = good;
        if (c.size == 4) putInt(b, c.offset, c.value);
        else b[c.offset] = static_cast<uint8_t>(c.value);
        putFile(b);
        createRunState();
        viewTrainPos = 0;
        readSavedGame();
        EXPECT_EQ(vehPos[1], 0.0f) << c.name;
        EXPECT_EQ(coupledWest[1], 0) << c.name;
        EXPECT_EQ(turntableAngle[1], 0) << c.name;
        EXPECT_EQ(newGameRequest, 1) << c.name;
    }
    // The limits themselves are accepted.
    putFile(good);
    createRunState();
    readSavedGame();
    EXPECT_EQ(turntableAngle[1], 90);
    EXPECT_EQ(newGameRequest, 0);
}

TEST_F(SavedGame, RejectedBlockLeavesTheLiveGame) {
    // The save prompt's NO reads the stored game over the live one; a file without one keeps it.
    placeSmallGame();
    putFile(std::vector<uint8_t>(200, 0));
    readSavedGame();
    // The fraction proves that nothing was loaded, since a loaded position would be 812.
    EXPECT_FLOAT_EQ(vehPos[1], 812.9f);
    EXPECT_FLOAT_EQ(vehSpeed[1], 33.3f);
    EXPECT_EQ(newGameRequest, 0);
    writeSettingsAndGame();
    createRunState();
    readSavedGame();
    EXPECT_FLOAT_EQ(vehPos[1], 812.0f);
}

TEST_F(SavedGame, SaveOnQuitWritesTheLiveGameWhenNothingCleanWasRecorded) {
    placeSmallGame();
    // With no column marked clean there is nothing to rewind to, so the live position 812.9 is
    // saved as 812.
    clearHistoryColumns();
    histMark = 0;  // column 128 holds nothing of this game
    saveGameOnQuit();
    createRunState();
    readSavedGame();
    EXPECT_FLOAT_EQ(vehPos[1], 812.0f);
    EXPECT_FLOAT_EQ(viewTrainPos, 812.0f);
    EXPECT_EQ(newGameRequest, 0);
}

TEST_F(SavedGame, SaveOnQuitRewindsToACleanRecordedColumn) {
    placeSmallGame();
    histMark = 200;
    // The ring has 256 columns, and the one to restore lies half a ring from histMark: 328 - 256 =
    // 72.
    const int c = (200 + 128) % 256;  // 72
    // Vehicles 1 to 73 have a history. The trackside object 80 and the turntables have none and
    // are saved from the live state.
    for (int i = 1; i <= 73; ++i) {
        histPos[i][c] = vehPos[i];
        histSpeed[i][c] = 0; histOdometer[i][c] = 0; histConsistOfs[i][c] = 0;
        histY[i][c] = 0; histAngle[i][c] = 0;
        histVehTrack[i][c] = vehTrack[i];
        histCoupledWest[i][c] = coupledWest[i]; histCoupledEast[i][c] = coupledEast[i];
        histVehTrain[i] = vehTrain[i];
    }
    histPos[1][c] = 700.5f; histY[1][c] = 99; histAngle[1][c] = 4; histVehTrack[1][c] = 3;
    histPos[10][c] = 640; histVehTrack[10][c] = 2;
    histViewPos[c] = 701; histViewOffset[c] = -12;
    // This takes away the clean marks but not the values recorded above, so it can run after them;
    // column 72 is then the only one marked clean.
    clearHistoryColumns();
    histColumnClean[c] = 1;
    vehPos[1] = 900;  // the wreck, about a second later
    saveGameOnQuit();
    // The rewind changes the live globals as well as the file. vehBodyYaw takes the recorded angle
    // 4 in place of -3.2, and the coach counts as on the rails again with its recorded track 2.
    EXPECT_FLOAT_EQ(vehPos[1], 700.5f);
    EXPECT_FLOAT_EQ(vehBodyYaw[1], 4.0f);
    EXPECT_EQ(vehOnRails[10], 1);  // back on track 2
    std::vector<uint8_t> b = fileBytes();
    EXPECT_EQ(getInt(b, 189), 700);
    EXPECT_EQ(getInt(b, 193), 99);
    EXPECT_EQ(getInt(b, 197), 4);
    EXPECT_EQ(b[201], 3);
    EXPECT_EQ(getInt(b, 3244), 701);
    EXPECT_EQ(getInt(b, 3248), -12);
    EXPECT_EQ(getInt(b, 189 + 14 * 79), 20000);  // trackside objects from the live state
    EXPECT_EQ(getInt(b, 3252), 90);
}

namespace {

// One recorded frame of the small game: the locomotive stands at 1000 + n, so a saved position
// names the frame it came from; during a crash the coach lies derailed.
void recordFrame(int n, bool crashed) {
    vehPos[1] = float(1000 + n);
    crashVehicle = crashed ? 10 : 0;
    vehTrack[10] = crashed ? 0 : 2;
    vehOnRails[10] = crashed ? 0 : 1;
    for (int k = 1; k <= 73; ++k) recordHistory(k);
}

}  // namespace

// Saving on quit after a crash (the crash dropped by Esc, or still on when the program is ended)
// keeps the game as it was 62 recorded frames before the crash, with the derailed coach back on its
// track: from the column the history marks once 65 frames of the crash are recorded, and otherwise
// from the last clean frames. Without any frame of this game recorded the live game is written.
TEST_F(SavedGame, SaveDuringACrashRewindsToBeforeIt) {
    // The crash begins at frame cleanFrames + 1 and the save goes 62 frames back: 100 clean frames
    // give 101 - 62 = 39, stored as position 1039. A game of 50 frames does not reach back that
    // far, so its first frame is saved, position 1001. The case with 140 + 230 frames exceeds the
    // 256 columns; frame 79 would be overwritten if recording went on through the whole crash.
    struct Case {
        const char* name;
        int cleanFrames, crashFrames;
        bool escaped;   // Esc cleared the crash before the save
        int savedFrame; // 0: the live game
    } cases[] = {
        {"long after the crash, its marked column", 100, 70, true, 100 + 1 - 62},
        {"soon after the crash, the last clean frames", 100, 10, true, 100 + 1 - 62},
        {"the marked column overwritten by the crash", 120, 20, false, 120 + 1 - 62},
        {"the crash still on, rings frozen", 140, 230, false, 140 + 1 - 62},
        {"a short game without a crash", 50, 0, true, 1},
        {"nothing recorded since the game was placed", 0, 0, true, 0},
    };
    for (const Case& c : cases) {
        createRunState();
        resetSimState();
        clearHistoryColumns();  // as the placement does
        placeSmallGame();
        vehPos[1] = 812;
        histCounter = 62;
        int n = 0;  // frames recorded
        for (int i = 0; i < c.cleanFrames; ++i) recordFrame(++n, false);
        for (int i = 0; i < c.crashFrames; ++i) recordFrame(++n, true);
        if (c.escaped) {
            crashVehicle = 0;
            histIndex = 0;
        }
        saveGameOnQuit();
        std::vector<uint8_t> b = fileBytes();
        // Recorded positions start at 1001, so 812 can only be the live game.
        EXPECT_EQ(getInt(b, 189), c.savedFrame ? 1000 + c.savedFrame : 812) << c.name;
        if (c.savedFrame) {
            EXPECT_EQ(b[189 + 14 * 9 + 12], 2) << c.name << ": the coach is on its track";
            EXPECT_EQ(b[1407 + 21 * 9 + 19], 1) << c.name << ": and on the rails";
        }
    }
}
