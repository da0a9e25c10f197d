// The history rings and the crash replay: recording on crafted frames, the replay step by step,
// then a real crash on the built line replayed through the harness.
#include "platform/input.h"
#include "screen/game_rules.h"
#include "sim/dynamics.h"
#include "sim/history.h"
#include "sim_fixture.h"
#include "tools/simharness/sim_harness.h"

namespace {

struct History : FlatWorld {
    // Two vehicles on the line: locomotive 1 and coach 10, coupled, in train 1.
    void SetUp() override {
        FlatWorld::SetUp();
        place(1, 5000, 1, 1);
        place(10, 4960, 1, 1);
        couple(10, 1);
        histCounter = 62;
    }
    // One dynamics frame as the recorder sees it: every vehicle's odometer names the frame; from
    // the crash on the coach lies derailed off its track.
    static void recordFrame(int n, bool crashed) {
        for (int k = 1; k <= 73; ++k) vehOdometer[k] = float(n);
        vehSpeed[1] = vehSpeed[10] = 8;
        if (crashed) {
            crashVehicle = 10;
            vehTrack[10] = 0;
            vehOnRails[10] = 0;
            vehTrain[10] = 0;
        }
        for (int k = 1; k <= 73; ++k) recordHistory(k);
    }
};

}  // namespace

TEST_F(History, WithoutACrashTheRingsHoldTheLast256Frames) {
    for (int n = 1; n <= 300; ++n) recordFrame(n, false);
    EXPECT_EQ(histIndex, 300 % 256);
    EXPECT_EQ(histCounter, 62);
    EXPECT_EQ(histMark, 0) << "no crash yet";
    EXPECT_FLOAT_EQ(histOdometer[1][histIndex], 45) << "the oldest column";
    EXPECT_FLOAT_EQ(histOdometer[10][(histIndex + 255) % 256], 300) << "the newest";
    EXPECT_EQ(histColumnClean[histIndex], 1);
    EXPECT_EQ(histLastClean, (histIndex + 255) % 256);
    EXPECT_EQ(histCoupledEast[10][7], 1);
    EXPECT_EQ(histVehTrain[10], 1);
}

// After a crash in frame C (column c0) the rings record 193 frames, then freeze; Enter pressed
// 10 frames after the crash starts the replay only in the frame after the last one recorded.
TEST_F(History, AfterACrashTheRingsFreezeAndTheReplayWaitsForThem) {
    const int C = 400, c0 = (C - 1) % 256;
    for (int n = 1; n < C; ++n) recordFrame(n, false);
    for (int n = C; n <= C + 192; ++n) {
        if (n == C + 10) replayRequest = 1;
        recordFrame(n, true);
        EXPECT_EQ(replayMode, 0) << "frame " << n;
        EXPECT_EQ(histColumnClean[(n - 1) % 256], 0) << "frame " << n;
    }
    EXPECT_EQ(histCounter, 255);
    EXPECT_EQ(histIndex, (c0 + 193) % 256);
    EXPECT_EQ(histMark, (c0 + 66) % 256);
    EXPECT_FLOAT_EQ(histOdometer[1][(histMark + 128) % 256], C - 62) << "what saving on quit restores";
    recordFrame(C + 193, true);
    EXPECT_EQ(replayMode, 1);
    EXPECT_FLOAT_EQ(histOdometer[1][histIndex], C - 63) << "frame C + 193 is not recorded";
}

// The replay steps on odd frames only: 254 steps over 508 frames, first the oldest frame kept,
// then from the newest back to 60 frames before the crash; the last 23 steps back every moving
// vehicle off at 5 ft/s; then play resumes with the crash cleared and the coach on its track.
TEST_F(History, ReplayRunsBackwardsAndResumesBeforeTheCrash) {
    const int C = 300;
    for (int n = 1; n < C; ++n) recordFrame(n, false);
    for (int n = C; n <= C + 192; ++n) recordFrame(n, true);
    replayRequest = 1;
    recordFrame(C + 193, true);
    ASSERT_EQ(replayMode, 1);
    trainThrottle[1] = 6;
    trainBrake[1] = 0;

    std::vector<int> shown;
    int frames = 0;
    for (; replayMode != 0 && frames < 2000; ++frames) {
        oddFrame = frames % 2 == 0 ? 1 : 0;
        const Byte before = histCounter;
        stepReplay();
        if (histCounter != before || replayMode == 0) {
            shown.push_back(int(vehOdometer[1]));
            EXPECT_FLOAT_EQ(vehSpeed[1], before < 25 ? -5.0f : 0.0f) << "step " << shown.size();
            if (shown.size() == 1) {
                EXPECT_EQ(vehTrain[10], 0) << "train membership is the one recorded last";
            }
        }
    }
    EXPECT_EQ(frames, 507) << "the last step is the 254th odd frame";
    ASSERT_EQ(shown.size(), 254u);
    EXPECT_EQ(shown[0], C - 63);
    EXPECT_EQ(shown[1], C + 192);
    for (size_t i = 2; i < shown.size(); ++i) ASSERT_EQ(shown[i], shown[i - 1] - 1) << "step " << i + 1;
    EXPECT_EQ(shown.back(), C - 60);

    EXPECT_EQ(replayMode, 0);
    EXPECT_EQ(replayRequest, 0);
    EXPECT_EQ(crashVehicle, 0);
    EXPECT_EQ(histCounter, 62);
    EXPECT_EQ(vehTrack[10], 1);
    EXPECT_EQ(vehOnRails[10], 1);
    EXPECT_EQ(vehTrain[10], 1) << "rebuilt from the couplings of the frame play resumes from";
    EXPECT_EQ(coupledEast[10], 1);
    EXPECT_EQ(trainThrottle[1], 0);
    EXPECT_EQ(trainBrake[1], 1);
    EXPECT_EQ(holdFrames, 4);
    EXPECT_EQ(consistRebuildDelay, 8);
    EXPECT_EQ(smokeHead[1], histIndex);
    EXPECT_FLOAT_EQ(histOdometer[1][histIndex], C - 61) << "the next frame overwrites C - 61";
}

TEST_F(History, NothingIsRecordedWhileTheReplayRunsOrTheGameIsOver) {
    for (int n = 1; n <= 10; ++n) recordFrame(n, false);
    replayMode = 1;
    recordFrame(11, false);
    EXPECT_EQ(histIndex, 10);
    replayMode = 0;
    gameOver = 1;
    stepVehicleDynamics();
    EXPECT_EQ(histIndex, 10);
}

// On the built line: backing the default train off the west end of the track derails the last
// coach; Enter replays the crash and play resumes from before it with every vehicle on the rails,
// and the train can be driven again.
TEST(CrashReplay, OffTheEndOfTheTrackAndBack) {
    simh::newGame(simh::GameSetup{});
    simh::tap(VK_SPACE);
    simh::keyDown(VK_LEFT);
    simh::frames(40);
    simh::keyUp(VK_LEFT);
    int f = 0;
    while (crashVehicle == 0 && f++ < 60 * 120) simh::frame();
    ASSERT_EQ(crashVehicle, 13);
    simh::frames(9);
    simh::tap(VK_RETURN);
    ASSERT_EQ(replayRequest, 1);
    int wait = 10;
    while (replayMode == 0 && wait < 400) {
        simh::frame();
        ++wait;
    }
    EXPECT_EQ(wait, 193) << "frames from the crash to the start of the replay";
    double lastX = vehPos[13];
    int replay = 0, forward = 0;
    while (replayMode != 0 && replay < 2000) {
        simh::frame();
        ++replay;
        if (vehPos[13] > lastX + 0.01) ++forward;  // the coach backs up toward where it came from
        lastX = vehPos[13];
    }
    EXPECT_NEAR(replay, 508, 1);
    EXPECT_GT(forward, 100);
    EXPECT_EQ(crashVehicle, 0);
    for (int k = 1; k <= 73; ++k)
        if (vehPos[k] > 5) {
            EXPECT_EQ(vehOnRails[k], 1) << "slot " << k;
            EXPECT_GT(vehTrack[k], 0) << "slot " << k;
        }
    simh::frames(120);
    EXPECT_EQ(crashVehicle, 0);
    EXPECT_EQ(vehTrain[13], 1) << "the train is whole again";
    EXPECT_EQ(histCounter, 62);
}

// A MailTrain game backed into the yard until it crashes: Enter costs 40 points once, however
// often it is pressed before the replay begins; while the replay runs the rules judge nothing and
// the mail bonus stands; once play resumes the bonus moves again.
TEST(CrashReplay, TheScoredGameStandsStillDuringTheReplay) {
    simh::GameSetup s;
    s.mode = kModeMailTrain;
    simh::newGame(s);
    simh::tap(VK_SPACE);
    simh::keyDown(VK_LEFT);
    simh::frames(40);
    simh::keyUp(VK_LEFT);
    for (int f = 0; crashVehicle == 0 && f < 60 * 300; ++f) simh::frame();
    ASSERT_NE(crashVehicle, 0);
    ASSERT_EQ(mailCarMoving, 1);
    const int before = score;
    simh::frames(20);
    simh::tap(VK_RETURN);
    EXPECT_EQ(score, before - 40);
    simh::frames(30);
    simh::tap(VK_RETURN);
    EXPECT_EQ(score, before - 40) << "waiting for the replay costs nothing more";
    for (int f = 0; replayMode == 0 && f < 400; ++f) simh::frame();
    ASSERT_EQ(replayMode, 1);
    const float bonus = mailBonus;
    int replay = 0;
    while (replayMode != 0 && replay < 600) {
        simh::frame();
        ++replay;
        if (replayMode == 0) break;  // the last step resumes play within its frame
        ASSERT_FLOAT_EQ(mailBonus, bonus) << "replay frame " << replay;
        ASSERT_EQ(score, before - 40) << "replay frame " << replay;
        ASSERT_EQ(mailStopCountdown, 0) << "replay frame " << replay;
    }
    EXPECT_EQ(crashVehicle, 0);
    simh::frames(60);
    EXPECT_NE(mailBonus, bonus) << "the bonus runs again";
}
