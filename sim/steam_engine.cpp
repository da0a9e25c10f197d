/*
 * Steps one locomotive by one frame: friction and slip give the force the rails can carry, steam
 * and brakes give the wheel torque, and the two together decide whether the wheels roll or spin.
 * The resulting pull is stored in vehTractive, then supplies, bell, whistle, approach warnings and
 * chuff follow from the same step. slipSign and wheelSpinSign are read before they are rewritten,
 * so a frame works with the signs left by the frame before.
 */
#include "sim/steam_engine.h"

#include <algorithm>
#include <cmath>

#include "core/assets.h"
#include "platform/audio.h"
#include "sim/sim_state.h"
#include "sim/track_lookup.h"
#include "sim/weather_zoom.h"

namespace {

// W times the friction is the base adhesion force, A times the pressure the piston force, and g
// turns that force into wheel torque. r links torque to force and spin to speed, c1 is drag that
// grows with spin, c0 is constant drag, and J is the inertia that a torque surplus works against.
struct Engine {
    double W, brakeCap, r, g, A, c1, c0, J;
};

Engine engineOf(int t) {
    if (t == 2) return {51840, 40000, 2.925, 1.1916666, 226.98007, 400, 600, 500};
    if (t == 3) return {70560, 44000, 2.36, 1.0816666, 254.46901, 880, 800, 600};
    return {40300, 36000, 3.4, 1.36, 201.06194, 225, 300, 400};  // 4-4-0 and the express
}

// The channels may be empty when the sounds could not be set up; then the engine runs silent.
void pause(Channel* c) {
    if (c) PauseChannel(c);
}
void resume(Channel* c) {
    if (c) ResumeChannel(c);
}

Byte pctUp(int pct, int by) { return toByte(std::min(100, pct + by)); }

void supplies(int t, double v, double P, const Engine& e) {
    const int tender = t + 4;
    if (optVariableSupplies) {
        if (!trainRobot[t]) {
            tenderWater[tender] = toFloat(
                std::max(0.0, tenderWater[tender] - std::fabs(0.000064 * P * e.g * wheelSpin[t]) * frameDt));
            // A full tender holds 16000 of water, so 160 is one percent and 8000 left shows as 50.
            // Coal works the same way with 40 and 4000.
            trainWaterPct[t] = toByte(tenderWater[tender] / 160.0 + 0.5);
            tenderCoal[tender] =
                toFloat(std::max(0.0, tenderCoal[tender] - std::fabs(0.0000072 * P * v) * frameDt));
            trainCoalPct[t] = toByte(tenderCoal[tender] / 40.0 + 0.5);
        }
        // Robots skip the consumption above but are topped up here too. The percentage leads and
        // the amount is rewritten from it, so the next consumption starts from the refilled
        // figure.
        if (trainAtFuel[t] && frameCount % 20 == 0) {
            trainWaterPct[t] = pctUp(trainWaterPct[t], 1);
            trainCoalPct[t] = pctUp(trainCoalPct[t], 1);
            trainSandPct[t] = pctUp(trainSandPct[t], 2);
            tenderWater[tender] = trainWaterPct[t] * 160.0f;
            tenderCoal[tender] = trainCoalPct[t] * 40.0f;
        }
    } else if (framesThisSecond == 24) {
        trainWaterPct[t] = trainCoalPct[t] = trainSandPct[t] = 100;
        tenderWater[tender] = 16000;
        tenderCoal[tender] = 4000;
    }
}

void bell(int t) {
    // A swing that has begun runs out its 80 frames even after the bell is switched off.
    if (!((bellOn && t == currentTrain) || bellTimer[t] != 0)) return;
    if (bellTimer[t] == 0) {
        if (optOtherSounds && sndBellDingDong && chan[6]) StartSound(sndBellDingDong, chan[6]);
        bellTimer[t] = 80;
    } else {
        bellTimer[t] = toByte(bellTimer[t] - 1);
    }
    static constexpr Byte kFrames[9] = {2, 3, 4, 3, 2, 1, 0, 1, 2};  // by bellTimer div 10
    const int d = bellTimer[t] / 10;
    if (d <= 8) bellFrame[t] = kFrames[d];
}

void whistle(int t) {
    if (trainWhistle[t] != 0) trainWhistle[t] = toByte(trainWhistle[t] - 1);
    // The rewind is done at 1, so it happens once per whistle. At 0 the channel is left alone,
    // which matters because the trains share channel 7.
    if (trainWhistle[t] == 1) {
        // stop it and make it ready to start again from the beginning
        pause(chan[7]);
        if (sndWhsOgg && chan[7]) CueSound(sndWhsOgg, chan[7]);
        if (chan[7]) SetChannelPan(chan[7], 0);
    } else if (trainWhistle[t] != 0 && optOtherSounds) {
        resume(chan[7]);
    }
}

void approachWarnings(int t, double v) {
    const int last = (gameMode == kModePlay || gameMode == kModeDispatcher) ? 3 : 4;
    int ahead = 5000, closingAhead = 0, behind = -5000, closingBehind = 0;
    for (int j = 1; j <= last; ++j) {
        if (j == t || !(vehTrack[t] < 3 && vehTrack[j] < 3 && vehTrain[t] != vehTrain[j])) continue;
        const int d = toInt(vehPos[j] - vehPos[t]);
        const int c = toInt(0.07 * (vehSpeed[j] - v));
        if (0 < d && d < ahead) {
            ahead = d;
            closingAhead = c;
        }
        if (behind < d && d < 0) {
            behind = d;
            closingBehind = c;
        }
    }
    const bool mayRaise = !(t == 4 && (gameMode == kModePlay || gameMode == kModeDispatcher));
    // The flag allows one whistle per approach: it is raised here and drops when the gap stops
    // closing or falls under 48. With nobody ahead the closing speed stays 0, so nothing is
    // raised.
    if (mayRaise && approachWarnEast[t] == 0 && ahead < 3500 && closingAhead < 0) {
        trainWhistle[t] = 120;
        approachWarnEast[t] = toByte(approachWarnEast[t] + 1);
    } else if ((closingAhead >= 0 || ahead < 48) && approachWarnEast[t] != 0) {
        approachWarnEast[t] = toByte(approachWarnEast[t] - 1);
    }
    if (mayRaise && approachWarnWest[t] == 0 && behind > -3500 && closingBehind > 0) {
        trainWhistle[t] = 120;
        approachWarnWest[t] = toByte(approachWarnWest[t] + 1);
    } else if ((closingBehind <= 0 || behind > -48) && approachWarnWest[t] != 0) {
        approachWarnWest[t] = toByte(approachWarnWest[t] - 1);
    }
}

void chuff(int t) {
    Channel* c = chan[t];
    if (!(trainSupplied[t] && optChugSound)) {
        pause(c);
        return;
    }
    const int focus = focusVehicle;  // a vehicle slot 0-73: the cameras choose it
    const double dx = vehPos[t] - vehPos[focus];
    // q reaches 1 at a distance of 1000, where the sound stops. At 500 it is 0.25, which leaves a
    // volume factor of 0.75 and a pan of 0.5.
    const double q = 0.000001 * dx * dx;
    if (q >= 1) {
        pause(c);
        return;
    }
    resume(c);
    const double volume =
        std::max(0.1875, chuffTable[crankDeg[t]] * (1 - q) * std::sqrt(0.1 * std::abs(trainThrottle[t])));
    const double pan = 0.001 * dx;
    const int n = toInt(wheelSpin[t]) != 0 ? 1 : 0;
    const double rate = 0.75 * (1 - 0.00125 * (wheelSpin[t] - wheelSpin[vehTrain[focus]]) * sgn(dx) * n);
    if (c) {
        SetChannelVolume(c, volume);
        SetChannelPan(c, pan);
        SetChannelRate(c, rate);
    }
}

}  // namespace

void updateSteamEngine(int t) {
    const Engine e = engineOf(t);
    const double v = vehSpeed[t];

    // rail friction
    double mu;
    if (trainRobot[t]) {
        mu = 0.55;
    } else if (trainSander[t] && trainSandPct[t] != 0) {
        mu = vehDir[t] * toInt(v) > 0 ? 0.315 : 0.2625;
        if (optVariableSupplies && frameCount % 100 == 0 && trainSandPct[t] != 0 && toInt(v) != 0)
            trainSandPct[t] = toByte(trainSandPct[t] - 1);
    } else {
        mu = 0.21;
    }
    if (inTunnel == 0) {
        if (trainWeatherA[t] != 0) mu *= 1 - 0.005 * trainWeatherA[t];
        if (trainWeatherB[t] != 0) mu *= 1 - 0.003 * trainWeatherB[t];
    }

    // slip speed, adhesion limit, brake torque
    const double s = e.r * wheelSpin[t] - v;
    // Adhesion is highest without slip, at 1.5 times W * mu, and fades toward W * mu as slip
    // grows: at s = 5 the factor is 1 + 0.5 * exp(-1) = 1.18.
    const double Fa = toInt(6 * s) == 0 ? e.W * mu * 1.5 : e.W * mu * (1 + 0.5 * std::exp(-std::fabs(0.2 * s)));
    const double B = vehBraked[t] != 0 ? std::min(e.brakeCap, Fa * e.r) * wheelSpinSign[t] : 0.0;

    // piston force; with the fire out the pressure keeps its value
    double P = 0;
    if (trainSupplied[t]) {
        steamPressure[t] = trainRobot[t] ? 120.0f : static_cast<Float>(pressureSetting[t]);
        P = e.A * steamPressure[t] * 0.2 * trainThrottle[t];
    }

    // torque at the wheels against what adhesion can carry
    const double T = e.g * P - e.c1 * wheelSpin[t] - e.c0 * wheelSpinSign[t] - B;
    double Fw = T / e.r;
    double E = 0;
    if (std::fabs(Fw) >= Fa) {
        // Locked wheels pull against the motion with all the adhesion there is, and the clamp
        // fades this to 0 near standstill so that braking does not push the train backwards.
        if (vehBraked[t] != 0) {
            Fw = -Fa * clampSym(1, toFloat(10 * v));
        } else {
            Fw = Fa * slipSign[t];
            E = T - Fw * e.r;
        }
    }

    // the wheels slip or roll
    double beta = 0;
    // A slip over 4 keeps the wheels spinning freely even once the torque is back within adhesion,
    // so they lose the excess speed gradually instead of jumping to v / r.
    if (E != 0 || std::fabs(s) > 4) {
        beta = (T - e.r * Fa * slipSign[t]) / e.J;
        wheelSpin[t] = toFloat(clampSym(50, toFloat(wheelSpin[t] + beta * frameDt)));
        trainSlip[t] = 1;
    } else {
        wheelSpin[t] = toFloat(v / e.r);
        trainSlip[t] = 0;
    }

    // crank, kept in whole degrees for the close-up view and the chuff
    crankAngle[t] = toFloat(crankAngle[t] + wheelSpin[t] * frameDt + beta * frameDt * frameDt / 2);
    // crankDeg indexes chuffTable, so it has to stay within 0-359; running backwards gives a
    // negative angle, which abs folds over.
    crankDeg[t] = std::abs(toInt(std::fmod(static_cast<double>(crankAngle[t]), 2 * kPi) * 57.29578)) % 360;

    // signs for the next frame
    slipSign[t] = toInt(clampSym(1, toFloat(8 * s)));
    wheelSpinSign[t] = toInt(clampSym(1, toFloat(8.0 * wheelSpin[t])));

    supplies(t, v, P, e);
    vehTractive[t] = toFloat(Fw * 1.125);
    bell(t);
    whistle(t);
    if (framesThisSecond == 8) approachWarnings(t, v);
    chuff(t);
}
