/*
 * Checks how one camera update turns the pointer place, the train's motion and the crash or
 * rebuild state into the plan's offset, the close-up's scroll and the focus vehicle. The fixture
 * puts the shared play globals into a known state; a test then changes a few, injects a pointer
 * position and runs updateCamera. Expected movements are speeds in units a second times the 0.02 s
 * frame.
 */
#include "screen/camera.h"

#include "platform/input.h"
#include "play_fixture.h"

namespace {

// Train 1 standing at 10000 on a 1024 x 768 screen at zoom level 4 (zh = 576, half view 341.3 units).
struct CameraTest : testing::Test {
    void SetUp() override {
        freshPlayState();
        ResetInput();
        setScreen(1024, 768, 4);
        currentTrain = currentTrainId = 1;
        vehTrain[1] = 1;
        vehPos[1] = 10000;
        // Same place as the vehicle, so viewOffsetX measures how far the view has left the train.
        viewTrainPos = 10000;
        focusVehicle = 1;
        trainStripWest[1] = -1000;
        trainStripEast[1] = 1000;
        frameDt = 0.02f;
        oddFrame = 0;
    }
    // Drops the injected pointer so that it cannot scroll the view in a later test.
    void TearDown() override { ResetInput(); }
    void frameWithMouse(int x, int y) {
        InjectMouseMove(x, y);
        updateCamera();
    }
};

TEST_F(CameraTest, EdgeScrollingByPointerPlace) {
    struct Case {
        const char* name;
        int x, y;
        Byte left, right, consistLeft, consistRight;
        float offset, scroll;
    };
    const Case cases[] = {
        {"x 3 scrolls the plan west", 3, 100, 1, 0, 0, 0, -316 * 0.02f, 0},
        {"x 4 does not scroll", 4, 100, 0, 0, 0, 0, 0, 0},
        {"x 1021 scrolls east", 1021, 100, 0, 1, 0, 0, 316 * 0.02f, 0},
        {"x 1020 does not scroll", 1020, 100, 0, 0, 0, 0, 0, 0},
        {"upper part of the data bar scrolls the plan", 0, 575, 1, 0, 0, 0, -316 * 0.02f, 0},
        {"exactly at zh scrolls neither", 0, 576, 0, 0, 0, 0, 0, 0},
        {"lower part of the data bar scrolls the close-up", 0, 577, 0, 0, 1, 0, 0, -132 * 0.02f},
        {"close-up east edge", 1023, 700, 0, 0, 0, 1, 0, 132 * 0.02f},
    };
    for (const Case& c : cases) {
        // Offsets and repeat counters build up from frame to frame, so each case starts afresh.
        // With the counter at 1 the plan scrolls at 300 + 16 * 1 = 316 units a second.
        SetUp();
        frameWithMouse(c.x, c.y);
        EXPECT_EQ(scrollLeftRepeat, c.left) << c.name;
        EXPECT_EQ(scrollRightRepeat, c.right) << c.name;
        EXPECT_EQ(consistLeftRepeat, c.consistLeft) << c.name;
        EXPECT_EQ(consistRightRepeat, c.consistRight) << c.name;
        EXPECT_NEAR(viewOffsetX, c.offset, 1e-4) << c.name;
        EXPECT_NEAR(consistScroll, c.scroll, 1e-4) << c.name;
    }
}

TEST_F(CameraTest, EdgeScrollingAccelerates) {
    for (int i = 0; i < 20; ++i) {
        // The counter's pace depends on this flag, so it is flipped by hand. The first frame
        // starts the count at 1 and 10 of the 20 frames add one each, which makes 11.
        oddFrame = oddFrame ? 0 : 1;
        frameWithMouse(0, 100);
    }
    EXPECT_EQ(scrollLeftRepeat, 11);  // one more every two frames
    // The counter must hold at the top of a byte; wrapping to 0 would drop the speed from 300 + 16
    // * 255 = 4380 back to its start.
    scrollLeftRepeat = 255;
    const float before = viewOffsetX;
    frameWithMouse(0, 100);
    EXPECT_EQ(scrollLeftRepeat, 255);
    EXPECT_NEAR(viewOffsetX - before, -(300 + 16 * 255) * 0.02, 1e-3);
}

TEST_F(CameraTest, ScrolledViewStaysWhileTheTrainStandsAndReturnsWhenItMoves) {
    viewOffsetX = 1000;
    frameWithMouse(512, 100);
    EXPECT_FLOAT_EQ(viewOffsetX, 1000) << "standing train, auto view off, pointer over the plan";
    frameWithMouse(512, 700);
    EXPECT_NEAR(viewOffsetX, 1000 - 360 * 0.02, 1e-3) << "pointer over the close-up view";
    viewOffsetX = 1000;
    vehSpeed[1] = 2;
    frameWithMouse(512, 100);
    EXPECT_NEAR(viewOffsetX, 1000 - 360 * 0.02, 1e-3) << "the train moves";
    // Close to the train the return slows down: 100 units away it runs at 100 a second, so this
    // frame covers 2 units, against 7.2 from 1000 away.
    viewOffsetX = 100;
    frameWithMouse(512, 100);
    EXPECT_NEAR(viewOffsetX, 100 - 100 * 0.02, 1e-3) << "follows at a speed equal to the distance";
}

TEST_F(CameraTest, ViewCentreStaysWithinTheLine) {
    // Half the 1024-pixel width at 1.5 pixels a unit, 341.3 units. The centre therefore stops at
    // 501.3 in the west and 30298.7 in the east, keeping the view's edges at 160 and 30640.
    const double half = 512 / 1.5;
    struct { const char* name; float trainPos; int mouseX; double wantViewX; } cases[] = {
        {"west end", 100, 0, 160 + half},
        {"east end", 30600, 1023, 30640 - half},
    };
    for (auto& c : cases) {
        SetUp();
        viewTrainPos = c.trainPos;
        vehPos[1] = c.trainPos;
        // The pointer pushes outward at the edge, so a counter of 0 afterwards can only come from
        // the limit.
        frameWithMouse(c.mouseX, 100);
        EXPECT_NEAR(viewX(), c.wantViewX, 1e-2) << c.name;
        EXPECT_EQ(scrollLeftRepeat, 0) << c.name << ": the limit resets the counter";
        EXPECT_EQ(scrollRightRepeat, 0) << c.name;
    }
}

TEST_F(CameraTest, AutoViewLeadsAndReturns) {
    autoView = 1;
    vehSpeed[1] = 30;
    frameWithMouse(512, 100);
    EXPECT_NEAR(viewOffsetX, 20 * 0.02, 1e-4) << "towards 8 s ahead, at most 20 units a second";
    viewOffsetX = 300;  // beyond 0.625 of the half view
    // 0.625 * 341.3 is 213.3, so 300 is too far ahead and the view drifts back. Each of the two
    // frames also moves the close-up 20 units, 40 in all, still short of the strip's end at 1000.
    frameWithMouse(512, 100);
    EXPECT_NEAR(viewOffsetX, 300 - 25 * 0.02, 1e-3);
    // The close-up runs towards the front of the train.
    EXPECT_NEAR(consistScroll, 2 * 1000 * 0.02, 1e-3);
}

TEST_F(CameraTest, FocusVehicleChoice) {
    vehTrain[5] = 1;
    vehConsistOfs[5] = -400;
    consistScroll = -400;
    frameWithMouse(512, 100);
    EXPECT_EQ(focusVehicle, 5) << "the vehicle under the close-up view's middle";
    // The close-up is still centred on vehicle 5, yet a pending rebuild overrides the choice by
    // strip position.
    consistRebuildDelay = 2;
    frameWithMouse(512, 100);
    EXPECT_EQ(focusVehicle, 1) << "while the trains are about to be rebuilt: the current locomotive";
    consistRebuildDelay = 0;
    // A crash takes precedence over the strip position, and both views jump to the vehicle within
    // one frame instead of gliding there.
    crashVehicle = 12;
    vehPos[12] = 12000;
    vehConsistOfs[12] = 55;
    frameWithMouse(512, 100);
    EXPECT_EQ(focusVehicle, 12);
    EXPECT_NEAR(viewX(), 12000, 1e-2) << "the world view centres on the crashed vehicle";
    EXPECT_FLOAT_EQ(consistScroll, 55);
}

TEST_F(CameraTest, CloseUpStaysOnTheTrain) {
    consistScroll = 5000;
    consistRightRepeat = 7;
    frameWithMouse(512, 700);
    EXPECT_FLOAT_EQ(consistScroll, 1000);
    EXPECT_EQ(consistRightRepeat, 0);
    consistScroll = -5000;
    // The pointer now pushes west as well, so the limit has to win over edge scrolling and clear
    // its counter.
    frameWithMouse(0, 700);
    EXPECT_FLOAT_EQ(consistScroll, -1000);
    EXPECT_EQ(consistLeftRepeat, 0);
}

}  // namespace
