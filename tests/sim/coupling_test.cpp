// Coupling by mouse and the trains derived from the links.
#include "sim/coupling.h"
#include "sim/dynamics.h"
#include "sim_fixture.h"
#include "tools/simharness/sim_harness.h"

namespace {

struct Clicks : FlatWorld {
    void resetWorld() override {
        FlatWorld::resetWorld();
        screenHalfWidth = 640;
        screenHalfHeight = 360;
        viewZoom = 1;
        viewOffsetX = 0;
        place(1, 1500, 1, 1);
        place(5, 1468, 1, 1);
        place(10, 1436, 1, 0);
        place(11, 1404, 1, 0);
        couple(5, 1);
        viewTrainPos = 1500;
        holdFrames = 0;
        stepVehicleDynamics();  // the coupling points
        rebuildTrains();
    }
    // Clicks on the joint whose west vehicle is `a` (its east coupling point).
    static void clickJoint(int a) {
        int sx, sy;
        simh::worldToScreen(vehEastX[a], vehEastY[a], sx, sy);
        InjectMouseMove(sx, sy);
        InjectMouseDown(1);
        InjectMouseUp(1);
        handleCouplingClick();
    }
};

}  // namespace

TEST_F(Clicks, CouplesThenUncouplesAndRebuilds) {
    clickJoint(10);  // tender 5 and coach 10 touch: coach 10 is west of the tender
    EXPECT_EQ(pointerMode, 1) << "no link yet: the red cross";
    EXPECT_EQ(coupledEast[10], 5);
    EXPECT_EQ(coupledWest[5], 10);
    EXPECT_EQ(vehTrain[10], 1);
    EXPECT_EQ(trainWestEnd[1], 10);
    EXPECT_EQ(holdFrames, 4);
    clickJoint(10);
    EXPECT_EQ(pointerMode, 2);
    EXPECT_EQ(coupledEast[10], 0);
    EXPECT_EQ(vehTrain[10], 0);
}

TEST_F(Clicks, NeverPartsALocomotiveFromItsTender) {
    clickJoint(5);
    EXPECT_EQ(coupledWest[1], 5);
    EXPECT_EQ(coupledEast[5], 1);
}

// A click on a joint with one link set completes it; one while the east vehicle rolls does nothing.
TEST_F(Clicks, HalfLinksAndMovingVehicles) {
    coupledEast[11] = 10;
    clickJoint(11);
    EXPECT_EQ(coupledWest[10], 11);
    EXPECT_EQ(coupledEast[11], 10);
    vehSpeed[10] = 1.0f;
    clickJoint(11);
    EXPECT_EQ(coupledWest[10], 11) << "east vehicle rolls at 1 ft/s: no uncoupling";
}

// Moving the pointer off every joint discards the click and clears the pointer.
TEST_F(Clicks, ClickOffAJointIsDiscarded) {
    InjectMouseMove(5, 5);
    InjectMouseDown(1);
    InjectMouseUp(1);
    handleCouplingClick();
    EXPECT_EQ(pointerMode, 0);
    EXPECT_EQ(MouseHitCount(1), 0);
}

// In MailTrain a coach may leave the mail car, but the mail train's locomotive and tender may not
// leave it (the click's own rule).
TEST_F(Clicks, MailTrainUncoupling) {
    gameMode = kModeMailTrain;
    place(70, 1436, 1, 0);
    vehPos[10] = 1404;
    vehPos[11] = 0;
    couple(70, 5);
    couple(10, 70);
    stepVehicleDynamics();
    rebuildTrains();
    clickJoint(70);
    EXPECT_EQ(coupledWest[5], 70) << "the tender stays on the mail car";
    clickJoint(10);
    EXPECT_EQ(coupledWest[70], 0) << "the coach leaves";
}

// Locomotives coupled nose to nose make one train numbered by the lower; without locomotive 4 on
// the line nothing is train 4, not even slot 4 coupled to them.
TEST_F(Clicks, RebuildNumbersByTheLowestLocomotive) {
    place(3, 1532, 1, 0);
    couple(1, 3);
    couple(3, 4);
    rebuildTrains();
    EXPECT_EQ(vehTrain[3], 1);
    EXPECT_EQ(vehTrain[5], 1);
    EXPECT_EQ(trainEastEnd[1], 4);
    for (int k = 0; k <= 73; ++k) EXPECT_NE(vehTrain[k], 4) << k;
    EXPECT_FLOAT_EQ(trainStripWest[1], -(200 + 171));
    EXPECT_FLOAT_EQ(trainStripEast[1], 4 * 200);
}
