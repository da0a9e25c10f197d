// Pictures reach the graphics driver once: the start of a run hands over the landscape's cells, and
// neither the help page nor the play frames after it upload them again, on every driver.
#include "core/screens.h"
#include "pixel_fixture.h"
#include "platform/draw_core.h"
#include "platform/input.h"
#include "screen/play_state.h"
#include "screen/camera.h"
#include "screen/frame_loop.h"
#include "screen/play_session.h"
#include "sim/play_controls.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr uint64_t kCellBytes = 512 * 352 * 4, kHelpBytes = 1024 * 640 * 4;

bool haveDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

RGB cellColour(int frame) { return {frame * 4, 120, 255 - frame * 4, 255}; }
RGB paper(int) { return {208, 200, 180, 255}; }

struct Uploads {
    uint64_t textures, bytes;
};
Uploads since(const TextureUploads& start) {
    const TextureUploads now = ImageTextureUploads();
    return {now.textures - start.textures, now.bytes - start.bytes};
}

struct RunUploads : testing::TestWithParam<int> {
    TestClock clock;
    Image* savedLandscape = imgBkTk60;
    Image* savedHelp = imgRV4Help;
    TextureUploads atStart;

    void SetUp() override {
        if (GetParam() != OffscreenDriver() && !haveDisplay()) GTEST_SKIP() << "no display";
        // Small, so the window covers little of a display that other tests may be reading.
        prepareNewRun(640, 480);
        // As the game loads them: filtered, not masked, the help picture's handle at its middle.
        imgBkTk60 = solidImage(512, 352, 60, cellColour, false);
        imgBkTk60->flags = FILTEREDIMAGE;
        imgRV4Help = solidImage(1024, 640, 1, paper);
        setPlayDriverOverride(GetParam());
        atStart = ImageTextureUploads();
        ASSERT_TRUE(beginPlaySession());
        if (GraphicsDriver() != GetParam()) GTEST_SKIP() << "driver " << GetParam() << " cannot open here";
    }
    void TearDown() override {
        setPlayDriverOverride(0);
        handOver(ScreenNone);
        EndGraphics();
        ResetInput();
        imgBkTk60 = savedLandscape;
        imgRV4Help = savedHelp;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(runPlayFrame());
            clock.now += 16;
        }
    }
};

TEST_P(RunUploads, EachPictureIsUploadedOnce) {
    const Uploads start = since(atStart);
    EXPECT_EQ(start.textures, 60u) << "one texture for each landscape cell";
    EXPECT_EQ(start.bytes, 60 * kCellBytes);

    TextureUploads mark = ImageTextureUploads();
    helpShown = 1;
    frames(3);
    Uploads help = since(mark);
    EXPECT_EQ(help.textures, 1u) << "the help picture, on its first frame only";
    EXPECT_EQ(help.bytes, kHelpBytes);

    helpShown = 0;
    frames(1);  // the play screen's own pictures
    // The world view over the whole line, a half cell a frame (set here rather than scrolled by the
    // pointer, which a shared display may move).
    mark = ImageTextureUploads();
    double westmost = 1e9, eastmost = -1e9;
    for (int x = 0; x <= 30720; x += 256) {
        viewOffsetX = float(x - double(viewTrainPos));
        frames(1);
        westmost = std::min(westmost, viewX());
        eastmost = std::max(eastmost, viewX());
    }
    EXPECT_LT(westmost, 1024) << "the view reached the line's west end";
    EXPECT_GT(eastmost, 30720 - 1024) << "and its east end";
    Uploads play = since(mark);
    EXPECT_EQ(play.textures, 0u) << play.bytes << " bytes uploaded while playing";

    mark = ImageTextureUploads();
    helpShown = 1;
    frames(5);
    EXPECT_EQ(since(mark).textures, 0u) << "the help page again";
}

INSTANTIATE_TEST_SUITE_P(Drivers, RunUploads,
                         testing::Values(OffscreenDriver(), GLOdd2DDriver(), SDLRendererOdd2DDriver()),
                         [](const testing::TestParamInfo<int>& p) {
                             return p.param == DRIVER_OFFSCREEN ? std::string("Offscreen")
                                    : p.param == DRIVER_OPENGL  ? std::string("OpenGL")
                                                                : std::string("SDLRenderer");
                         });

}  // namespace
