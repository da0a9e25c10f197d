/*
 * Checks the scoring, completion and on-screen markers of the dispatcher and mail train games.
 * Everything works on global play state, so a case is built in a fixed order: freshPlayState,
 * rulesWorld for the tracks and the view, dispatcherGame or mailGame for the trackside objects,
 * then place for the cars. The rules are run by a direct call and the globals compared afterwards.
 * The marker tests go through drawWorldView instead, which judges the rules as it draws, and they
 * read pixels back.
 */
#include "screen/game_rules.h"

#include <cmath>

#include "pixel_fixture.h"
#include "screen/camera.h"
#include "screen/world_view.h"

namespace {

constexpr double kView = 10000;          // the middle of the world view
constexpr double kY1 = 100, kY2 = 140;   // tracks 1 and 2, 40 apart across the line
// The dispatcher's spot and the mail train's first stop share slot 75, so setting up one game
// overwrites the other's object.
constexpr int kSpot = 75, kSpotLetter = 3;
constexpr double kSpotX = 9800;
constexpr int kEndZone = 87;
constexpr double kEndZoneX = 10200;
constexpr int kStop = 75, kLastStop = 81;
constexpr double kStopX = 10000, kLastStopX = 13000;  // never two stops in view together
constexpr int kMailCar = 70;

// Two straight tracks round the view, the view at kView, the rules' frame of the second.
void rulesWorld() {
    // Heights are filled for x 5000 to 15000 only, and place reads them at the object's x, so this
    // must run before any place and positions must stay in that range.
    for (int x = 5000; x <= 15000; ++x) {
        trackHeight[x][1] = toFloat(kY1);
        trackHeight[x][2] = toFloat(kY2);
    }
    viewTrainPos = toFloat(kView);
    viewOffsetX = 0;
    currentTrain = currentTrainId = 1;
    // Deliveries and halts are judged on count 8 of each second; tests set 7 or 9 to run or draw a
    // frame without judging.
    framesThisSecond = 8;
    replayMode = 0;
    mailStopCountdown = 0;
    mailCarMoving = 0;
    // Past the first second, during which the mail bonus does not change.
    gameTime = 10;
    frameDt = 0.016f;
    bonusRate = 0.01f;
}

// A vehicle or trackside object standing on track `track` at x, with order value `order`.
void place(int k, double x, int track, int order, int train = 0, double speed = 0) {
    vehPos[k] = toFloat(x);
    vehTrack[k] = Byte(track);
    vehY[k] = trackHeight[toInt(x)][track];
    vehTrainOrder[k] = Byte(order);
    vehOnRails[k] = 1;
    // Train and speed are stored for vehicles only; for a trackside object the two arguments are
    // dropped.
    if (k < kVehicles) {
        vehTrain[k] = Byte(train);
        vehSpeed[k] = toFloat(speed);
    }
}

// The spot takes cars less than 20 from 9800 and the end zone those less than 220 from 10200, so
// their reaches (up to 9820 and from 9980) never overlap and one car is judged by one of them.
void dispatcherGame() {
    gameMode = kModeDispatcher;
    startEastbound = 1;
    place(kSpot, kSpotX, 1, kSpotLetter);
    place(kEndZone, kEndZoneX, 1, kEndZone);
}

void mailGame() {
    gameMode = kModeMailTrain;
    startEastbound = 1;
    // A stop's order value is its slot less 73, so 75 gives 2 and 81 gives 8. Zero means served or
    // out of the game.
    place(kStop, kStopX, 1, kStop - 73);
    place(kLastStop, kLastStopX, 1, kLastStop - 73);
    mailBonus = 9.0f;
}

struct GameRules : testing::Test {
    void SetUp() override {
        freshPlayState();
        rulesWorld();
    }
};

}  // namespace

// Both reaches are strict: 19.9 scores and 20 does not, 219 scores and 220 does not. A spot wants
// its own letter, while an end zone takes any letter but 0. Either way the car must be uncoupled
// (train 0) and on the object's track.
TEST_F(GameRules, ADeliveryScoresAtItsSpotOrAnEndZoneOnly) {
    struct Case {
        const char* name;
        int target;   // the spot or the end zone the car stands by
        double along; // from its middle
        int track;
        int letter;
        int train;
        int frame;
        int points;
    } cases[] = {
        {"at its spot", kSpot, 0, 1, kSpotLetter, 0, 8, 20},
        {"19.9 east of its spot", kSpot, 19.9, 1, kSpotLetter, 0, 8, 20},
        {"19.9 west of its spot", kSpot, -19.9, 1, kSpotLetter, 0, 8, 20},
        {"20 from its spot", kSpot, 20, 1, kSpotLetter, 0, 8, 0},
        {"at a spot of another letter", kSpot, 0, 1, kSpotLetter + 1, 0, 8, 0},
        {"at its spot, still coupled", kSpot, 0, 1, kSpotLetter, 1, 8, 0},
        {"beside its spot on the next track", kSpot, 0, 2, kSpotLetter, 0, 8, 0},
        {"at its spot off the rules' frame", kSpot, 0, 1, kSpotLetter, 0, 7, 0},
        {"in the end zone", kEndZone, 0, 1, 2, 0, 8, 20},
        {"219 into the end zone", kEndZone, -219, 1, 2, 0, 8, 20},
        {"220 from the end zone", kEndZone, -220, 1, 2, 0, 8, 0},
        {"in the end zone on the next track", kEndZone, 0, 2, 2, 0, 8, 0},
        {"in the end zone, still coupled", kEndZone, 0, 1, 2, 1, 8, 0},
        {"in the end zone without a letter", kEndZone, 0, 1, 0, 0, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Repeats SetUp for each row, because a delivery adds to the score and clears letters that
        // the next row relies on.
        freshPlayState();
        rulesWorld();
        dispatcherGame();
        const double x = (c.target == kSpot ? kSpotX : kEndZoneX) + c.along;
        place(20, x, c.track, c.letter, c.train);
        framesThisSecond = c.frame;
        runDispatcherRules();
        EXPECT_EQ(score, c.points);
        const bool delivered = c.points != 0;
        EXPECT_EQ(vehTrainOrder[20], delivered ? 0 : c.letter) << "the car's letter";
        const bool spotServed = delivered && c.target == kSpot;
        EXPECT_EQ(vehTrainOrder[kSpot], spotServed ? 0 : kSpotLetter) << "the spot's letter";
        EXPECT_EQ(vehTrainOrder[kEndZone], kEndZone) << "an end zone stays";
        // At least 64 rather than exactly 64, since an end zone delivery with no other letter near
        // also completes the game and gives 128.
        EXPECT_EQ(trainWhistle[1] >= 64, delivered) << "the whistle answers a delivery";
    }
}

// Both cars stand within 20 of the spot, but serving the first sets the spot's letter to 0, so the
// second no longer matches and keeps its own. A spot delivery does not complete the game.
TEST_F(GameRules, AServedSpotTakesNoFurtherCar) {
    dispatcherGame();
    place(20, kSpotX, 1, kSpotLetter);
    place(21, kSpotX + 5, 1, kSpotLetter);
    runDispatcherRules();
    EXPECT_EQ(score, 20);
    EXPECT_EQ(vehTrainOrder[20], 0);
    EXPECT_EQ(vehTrainOrder[21], kSpotLetter);
    EXPECT_EQ(gameMode, kModeDispatcher);
}

// The game completes with a delivery to the end zone when no lettered vehicle is left within 2400
// units of it, wherever the others are.
TEST_F(GameRules, AnEndZoneDeliveryCompletesTheGameWhenNoLetterIsNear) {
    struct Case {
        const char* name;
        double other;  // another lettered car's distance from the end zone; 0 none
        int mode;
    } cases[] = {
        {"no other letter", 0, kModeDispatcherDone},
        {"another letter 2399 east", 2399, kModeDispatcher},
        {"another letter 2399 west", -2399, kModeDispatcher},
        {"another letter 2400 west", -2400, kModeDispatcherDone},
        {"another letter at the far end of the line", -4900, kModeDispatcherDone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshPlayState();
        rulesWorld();
        dispatcherGame();
        // The unserved spot still holds letter 3 only 400 units away, yet the first row completes:
        // letters on trackside objects do not hold the game open.
        place(20, kEndZoneX, 1, 2);
        // Coupled and on the other track, this car cannot be delivered itself, but its letter
        // still counts. At 2399 east it stands at 12599, outside the view, so the search for
        // letters reaches further than the view does.
        if (c.other != 0) place(40, kEndZoneX + c.other, 2, 5, 1);
        runDispatcherRules();
        EXPECT_EQ(score, 20);
        EXPECT_EQ(gameMode, c.mode);
        EXPECT_EQ(trainWhistle[1], c.mode == kModeDispatcherDone ? 128 : 64);
    }
}

// While the first car is handled the second still has a letter 60 from the zone's middle. Both
// must score, 20 + 20, and the game completes in the same call.
TEST_F(GameRules, TwoCarsLeftInTheEndZoneTogetherBothScoreAndComplete) {
    dispatcherGame();
    place(20, kEndZoneX - 100, 1, 1);
    place(21, kEndZoneX - 60, 1, 2);
    runDispatcherRules();
    EXPECT_EQ(score, 40);
    EXPECT_EQ(vehTrainOrder[20], 0);
    EXPECT_EQ(vehTrainOrder[21], 0);
    EXPECT_EQ(gameMode, kModeDispatcherDone);
}

// A spot sets 64 whatever was there before. For the end zone a low value gives 64, or 128 on
// completion, not a sum such as 74, while a value near the top ends at 255. The whistle is a byte:
// 240 + 64 stored unclamped would read 48.
TEST_F(GameRules, TheWhistleAnswersADeliveryWithoutWrapping) {
    struct Case {
        const char* name;
        int target;
        bool completes;
        int before, after;
    } cases[] = {
        {"spot", kSpot, false, 200, 64},
        {"end zone from 240", kEndZone, false, 240, 255},
        {"end zone from 10", kEndZone, false, 10, 64},
        {"completing from 10", kEndZone, true, 10, 128},
        {"completing from 250", kEndZone, true, 250, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshPlayState();
        rulesWorld();
        dispatcherGame();
        const bool spot = c.target == kSpot;
        place(20, spot ? kSpotX : kEndZoneX, 1, spot ? kSpotLetter : 2);
        // A lettered car 1000 from the end zone, inside the 2400 that counts, keeps the delivery
        // from completing the game.
        if (!c.completes) place(40, kEndZoneX - 1000, 2, 5, 1);
        trainWhistle[1] = Byte(c.before);
        runDispatcherRules();
        EXPECT_EQ(trainWhistle[1], c.after);
    }
}

// The view's reach is strict too: at 8800 the spot is 1200 from the middle and is skipped. Moving
// the view one unit west makes it 1199, and the same car scores.
TEST_F(GameRules, AnObjectOutOfViewJudgesNothing) {
    dispatcherGame();
    place(kSpot, kView - 1200, 1, kSpotLetter);
    place(20, kView - 1200, 1, kSpotLetter);
    runDispatcherRules();
    EXPECT_EQ(score, 0);
    viewTrainPos = toFloat(kView - 1);
    runDispatcherRules();
    EXPECT_EQ(score, 20) << "1199 from the view's middle";
}

// Halted at a stop, the mail car is served in the fifth second after the halt is first seen.
TEST_F(GameRules, AMailStopIsServedAfterAHaltOfFiveSeconds) {
    mailGame();
    place(kMailCar, kStopX + 5, 1, kMailCar, 1, 0.5);
    // The first judging only notices the halt and sets 5; the next five count down, and the 30
    // points come with the step to 0. That makes six passes for five seconds.
    const int countdown[] = {5, 4, 3, 2, 1, 0};
    for (int s = 0; s < 6; ++s) {
        SCOPED_TRACE(s);
        // Set again on each pass, as the second half of the loop leaves it at 9.
        framesThisSecond = 8;
        runMailTrainRules();
        framesThisSecond = 9;  // the rest of the second leaves the countdown alone
        runMailTrainRules();
        EXPECT_EQ(mailStopCountdown, countdown[s]);
        EXPECT_EQ(bellOn, s < 5 ? 1 : 0);
        EXPECT_EQ(score, s < 5 ? 0 : 30);
        EXPECT_EQ(vehTrainOrder[kStop], s < 5 ? kStop - 73 : 0);
    }
    EXPECT_EQ(gameMode, kModeMailTrain) << "not the last stop";
}

// A halt needs a speed below 2 either way and a distance below 20. Each stop in view judges the
// car by itself, so a second one, 300 away, cancels the halt at the first. With no stop in view
// nothing is judged, and the countdown and bell stay as they were.
TEST_F(GameRules, TheHaltEndsWhenTheMailCarMovesOrLeaves) {
    struct Case {
        const char* name;
        double along, speed;
        bool secondStopInView;
        double view;
        int countdown;  // after the next judging, from 3
    } cases[] = {
        {"stays", 5, 1.9, false, kView, 2},
        {"creeps at 2 ft/s", 5, 2, false, kView, 0},
        {"creeps backwards at 2 ft/s", 5, -2, false, kView, 0},
        {"20 off the stop", 20, 0, false, kView, 0},
        {"the view scrolled away", 5, 0, false, kView + 1300, 3},
        {"a second stop in view", 5, 0, true, kView, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshPlayState();
        rulesWorld();
        mailGame();
        if (c.secondStopInView) place(kLastStop, kStopX + 300, 1, kLastStop - 73);
        place(kMailCar, kStopX + c.along, 1, kMailCar, 1, c.speed);
        mailStopCountdown = 3;
        bellOn = 1;
        viewTrainPos = toFloat(c.view);
        runMailTrainRules();
        EXPECT_EQ(mailStopCountdown, c.countdown);
        EXPECT_EQ(bellOn, c.countdown != 0 ? 1 : 0);
        EXPECT_EQ(score, 0);
    }
    // halting again starts from 5
    freshPlayState();
    rulesWorld();
    mailGame();
    place(kMailCar, kStopX, 1, kMailCar, 1, 0);
    runMailTrainRules();
    EXPECT_EQ(mailStopCountdown, 5);
}

// The last stop ends the game and adds the bonus in whole tens, truncated toward zero.
TEST_F(GameRules, TheLastStopAddsTheBonusAndCompletes) {
    struct Case {
        float bonus;
        int added;
    } cases[] = {{123.4f, 120}, {9.9f, 0}, {-5.0f, 0}, {-15.0f, -10}, {-123.4f, -120}};
    // For instance 123.4 holds 12 whole tens and adds 120, and -15 holds -1 and takes 10 away,
    // where rounding down would take 20.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bonus);
        freshPlayState();
        rulesWorld();
        mailGame();
        viewTrainPos = toFloat(kLastStopX);
        place(kMailCar, kLastStopX, 1, kMailCar, 1, 0);
        // One judging takes this to 0, so a single call serves the stop.
        mailStopCountdown = 1;
        mailBonus = c.bonus;
        // In this state a standing car loses frameDt from its bonus, so the exact 0 expected below
        // also shows that nothing is subtracted once the bonus is cleared.
        mailCarMoving = 1;
        runMailTrainRules();
        EXPECT_EQ(score, 30 + c.added);
        EXPECT_EQ(gameMode, kModeMailTrainDone);
        EXPECT_EQ(mailBonus, 0.0f) << "a finished game keeps no bonus";
        EXPECT_EQ(trainWhistle[1], 128);
        EXPECT_EQ(vehTrainOrder[kLastStop], 0);
    }
    // westbound the last stop is 74, so 81 is an ordinary one
    freshPlayState();
    rulesWorld();
    mailGame();
    // The bonus of 9 holds no whole ten, so the score is 30 at either kind of stop; the unchanged
    // mode is what tells them apart.
    startEastbound = 0;
    viewTrainPos = toFloat(kLastStopX);
    place(kMailCar, kLastStopX, 1, kMailCar, 1, 0);
    mailStopCountdown = 1;
    runMailTrainRules();
    EXPECT_EQ(score, 30);
    EXPECT_EQ(gameMode, kModeMailTrain);
}

TEST_F(GameRules, TheBonusGrowsWithTheMailCarsRunAndShrinksWithTime) {
    struct Case {
        const char* name;
        float gameTime, speed;
        int countdown, movingBefore;
        int moving;
        // Moving adds bonusRate times the speed's size and time takes frameDt away: 0.01 * 10 -
        // 0.016 = 0.084, the same for -10. The loss starts with the first move and pauses during a
        // halt.
        double change;
    } cases[] = {
        {"the first second", 0.5f, 10, 0, 1, 0, 0},
        {"standing before the first move", 5, 0, 0, 0, 0, 0},
        {"the first move", 5, 10, 0, 0, 1, 0.01 * 10 - 0.016},
        {"running west", 5, -10, 0, 1, 1, 0.01 * 10 - 0.016},
        {"standing between stops", 5, 0, 0, 1, 1, -0.016},
        {"halted at a stop", 5, 0, 3, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshPlayState();
        rulesWorld();
        mailGame();
        // The bonus runs off count 8 as well. On 8 the stop in view would find the car 2000 away
        // and cancel the countdown that the last row needs.
        framesThisSecond = 9;
        gameTime = c.gameTime;
        place(kMailCar, kView + 2000, 1, kMailCar, 1, c.speed);
        mailStopCountdown = Byte(c.countdown);
        mailCarMoving = Byte(c.movingBefore);
        runMailTrainRules();
        EXPECT_EQ(mailCarMoving, c.moving);
        EXPECT_NEAR(mailBonus, 9.0 + c.change, 1e-5);
    }
}

TEST_F(GameRules, NothingIsJudgedWhileTheReplayRuns) {
    replayMode = 1;
    dispatcherGame();
    place(20, kSpotX, 1, kSpotLetter);
    place(21, kEndZoneX, 1, 2);
    runDispatcherRules();
    EXPECT_EQ(score, 0);
    EXPECT_EQ(vehTrainOrder[20], kSpotLetter);
    EXPECT_EQ(vehTrainOrder[21], 2);
    EXPECT_EQ(gameMode, kModeDispatcher);

    // Its stop replaces the spot in slot 75; the score is still 0 from the first half, so it can
    // be checked again below.
    mailGame();
    place(kMailCar, kStopX, 1, kMailCar, 1, 0);
    mailCarMoving = 1;
    runMailTrainRules();
    EXPECT_EQ(mailStopCountdown, 0) << "no halt is seen";
    EXPECT_EQ(bellOn, 0);
    mailStopCountdown = 1;
    // Outside the replay this speed would cancel the halt and change the bonus, so the unchanged
    // values show that both are skipped.
    vehSpeed[kMailCar] = 10;
    runMailTrainRules();
    EXPECT_EQ(mailStopCountdown, 1) << "nor cancelled";
    EXPECT_EQ(mailBonus, 9.0f) << "the bonus stands still";
    EXPECT_EQ(score, 0);
}

// The car stays at its spot through both calls; only the mode differs, so the mode alone decides
// whether it is judged.
TEST_F(GameRules, TheHarnessEntryRunsOnlyTheGameInPlay) {
    dispatcherGame();
    place(20, kSpotX, 1, kSpotLetter);
    gameMode = kModeDispatcherDone;
    runGameRules();
    EXPECT_EQ(score, 0) << "a finished game judges nothing";
    gameMode = kModeDispatcher;
    runGameRules();
    EXPECT_EQ(score, 20);
}

namespace {

RGB white(int) { return {255, 255, 255, 255}; }

// The markers in the world view, drawn with plain white sprites so they show on a black screen.
struct GameMarkers : OffscreenTest {
    Image* saved[3] = {};
    void SetUp() override {
        OffscreenTest::SetUp();
        // The sprites are globals shared with other tests, so the old pointers are kept here and
        // put back in TearDown. The white ones are static: made once, with graphics open, and
        // reused by each later test.
        saved[0] = sprFrame64;
        saved[1] = sprFrame720;
        saved[2] = sprDot;
        static Image* frame64 = solidImage(64, 32, 1, white);
        static Image* frame720 = solidImage(720, 32, 1, white);
        static Image* dot = solidImage(8, 8, 1, white);
        sprFrame64 = frame64;
        sprFrame720 = frame720;
        sprDot = dot;
        // Has to follow the base SetUp, which resets the play state.
        rulesWorld();
        timeOfDay = 0;
        optWeather = 0;
        SetClsColor(0, 0, 0);
        Cls();
    }
    void TearDown() override {
        sprFrame64 = saved[0];
        sprFrame720 = saved[1];
        sprDot = saved[2];
        OffscreenTest::TearDown();
    }
    // World to screen with the view's middle at kView, so it holds only while viewTrainPos and
    // viewOffsetX keep the values from rulesWorld. The zoom is about 1.53 here, which puts kSpotX
    // + 15 near pixel 228.
    static RGB at(double x, double y) {
        return pixelAt(toInt(std::floor(screenHalfWidth + worldZoom() * (x - kView))), toInt(std::floor(worldZoom() * y)));
    }
    static bool lit(double x, double y) { return at(x, y).r > 150; }
};

}  // namespace

TEST_F(GameMarkers, SpotsAndEndZonesShowUntilServed) {
    dispatcherGame();
    place(20, kSpotX, 1, kSpotLetter);
    // The car already stands at its spot, but on count 7 it is not judged, so both markers are
    // still drawn.
    framesThisSecond = 7;
    drawWorldView();
    EXPECT_TRUE(lit(kSpotX + 15, kY1)) << "the spot";
    EXPECT_TRUE(lit(kEndZoneX - 100, kY1)) << "the end zone";
    EXPECT_FALSE(lit(kSpotX + 15, kY2)) << "beside the spot";

    // Wipes the first drawing, so a lit pixel below can only come from the second.
    Cls();
    framesThisSecond = 8;
    drawWorldView();
    EXPECT_EQ(score, 20);
    EXPECT_FALSE(lit(kSpotX + 15, kY1)) << "a served spot is gone in the frame of its delivery";
    EXPECT_TRUE(lit(kEndZoneX - 100, kY1));
}

TEST_F(GameMarkers, TheMarkersStayDuringTheReplay) {
    dispatcherGame();
    place(20, kSpotX, 1, kSpotLetter);
    // The count is still 8 from rulesWorld, so the replay alone holds the delivery back.
    replayMode = 1;
    drawWorldView();
    EXPECT_EQ(score, 0);
    EXPECT_TRUE(lit(kSpotX + 15, kY1));
    EXPECT_TRUE(lit(kEndZoneX - 100, kY1));
}

TEST_F(GameMarkers, AMailStopAndTheHaltDot) {
    mailGame();
    place(kMailCar, kStopX - 100, 1, kMailCar, 1, 10);
    framesThisSecond = 7;
    drawWorldView();
    EXPECT_TRUE(lit(kStopX + 15, kY1)) << "the stop";
    EXPECT_FALSE(lit(kStopX - 100, kY1)) << "no dot while the car runs";

    Cls();
    // The count is still 7. On 8 the car, moving and 150 from the stop, would lose its halt before
    // the dot could be seen.
    mailStopCountdown = 3;
    place(kMailCar, kStopX - 150, 2, kMailCar, 1, 10);
    place(kStop, kStopX, 1, 0);  // out of the game: the dot is drawn on a stop's turn
    place(kLastStop, kStopX + 200, 1, kLastStop - 73);
    drawWorldView();
    // Read directly, because lit looks at red alone and the blue dot has none.
    const RGB dot = at(kStopX - 150, kY2);
    EXPECT_EQ(dot.r, 0);
    EXPECT_GT(dot.b, 150) << "the dot is blue";
}
