// simharness: runs the simulation headless and prints the run state.
//   simharness [--mode N] [--station N] [--west] [--loco N] [--pass N] [--freight N] [--second]
//              [--slope N] [--frames N] [--ms N] [--every N] [--print LIST] [--script FILE]
//              [--throttle-releases-brake 0|1] [--variable-supplies 0|1] [--weather 0|1] [--daynight 0|1]
//              [--set NAME=VALUE]...
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/simharness/sim_harness.h"

namespace {

// The item list for simh::describe(), which --print replaces whole. The print after placement and
// every later report use the same list, so the blocks can be compared line by line.
std::string g_print = "crash,trains,vehicles";

// Handed to simh::runScript() as its callback. The unnamed pointer is the context argument, which
// this tool leaves out, and the frame number counts from 0.
void report(int frame, void*) {
    std::printf("# frame %d\n%s", frame, simh::describe(g_print).c_str());
}

// The Options dialog's choices and the run-state values to set; false when `a` is none of them.
bool optionArg(const std::string& a, const char* v, simh::GameSetup& setup, std::vector<std::string>& assignments) {
    // Text that is not a number becomes 0 here. Numbers other than 0 and 1 are refused later by
    // simh::setupInRange(), while --set texts are only collected, since they can't be applied
    // before the game exists.
    if (a == "--throttle-releases-brake") setup.throttleReleasesBrake = std::atoi(v);
    else if (a == "--variable-supplies") setup.variableSupplies = std::atoi(v);
    else if (a == "--weather") setup.weather = std::atoi(v);
    else if (a == "--daynight") setup.dayNight = std::atoi(v);
    else if (a == "--set") assignments.push_back(v);
    else return false;
    return true;
}

int usage() {
    std::fprintf(stderr,
                 "usage: simharness [--mode 1-3] [--station 1-8] [--west] [--loco 1-3] [--pass 0-9] [--freight 0-9]\n"
                 "                  [--second] [--slope 0-3] [--frames N] [--ms 1-36] [--every N]\n"
                 "                  [--print crash,trains,controls,rules,vehicles,vNN] [--script FILE]\n"
                 "                  [--throttle-releases-brake 0|1] [--variable-supplies 0|1] [--weather 0|1]\n"
                 "                  [--daynight 0|1] [--set NAME=VALUE | NAME[I]=VALUE]... (before the first frame)\n"
                 "       --print also takes game (score, gameOver, replay, history cursor, robot start, express)\n");
    return 2;
}

}  // namespace

// Arguments and script are checked before any game is built. The exit code is 2 for bad arguments,
// 1 for an unreadable or faulty script or a refused --set, and 0 otherwise, even when play ends
// before the last frame.
int main(int argc, char** argv) {
    simh::GameSetup setup;
    int frames = 600, ms = 16, every = 0;
    std::string scriptText;
    std::vector<std::string> assignments;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the following argument and moves i past it, so the loop doesn't read a value as an
        // option. It gives null at the end of the list.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        // Flags must be tried before next() is called, or --west would swallow the option after
        // it.
        if (simh::setupFlag(a, setup)) continue;
        else if (a == "--help" || a == "-h") return usage();
        else if (!(v = next())) return usage();
        else if (simh::setupOption(a, v, setup)) continue;
        else if (a == "--frames") frames = std::atoi(v);
        else if (a == "--ms") ms = std::atoi(v);
        else if (a == "--every") every = std::atoi(v);
        else if (a == "--print") g_print = v;
        else if (optionArg(a, v, setup, assignments)) continue;
        else if (a == "--script") {
            if (!simh::readScriptFile(v, scriptText)) {
                std::fprintf(stderr, "simharness: cannot read %s\n", v);
                return 1;
            }
        } else return usage();
    }
    if (!simh::setupInRange(setup) || ms < 1 || ms > 36 || frames < 0) return usage();
    std::vector<simh::ScriptEvent> events;
    std::string error;
    if (!simh::parseScript(scriptText, events, error)) {
        std::fprintf(stderr, "simharness: script %s\n", error.c_str());
        return 1;
    }
    simh::newGame(setup);
    // Applied after newGame(), which recreates the run state and would wipe them. They take effect
    // in the order given, so the last of two for one name wins.
    for (const std::string& a : assignments)
        if (!simh::setValue(a, error)) {
            std::fprintf(stderr, "simharness: --set %s\n", error.c_str());
            return 1;
        }
    std::printf("# after placement\n%s", simh::describe(g_print).c_str());
    // With --every 0 only the last frame is reported, and with --frames 0 nothing follows the
    // placement print.
    simh::runScript(events, frames, ms, every, report);
    return 0;
}
