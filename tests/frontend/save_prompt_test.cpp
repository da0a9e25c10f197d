/*
 * Checks what each answer to the save prompt leaves in the file before the program ends. A test
 * places the live game at a known position, answers through the real window, and reads the
 * position back from the file bytes, so a live and a stored game can be told apart.
 */
#include "core/saved_game.h"
#include "frontend/save_prompt.h"
#include "frontend_fixture.h"
#include "sim/sim_state.h"

namespace {

// Never reports a close: an answer ends the program by throwing ProgramExit out of pump.
bool prompt(int id, Gadget* source) {
    handleSavePromptEvent(id, source);
    return false;
}

void liveGameAt(float pos) {
    currentTrain = 1;
    viewTrainPos = pos;
    vehPos[1] = pos;
}

// Lowest byte first: 1500 is stored as 220, 5, 0, 0. The top byte is made unsigned before the
// shift so that it cannot overflow a signed int.
int32_t storedPos(const std::vector<uint8_t>& b) {
    return static_cast<int32_t>(b[189] | b[190] << 8 | b[191] << 16 | static_cast<uint32_t>(b[192]) << 24);
}

}  // namespace

class SavePrompt : public FrontEnd {
protected:
    // Answers the prompt; every answer must end the program with 0.
    void answer(void (*act)(const SavePromptGadgets&)) {
        const SavePromptGadgets& p = openSavePrompt();
        EXPECT_EQ(GadgetText(p.question), "SAVE Game before Quitting?");
        act(p);
        expectProgramEnds(prompt);
    }
};

TEST_F(SavePrompt, YesAndEnterSaveTheLiveGame) {
    for (bool enter : {false, true}) {
        delays.clear();
        putFile({});
        liveGameAt(1500);
        // The plus turns each lambda into a plain function pointer, giving both branches one type.
        answer(enter ? +[](const SavePromptGadgets& p) { GuiPressKey(p.window, VK_RETURN); }
                     : +[](const SavePromptGadgets& p) { GuiClick(p.yes); });
        std::vector<uint8_t> b = fileBytes();
        ASSERT_EQ(b.size(), 3260u);
        EXPECT_EQ(storedPos(b), 1500);
        EXPECT_EQ(delays, std::vector<int>{200});
    }
}

// The file must end up mixed: position 900 from the stored game, width 1234 from the live
// settings.
TEST_F(SavePrompt, NoKeepsTheStoredGameAndTakesTheNewSettings) {
    liveGameAt(900);
    writeSettingsAndGame();  // the stored game stands at 900
    liveGameAt(2500);
    screenWidth = 1234;
    answer([](const SavePromptGadgets& p) { GuiClick(p.no); });
    std::vector<uint8_t> b = fileBytes();
    ASSERT_EQ(b.size(), 3260u);
    EXPECT_EQ(storedPos(b), 900);
    EXPECT_EQ(b[118] | b[119] << 8, 1234);
    EXPECT_EQ(delays, (std::vector<int>{200, 200}));
}

TEST_F(SavePrompt, NoWithoutAStoredGameWritesTheLiveOne) {
    liveGameAt(2500);
    answer([](const SavePromptGadgets& p) { GuiClick(p.no); });
    std::vector<uint8_t> b = fileBytes();
    ASSERT_EQ(b.size(), 3260u);
    EXPECT_EQ(storedPos(b), 2500);
}

TEST_F(SavePrompt, ClosingOrTheSystemEndWritesNothing) {
    const std::vector<uint8_t> old = {'o', 'l', 'd'};
    for (bool system : {false, true}) {
        putFile(old);
        // Only a write could carry this to the file, and neither ending makes one.
        optCarShadows = 0;  // a change since the last write, to be lost
        answer(system ? +[](const SavePromptGadgets&) { PostEvent(EVENT_APPTERMINATE); }
                      : +[](const SavePromptGadgets& p) { GuiRequestClose(p.window); });
        EXPECT_EQ(fileBytes(), old);
        EXPECT_TRUE(delays.empty());
    }
}

TEST_F(SavePrompt, EscHasNoButton) {
    putFile({});
    const SavePromptGadgets& p = openSavePrompt();
    GuiPressKey(p.window, VK_ESCAPE);
    // A throw would mean that Esc had answered the prompt.
    EXPECT_NO_THROW(pump(prompt));
    EXPECT_EQ(fileBytes().size(), 0u);
    FreeGadget(p.window);
}
