// Prints how long building the line takes (the first start of a run and linedump both pay it).
#include <chrono>
#include <cstdio>

#include "core/run_state.h"
#include "sim/line_builder.h"

int main() {
    createRunState();
    constexpr int kRuns = 20;
    double best = 1e9, total = 0;
    for (int i = 0; i < kRuns; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        buildLine();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        best = ms < best ? ms : best;
        total += ms;
    }
    std::printf("buildLine: best %.2f ms, mean %.2f ms over %d builds\n", best, total / kRuns, kRuns);
    return 0;
}
