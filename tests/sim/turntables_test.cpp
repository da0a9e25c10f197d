// The roundhouse decks: taking a locomotive on, turning it round with its tender, and the pit.
#include <cmath>

#include "sim/turntables.h"
#include "sim_fixture.h"

namespace {

constexpr double kPivotX = 2345, kPivotY = 120;

struct Deck : FlatWorld {
    void resetWorld() override {
        FlatWorld::resetWorld();
        for (int x = 2200; x <= 2500; ++x) trackHeight[x][5] = float(kPivotY);
        turntableHere = 1;
    }
};

}  // namespace

TEST_F(Deck, TakesAStandingLocomotiveWithinReach) {
    struct Case {
        double offset;
        double speed;
        bool onDeckBefore;
        bool rides;
    } cases[] = {{26, 0, false, true},  {28, 0, false, false}, {28, 0, true, true},
                 {29, 0, true, false},  {10, 1.0, false, false}, {-20, 0.5, false, true}};
    for (const Case& c : cases) {
        resetWorld();
        place(1, kPivotX + c.offset, 5, 1, c.speed);
        vehOnDeck[1] = c.onDeckBefore;
        carryOnTurntable(1);
        EXPECT_EQ(vehOnDeck[1], c.rides ? 1 : 0) << c.offset << " at " << c.speed;
        EXPECT_EQ(turntableBusy[1], c.rides ? 0 : 1) << c.offset;
        EXPECT_EQ(vehOnRails[1], 1) << "lined up at 0: no pit";
    }
}

// A car is never carried; near the pivot on a deck track the deck does not line up with, it falls
// into the pit.
TEST_F(Deck, CarFallsIntoThePitWhenTheDeckIsTurned) {
    turntableAngle[1] = 18;
    place(10, kPivotX + 40, 5, 0);
    carryOnTurntable(10);
    EXPECT_EQ(vehOnRails[10], 0);
    EXPECT_EQ(crashVehicle, 10);
    EXPECT_EQ(turntableBusy[1], 1);
}

// Turning through 90 degrees reverses locomotive and tender, puts the tender on the other side of
// the locomotive's coupling and leaves them coupled to each other only.
TEST_F(Deck, FlipReversesLocomotiveAndTender) {
    place(1, kPivotX + 14, 5, 1);
    place(5, kPivotX - 18, 5, 1);
    vehDir[1] = vehDir[5] = 1;
    couple(5, 1);
    coupledEast[1] = 30;
    bufferEast[1] = 30;
    carryOnTurntable(1);
    carryOnTurntable(5);
    ASSERT_EQ(vehOnDeck[1], 1);
    ASSERT_EQ(vehOnDeck[5], 1);

    turntableAngle[1] = -90;
    turntableFlip[1] = 1;
    carryOnTurntable(1);
    carryOnTurntable(5);
    EXPECT_EQ(turntableFlip[1], 0);
    EXPECT_EQ(vehDir[1], -1);
    EXPECT_EQ(vehDir[5], -1);
    EXPECT_EQ(coupledEast[1], 5);
    EXPECT_EQ(coupledWest[5], 1);
    EXPECT_EQ(coupledWest[1], 0);
    EXPECT_EQ(bufferEast[1], 0);
    EXPECT_NEAR(turntableRadius[1], -14, 1e-3);

    // back to lined up: the locomotive now stands on the other side of the pivot
    turntableAngle[1] = 0;
    carryOnTurntable(1);
    carryOnTurntable(5);
    EXPECT_NEAR(vehPos[1], kPivotX - 14, 1e-3);
    EXPECT_NEAR(vehPos[5], kPivotX + 18, 1e-3);
    EXPECT_EQ(vehTrack[1], 5);
}

// Between the lined-up angles the locomotive on the deck is held: regulator 0, brake on, track 5;
// at 18 it is on track 7 and at -18 on track 6.
TEST_F(Deck, TrackFollowsTheDeck) {
    struct Case {
        int angle, track;
        bool held;
    } cases[] = {{0, 5, false}, {7, 5, true}, {18, 7, false}, {-18, 6, false}, {-60, 5, true}};
    for (const Case& c : cases) {
        resetWorld();
        place(1, kPivotX + 10, 5, 1);
        carryOnTurntable(1);
        trainThrottle[1] = 4;
        trainBrake[1] = 0;
        turntableAngle[1] = c.angle;
        carryOnTurntable(1);
        EXPECT_EQ(vehTrack[1], c.track) << c.angle;
        EXPECT_EQ(trainThrottle[1], c.held ? 0 : 4) << c.angle;
        EXPECT_NEAR(vehY[1], kPivotY + 10 * std::sin(c.angle * 3.14159265358979 / 180), 1e-3);
    }
}

// A tender riding the deck alone turns round by itself; no car slot is touched.
TEST_F(Deck, TenderAloneTurnsByItself) {
    place(5, kPivotX + 5, 5, 0);
    vehDir[5] = 1;
    couple(5, 9);
    coupledWest[10] = 44;
    carryOnTurntable(5);
    turntableAngle[1] = 90 - 180;
    turntableFlip[1] = 1;
    carryOnTurntable(5);
    EXPECT_EQ(vehDir[5], -1);
    EXPECT_EQ(coupledEast[5], 0);
    EXPECT_EQ(coupledWest[9], 5);
    EXPECT_EQ(coupledWest[10], 44);
}
