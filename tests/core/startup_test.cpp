/*
 * Checks what prepareRunState leaves behind at a start, and what stopSoundChannels and quitProgram
 * do at the end. The start tests work in a private data folder: a settings file, if there is one,
 * must be on disk before prepareRunState runs, and the run-state globals and the file size are
 * read afterwards. The quit tests need no folder; they look at the sound channels and at the exit
 * code.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/assets.h"
#include "core/data_folder.h"
#include "core/run_state.h"
#include "core/settings_file.h"
#include "core/startup.h"
#include "platform/platform.h"
#include "sim/sim_state.h"
#include "tests/core/data_home_fixture.h"

namespace {

class StartUp : public DataHomeTest {
protected:
    void SetUp() override {
        DataHomeTest::SetUp();
        viewTrainPos = 0;  // as at the start of a process (the run state's reset leaves it)
    }
    std::string expectedFolder() const { return root + "/Kelderon/" + StripDirAndExt(ExecutablePath()) + "/Data"; }
};

}  // namespace

TEST_F(StartUp, FirstStartOnAFreshMachine) {
    prepareRunState();
    EXPECT_EQ(settingsFolder(), expectedFolder());
    EXPECT_EQ(FileSize(expectedFolder() + "/RV4prefsD"), 0);
    // The initial settings, with the two options that the packed bytes carry off.
    EXPECT_EQ(optLocoSmoke, 1); EXPECT_EQ(optWeather, 1);
    EXPECT_EQ(optCarShadows, 0); EXPECT_EQ(optDayNight, 0);
    EXPECT_EQ(screenWidth, 0);
    EXPECT_EQ(newGameRequest, 1);
    EXPECT_EQ(carsTotal, 4);
    EXPECT_EQ(makerFolder, "Kelderon");
}

TEST_F(StartUp, CarsTotalIgnoresTheStoredCarCounts) {
    // An ofstream creates a file but no folders, so the folder has to exist before the settings
    // are written into it.
    std::filesystem::create_directories(expectedFolder());
    createRunState();
    passCars = 9; freightCars = 9; screenWidth = 1111; screenHeight = 555;
    std::vector<uint8_t> b = buildSettingsFile();
    { std::ofstream(expectedFolder() + "/RV4prefsD", std::ios::binary).write(reinterpret_cast<const char*>(b.data()), 3260); }
    prepareRunState();
    EXPECT_EQ(passCars, 9);
    EXPECT_EQ(freightCars, 9);
    // The stored counts add up to 18, yet the total stays at its initial 4.
    EXPECT_EQ(carsTotal, 4);
    EXPECT_EQ(screenWidth, 1111);  // a stored size stays, listed mode or not
    EXPECT_EQ(FileSize(expectedFolder() + "/RV4prefsD"), 3260);
}

TEST(QuitProgram, StopsEveryChannelButTheCouplingBump) {
    UseRecordingAudio();
    Sound* loop = SoundFromSamples(std::vector<short>(4410, 1000), 44100, true);
    for (int i = 1; i <= 12; ++i) {
        // Channel 8 is left null, so stopSoundChannels also has to cope with a channel that was
        // never allocated.
        if (i == 8) { chan[i] = nullptr; continue; }
        chan[i] = AllocChannel();
        PlaySound(loop, chan[i]);
        ASSERT_TRUE(GetChannelState(chan[i]).playing) << i;
    }
    stopSoundChannels();
    for (int i = 1; i <= 11; ++i) {
        if (i == 8) continue;
        EXPECT_FALSE(GetChannelState(chan[i]).playing) << "channel " << i;
    }
    EXPECT_TRUE(GetChannelState(chan[12]).playing);
}

TEST(QuitProgram, EndsWithZero) {
    // EXPECT_EXIT runs the statement in a child process, so ending the program does not end the
    // test run.
    EXPECT_EXIT(quitProgram(), ::testing::ExitedWithCode(0), "");
}
