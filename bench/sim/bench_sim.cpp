// One simulation frame (controls, dynamics, vehicle pairs) with every vehicle on the line, and the
// line build. The frame is meant to stay under 166 microseconds (1 % of a 60 Hz frame) on one core.
#include <benchmark/benchmark.h>

#include "core/run_state.h"
#include "sim/dynamics.h"
#include "sim/line_builder.h"
#include "sim/play_controls.h"
#include "sim/sim_state.h"
#include "sim/vehicle_pairs.h"
#include "tools/simharness/sim_harness.h"

namespace {

// A PLAY game with the second train, plus the express (4, 8, 71-73) and the mail car (70) on
// track 1 in the middle of the line: slots 1-8 and 10-73, the 72 vehicles there are (slot 9 is
// never one). Both trains are driven.
void fullLine() {
    simh::GameSetup s;
    s.passCars = 6;
    s.freightCars = 2;
    s.secondTrain = true;
    simh::newGame(s);
    const int express[] = {4, 8, 70, 71, 72, 73};
    double x = 12000;
    for (int k : express) {
        vehPos[k] = float(x);
        vehTrack[k] = 1;
        vehOnRails[k] = 1;
        vehDir[k] = 1;
        x -= 44;
    }
    for (int i = 0; i + 1 < 6; ++i) {
        coupledWest[express[i]] = Byte(express[i + 1]);
        coupledEast[express[i + 1]] = Byte(express[i]);
    }
    simh::frames(120);  // settle and rebuild the trains
    trainBrake[1] = 0;
    trainThrottle[1] = 4;
    trainBrake[4] = 0;
    trainThrottle[4] = 3;
}

int onLine() {
    int n = 0;
    for (int k = 1; k <= 73; ++k) n += vehPos[k] > 5;
    return n;
}

void BM_SimulationFrame(benchmark::State& state) {
    fullLine();
    state.counters["vehicles"] = onLine();
    int frames = 0;
    for (auto _ : state) {
        handlePlayControls();
        stepVehicleDynamics();
        resolveVehiclePairs();
        oddFrame ^= 1;
        ++frameCount;
        framesThisSecond = (framesThisSecond + 1) % 60;
        gameTime += frameDt;
        if (++frames == 4000) {  // about a minute of play: start again before anything runs out
            state.PauseTiming();
            fullLine();
            frames = 0;
            state.ResumeTiming();
        }
    }
    state.counters["crash"] = crashVehicle;
}
BENCHMARK(BM_SimulationFrame)->Unit(benchmark::kMicrosecond);

void BM_LineBuild(benchmark::State& state) {
    createRunState();
    for (auto _ : state) buildLine();
}
BENCHMARK(BM_LineBuild)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
