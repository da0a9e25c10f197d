// The engine model: slip, terminal speed, supplies, bell, whistle, approach warnings and chuff.
#include <cmath>
#include <vector>

#include "core/assets.h"
#include "platform/audio.h"
#include "sim/dynamics.h"
#include "sim/steam_engine.h"
#include "sim_fixture.h"

namespace {

struct Engine : FlatWorld {
    void resetWorld() override {
        FlatWorld::resetWorld();
        UseRecordingAudio();
        for (int c = 1; c <= 12; ++c)
            if (c != 8 && !chan[c]) chan[c] = AllocChannel();
        slopeSetting = 0;
        place(1, 5000, 1, 1);
        place(5, 4968, 1, 1);
        couple(5, 1);
        trainBrake[1] = 0;
        trainSupplied[1] = 1;
        trainWaterPct[1] = trainCoalPct[1] = trainSandPct[1] = 100;
        tenderWater[5] = 16000;
        tenderCoal[5] = 4000;
        pressureSetting[1] = 100;
        optVariableSupplies = 0;
    }
    // Runs the locomotive and tender (without the pair step they move as one only roughly, so the
    // tender's speed is kept equal to the locomotive's).
    // The level track is made endless by moving the pair back 15,000 whenever it nears the end.
    static void run(int frames) {
        for (int f = 0; f < frames; ++f) {
            vehSpeed[5] = vehSpeed[1];
            stepVehicleDynamics();
            if (vehPos[1] > kTrackEast - 1000) {
                vehPos[1] -= 15000;
                vehPos[5] -= 15000;
            }
        }
    }
};

}  // namespace

// Full regulator from rest slips the wheels of every locomotive; a gentle one does not.
TEST_F(Engine, SlipsAtTooHighARegulatorFromRest) {
    struct Case {
        int loco, throttle, pressure;
        bool slips;
    } cases[] = {{1, 10, 150, true}, {1, 10, 100, true}, {2, 10, 150, true}, {3, 10, 150, true},
                 {1, 2, 100, false}, {3, 3, 100, false}};
    for (const Case& c : cases) {
        resetWorld();
        vehPos[1] = 0;
        vehPos[5] = 0;
        place(c.loco, 5000, 1, c.loco);
        trainBrake[c.loco] = 0;
        trainSupplied[c.loco] = 1;
        trainThrottle[c.loco] = c.throttle;
        pressureSetting[c.loco] = c.pressure;
        bool slipped = false;
        for (int f = 0; f < 30; ++f) {
            stepVehicleDynamics();
            slipped = slipped || trainSlip[c.loco];
        }
        EXPECT_EQ(slipped, c.slips) << "loco " << c.loco << " regulator " << c.throttle;
        if (c.slips) {
            EXPECT_GT(wheelSpin[c.loco] * 3.4, vehSpeed[c.loco]);
        }
    }
}

// The speed the train settles at rises with pressure times regulator.
TEST_F(Engine, TerminalSpeedRisesWithPressureTimesRegulator) {
    struct Case {
        int pressure, throttle;
    } cases[] = {{70, 2}, {100, 2}, {150, 2}, {100, 4}, {150, 4}};
    std::vector<double> speeds;
    for (const Case& c : cases) {
        resetWorld();
        pressureSetting[1] = c.pressure;
        trainThrottle[1] = c.throttle;
        run(60 * 240);
        const double v1 = vehSpeed[1];
        run(60 * 20);
        EXPECT_NEAR(vehSpeed[1], v1, 0.02 * v1 + 0.05) << c.pressure << " x " << c.throttle << " has settled";
        EXPECT_EQ(trainSlip[1], 0);
        speeds.push_back(vehSpeed[1]);
    }
    for (size_t i = 1; i < speeds.size(); ++i) EXPECT_GT(speeds[i], speeds[i - 1]) << i;
}

// With the fire out there is no piston force and the chuff channel pauses.
TEST_F(Engine, FireOutGivesNoForce) {
    trainSupplied[1] = 0;
    trainThrottle[1] = 6;
    steamPressure[1] = 77;
    run(10);
    EXPECT_EQ(vehTractive[1], 0.0f);
    EXPECT_FLOAT_EQ(steamPressure[1], 77);
    EXPECT_TRUE(GetChannelState(chan[1]).paused || !GetChannelState(chan[1]).playing);
}

// Rail friction: sanding forward 0.315, sanding otherwise 0.2625, snow of 50 times 0.75. Seen
// through the adhesion limit with the brake on at rest (rim force at the limit against the motion).
TEST_F(Engine, FrictionCoefficients) {
    struct Case {
        bool sand;
        int dir;
        double speed;
        int snow;
        double mu;
    } cases[] = {{false, 1, 0.5, 0, 0.21},  {true, 1, 0.5, 0, 0.2625}, {true, 1, 2.0, 0, 0.315},
                 {true, -1, 2.0, 0, 0.2625}, {false, 1, 0.5, 50, 0.21 * 0.75}};
    for (const Case& c : cases) {
        resetWorld();
        vehDir[1] = c.dir;
        vehSpeed[1] = float(c.speed);
        wheelSpin[1] = float(c.speed / 3.4);  // rolling
        trainSander[1] = c.sand;
        trainWeatherA[1] = Byte(c.snow);
        vehBraked[1] = 1;
        trainThrottle[1] = 10;
        pressureSetting[1] = 150;
        updateSteamEngine(1);
        // rolling, brake on, rim force beyond the limit: Fw = -Fa * clampSym(1, 10 v) = -Fa
        EXPECT_NEAR(vehTractive[1], -40300 * c.mu * 1.5 * 1.125, 1.0) << c.sand << " " << c.dir << " " << c.speed;
    }
}

// Fixed supplies return to 100 % at frame 24 of every second; variable ones are used up.
TEST_F(Engine, Supplies) {
    optVariableSupplies = 0;
    trainWaterPct[1] = 40;
    framesThisSecond = 24;
    updateSteamEngine(1);
    EXPECT_EQ(trainWaterPct[1], 100);
    resetWorld();
    optVariableSupplies = 1;
    trainThrottle[1] = 6;
    framesThisSecond = 30;
    run(60 * 60);
    EXPECT_LT(tenderWater[5], 16000);
    EXPECT_LT(tenderCoal[5], 4000);
    EXPECT_EQ(trainWaterPct[1], int(tenderWater[5] / 160 + 0.5));
}

// The bell of the current train rings every 81 frames; its picture runs 2, then 1 0 1 2 3 4 3 2.
TEST_F(Engine, BellRingsEveryEightyOneFrames) {
    bellOn = 1;
    currentTrain = 1;
    std::vector<int> rings;
    std::vector<int> frames;
    for (int f = 0; f < 170; ++f) {
        const int before = GetChannelState(chan[6]).starts;
        updateSteamEngine(1);
        if (GetChannelState(chan[6]).starts != before) rings.push_back(f);
        if (f < 82) frames.push_back(bellFrame[1]);
    }
    // the stub asset registry loads no bell sound: then the countdown alone shows the rings
    if (sndBellDingDong) {
        EXPECT_EQ(rings, (std::vector<int>{0, 81, 162}));
    }
    EXPECT_EQ(frames[0], 2);
    EXPECT_EQ(frames[1], 1);
    EXPECT_EQ(frames[11], 0);
    EXPECT_EQ(frames[21], 1);
    EXPECT_EQ(frames[51], 4);
    EXPECT_EQ(frames[80], 2);
    EXPECT_EQ(bellTimer[1], 80 - (169 - 162)) << "a new ring every 81 frames";
}

// An approach warning sounds once (count 0 -> 1) for a locomotive closing at 14.3 ft/s or more
// within 3500 ahead, on the main tracks, and clears when it no longer closes in.
TEST_F(Engine, ApproachWarning) {
    place(2, 8000, 1, 2, -20);
    vehTrack[2] = 2;
    framesThisSecond = 8;
    updateSteamEngine(1);
    EXPECT_EQ(approachWarnEast[1], 1);
    EXPECT_EQ(trainWhistle[1], 120);
    updateSteamEngine(1);
    EXPECT_EQ(approachWarnEast[1], 1) << "raised once";
    vehSpeed[2] = 0;
    updateSteamEngine(1);
    EXPECT_EQ(approachWarnEast[1], 0);
    // closing at 10 ft/s is not enough
    vehSpeed[2] = -10;
    updateSteamEngine(1);
    EXPECT_EQ(approachWarnEast[1], 0);
}

// The chuff follows the crank with volume, pan and rate, and pauses 1000 or more from the focus.
TEST_F(Engine, ChuffChannel) {
    optChugSound = 1;
    focusVehicle = 10;
    place(10, 5000 - 400, 1, 0);
    trainThrottle[1] = 10;
    crankDeg[1] = 90;
    updateSteamEngine(1);
    ChannelState st = GetChannelState(chan[1]);
    EXPECT_NEAR(st.pan, 0.4, 1e-6);
    EXPECT_GE(st.volume, 0.1875);
    EXPECT_LE(st.volume, 1.0);
    vehPos[10] = 5000 - 1000;
    updateSteamEngine(1);
    st = GetChannelState(chan[1]);
    EXPECT_FALSE(st.playing && !st.paused);
}

// W raises the whistle level 12 a frame while held; the engine counts it down and, on reaching 1,
// stops the shared whistle channel ready to start again.
TEST_F(Engine, WhistleCountsDownAndStops) {
    optOtherSounds = 1;
    InjectKeyDown('W');
    for (int f = 0; f < 5; ++f) {
        handlePlayControls();
        updateSteamEngine(1);
    }
    EXPECT_EQ(trainWhistle[1], 5 * 11);
    InjectKeyUp('W');
    SetChannelPan(chan[7], 0.7);
    int frames = 0;
    while (trainWhistle[1] > 1 && frames < 100) {
        updateSteamEngine(1);
        ++frames;
    }
    EXPECT_EQ(frames, 5 * 11 - 1);
    const ChannelState st = GetChannelState(chan[7]);
    EXPECT_FALSE(st.playing && !st.paused);
    EXPECT_EQ(st.pan, 0.0);
}
