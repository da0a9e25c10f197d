// The whole play frame at 1920 x 1080 on the OpenGL driver with the game's own pictures and four
// locomotives in view, each trailing its 255 smoke puffs in the world view and the close-up view.
// Four frames are taken in turn in one run, so that a busy machine slows all alike:
//   smoke:     the play frame with the close-up view and the smoke of the four locomotives
//   smoke_all: the same frame with every draw handed to the driver, also those that cannot change a
//              pixel (the faintest puffs), as the smoke was drawn before they were left out
//   no_smoke:  the same frame with the smoke option off
//   baseline:  the frame without the close-up view and without smoke, as play was drawn before the
//              close-up view; the close-up view's budget is 1.3 times this frame
// Run under a display: xvfb-run -a -s "-screen 0 1920x1080x24" ./bench_smoke
// With LP_NUM_THREADS=0 Mesa's software rasteriser draws on the main thread, so the cpu_ figures
// count all the drawing whatever else the machine runs. SMOKE_SCENE_PNG=file writes the scene.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "core/assets.h"
#include "core/run_state.h"
#include "platform/draw.h"
#include "platform/draw_core.h"
#include "platform/image.h"
#include "platform/platform.h"
#include "platform/systime.h"
#include "screen/camera.h"
#include "screen/close_up_view.h"
#include "screen/frame_clock.h"
#include "screen/play_session.h"
#include "screen/world_view.h"
#include "sim/dynamics.h"
#include "sim/sim_state.h"
#include "sim/vehicle_pairs.h"
#include "tools/simharness/sim_harness.h"

void registerEmbeddedFiles();

namespace {

constexpr double kBudget = 1.3;  // the close-up view's frame budget over the frame drawn before it

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec * 1e-9;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// A new PLAY game at WestPort with the second train; locomotives 3 and 4 stood on free tracks beside
// the driven train, so all four are in both views.
bool openScene() {
    static bool loaded = false;
    if (!loaded) {
        registerEmbeddedFiles();
        InitPlatform();
        loadAssets();
        createRunState();
        loaded = true;
    }
    screenWidth = 1920;
    screenHeight = 1080;
    colourDepth = 0;
    newGameRequest = 1;
    gameMode = kModePlay;
    secondTrain = 1;
    optLocoSmoke = 1;
    setPlayDriverOverride(GLOdd2DDriver());
    if (!beginPlaySession() || GraphicsDriver() != DRIVER_OPENGL) return false;
    helpShown = 0;
    if (!simh::standLocosBesideTheFirst()) return false;
    trainThrottle[currentTrain] = 4;  // the driven train under way: its smoke trails behind it
    trainBrake[currentTrain] = 0;
    return true;
}

// One play frame without the flip and its pacing, which would measure the display instead.
void playFrame(bool closeUp, bool smoke, bool dropNoOpDraws = true) {
    optLocoSmoke = smoke;
    g_dropNoOpDraws = dropNoOpDraws;
    stepVehicleDynamics();
    resolveVehiclePairs();
    updateCamera();
    for (int k = 1; k <= 4; ++k) trainSupplied[k] = 1;  // every fire lit, tender or not
    Cls();
    drawWorldView();
    if (closeUp) drawCloseUpView();
    updateClockAndDrawHud();
    ActiveDrawDriver()->Finish();
    g_dropNoOpDraws = true;
}

void BM_PlayFrameSmokeOfFourLocomotives(benchmark::State& state) {
    int now = 100000;
    SetTestClock([&] { return now; });
    SetTestDelay([&](int ms) { now += ms; });
    if (!openScene()) {
        state.SkipWithError("OpenGL cannot open at 1920x1080, or no free tracks (no display?)");
        EndGraphics();
        return;
    }
    // Fill the history rings, so every puff has its recorded place.
    for (int f = 0; f < 300; ++f, now += 17) playFrame(true, true);
    if (const char* shot = std::getenv("SMOKE_SCENE_PNG")) {  // to look at the scene measured
        Pixmap pm;
        ReadBackBuffer(0, 0, screenWidth, screenHeight, pm);
        for (auto& q : pm.pixels) q |= 0xff000000u;
        SavePixmapPNG(pm, shot);
    }
    if (crashVehicle != 0) {
        state.SkipWithError("the scene crashed while the rings filled");
        EndGraphics();
        return;
    }
    int inView = 0;
    for (int k = 1; k <= 4; ++k) inView += std::abs(double(vehPos[k]) - viewX()) < 1200;
    std::vector<double> smoke, smokeAll, noSmoke, baseline, smokeCpu, smokeAllCpu, noSmokeCpu, baselineCpu;
    uint64_t dropped = 0;
    for (auto _ : state) {
        auto timed = [&](bool closeUp, bool withSmoke, bool drop, std::vector<double>& wall, std::vector<double>& cpu) {
            const double c0 = threadSeconds();
            const auto t0 = std::chrono::steady_clock::now();
            playFrame(closeUp, withSmoke, drop);
            wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
            cpu.push_back(threadSeconds() - c0);
            now += 17;
        };
        const uint64_t before = g_droppedDraws;
        timed(true, true, true, smoke, smokeCpu);
        dropped += g_droppedDraws - before;
        timed(true, true, false, smokeAll, smokeAllCpu);
        timed(true, false, true, noSmoke, noSmokeCpu);
        timed(false, false, true, baseline, baselineCpu);
    }
    auto ratio = [](const std::vector<double>& a, const std::vector<double>& b) {
        std::vector<double> r;
        for (size_t i = 0; i < a.size(); ++i)
            if (b[i] > 0) r.push_back(a[i] / b[i]);
        return median(r);
    };
    // The smoke's own share of a frame, and how much of it leaving out the draws that change nothing saves.
    auto saved = [&](const std::vector<double>& with, const std::vector<double>& all, const std::vector<double>& none) {
        std::vector<double> r;
        for (size_t i = 0; i < with.size(); ++i)
            if (all[i] > none[i]) r.push_back(1 - (with[i] - none[i]) / (all[i] - none[i]));
        return median(r);
    };
    state.counters["locos_in_view"] = inView;
    state.counters["dropped_draws_per_frame"] = state.iterations() ? double(dropped) / double(state.iterations()) : 0;
    state.counters["smoke_ms"] = median(smoke) * 1e3;
    state.counters["smoke_all_ms"] = median(smokeAll) * 1e3;
    state.counters["smoke_saved"] = saved(smoke, smokeAll, noSmoke);
    state.counters["no_smoke_ms"] = median(noSmoke) * 1e3;
    state.counters["baseline_ms"] = median(baseline) * 1e3;
    state.counters["smoke_over_no_smoke"] = ratio(smoke, noSmoke);
    state.counters["smoke_over_baseline"] = ratio(smoke, baseline);
    state.counters["smoke_all_over_baseline"] = ratio(smokeAll, baseline);
    state.counters["cpu_smoke_ms"] = median(smokeCpu) * 1e3;
    state.counters["cpu_smoke_all_ms"] = median(smokeAllCpu) * 1e3;
    state.counters["cpu_smoke_saved"] = saved(smokeCpu, smokeAllCpu, noSmokeCpu);
    state.counters["cpu_smoke_all_over_baseline"] = ratio(smokeAllCpu, baselineCpu);
    state.counters["cpu_no_smoke_ms"] = median(noSmokeCpu) * 1e3;
    state.counters["cpu_baseline_ms"] = median(baselineCpu) * 1e3;
    state.counters["cpu_smoke_over_no_smoke"] = ratio(smokeCpu, noSmokeCpu);
    state.counters["cpu_smoke_over_baseline"] = ratio(smokeCpu, baselineCpu);
    state.counters["budget"] = kBudget;
    EndGraphics();
    SetTestClock(nullptr);
    SetTestDelay(nullptr);
}

}  // namespace

BENCHMARK(BM_PlayFrameSmokeOfFourLocomotives)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

BENCHMARK_MAIN();
