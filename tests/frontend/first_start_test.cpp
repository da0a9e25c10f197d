// A first start on a fresh machine through to QUIT and NO, then the next start.
#include "core/saved_game.h"
#include "frontend/save_prompt.h"
#include "frontend/title_screen.h"
#include "frontend_fixture.h"

TEST_F(FrontEnd, FirstStartQuitNoWritesTheDefaultsAndTheNextStartReadsThem) {
    // A fresh data folder under a new XDG_DATA_HOME.
    std::string fresh = root + "/fresh";
    setenv("XDG_DATA_HOME", fresh.c_str(), 1);
    prepareRunState();
    ASSERT_EQ(FileSize(settingsFilePath()), 0);
    const std::vector<uint8_t> defaults = buildSettingsFile();

    const TitleGadgets& t = openTitleScreen();
    GuiClick(t.quit);
    ASSERT_TRUE(pump([](int id, Gadget* s) { return handleTitleEvent(id, s); }));
    ASSERT_EQ(pendingScreen(), ScreenSavePrompt);
    handOver(ScreenNone);

    const SavePromptGadgets& p = openSavePrompt();
    GuiClick(p.no);
    EXPECT_THROW(pump([](int id, Gadget* s) { handleSavePromptEvent(id, s); return false; }), ProgramExit);

    std::vector<uint8_t> written = fileBytes();
    ASSERT_EQ(written.size(), 3260u);
    EXPECT_EQ(written, defaults);
    EXPECT_EQ(written[136], 1);  // smoke on, shadows off
    EXPECT_EQ(written[137], 1);  // weather on, day and night off
    EXPECT_EQ(written[188], 1);  // a new game at the next run
    // No game has been placed yet: the game block holds nothing but zeros (no driven train either).
    std::vector<size_t> nonZero;
    for (size_t i = kSavedGameStart; i < written.size(); ++i)
        if (written[i] != 0) nonZero.push_back(i);
    EXPECT_EQ(nonZero, std::vector<size_t>{}) << "offsets of non-zero bytes in the game block";

    // The next start reads the settings back as they were (a loaded game comes back braked and on
    // the rails, so only the settings are compared byte for byte).
    prepareRunState();
    const std::vector<uint8_t> reread = buildSettingsFile();
    EXPECT_EQ(std::vector<uint8_t>(reread.begin(), reread.begin() + kSavedGameStart),
              std::vector<uint8_t>(written.begin(), written.begin() + kSavedGameStart));
    EXPECT_EQ(newGameRequest, 1);
}
