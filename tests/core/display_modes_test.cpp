// The list of full-screen modes and the narrow-screen refusal, from crafted mode lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/display_modes.h"
#include "core/run_state.h"
#include "core/startup.h"
#include "platform/gui.h"

namespace {

struct Mode { int w, h, d; };

// Builds modes from width, height and depth alone; the refresh rate is 60 throughout, so it cannot
// decide a result.
std::vector<GraphicsMode> modes(std::initializer_list<Mode> list) {
    std::vector<GraphicsMode> out;
    for (const Mode& m : list) out.push_back({m.w, m.h, m.d, 60});
    return out;
}

const GraphicsMode kDesktop{1920, 1080, 24, 60};

// Reads the accepted modes back from the globals as text, so a mismatch prints readably. modeCount
// is the index of the last entry and not a count, hence the <=: two modes give modeCount 1.
std::vector<std::string> listed() {
    std::vector<std::string> out;
    for (int i = 0; i <= modeCount; ++i)
        out.push_back(std::to_string(modeWidth[i]) + "x" + std::to_string(modeHeight[i]) + "x" +
                      std::to_string(modeDepth[i]));
    return out;
}

class DisplayModes : public ::testing::Test {
protected:
    void SetUp() override { createRunState(); }
};

TEST_F(DisplayModes, FilterSortAndDeduplicate) {
    struct Case { const char* name; std::vector<GraphicsMode> input; std::vector<std::string> expected; };
    // The bounds on width exclude both ends: 1000 and 2000 are refused, 1001 and 1999 kept. Only
    // depths 24 and 32 pass. Order is by width and then height, both descending, and the first
    // entry of a size wins, so 1600x900 keeps 24 although 32 follows. In the last row the mode of
    // height 20 sorts second and ends the list there, which also drops 1200x800.
    const Case cases[] = {
        {"example list",
         modes({{1280, 800, 32}, {1024, 768, 32}, {1280, 1024, 32}, {1280, 1024, 24}}),
         {"1280x1024x32", "1280x800x32", "1024x768x32"}},
        {"width bounds", modes({{1000, 700, 32}, {1001, 700, 32}, {1999, 900, 32}, {2000, 900, 32}}),
         {"1999x900x32", "1001x700x32"}},
        {"depth bounds", modes({{1024, 768, 16}, {1152, 864, 24}, {1280, 960, 32}, {1400, 1050, 20}}),
         {"1280x960x32", "1152x864x24"}},
        {"first of a size keeps its depth", modes({{1600, 900, 24}, {1600, 900, 32}}), {"1600x900x24"}},
        {"a refused mode is overwritten", modes({{1280, 720, 32}, {640, 480, 32}, {1366, 768, 32}}),
         {"1366x768x32", "1280x720x32"}},
        {"taller first among equal widths", modes({{1280, 720, 32}, {1280, 1024, 32}, {1280, 800, 32}}),
         {"1280x1024x32", "1280x800x32", "1280x720x32"}},
        {"a height of 20 or less cuts the list", modes({{1400, 900, 32}, {1300, 20, 32}, {1200, 800, 32}}),
         {"1400x900x32"}},
    };
    for (const Case& c : cases) {
        // SetUp runs once per test, not per row, so the globals are reset here to keep one row's
        // list out of the next.
        createRunState();
        ASSERT_TRUE(listDisplayModes(c.input, kDesktop)) << c.name;
        EXPECT_EQ(listed(), c.expected) << c.name;
    }
}

TEST_F(DisplayModes, NarrowScreensAreRefused) {
    struct Case { const char* name; int desktopWidth; std::vector<GraphicsMode> input; bool ok; };
    // Either a desktop or a widest mode below 1020 is enough to refuse. The widest is taken from
    // the raw input, before filtering: 1020 at depth 8 passes although that depth is not listable,
    // and 2048 passes although it is too wide to list.
    const Case cases[] = {
        {"desktop 1020", 1020, modes({{1280, 1024, 32}}), true},
        {"desktop 1019", 1019, modes({{1280, 1024, 32}}), false},
        {"widest mode 1019", 1920, modes({{1019, 768, 32}, {800, 600, 32}}), false},
        {"widest mode 1020 of any depth", 1920, modes({{1020, 768, 8}}), true},
        {"refused 2048 still counts as widest", 1920, modes({{2048, 1536, 32}, {1010, 700, 32}}), true},
        {"no modes at all", 1920, {}, false},
    };
    for (const Case& c : cases) {
        createRunState();
        GraphicsMode desktop = kDesktop;
        desktop.width = c.desktopWidth;
        EXPECT_EQ(listDisplayModes(c.input, desktop), c.ok) << c.name;
    }
}

// The size and depth a run will ask for: the widest listed mode unless a size is stored (kept even
// when not listed, each side on its own), the depth always the first entry's; the desktop's mode
// when nothing is accepted.
TEST_F(DisplayModes, SizeAndColourDepthInForce) {
    struct Case {
        const char* name;
        std::vector<GraphicsMode> input;
        int storedWidth, storedHeight, storedDepth;
        int width, height, depth;
        std::vector<std::string> listed;
    };
    // The narrower mode comes first on purpose of the check: 1600x900 can head the list only if
    // sorting took place, and its depth of 32 then differs from the 24 that came first.
    const auto two = modes({{1280, 800, 24}, {1600, 900, 32}});
    // A stored 0 means no choice for that side: 1111 by 0 becomes 1111 by 900, the height coming
    // from the first entry. The stored depth of 16 gives way to that entry's 32. In the last row
    // 2048 is too wide and 1024x768 has the wrong depth, so the desktop becomes the only entry,
    // while 2048 still passes the narrow-screen check.
    const Case cases[] = {
        {"first start: the widest", two, 0, 0, 32, 1600, 900, 32, {"1600x900x32", "1280x800x24"}},
        {"a stored size stays, the depth does not", two, 1280, 800, 16, 1280, 800, 32, {"1600x900x32", "1280x800x24"}},
        {"a stored width alone stays", two, 1111, 0, 32, 1111, 900, 32, {"1600x900x32", "1280x800x24"}},
        {"nothing accepted: the desktop mode", modes({{2048, 1536, 32}, {1024, 768, 16}}), 0, 0, 32, 1920, 1080, 24,
         {"1920x1080x24"}},
    };
    for (const Case& c : cases) {
        createRunState();
        // The stored values go in after createRunState, which would clear them, and before
        // listDisplayModes, which reads and completes them.
        screenWidth = c.storedWidth;
        screenHeight = c.storedHeight;
        colourDepth = toByte(c.storedDepth);
        ASSERT_TRUE(listDisplayModes(c.input, kDesktop)) << c.name;
        EXPECT_EQ(screenWidth, c.width) << c.name;
        EXPECT_EQ(screenHeight, c.height) << c.name;
        EXPECT_EQ(colourDepth, c.depth) << c.name;
        EXPECT_EQ(listed(), c.listed) << c.name;
        EXPECT_EQ(modeCount, int(c.listed.size()) - 1) << c.name;
    }
}

}  // namespace

namespace {

// Thrown by the exit routine to carry the exit code back to the test in place of ending the
// process.
struct Quit { int code; };

// The message window waits for its way out: every one ends the program with 0, other events wait on.
TEST(ScreenTooNarrow, EveryWayOutEndsTheProgram) {
    if (!InitGui()) GTEST_SKIP() << "no display";
    setExitRoutine([](int code) { throw Quit{code}; });
    for (int way : {EVENT_WINDOWCLOSE, EVENT_APPTERMINATE}) {
        // The ignored events are queued ahead of the closing one, so the window must read past
        // both before it can end.
        PostEvent(EVENT_GADGETACTION, nullptr);  // not from its OK button: ignored
        PostEvent(EVENT_TIMERTICK, nullptr);
        PostEvent(way, nullptr);
        // -1 is not a code the window gives, so a return without reaching the exit routine fails
        // the check for 0.
        int code = -1;
        try {
            showScreenTooNarrow();
        } catch (const Quit& q) {
            code = q.code;
        }
        EXPECT_EQ(code, 0) << way;
        // An empty queue also means that nothing is left over to disturb the next way out.
        EXPECT_EQ(PollEvent(), EVENT_NONE) << "the earlier events were consumed first";
    }
    // Removes the throwing routine, since a later exit would find no handler for Quit.
    setExitRoutine(nullptr);
}

}  // namespace
