/*
 * Tests the binary settings file from both sides: the bytes written for a known run state, and the
 * run state that comes back from given bytes. A round trip writes the file, calls createRunState
 * to reset the globals and then readSettings; without the reset the old values would pass the
 * checks by themselves. Damaged files are made by patching offsets of a built file or by cutting
 * it short. The write-failure tests also change limits of the whole process and have to put them
 * back.
 */
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <functional>

#include "core/saved_game.h"
#include "settings_fixture.h"

namespace {

// Distinct values in every settings field, so a field at the wrong offset shows.
void setDistinctSettings() {
    // The negative screenHeight shows that the writer stores the value unchanged with its sign.
    // The reader turns a negative size into 0, so the round-trip test sets 900 instead. mailBonus
    // has a fraction further down for a similar reason: 123 is stored for 123.9.
    screenWidth = 1600; screenHeight = -2; useDirect3D = 3; zoomLevel = 2;
    optSaveOnQuit = 1; autoView = 1; throttleReleasesBrake = 0; optChugSound = 0;
    optOtherSounds = 1; optVariableSupplies = 0; optKph = 1; slopeSetting = 3;
    optLocoSmoke = 1; optCarShadows = 1; optWeather = 0; optDayNight = 1;
    robotSpeedOpt = 75; gameMode = kModeDispatcher; startStation = 8; startEastbound = 0; playerLoco = 3;
    robotLoco = 2; passCars = 5; freightCars = 6; secondTrain = 0;
    playBlock.station = 4; playBlock.eastbound = 0; playBlock.loco = 2; playBlock.spare = 7; playBlock.passCars = 3;
    playBlock.freightCars = 2; playBlock.secondTrain = 0;
    dispBlock.station = 8; dispBlock.eastbound = 0; dispBlock.loco = 3; dispBlock.spare = 9; dispBlock.passCars = 2;
    dispBlock.freightCars = 3; dispBlock.secondTrain = 1;
    mailBlock.station = 8; mailBlock.eastbound = 0; mailBlock.loco = 2; mailBlock.spare = 11; mailBlock.passCars = 6;
    mailBlock.freightCars = 0; mailBlock.secondTrain = 1;
    timeOfDay = -60; score = 12345; hiScoreDispatcher = 777; hiScoreMail = 70000;
    mailBonus = 123.9f; newGameRequest = 1;
}

// Where one stored value lies: size 4 is a signed little-endian integer read by getInt, size 1 an
// unsigned byte.
struct FieldAt {
    const char* name;
    int offset, size;
    int32_t stored;
};

// The entries follow each other without a gap from byte 118 to byte 188, so the settings part ends
// at 189. Two options share a byte as first + 10 * second: smoke 1 and shadows 1 give 11, weather
// 0 and day-night 1 give 10. A field moved in the writer fails here, because the offsets are
// written out and not computed.
const FieldAt kLayout[] = {
    {"screenWidth", 118, 4, 1600}, {"screenHeight", 122, 4, -2}, {"useDirect3D", 126, 1, 3},
    {"zoomLevel", 127, 1, 2}, {"optSaveOnQuit", 128, 1, 1}, {"autoView", 129, 1, 1},
    {"throttleReleasesBrake", 130, 1, 0}, {"optChugSound", 131, 1, 0}, {"optOtherSounds", 132, 1, 1},
    {"optVariableSupplies", 133, 1, 0}, {"optKph", 134, 1, 1}, {"slopeSetting", 135, 1, 3},
    {"smoke + 10 * shadows", 136, 1, 11}, {"weather + 10 * day-night", 137, 1, 10},
    {"robotSpeedOpt", 138, 1, 75}, {"gameMode", 139, 1, 2}, {"startStation", 140, 1, 8},
    {"startEastbound", 141, 1, 0}, {"playerLoco", 142, 1, 3}, {"robotLoco", 143, 1, 2},
    {"passCars", 144, 1, 5}, {"freightCars", 145, 1, 6}, {"secondTrain", 146, 1, 0},
    {"playBlock.station", 147, 1, 4}, {"playBlock.eastbound", 148, 1, 0}, {"playBlock.loco", 149, 1, 2},
    {"playBlock.spare", 150, 1, 7}, {"playBlock.passCars", 151, 1, 3}, {"playBlock.freightCars", 152, 1, 2},
    {"playBlock.secondTrain", 153, 1, 0}, {"dispBlock.station", 154, 1, 8}, {"dispBlock.eastbound", 155, 1, 0},
    {"dispBlock.loco", 156, 1, 3}, {"dispBlock.spare", 157, 1, 9}, {"dispBlock.passCars", 158, 1, 2},
    {"dispBlock.freightCars", 159, 1, 3}, {"dispBlock.secondTrain", 160, 1, 1}, {"mailBlock.station", 161, 1, 8},
    {"mailBlock.eastbound", 162, 1, 0}, {"mailBlock.loco", 163, 1, 2}, {"mailBlock.spare", 164, 1, 11},
    {"mailBlock.passCars", 165, 1, 6}, {"mailBlock.freightCars", 166, 1, 0}, {"mailBlock.secondTrain", 167, 1, 1},
    {"timeOfDay", 168, 4, -60}, {"score", 172, 4, 12345}, {"hiScoreDispatcher", 176, 4, 777},
    {"hiScoreMail", 180, 4, 70000}, {"mailBonus (truncated)", 184, 4, 123}, {"newGameRequest", 188, 1, 1},
};

std::vector<uint8_t> markedFile(size_t size) {
    std::vector<uint8_t> b(size, 0);
    const char marker[] = "[RVSB]\r\n";
    std::memcpy(b.data(), marker, std::min<size_t>(size, 8));
    return b;
}

}  // namespace

using SettingsFile = SettingsFolder;

TEST_F(SettingsFile, WritesEveryFieldAtItsOffset) {
    setDistinctSettings();
    writeSettingsAndGame();
    std::vector<uint8_t> b = fileBytes();
    ASSERT_EQ(b.size(), 3260u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 8), "[RVSB]\r\n");
    for (int i = 8; i < 118; ++i) EXPECT_EQ(b[i], 0) << "reserved byte " << i;
    for (const FieldAt& f : kLayout) {
        int32_t got = f.size == 4 ? getInt(b, f.offset) : b[f.offset];
        EXPECT_EQ(got, f.stored) << f.name << " at " << f.offset;
    }
}

TEST_F(SettingsFile, ReadsBackWhatWasWritten) {
    setDistinctSettings();
    screenHeight = 900;
    writeSettingsAndGame();
    createRunState();
    readSettings();
    EXPECT_EQ(screenWidth, 1600); EXPECT_EQ(screenHeight, 900); EXPECT_EQ(useDirect3D, 3);
    EXPECT_EQ(zoomLevel, 2); EXPECT_EQ(optSaveOnQuit, 1); EXPECT_EQ(autoView, 1);
    EXPECT_EQ(throttleReleasesBrake, 0); EXPECT_EQ(optChugSound, 0); EXPECT_EQ(optOtherSounds, 1);
    EXPECT_EQ(optVariableSupplies, 0); EXPECT_EQ(optKph, 1); EXPECT_EQ(slopeSetting, 3);
    EXPECT_EQ(optLocoSmoke, 1); EXPECT_EQ(optCarShadows, 1); EXPECT_EQ(optWeather, 0); EXPECT_EQ(optDayNight, 1);
    EXPECT_EQ(robotSpeedOpt, 75); EXPECT_EQ(gameMode, kModeDispatcher); EXPECT_EQ(startStation, 8);
    EXPECT_EQ(startEastbound, 0); EXPECT_EQ(playerLoco, 3); EXPECT_EQ(robotLoco, 2);
    EXPECT_EQ(passCars, 5); EXPECT_EQ(freightCars, 6); EXPECT_EQ(secondTrain, 0);
    EXPECT_EQ(playBlock.station, 4); EXPECT_EQ(playBlock.eastbound, 0); EXPECT_EQ(playBlock.loco, 2); EXPECT_EQ(playBlock.spare, 7);
    EXPECT_EQ(playBlock.passCars, 3); EXPECT_EQ(playBlock.freightCars, 2); EXPECT_EQ(playBlock.secondTrain, 0);
    EXPECT_EQ(dispBlock.station, 8); EXPECT_EQ(dispBlock.eastbound, 0); EXPECT_EQ(dispBlock.loco, 3); EXPECT_EQ(dispBlock.spare, 9);
    EXPECT_EQ(dispBlock.passCars, 2); EXPECT_EQ(dispBlock.freightCars, 3); EXPECT_EQ(dispBlock.secondTrain, 1);
    EXPECT_EQ(mailBlock.station, 8); EXPECT_EQ(mailBlock.eastbound, 0); EXPECT_EQ(mailBlock.loco, 2); EXPECT_EQ(mailBlock.spare, 11);
    EXPECT_EQ(mailBlock.passCars, 6); EXPECT_EQ(mailBlock.freightCars, 0); EXPECT_EQ(mailBlock.secondTrain, 1);
    EXPECT_EQ(timeOfDay, -60); EXPECT_EQ(score, 12345); EXPECT_EQ(hiScoreDispatcher, 777);
    EXPECT_EQ(hiScoreMail, 70000); EXPECT_FLOAT_EQ(mailBonus, 123.0f); EXPECT_EQ(newGameRequest, 1);
    // Not stored: they keep their initial values.
    EXPECT_EQ(carsTotal, 4); EXPECT_EQ(mailBlock.carsTotal, 4); EXPECT_EQ(dispBlock.timeOfDay, 6);
}

// The bonus is a float in memory and an integer in the file, cut toward zero: 123.9 is stored as
// 123 and -5.5 as -5, not -6. The fraction is lost for good, so the value read back is compared
// with the stored one.
TEST_F(SettingsFile, MailBonusAndScreenSizeConversions) {
    struct Case { float bonus; int32_t stored; int width; };
    for (Case c : {Case{123.9f, 123, 0}, Case{-5.5f, -5, 0}, Case{0.0f, 0, 1024}}) {
        createRunState();
        mailBonus = c.bonus;
        screenWidth = c.width;
        writeSettingsAndGame();
        std::vector<uint8_t> b = fileBytes();
        EXPECT_EQ(getInt(b, 184), c.stored) << c.bonus;
        createRunState();
        // Values that no case stores, so a 0 read back must have come from the file.
        mailBonus = 99;
        screenWidth = 77;
        readSettings();
        EXPECT_FLOAT_EQ(mailBonus, static_cast<float>(c.stored));
        EXPECT_EQ(screenWidth, c.width);
        EXPECT_EQ(screenHeight, 0);
    }
}

// The byte is split at 5. Up to there the whole value goes to the first option and the second is
// off; above it the second is on, and the first tells whether the value is below, at or above 10.
// So 9 gives 255 and 1, 10 gives 0 and 1, 12 gives 1 and 1. Both packed bytes follow this rule.
TEST_F(SettingsFile, PackedOptionBytes) {
    struct Case { uint8_t stored; uint8_t first, second; };
    const Case cases[] = {{0, 0, 0}, {1, 1, 0}, {5, 5, 0}, {6, 255, 1}, {9, 255, 1},
                          {10, 0, 1}, {11, 1, 1}, {12, 1, 1}, {255, 1, 1}};
    for (const Case& c : cases) {
        std::vector<uint8_t> b = markedFile(189);
        b[136] = c.stored;
        b[137] = c.stored;
        putFile(b);
        createRunState();
        readSettings();
        EXPECT_EQ(optLocoSmoke, c.first) << int(c.stored);
        EXPECT_EQ(optCarShadows, c.second) << int(c.stored);
        EXPECT_EQ(optWeather, c.first) << int(c.stored);
        EXPECT_EQ(optDayNight, c.second) << int(c.stored);
    }
    // The writer packs first + 10 * second; what it packs reads back the same.
    struct Pack { uint8_t first, second, stored; };
    // The sum is kept to one byte: 255 + 10 * 1 = 265 is stored as 265 - 256 = 9, and 9 splits
    // into 255 and 1 again. These cases stay in memory, so unpackOptionBytes is called by hand
    // after the bytes are applied.
    for (Pack p : {Pack{0, 0, 0}, Pack{1, 0, 1}, Pack{0, 1, 10}, Pack{1, 1, 11}, Pack{255, 1, 9}}) {
        createRunState();
        optLocoSmoke = p.first; optCarShadows = p.second;
        std::vector<uint8_t> b = buildSettingsFile();
        EXPECT_EQ(b[136], p.stored);
        ASSERT_TRUE(applySettingsBytes(b.data(), b.size()));
        unpackOptionBytes();
        EXPECT_EQ(optLocoSmoke, p.first);
        EXPECT_EQ(optCarShadows, p.second);
    }
}

TEST_F(SettingsFile, OnlyTheExactMarkerLineCounts) {
    struct Case { const char* name; std::string line; bool read; };
    // The "LF only" literal ends at its explicit zero when it becomes a string, so 7 bytes are
    // copied and the eighth stays 0 from the buffer. The entry that starts with a zero byte needs
    // its length of 9 given, as otherwise the string would be empty.
    const Case cases[] = {
        {"CR LF", "[RVSB]\r\n", true},
        {"LF only", "[RVSB]\n\0", true},
        {"lower case", "[rvsb]\r\n", false},
        {"trailing blank", "[RVSB] \r\n", false},
        {"leading blank", " [RVSB]\r\n", false},
        {"longer word", "[RVSB]x\r\n", false},
        {"zero byte first", std::string("\0[RVSB]\r\n", 9), false},
        {"another program's marker", "[RVSA]\r\n", false},
    };
    for (const Case& c : cases) {
        // Full size, so that a refusal comes from the marker and not from the length.
        std::vector<uint8_t> b(3260, 0);
        std::memcpy(b.data(), c.line.data(), c.line.size());
        putInt(b, 118, 1280);
        // 11 stands for smoke and shadows both on. After a refused marker the initial 1 gives
        // smoke on and shadows off, so of the options checked below only optCarShadows tells the
        // two outcomes apart. Byte 137 is 0 and leaves day-night off either way.
        b[136] = 11;
        putFile(b);
        createRunState();
        readSettings();
        EXPECT_EQ(screenWidth, c.read ? 1280 : 0) << c.name;
        // The packed bytes are unpacked in any case: without the marker, from the initial 1s.
        EXPECT_EQ(optCarShadows, c.read ? 1 : 0) << c.name;
        EXPECT_EQ(optLocoSmoke, 1) << c.name;
        EXPECT_EQ(optDayNight, 0) << c.name;
    }
}

// The packed bytes start as 1, which splits into first option on and second off. That is why car
// shadows and day-night are off even though nothing was read from the file.
TEST_F(SettingsFile, EmptyFileKeepsInitialSettingsWithTheTwoOptionsOff) {
    ASSERT_EQ(fileBytes().size(), 0u);
    readSettings();
    EXPECT_EQ(optLocoSmoke, 1); EXPECT_EQ(optWeather, 1);
    EXPECT_EQ(optCarShadows, 0); EXPECT_EQ(optDayNight, 0);
    EXPECT_EQ(zoomLevel, 4); EXPECT_EQ(robotSpeedOpt, 60); EXPECT_EQ(gameMode, kModePlay); EXPECT_EQ(passCars, 4);
}

// The last field, newGameRequest, is the byte at 188, so 189 bytes are the shortest complete
// settings. With 188 bytes only that field is missing, yet screenWidth at 118 is not taken either.
TEST_F(SettingsFile, ShortFilesAreNeverPartlyRead) {
    // A written file cut at each length: the settings come whole from 189 bytes on, nothing before.
    setDistinctSettings();
    const std::vector<uint8_t> full = buildSettingsFile();
    for (size_t size : {0u, 6u, 8u, 117u, 118u, 122u, 150u, 188u, 189u, 190u, 3259u, 3260u}) {
        putFile(std::vector<uint8_t>(full.begin(), full.begin() + size));
        createRunState();
        readSettings();
        bool whole = size >= 189;
        EXPECT_EQ(screenWidth, whole ? 1600 : 0) << size;
        EXPECT_EQ(timeOfDay, whole ? -60 : 0) << size;
        EXPECT_EQ(newGameRequest, whole ? 1 : 0) << size;
    }
}

// A refused value falls back to the initial value of its own field: 4 for zoomLevel and passCars,
// 1 for playerLoco, 0 for robotLoco and freightCars. Several cases hold the accepted side of a
// limit: passCars takes 9 but not 10, and timeOfDay takes -360 and 359 but not -361 or 360.
// robotSpeedOpt is not a plain range, since 45 passes and 50 becomes 60. optSaveOnQuit and
// useDirect3D keep the unusual bytes 7 and 200.
TEST_F(SettingsFile, OutOfRangeValuesTakeTheirInitialValue) {
    struct Case {
        const char* name;
        int offset, size;
        int32_t value;
        // A function and not a value, because the global has to be read after readSettings has
        // run.
        std::function<int()> field;
        int expected;
    };
    const Case cases[] = {
        {"zoomLevel 0", 127, 1, 0, [] { return zoomLevel; }, 4},
        {"zoomLevel 5", 127, 1, 5, [] { return zoomLevel; }, 4},
        {"gameMode 0", 139, 1, 0, [] { return gameMode; }, kModePlay},
        {"gameMode 4", 139, 1, kModeDispatcherDone, [] { return gameMode; }, kModePlay},
        {"startStation 0", 140, 1, 0, [] { return startStation; }, 1},
        {"startStation 9", 140, 1, 9, [] { return startStation; }, 1},
        {"startStation 3 in PLAY stays", 140, 1, 3, [] { return startStation; }, 3},
        {"playerLoco 0", 142, 1, 0, [] { return playerLoco; }, 1},
        {"playerLoco 4", 142, 1, 4, [] { return playerLoco; }, 1},
        {"robotLoco 3 stays", 143, 1, 3, [] { return robotLoco; }, 3},
        {"robotLoco 4", 143, 1, 4, [] { return robotLoco; }, 0},
        {"passCars 9 stays", 144, 1, 9, [] { return passCars; }, 9},
        {"passCars 10", 144, 1, 10, [] { return passCars; }, 4},
        {"freightCars 200", 145, 1, 200, [] { return freightCars; }, 0},
        {"slopeSetting 4", 135, 1, 4, [] { return slopeSetting; }, 1},
        {"robotSpeedOpt 50", 138, 1, 50, [] { return robotSpeedOpt; }, 60},
        {"robotSpeedOpt 45 stays", 138, 1, 45, [] { return robotSpeedOpt; }, 45},
        {"negative screenWidth", 118, 4, -800, [] { return screenWidth; }, 0},
        {"playBlock.station 9", 147, 1, 9, [] { return playBlock.station; }, 1},
        {"playBlock.loco 7", 149, 1, 7, [] { return playBlock.loco; }, 1},
        {"playBlock.passCars 12", 151, 1, 12, [] { return playBlock.passCars; }, 4},
        {"dispBlock.loco 0", 156, 1, 0, [] { return dispBlock.loco; }, 1},
        {"dispBlock.freightCars 99", 159, 1, 99, [] { return dispBlock.freightCars; }, 0},
        {"mailBlock.loco 4", 163, 1, 4, [] { return mailBlock.loco; }, 1},
        {"a plain flag keeps its byte", 128, 1, 7, [] { return optSaveOnQuit; }, 7},
        {"driver byte kept", 126, 1, 200, [] { return useDirect3D; }, 200},
        {"negative timeOfDay is legal", 168, 4, -60, [] { return timeOfDay; }, -60},
        {"timeOfDay -360 stays", 168, 4, -360, [] { return timeOfDay; }, -360},
        {"timeOfDay 359 stays", 168, 4, 359, [] { return timeOfDay; }, 359},
        {"timeOfDay -361", 168, 4, -361, [] { return timeOfDay; }, 0},
        {"timeOfDay 360", 168, 4, 360, [] { return timeOfDay; }, 0},
        {"timeOfDay largest Int", 168, 4, 2147483647, [] { return timeOfDay; }, 0},
        {"timeOfDay smallest Int", 168, 4, -2147483647 - 1, [] { return timeOfDay; }, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> b = buildSettingsFile();  // defaults around the one damaged field
        if (c.size == 4) putInt(b, c.offset, c.value);
        else b[c.offset] = static_cast<uint8_t>(c.value);
        putFile(b);
        createRunState();
        readSettings();
        EXPECT_EQ(c.field(), c.expected) << c.name;
    }
}

// One side above 16384 voids both: 16385 x 900 reads as 0 x 0. A negative side loses only itself:
// -5 x 900 reads as 0 x 900. The limit 16384 is still accepted.
TEST_F(SettingsFile, AScreenSizeAboveTheLargestDisplayIsNoSizeGiven) {
    struct Case { int32_t width, height; int wantWidth, wantHeight; };
    const Case cases[] = {
        {16384, 16384, 16384, 16384}, {1600, 900, 1600, 900}, {16385, 900, 0, 0}, {1600, 16385, 0, 0},
        {2147483647, 2147483647, 0, 0}, {-5, 900, 0, 900},  // a negative side alone, as before
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> b = buildSettingsFile();
        putInt(b, 118, c.width);
        putInt(b, 122, c.height);
        putFile(b);
        createRunState();
        readSettings();
        EXPECT_EQ(screenWidth, c.wantWidth) << c.width << " x " << c.height;
        EXPECT_EQ(screenHeight, c.wantHeight) << c.width << " x " << c.height;
    }
}

// Stored stations below 5 go to station 1 facing east, those from 5 up to station 8 with eastbound
// 0: 4 gives 1 and 1, 5 gives 8 and 0, 200 gives 8 and 0. The dispatcher and mail blocks follow
// this even while gameMode is play, but startStation only in a scored mode; in play it keeps a 3.
TEST_F(SettingsFile, ScoredModesKeepToTheTerminals) {
    struct Case { int offset; uint8_t station; int gameModeByte; uint8_t wantStation, wantEast; };
    // Dispatcher block 154/155, MailTrain block 161/162, RunSetup 140/141 in a scored mode.
    const Case cases[] = {
        {154, 3, kModePlay, 1, 1}, {154, 6, kModePlay, 8, 0}, {154, 0, kModePlay, 1, 1}, {154, 200, kModePlay, 8, 0},
        {161, 4, kModePlay, 1, 1}, {161, 5, kModePlay, 8, 0},
        {140, 4, kModeDispatcher, 1, 1}, {140, 7, kModeMailTrain, 8, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> b = buildSettingsFile();
        b[c.offset] = c.station;
        b[c.offset + 1] = 7;  // an eastbound byte that the rule replaces
        b[139] = static_cast<uint8_t>(c.gameModeByte);
        putFile(b);
        createRunState();
        readSettings();
        // A new offset among the cases needs its own branch here, as anything but 154 and 161 is
        // checked against startStation.
        const Byte* st = c.offset == 154 ? &dispBlock.station : c.offset == 161 ? &mailBlock.station : &startStation;
        const Byte* east = c.offset == 154 ? &dispBlock.eastbound : c.offset == 161 ? &mailBlock.eastbound : &startEastbound;
        EXPECT_EQ(*st, c.wantStation) << c.offset << " station " << int(c.station);
        EXPECT_EQ(*east, c.wantEast) << c.offset << " station " << int(c.station);
    }
}

TEST_F(SettingsFile, TwoWritesGiveTheSameFile) {
    setDistinctSettings();
    writeSettingsAndGame();
    std::vector<uint8_t> first = fileBytes();
    writeSettingsAndGame();
    EXPECT_EQ(fileBytes(), first);
    EXPECT_EQ(first.size(), 3260u);
}

// The new content has 3,260 bytes, so a limit of 1,000 lets the write begin but not finish. The
// old file holds width 1600 and the new content 640, which tells them apart at the end.
TEST_F(SettingsFile, FailedWriteKeepsTheOldFile) {
    setDistinctSettings();
    writeSettingsAndGame();
    const std::vector<uint8_t> before = fileBytes();

    // A write that stops part of the way: the file-size limit cuts it after 1,000 bytes.
    createRunState();
    screenWidth = 640;
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    // Going over the limit raises SIGXFSZ, whose default action ends the process. When it is
    // ignored, the write fails with an error instead, and the writer can return false.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool ok = writeSettingsFileBytes(buildSettingsFile());
    // The limit and the signal handling hold for the whole process, so both are restored before
    // the checks read or print anything.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    EXPECT_EQ(fileBytes(), before);

    // Only the file itself is left in the folder: no half-written temporary beside it.
    int entries = 0;
    // A leftover under another name would pass the content check above, so the entries are counted
    // too.
    for (const auto& e : std::filesystem::directory_iterator(settingsFolder())) { (void)e; ++entries; }
    EXPECT_EQ(entries, 1);

    // And what is kept still reads as the old settings.
    createRunState();
    readSettings();
    EXPECT_EQ(screenWidth, 1600);
}

namespace {

// A write that the file-size limit cuts after 1,000 bytes; returns what it printed.
std::string cutWrite() {
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 1000;
    ::testing::internal::CaptureStderr();
    // An ASSERT macro returns without a value and cannot be used in a function that returns a
    // string. ADD_FAILURE records the failure and goes on, so the limit, the handler and the
    // captured stderr are still put back below.
    if (setrlimit(RLIMIT_FSIZE, &small) != 0) ADD_FAILURE() << "cannot limit the file size";
    bool ok = writeSettingsFileBytes(buildSettingsFile());
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ok);
    return said;
}

}  // namespace

// After the delete there is nothing to keep: the message must not mention an old file, and the
// failed write must not leave a part of the new one under the settings name.
TEST_F(SettingsFile, AFailedWriteSaysTheOldFileIsKeptOnlyWhenThereIsOne) {
    writeSettingsAndGame();
    std::string said = cutWrite();
    EXPECT_NE(said.find("cannot write the settings file " + settingsFilePath()), std::string::npos) << said;
    EXPECT_NE(said.find("the old file is kept"), std::string::npos) << said;

    ASSERT_TRUE(DeleteFile(settingsFilePath()));
    said = cutWrite();
    EXPECT_NE(said.find("cannot write the settings file " + settingsFilePath()), std::string::npos) << said;
    EXPECT_EQ(said.find("old file"), std::string::npos) << said;
    EXPECT_EQ(FileType(settingsFilePath()), FILETYPE_NONE);
}

// Each content lacks the marker in another way: full length with one repeated value, a few bytes,
// more than full length starting with the right bracket, and a text whose first line is another
// word in brackets.
TEST_F(SettingsFile, ForeignFilesChangeNothing) {
    std::vector<std::vector<uint8_t>> foreign = {
        std::vector<uint8_t>(3260, 0xFF),
        std::vector<uint8_t>{'P', 'K', 3, 4, 0, 0},
        std::vector<uint8_t>(5000, '['),
    };
    std::string text = "[Settings]\nwidth=1024\n";
    foreign.emplace_back(text.begin(), text.end());
    for (const auto& f : foreign) {
        putFile(f);
        createRunState();
        readSettings();
        EXPECT_EQ(screenWidth, 0);
        EXPECT_EQ(zoomLevel, 4);
        EXPECT_EQ(gameMode, kModePlay);
        // The foreign file itself is left as it was.
        EXPECT_EQ(fileBytes(), f);
    }
}
