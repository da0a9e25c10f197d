// Whole frames of play, headless: the off-screen driver, a test clock and scripted input.
#include "screen/frame_loop.h"

#include "core/screens.h"
#include "frontend/title_screen.h"
#include "pixel_fixture.h"
#include "platform/input.h"
#include "screen/camera.h"
#include "screen/play_session.h"
#include "sim/play_controls.h"

namespace {

// Every test here starts inside a running session. The clock is a member, so it is hooked in
// before SetUp opens the session and unhooked only after TearDown has closed it; no frame of these
// tests reads real time.
struct PlayRun : testing::Test {
    TestClock clock;
    void SetUp() override {
        prepareNewRun(1024, 768);
        setPlayDriverOverride(OffscreenDriver());
        ASSERT_TRUE(beginPlaySession());
        helpShown = 0;  // a new PLAY game opens with the help page; these tests start in play
    }
    void TearDown() override {
        // These values outlive a test, so they are put back here: the Esc test, for one, ends with
        // the title screen still pending.
        setPlayDriverOverride(0);
        handOver(ScreenNone);
        EndGraphics();
        ResetInput();
    }
    // Frames at 60 a second: the loop's own 1 ms sleep plus the rest of a 16.67 ms frame.
    bool frames(int n) {
        // Each frame's end time is set from its start, so whatever the frame slept is absorbed,
        // not added. Steps of 17, 17 and 16 ms make 50 ms for three frames, exactly 60 a second.
        // While the help page holds frameCount still, the same step repeats. A frame that ends the
        // session stops the run at once with false.
        for (int i = 0; i < n; ++i) {
            const int before = clock.now;
            if (!runPlayFrame()) return false;
            clock.now = before + ((frameCount % 3 == 0) ? 16 : 17);
        }
        return true;
    }
};

TEST_F(PlayRun, StartPreparesTheRun) {
    EXPECT_TRUE(GraphicsOpen());
    EXPECT_EQ(firstSession, 0);
    EXPECT_EQ(newGameRequest, 0);
    EXPECT_EQ(screenHalfWidth, 512);
    EXPECT_EQ(screenHalfHeight, 384);
    // Both are countdowns that the frames run down; ClockCounts60FramesASecond finds them at 0
    // after 200 frames.
    EXPECT_EQ(holdFrames, 4);
    EXPECT_EQ(consistRebuildDelay, 6);
    EXPECT_EQ(histCounter, 62);
    EXPECT_FLOAT_EQ(mailBonus, 9.0f);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(switchX[0], -400);
    EXPECT_GT(switchX[1], 0) << "the line's switches have markers";
    // ensureSprites only creates blank images, so an opaque texel in the middle proves that the
    // session start drew the dot and grabbed it.
    EXPECT_EQ(texelAt(sprDot, 4, 4).a, 255) << "sprites grabbed";
}

TEST_F(PlayRun, ClockCounts60FramesASecond) {
    // 200 frames last about 3.3 seconds, long enough for the short count of the first rollover to
    // be replaced by that of a full second.
    ASSERT_TRUE(frames(200));
    EXPECT_EQ(fpsText, "60");
    EXPECT_EQ(frameCount, 200);
    EXPECT_EQ(holdFrames, 0);
    EXPECT_EQ(consistRebuildDelay, 0);
}

RGB green(int) { return {0, 200, 0, 255}; }
RGB purple(int) { return {200, 0, 200, 255}; }

TEST_F(PlayRun, FrameShowsTheLineAboveAndTheBarBelow) {
    Image* savedLandscape = imgBkTk60;
    Image* savedBar = imgDataBarX;
    imgBkTk60 = solidImage(512, 352, 60, green, false);
    imgDataBarX = solidImage(1920, 68, 1, purple, false);
    SetImageHandle(imgDataBarX, 960, 0);
    gameMode = kModePlay;
    ASSERT_TRUE(frames(3));
    // The bar covers the world view's last row, so the lowest row showing only landscape is two
    // above the height. At zoom 4 the view is 540 high: row 538 is landscape, the bar begins at
    // 539, and its middle is probed at 564.
    const int worldBottom = worldViewRect().h;
    const int barTop = dataBarRect().y + 1, barBottom = barTop + dataBarRect().h - 1;
    struct { const char* name; int y; bool landscape, bar; } rows[] = {
        {"world view", 100, true, false},
        {"world view's last row", worldBottom - 2, true, false},
        {"data bar", (barTop + barBottom) / 2, false, true},
        {"close-up view: the sky of the first frames", 740, false, false},
    };
    // Both edges and the middle are probed, because a 512 wide landscape picture must be repeated
    // to fill 1024. The sky (160, 160, 255) passes neither colour test: its red is too high for
    // landscape and its green too high for the bar.
    for (auto& r : rows)
        for (int x : {1, 512, 1022}) {
            RGB p = pixelAt(x, r.y);
            EXPECT_EQ(p.g > 100 && p.r < 50, r.landscape) << r.name << " at " << x;
            EXPECT_EQ(p.r > 100 && p.g < 50, r.bar) << r.name << " at " << x;
        }
    RGB sky = pixelAt(512, 740);
    EXPECT_RGB_NEAR(sky, 160, 160, 255, 0, "clear colour of the first frame");
    imgBkTk60 = savedLandscape;
    imgDataBarX = savedBar;
}

TEST_F(PlayRun, PointerAtTheEdgeScrollsTheView) {
    ASSERT_TRUE(frames(10));
    const double start = viewX();
    InjectMouseMove(0, 100);
    ASSERT_TRUE(frames(30));
    EXPECT_GT(scrollLeftRepeat, 0);
    EXPECT_LT(viewX(), start - 100) << "scrolled west";
    InjectMouseMove(1023, 100);
    // Twice as many frames as the westward scroll, so the view has to pass its starting point, not
    // just come back towards it.
    ASSERT_TRUE(frames(60));
    EXPECT_GT(viewX(), start) << "scrolled east";
}

TEST_F(PlayRun, EscReturnsToTheTitle) {
    ASSERT_TRUE(frames(5));
    const int count = frameCount;
    InjectKeyDown(VK_ESCAPE);
    // The unchanged frameCount shows that Esc is handled before the frame clock advances.
    EXPECT_FALSE(runPlayFrame());
    EXPECT_EQ(pendingScreen(), ScreenTitle);
    EXPECT_EQ(frameCount, count) << "nothing more of that frame runs";
    EXPECT_FALSE(GraphicsOpen());
}

TEST_F(PlayRun, HelpPageStopsTheClockAndClosesByItsKeys) {
    ASSERT_TRUE(frames(2));
    // Esc is among the keys because it means something else here: in play it leaves for the title,
    // on the help page it may only close the page.
    for (int vk : {int('H'), int(VK_F1), int(VK_ESCAPE)}) {
        helpShown = 1;
        const int count = frameCount;
        const float t = gameTime;
        ASSERT_TRUE(frames(5));
        EXPECT_EQ(frameCount, count) << "the clock stands still";
        EXPECT_FLOAT_EQ(gameTime, t);
        InjectKeyDown(vk);
        InjectKeyUp(vk);
        ASSERT_TRUE(runPlayFrame()) << "the help page never opens the title screen";
        EXPECT_EQ(helpShown, 0) << "key " << vk;
        EXPECT_EQ(pendingScreen(), ScreenNone);
        ASSERT_TRUE(frames(1));
        // The five help frames alone took at least 80 ms, well over the 36 ms cap on a step.
        EXPECT_FLOAT_EQ(frameDt, 0.036f) << "the first frame after the help page takes the capped step";
        keyRepeat = 0;
    }
}

RGB midGrey(int) { return {100, 100, 100, 255}; }

TEST_F(PlayRun, HelpPageBlinksItsClosingBar) {
    Image* saved = imgRV4Help;
    imgRV4Help = solidImage(1024, 640, 1, midGrey);
    // The bar at (198..218, 317.5) from the picture's middle, shown at 0.75 of the screen's width.
    const int bx = 512 + toInt(208 * 0.75), by = 384 + toInt(317.5 * 0.75);
    // The picture's grey of 100 is expected darkened by 208/255, to about 81.6. The white bar is
    // blended over it with the sine of 5 degrees per count, held at 0 while negative, so it
    // repeats every 72 counts. At helpBlink 10 the alpha is 0.766 and the pixel about 214.
    const double page = 100 * 208 / 255.0;
    struct { int blink; double alpha; } cases[] = {{10, SinDeg(50)}, {1, SinDeg(5)}, {0, 0}, {36, 0}, {40, 0}, {72 + 18, 1}};
    for (auto& c : cases) {
        helpBlink = c.blink;
        helpShown = 1;
        showHelpPage();
        const double want = c.alpha * 255 + (1 - c.alpha) * page;
        EXPECT_RGB_NEAR(pixelAt(bx, by), want, want, want, 2, "helpBlink " << c.blink);
        EXPECT_EQ(helpBlink, c.blink + 1);
    }
    EXPECT_EQ(helpShown, 1) << "no key was pressed";
    imgRV4Help = saved;
}

RGB fieldGreen(int) { return {40, 140, 60, 255}; }

// The landscape is drawn in mask blend at the alpha left in force: closing the help page on a dark
// phase of its blinking bar must not leave a frame without the landscape.
TEST_F(PlayRun, TheFirstFrameAfterTheHelpPageShowsTheLandscape) {
    Image* saved = imgBkTk60;
    imgBkTk60 = solidImage(512, 352, 60, fieldGreen, false);
    // Counts 40 and 60 lie in the half of the cycle where the bar's alpha is 0, 10 and 18 in the
    // bright half.
    for (int blink : {0, 10, 18, 40, 60}) {
        ASSERT_TRUE(frames(1));
        helpBlink = blink;
        helpShown = 1;
        ASSERT_TRUE(frames(1));
        InjectKeyDown('H');
        InjectKeyUp('H');
        ASSERT_TRUE(frames(1));
        ASSERT_EQ(helpShown, 0);
        ASSERT_TRUE(frames(1));
        EXPECT_RGB_NEAR(pixelAt(40, 20), 40, 140, 60, 2, "helpBlink " << blink);
        keyRepeat = 0;
    }
    imgBkTk60 = saved;
}

TEST_F(PlayRun, SecondStartKeepsTheLineAndTheVehicles) {
    ASSERT_TRUE(frames(3));
    const float pos = vehPos[1];
    // A marker value: building the line again would overwrite it.
    trackHeight[100][7] = 123;  // the line is not built again
    score = 77;
    mailBonus = 3.5f;
    EndGraphics();
    // newGameRequest was cleared by the first start and is not set again, so this start must
    // resume.
    ASSERT_TRUE(beginPlaySession());
    EXPECT_FLOAT_EQ(trackHeight[100][7], 123);
    EXPECT_FLOAT_EQ(vehPos[1], pos);
    EXPECT_EQ(score, 77) << "no new game: the score is kept";
    EXPECT_FLOAT_EQ(mailBonus, 3.5f);
    trackHeight[100][7] = 0;
}

// The whole frame loop with R: the standing default train is handed to the robot driver, which
// opens the regulator and then holds the cruising speed instead of running away.
TEST_F(PlayRun, RKeyHandsTheTrainToTheRobotDriver) {
    InjectKeyDown(VK_SPACE);
    ASSERT_TRUE(frames(1));
    InjectKeyUp(VK_SPACE);
    ASSERT_TRUE(frames(240));
    InjectKeyDown('R');
    ASSERT_TRUE(frames(1));
    InjectKeyUp('R');
    EXPECT_EQ(trainRobot[1], 1);
    EXPECT_EQ(trainThrottle[1], 10);
    double lo = 1e9, hi = -1e9;
    for (int s = 0; s < 90; ++s) {
        ASSERT_TRUE(frames(60));
        // The first 40 seconds are left out as the time to gain speed; after that one sample a
        // second must stay within 6 of the set speed.
        if (s >= 40) {
            lo = std::min(lo, double(vehSpeed[1]));
            hi = std::max(hi, double(vehSpeed[1]));
        }
    }
    EXPECT_EQ(crashVehicle, 0);
    EXPECT_EQ(trainRobot[1], 1);
    EXPECT_GT(lo, robotSpeedOpt - 6.0);
    EXPECT_LT(hi, robotSpeedOpt + 6.0);
}

TEST(PlayTerminate, SignalEndsTheRunAndTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Only an exit from inside runPlayFrame gives code 0. A session that fails to start exits with
    // 3, and a frame that returns exits with 4.
    EXPECT_EXIT(
        {
            freshPlayState();
            ensureSprites();
            screenWidth = 640;
            screenHeight = 480;
            optSaveOnQuit = 0;
            setPlayDriverOverride(OffscreenDriver());
            if (!beginPlaySession()) std::exit(3);
            RequestTerminate();
            runPlayFrame();
            std::exit(4);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace

namespace {

TEST(PlayStart, GraphicsThatCannotOpenReturnToTheTitle) {
    freshPlayState();
    // Cleared first, so that the title screen found pending below can only come from the failed
    // start.
    handOver(ScreenNone);
    screenWidth = 0;  // the off-screen driver has no mode to fall back to
    screenHeight = 0;
    setPlayDriverOverride(OffscreenDriver());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(beginPlaySession());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("title screen"), std::string::npos) << err;
    EXPECT_EQ(pendingScreen(), ScreenTitle);
    EXPECT_FALSE(GraphicsOpen());
    EXPECT_EQ(firstSession, 1) << "nothing of the run was prepared";
    setPlayDriverOverride(0);
    handOver(ScreenNone);
}

}  // namespace
