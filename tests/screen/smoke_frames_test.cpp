// The faintest smoke puffs cannot change a pixel, so they are not drawn: whole play frames with four
// locomotives smoking in both views are the same, pixel for pixel, with them and without them, on the
// off-screen driver and on OpenGL (which needs a display: Xvfb in CI).
#include <cstdlib>
#include <string>

#include "core/screens.h"
#include "pixel_fixture.h"
#include "platform/draw_core.h"
#include "platform/input.h"
#include "screen/camera.h"
#include "screen/close_up_view.h"
#include "screen/frame_clock.h"
#include "screen/play_session.h"
#include "screen/world_view.h"
#include "sim/dynamics.h"
#include "sim/vehicle_pairs.h"
#include "tools/simharness/sim_harness.h"

namespace {

// A white puff, opaque all over: at the least alpha above 0 it already lightens the dark frame, so
// a skip that left out more than the puffs that change nothing would show.
Image* opaquePuff() {
    static Image* puff = [] {
        Image* img = CreateImage(32, 32, 1, FILTEREDIMAGE);
        for (auto& p : ImagePixmap(img, 0)->pixels) p = PackRGBA(255, 255, 255, 255);
        InvalidateImage(img);
        SetImageHandle(img, 16, 16);
        return img;
    }();
    return puff;
}

// A new PLAY game with the second train; locomotives 3 and 4 stand on free tracks beside the driven
// train, which runs away from its smoke. False when the driver cannot open here.
bool openSmokingScene(int driver) {
    prepareNewRun(1024, 768);
    gameMode = kModePlay;
    secondTrain = 1;
    setPlayDriverOverride(driver);
    if (!beginPlaySession() || GraphicsDriver() != driver) return false;
    helpShown = 0;
    if (!simh::standLocosBesideTheFirst()) return false;
    trainThrottle[currentTrain] = 4;
    trainBrake[currentTrain] = 0;
    return true;
}

// One play frame as the frame loop draws it, read back before the flip.
Pixmap playFrame() {
    stepVehicleDynamics();
    resolveVehiclePairs();
    updateCamera();
    for (int k = 1; k <= 4; ++k) trainSupplied[k] = 1;
    Cls();
    drawWorldView();
    drawCloseUpView();
    updateClockAndDrawHud();
    Pixmap pm;
    ReadBackBuffer(0, 0, GraphicsWidth(), GraphicsHeight(), pm);
    Flip(0);
    return pm;
}

struct Run {
    bool opened = false;
    std::vector<Pixmap> frames;  // the last few, every puff's place recorded
    uint64_t dropped = 0;        // draws left out in those frames
};

// The same run from the same start: the rings filled without smoke, then frames with it.
Run smokingRun(int driver, bool dropNoOpDraws) {
    TestClock clock;
    Run run;
    Image* saved = imgSmoke2aa;
    imgSmoke2aa = opaquePuff();
    if ((run.opened = openSmokingScene(driver))) {
        optLocoSmoke = 0;
        for (int f = 0; f < 260; ++f, clock.now += 17) playFrame();
        optLocoSmoke = 1;
        g_dropNoOpDraws = dropNoOpDraws;
        const uint64_t before = g_droppedDraws;
        for (int f = 0; f < 4; ++f, clock.now += 17) run.frames.push_back(playFrame());
        run.dropped = g_droppedDraws - before;
        g_dropNoOpDraws = true;
    }
    imgSmoke2aa = saved;
    setPlayDriverOverride(0);
    handOver(ScreenNone);
    EndGraphics();
    ResetDrawState();
    ResetInput();
    return run;
}

void expectSameFrames(int driver, const char* name) {
    const Run with = smokingRun(driver, true);
    if (!with.opened) GTEST_SKIP() << name << " cannot open here";
    const Run without = smokingRun(driver, false);
    ASSERT_TRUE(without.opened);
    EXPECT_GT(with.dropped, 4u * 4u) << name << ": the faintest puffs of every standing locomotive are left out";
    EXPECT_EQ(without.dropped, 0u);
    ASSERT_EQ(with.frames.size(), without.frames.size());
    for (size_t f = 0; f < with.frames.size(); ++f) {
        const Pixmap &a = with.frames[f], &b = without.frames[f];
        ASSERT_EQ(a.pixels.size(), b.pixels.size());
        int differ = 0, lit = 0;
        for (size_t i = 0; i < a.pixels.size(); ++i) {
            differ += a.pixels[i] != b.pixels[i];
            lit += (a.pixels[i] & 0xffffffu) != 0;
        }
        EXPECT_EQ(differ, 0) << name << ", frame " << f;
        EXPECT_GT(lit, 10000) << name << ", frame " << f << ": the smoke shows";
    }
}

TEST(SmokeFrames, FaintestPuffsLeftOutChangeNoPixelOffscreen) { expectSameFrames(OffscreenDriver(), "off-screen"); }

TEST(SmokeFrames, FaintestPuffsLeftOutChangeNoPixelOnOpenGL) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display";
    expectSameFrames(GLOdd2DDriver(), "OpenGL");
}

}  // namespace
