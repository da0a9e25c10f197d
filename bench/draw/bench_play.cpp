// The whole play frame (simulation, world view, close-up view, data bar) with the game's own
// pictures, on the OpenGL driver at 1920 x 1080: frames with the close-up view and frames without it,
// taken in turn in one run so that a busy machine slows both alike; the ratio is the figure.
// Run under a display: xvfb-run -a -s "-screen 0 1920x1080x24" ./bench_play
//
// With --shot FILE it draws a scene and writes it as a PNG instead (for looking at the play screen):
//   --size WxH  --time DEG (0 noon, 180 midnight)  --east DX (move the current train DX units along
//   the line first)  --frames N  --throttle -10..10  --snow A  --rain B (all along the line)  --smoke
//   --offscreen
//
// The ratio scenes run with the locomotive smoke off, so that the figure is the close-up view's own
// (the smoke is drawn in both views); one scene has it on.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <algorithm>
#include <string>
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
#include "screen/frame_loop.h"
#include "screen/play_session.h"
#include "screen/play_state.h"
#include "screen/world_view.h"
#include "sim/dynamics.h"
#include "sim/sim_state.h"
#include "sim/vehicle_pairs.h"

void registerEmbeddedFiles();


namespace {

struct Scene {
    int width = 1920, height = 1080, time = 0, east = 0, frames = 120, throttle = 0, snow = 0, rain = 0;
    bool offscreen = false, smoke = false;
};

bool assetsLoaded = false;

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec * 1e-9;
}

// A new PLAY game at WestPort with the default consist and the second train, as a first start has it.
bool openScene(const Scene& s) {
    if (!assetsLoaded) {
        registerEmbeddedFiles();
        InitPlatform();
        loadAssets();
        createRunState();
        assetsLoaded = true;
    }
    screenWidth = s.width;
    screenHeight = s.height;
    colourDepth = 0;  // a window of that size
    newGameRequest = 1;
    optDayNight = 1;
    timeOfDay = s.time;
    optLocoSmoke = s.smoke ? 1 : 0;
    setPlayDriverOverride(s.offscreen ? OffscreenDriver() : GLOdd2DDriver());
    if (!beginPlaySession()) return false;
    helpShown = 0;
    // The weather of the scene everywhere along the line, whatever the new game drew.
    std::fill(std::begin(weatherMapA), std::end(weatherMapA), Byte(s.snow));
    std::fill(std::begin(weatherMapB), std::end(weatherMapB), Byte(s.rain));
    return true;
}

// Moves every vehicle of the current train along the line; the dynamics put them back on the track.
void moveCurrentTrain(int dx) {
    for (int v = 1; v < kVehicles; ++v)
        if (vehTrain[v] == currentTrainId && vehPos[v] > 5) vehPos[v] += float(dx);
    viewTrainPos += float(dx);
}

// One play frame without the flip and its pacing, which would measure the display instead.
void playFrame(bool closeUp) {
    stepVehicleDynamics();
    resolveVehiclePairs();
    updateCamera();
    Cls();
    drawWorldView();
    if (closeUp) drawCloseUpView();
    updateClockAndDrawHud();
}

int shoot(const char* path, const Scene& s) {
    int now = 100000;
    SetTestClock([&] { return now; });
    SetTestDelay([&](int ms) { now += ms; });
    if (!openScene(s)) return 1;
    if (s.east != 0) moveCurrentTrain(s.east);
    trainThrottle[currentTrain] = s.throttle;
    trainBrake[currentTrain] = s.throttle == 0 ? 1 : 0;
    for (int f = 0; f < s.frames; ++f) {
        playFrame(true);
        now += 17;
    }
    Pixmap shot;
    if (!ReadBackBuffer(0, 0, screenWidth, screenHeight, shot) || !SavePixmapPNG(shot, path)) return 1;
    std::printf("%s: train at %.0f, focus %d, speed %.1f ft/s, light %.2f\n", path, double(vehPos[currentTrain]),
                focusVehicle, double(vehSpeed[currentTrain]), double(lightLevel));
    EndGraphics();
    return 0;
}

void frameRatio(benchmark::State& state, int timeOfDayDeg, int snow, int rain, bool smoke = false) {
    Scene s;
    s.time = timeOfDayDeg;
    s.snow = snow;
    s.rain = rain;
    s.smoke = smoke;
    if (!openScene(s) || GraphicsDriver() != DRIVER_OPENGL) {
        state.SkipWithError("OpenGL cannot open at 1920x1080 (no display?)");
        EndGraphics();
        return;
    }
    trainThrottle[currentTrain] = 4;  // a train under way: wheels, rods and track bed move
    trainBrake[currentTrain] = 0;
    for (int f = 0; f < 30; ++f) {
        playFrame(true);
        ActiveDrawDriver()->Finish();
    }
    std::vector<double> with, without, withCpu, withoutCpu;
    for (auto _ : state) {
        const double c0 = threadSeconds();
        auto t0 = std::chrono::steady_clock::now();
        playFrame(true);
        ActiveDrawDriver()->Finish();
        const double c1 = threadSeconds();
        auto t1 = std::chrono::steady_clock::now();
        playFrame(false);
        ActiveDrawDriver()->Finish();
        const double c2 = threadSeconds();
        auto t2 = std::chrono::steady_clock::now();
        with.push_back(std::chrono::duration<double>(t1 - t0).count());
        without.push_back(std::chrono::duration<double>(t2 - t1).count());
        withCpu.push_back(c1 - c0);
        withoutCpu.push_back(c2 - c1);
    }
    // Medians: a burst of other work on the machine spoils a few frames, not the figure.
    auto median = [](std::vector<double> v) {
        if (v.empty()) return 0.0;
        std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    std::vector<double> ratios;
    for (size_t i = 0; i < with.size(); ++i)
        if (without[i] > 0) ratios.push_back(with[i] / without[i]);
    state.counters["with_closeup_ms"] = median(with) * 1e3;
    state.counters["without_ms"] = median(without) * 1e3;
    state.counters["ratio"] = median(ratios);
    // The main thread's own time: with LP_NUM_THREADS=0 Mesa's software rasteriser draws on it, so
    // this ratio counts the work of both frames whatever else the machine is doing.
    ratios.clear();
    for (size_t i = 0; i < withCpu.size(); ++i)
        if (withoutCpu[i] > 0) ratios.push_back(withCpu[i] / withoutCpu[i]);
    state.counters["cpu_ratio"] = median(ratios);
    state.counters["with_cpu_ms"] = median(withCpu) * 1e3;
    state.counters["without_cpu_ms"] = median(withoutCpu) * 1e3;
    EndGraphics();
}

// Clear weather by day and by night, and the heaviest snow and rain the weather zones make.
void BM_PlayFrameCloseUpOverNoneDay(benchmark::State& state) { frameRatio(state, 0, 0, 0); }
void BM_PlayFrameCloseUpOverNoneNight(benchmark::State& state) { frameRatio(state, 180, 0, 0); }
void BM_PlayFrameCloseUpOverNoneSnow(benchmark::State& state) { frameRatio(state, 0, 88, 0); }
void BM_PlayFrameCloseUpOverNoneRain(benchmark::State& state) { frameRatio(state, 0, 0, 76); }
void BM_PlayFrameCloseUpOverNoneDaySmoke(benchmark::State& state) { frameRatio(state, 0, 0, 0, true); }

}  // namespace

BENCHMARK(BM_PlayFrameCloseUpOverNoneDay)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_PlayFrameCloseUpOverNoneNight)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_PlayFrameCloseUpOverNoneSnow)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_PlayFrameCloseUpOverNoneRain)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_PlayFrameCloseUpOverNoneDaySmoke)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

int main(int argc, char** argv) {
    const char* shot = nullptr;
    Scene s;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        auto next = [&] { return i + 1 < argc ? argv[++i] : (char*)"0"; };
        if (!std::strcmp(argv[i], "--shot")) shot = next();
        else if (!std::strcmp(argv[i], "--size")) std::sscanf(next(), "%dx%d", &s.width, &s.height);
        else if (!std::strcmp(argv[i], "--time")) s.time = std::atoi(next());
        else if (!std::strcmp(argv[i], "--east")) s.east = std::atoi(next());
        else if (!std::strcmp(argv[i], "--frames")) s.frames = std::atoi(next());
        else if (!std::strcmp(argv[i], "--throttle")) s.throttle = std::atoi(next());
        else if (!std::strcmp(argv[i], "--snow")) s.snow = std::atoi(next());
        else if (!std::strcmp(argv[i], "--rain")) s.rain = std::atoi(next());
        else if (!std::strcmp(argv[i], "--offscreen")) s.offscreen = true;
        else if (!std::strcmp(argv[i], "--smoke")) s.smoke = true;
        else rest.push_back(argv[i]);
    }
    if (shot) return shoot(shot, s);
    int n = int(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
