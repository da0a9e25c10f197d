/*
 * Drives the full-screen dialog with simulated clicks and keys and checks the display size and
 * driver it leaves in the run state. Each test fills the list of modes, sets the size or driver in
 * force, opens the dialog and pumps its events until the handler reports the screen finished. The
 * size changes only when the dialog is accepted, the driver at the click itself, and neither
 * reaches the settings file until something else writes it. The mode list and the chosen values
 * are globals, so loops set them again for each pass.
 */
#include <string>
#include <vector>

#include "core/settings_file.h"
#include "frontend/full_screen_dialog.h"
#include "frontend_fixture.h"

namespace {

bool dialog(int id, Gadget* source) { return handleFullScreenEvent(id, source); }

// Fills the two parallel lists and sets modeCount to the highest index, not the number of modes:
// four modes give 3 and an empty list gives -1. The size is cast to int before the subtraction, so
// the empty case does not wrap around.
void listModes(const std::vector<std::pair<int, int>>& modes) {
    modeWidth.clear();
    modeHeight.clear();
    for (auto [w, h] : modes) {
        modeWidth.push_back(w);
        modeHeight.push_back(h);
    }
    modeCount = int(modes.size()) - 1;
}

const std::vector<std::pair<int, int>> kModes = {{1920, 1080}, {1600, 900}, {1280, 1024}, {1024, 768}};

}  // namespace

class FullScreenDialog : public FrontEnd {
protected:
    void SetUp() override {
        FrontEnd::SetUp();
        // The modes go in after the base set-up, so nothing createRunState does there can replace
        // them.
        listModes(kModes);
    }
};

TEST_F(FullScreenDialog, ListsTheAcceptedModesWidestFirst) {
    const FullScreenGadgets& d = openFullScreenDialog(1080);
    ASSERT_EQ(CountGadgetItems(d.modeList), 4);
    // The list box holds its entries as row labels; the one shown selected is read back by index.
    const char* texts[] = {"1920 x 1080", "1600 x 900", "1280 x 1024", "1024 x 768"};
    // OK closes the dialog, so each pass ends by opening it again for the next row. The loop keeps
    // reading d after that, which relies on every opening filling the same gadget record. The
    // dialog opened by the last pass is the one freed below.
    for (int i = 0; i < 4; ++i) {
        SelectGadgetItem(d.modeList, i);
        GuiClick(d.ok);
        ASSERT_TRUE(pump(dialog));
        EXPECT_EQ(std::to_string(screenWidth) + " x " + std::to_string(screenHeight), texts[i]);
        handOver(ScreenNone);
        openFullScreenDialog(1080);
    }
    FreeGadget(d.window);
}

TEST_F(FullScreenDialog, PreselectsTheModeInForce) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> modes;
        int width, height;
        // Expected row, counted from 0. Width and height must both match: 1280 x 900 finds no
        // partner in 1280 x 1024 and falls back to row 0. When a size is listed twice the later
        // row wins, so 1600 x 900 at rows 1 and 2 gives 2.
        int selected;
    };
    const Case cases[] = {
        {"in the list", kModes, 1280, 1024, 2},
        {"the last entry", kModes, 1024, 768, 3},
        {"width matches only", kModes, 1280, 900, 0},
        {"not listed", kModes, 800, 600, 0},
        {"no size yet", kModes, 0, 0, 0},
        {"listed twice: the last", {{1920, 1080}, {1600, 900}, {1600, 900}}, 1600, 900, 2},
        {"one mode", {{1024, 768}}, 1024, 768, 0},
    };
    for (const Case& c : cases) {
        listModes(c.modes);
        screenWidth = c.width;
        screenHeight = c.height;
        const FullScreenGadgets& d = openFullScreenDialog(1080);
        EXPECT_EQ(SelectedGadgetItem(d.modeList), c.selected) << c.name;
        // Enter at once takes the preselected entry: the size in force when listed, else the widest.
        GuiPressKey(d.window, VK_RETURN);
        EXPECT_TRUE(pump(dialog)) << c.name;
        EXPECT_EQ(pendingScreen(), ScreenTitle) << c.name;
        EXPECT_EQ(screenWidth, c.modes[size_t(c.selected)].first) << c.name;
        EXPECT_EQ(screenHeight, c.modes[size_t(c.selected)].second) << c.name;
        handOver(ScreenNone);
    }
}

TEST_F(FullScreenDialog, OkAndTheCloseBoxApplyTheSelectedEntry) {
    for (bool closeBox : {false, true}) {
        // Set again on each pass, because the pass before has left 1024 x 768 in force.
        screenWidth = 1920;
        screenHeight = 1080;
        const FullScreenGadgets& d = openFullScreenDialog(1080);
        SelectGadgetItem(d.modeList, 3);
        ASSERT_FALSE(pump(dialog)) << "a selection alone changes nothing";
        EXPECT_EQ(screenWidth, 1920);
        if (closeBox) GuiRequestClose(d.window);
        else GuiClick(d.ok);
        EXPECT_TRUE(pump(dialog));
        EXPECT_EQ(pendingScreen(), ScreenTitle);
        EXPECT_EQ(screenWidth, 1024) << closeBox;
        EXPECT_EQ(screenHeight, 768) << closeBox;
        EXPECT_TRUE(fileBytes().empty()) << "the dialog writes nothing";
        handOver(ScreenNone);
    }
}

TEST_F(FullScreenDialog, EmptyListKeepsTheSizeInForce) {
    // With no rows there is no entry to take, so OK still finishes the dialog but must leave 1366
    // x 768 alone.
    listModes({});
    screenWidth = 1366;
    screenHeight = 768;
    const FullScreenGadgets& d = openFullScreenDialog(1080);
    EXPECT_EQ(CountGadgetItems(d.modeList), 0);
    GuiClick(d.ok);
    EXPECT_TRUE(pump(dialog));
    EXPECT_EQ(screenWidth, 1366);
    EXPECT_EQ(screenHeight, 768);
}

TEST_F(FullScreenDialog, DriverShownAndWrittenToTheFile) {
    struct Case {
        const char* name;
        Byte stored;
        bool directX, openGL;     // shown at opening
        // A pointer to member lets the table name a button before any dialog is open; it is
        // applied to the open dialog's gadgets below.
        Gadget* FullScreenGadgets::*click;  // nullptr: no click
        Byte after;
    };
    // A stored 1 shows DirectX, 3 shows OpenGL, and the other values tried here show neither.
    // Without a click the byte survives OK unchanged, so 2 stays 2, while a click on DirectX turns
    // 7 into 1.
    const Case cases[] = {
        {"DirectX stays", 1, true, false, nullptr, 1},
        {"OpenGL stays", 3, false, true, nullptr, 3},
        {"to OpenGL", 1, true, false, &FullScreenGadgets::openGL, 3},
        {"to DirectX", 3, false, true, &FullScreenGadgets::directX, 1},
        {"other value stays", 2, false, false, nullptr, 2},
        {"zero stays", 0, false, false, nullptr, 0},
        {"other value to DirectX", 7, false, false, &FullScreenGadgets::directX, 1},
        {"DirectX clicked again", 1, true, false, &FullScreenGadgets::directX, 1},
    };
    for (const Case& c : cases) {
        useDirect3D = c.stored;
        const FullScreenGadgets& d = openFullScreenDialog(1080);
        EXPECT_EQ(GadgetSelected(d.directX), c.directX) << c.name;
        EXPECT_EQ(GadgetSelected(d.openGL), c.openGL) << c.name;
        if (c.click) {
            GuiClick(d.*c.click);
            EXPECT_FALSE(pump(dialog)) << c.name;
            EXPECT_EQ(useDirect3D, c.after) << c.name << ": in force at once";
        }
        GuiClick(d.ok);
        EXPECT_TRUE(pump(dialog)) << c.name;
        EXPECT_EQ(useDirect3D, c.after) << c.name;
        handOver(ScreenNone);
        writeSettingsAndGame();  // the next write takes the choice along
        std::vector<uint8_t> b = fileBytes();
        ASSERT_EQ(b.size(), 3260u);
        // Byte 126 of the settings file holds useDirect3D.
        EXPECT_EQ(b[126], c.after) << c.name;
    }
}

TEST_F(FullScreenDialog, LayoutFollowsTheDesktopHeight) {
    struct Case {
        int desktop, window;
    };
    // The window is 576 high unless the desktop is lower: 1080 gives 576, and 500 gives 500. The
    // list and the OK button follow the height: at 576 the list is 414 high and OK sits at 496, at
    // 500 they are 338 and 420.
    for (Case c : {Case{1080, 576}, Case{576, 576}, Case{500, 500}}) {
        const FullScreenGadgets& d = openFullScreenDialog(c.desktop);
        // Pending GUI work runs first, so the geometry is read after the toolkit has laid the
        // window out.
        GuiProcessPending();
        const int h = c.window;
        struct Box {
            const char* name;
            Gadget* g;
            int x, y, w, hh;
        };
        // The radio buttons' positions count from the driver panel that holds them, not from the
        // window.
        const Box boxes[] = {
            {"list", d.modeList, 40, 110, 300, h - 162},
            {"driver panel", d.driverPanel, 436, 68, 280, 420},
            {"DirectX", d.directX, 0, 80, 240, 30},
            {"OpenGL", d.openGL, 0, 180, 280, 30},
            {"OK", d.ok, 590, h - 80, 80, 30},
        };
        int x, y, w, hh;
        ASSERT_TRUE(GadgetGeometry(d.window, x, y, w, hh));
        EXPECT_EQ(w, 700);
        EXPECT_EQ(hh, h) << c.desktop;
        EXPECT_EQ(GadgetText(d.window), "");
        for (const Box& b : boxes) {
            ASSERT_TRUE(GadgetGeometry(b.g, x, y, w, hh)) << b.name;
            EXPECT_EQ(x, b.x) << b.name << " " << c.desktop;
            EXPECT_EQ(y, b.y) << b.name << " " << c.desktop;
            EXPECT_EQ(w, b.w) << b.name << " " << c.desktop;
            EXPECT_EQ(hh, b.hh) << b.name << " " << c.desktop;
        }
        FreeGadget(d.window);
    }
}

TEST_F(FullScreenDialog, SystemEndQuitsWithoutApplyingOrSaving) {
    optSaveOnQuit = 1;
    screenWidth = 1920;
    screenHeight = 1080;
    const FullScreenGadgets& d = openFullScreenDialog(1080);
    // Row 3 is 1024 x 768; it is selected but never accepted, so the width must still be 1920
    // after the program ends.
    SelectGadgetItem(d.modeList, 3);
    PostEvent(EVENT_APPTERMINATE);
    expectProgramEnds(dialog);
    EXPECT_EQ(screenWidth, 1920);
    EXPECT_TRUE(fileBytes().empty());
    EXPECT_EQ(pendingScreen(), ScreenNone);
}
