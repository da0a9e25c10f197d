/*
 * Opens the Controls and Help text windows under a real GUI and checks their layout, the part of
 * the picture they show and the ways they end. The fixture first registers single-coloured PNG
 * files under the names of the two pictures, so a test can tell picture from background by one
 * pixel's colour. The tests take the expected sizes from one table, kKinds, and feed queued events
 * to the window's handler through the base fixture's pump. Closing a window must lead to the
 * title, while a terminate event must end the program, which arrives here as a ProgramExit
 * exception.
 */
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <unistd.h>

#include "frontend/text_windows.h"
#include "frontend_fixture.h"

namespace {

bool textWindow(int id, Gadget* source) { return handleTextWindowEvent(id, source); }

const int kPicR = 200, kPicG = 40, kPicB = 160;

// The two pictures the windows load, stood in for by plain ones of the real sizes (the test
// program holds no generated pictures).
void registerPictures() {
    // RegisterIncbin gets a pointer into these vectors, so they are static and filled once, which
    // keeps the bytes in place after the function returns.
    static std::vector<uint8_t> files[2];
    // SetUp calls this before each test, but the files are written and registered only once per
    // process.
    static bool done = false;
    if (done) return;
    done = true;
    const struct { const char* name; int w, h; } pics[] = {
        {"Grafix/ControlsText.png", 816, 1056}, {"Grafix/HelpText5.png", 850, 5600}};
    for (int i = 0; i < 2; ++i) {
        Pixmap pm;
        pm.width = pics[i].w;
        pm.height = pics[i].h;
        pm.pixels.assign(size_t(pm.width) * pm.height, PackRGBA(kPicR, kPicG, kPicB));
        // One name per process: test runs side by side must not read each other's half-written file.
        std::string path = "/tmp/rv_textwin_" + std::to_string(getpid()) + "_" + std::to_string(i) + ".png";
        ASSERT_TRUE(SavePixmapPNG(pm, path));
        std::ifstream in(path, std::ios::binary);
        files[i].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        std::remove(path.c_str());
        ASSERT_TRUE(RegisterIncbin(pics[i].name, files[i].data(), files[i].size()));
    }
}

// An exact match of the three colour channels: a pixel blended with something else at an edge does
// not count as picture.
bool isPicture(uint32_t p) { return PixelR(p) == kPicR && PixelG(p) == kPicG && PixelB(p) == kPicB; }

// What one window is expected to show. The area is the visible page, which can be smaller than the
// picture: Help shows 816 by 5460 of 850 by 5600, Controls 816 by 1050 of 816 by 1056. The grey
// flag tells whether the strip below the scroll panel is 200, 200, 200.
struct Kind {
    const char* name;
    TextWindowKind kind;
    const char* caption;
    int areaW, areaH;
    bool grey;
};
const Kind kKinds[] = {
    {"Controls", TextControls, "Controls Text", 816, 1050, true},
    {"Help", TextHelp, "Help Text", 816, 5460, false},
};

}  // namespace

class TextWindows : public FrontEnd {
protected:
    // A skip in the base set-up returns only from that function, so the pictures are registered
    // even without a display; gtest then leaves out the test body.
    void SetUp() override {
        FrontEnd::SetUp();
        registerPictures();
    }
};

TEST_F(TextWindows, LayoutAndPicture) {
    for (const Kind& k : kKinds) {
        for (int desktop : {1080, 768}) {
            const TextWindowGadgets& t = openTextWindow(k.kind, desktop);
            GuiProcessPending();
            // The window is 20 lower than the desktop: 1080 gives 1060, with a panel of 1010 and
            // Close at y 995; 768 gives 748, 698 and 683.
            const int h = desktop - 20;
            EXPECT_EQ(GadgetText(t.window), k.caption);
            int x, y, w, hh;
            ASSERT_TRUE(GadgetGeometry(t.window, x, y, w, hh));
            EXPECT_EQ(w, 842) << k.name;
            EXPECT_EQ(hh, h) << k.name;
            struct Box {
                const char* name;
                Gadget* g;
                int x, y, w, h;
            };
            // Close is 30 high and starts 15 above the panel's lower edge, so it lies half over
            // the panel and half over the strip below.
            const Box boxes[] = {
                {"scroll panel", t.scroller, 0, 0, 842, h - 50},
                {"page", t.page, 0, 0, k.areaW, k.areaH},
                {"Close", t.close, 712, h - 65, 100, 30},
            };
            for (const Box& b : boxes) {
                ASSERT_TRUE(GadgetGeometry(b.g, x, y, w, hh)) << b.name;
                EXPECT_EQ(x, b.x) << k.name << " " << b.name << " " << desktop;
                EXPECT_EQ(y, b.y) << k.name << " " << b.name << " " << desktop;
                EXPECT_EQ(w, b.w) << k.name << " " << b.name << " " << desktop;
                EXPECT_EQ(hh, b.h) << k.name << " " << b.name << " " << desktop;
            }
            // The scroll bars reach exactly the page.
            EXPECT_EQ(ClientWidth(t.scroller), k.areaW) << k.name;
            EXPECT_EQ(ClientHeight(t.scroller), k.areaH) << k.name;
            EXPECT_EQ(GadgetText(t.close), "Close");

            Pixmap shot;
            ASSERT_TRUE(GuiSnapshot(t.window, shot));
            EXPECT_TRUE(isPicture(shot.at(10, 10))) << k.name << ": the picture from the top-left";
            EXPECT_TRUE(isPicture(shot.at(813, 300))) << k.name;
            // The page ends at x 816, so 813 is still inside and 820 is not. The Help picture is
            // 850 wide and would reach 820 if the page did not cut it.
            EXPECT_FALSE(isPicture(shot.at(820, 300))) << k.name << ": cut at the page's right edge";
            // 10 above the window's lower edge is below both the panel, which ends at h - 50, and
            // Close, which ends at h - 35. The masks below drop the top byte of the packed pixel,
            // so only the other three are compared.
            uint32_t strip = shot.at(20, h - 10);
            if (k.grey) EXPECT_EQ(strip & 0xFFFFFFu, PackRGBA(200, 200, 200) & 0xFFFFFFu) << k.name;
            else EXPECT_NE(strip & 0xFFFFFFu, PackRGBA(200, 200, 200) & 0xFFFFFFu) << k.name;
            FreeGadget(t.window);
        }
    }
}

TEST_F(TextWindows, CloseEnterAndTheCloseBoxOpenTheTitle) {
    enum Way { kClose, kEnter, kCloseBox };
    for (const Kind& k : kKinds) {
        for (Way way : {kClose, kEnter, kCloseBox}) {
            const TextWindowGadgets& t = openTextWindow(k.kind, 1080);
            // Runs the events left from opening first, and makes sure that none of them closes the
            // window before the action under test.
            ASSERT_FALSE(pump(textWindow));
            if (way == kClose) GuiClick(t.close);
            if (way == kEnter) GuiPressKey(t.window, VK_RETURN);
            if (way == kCloseBox) GuiRequestClose(t.window);
            EXPECT_TRUE(pump(textWindow)) << k.name << " " << way;
            EXPECT_EQ(pendingScreen(), ScreenTitle) << k.name << " " << way;
            handOver(ScreenNone);
        }
    }
    EXPECT_TRUE(fileBytes().empty());
}

TEST_F(TextWindows, SystemEndActsAsOnTheTitle) {
    // A termination signal ends the program here too, saving only with " SAVE on QUIT".
    for (const Kind& k : kKinds) {
        for (Byte save : {Byte{0}, Byte{1}}) {
            // Starting from an empty file, the size alone tells whether the handler saved: 3260
            // bytes with the option on, 0 without.
            putFile({});
            optSaveOnQuit = save;
            const TextWindowGadgets& t = openTextWindow(k.kind, 1080);
            PostEvent(EVENT_APPTERMINATE);
            expectProgramEnds(textWindow);
            EXPECT_EQ(fileBytes().size(), save ? 3260u : 0u) << k.name;
            EXPECT_EQ(pendingScreen(), ScreenNone) << k.name << ": the title is not reopened";
            // The exception leaves the handler early, so the window is freed here before the next
            // case opens its own.
            FreeGadget(t.window);
        }
    }
}
