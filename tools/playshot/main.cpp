// playshot: plays a new game on the off-screen driver with the game's own pictures and writes
// screenshots of chosen frames, to look at what a player would see without a display.
//   playshot [--mode N] [--station N] [--west] [--loco N] [--pass N] [--freight N] [--second]
//            [--size WxH] [--zoom 1-4] [--time DEG] [--snow N (0 clear)] [--derail SLOT@FRAME]
//            [--script FILE] [--shot FRAME]... [--out PREFIX] [--view X]
// A script is simharness's: "<frame> down|up|tap KEY", "<frame> mouse X Y", "<frame> wclick X Y", ...
// --view X starts with the world view's middle at world x X (the pointer over the middle of the
// plan, so a standing train leaves the view there).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "core/run_state.h"
#include "core/screens.h"
#include "core/startup.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/stream.h"
#include "platform/systime.h"
#include "screen/frame_loop.h"
#include "screen/play_session.h"
#include "screen/play_state.h"
#include "tools/simharness/sim_harness.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: playshot [--mode 1-3] [--station 1-8] [--west] [--loco 1-3] [--pass 0-9] [--freight 0-9]\n"
                 "                [--second] [--size WxH] [--zoom 1-4] [--time DEG] [--snow N (0 clear)]\n"
                 "                [--derail SLOT@FRAME] [--script FILE] [--shot FRAME]... [--out PREFIX]\n"
                 "                [--view X]\n");
    return 2;
}

// The pointer over a world point with the view of this frame.
void pointAtWorld(const simh::ScriptEvent& e) {
    int sx = 0, sy = 0;
    simh::worldToScreen(e.x, e.y, sx, sy);
    InjectMouseMove(sx, sy);
}

void apply(const simh::ScriptEvent& e) {
    if (e.verb == "wmouse" || e.verb == "wclick") pointAtWorld(e);
    if (e.verb == "wclick") InjectMouseDown(e.a);
    if (e.verb == "down" || e.verb == "tap") InjectKeyDown(e.a);
    else if (e.verb == "up") InjectKeyUp(e.a);
    else if (e.verb == "mouse") InjectMouseMove(e.a, e.b);
    else if (e.verb == "mousedown" || e.verb == "click") InjectMouseDown(e.a);
    else if (e.verb == "mouseup") InjectMouseUp(e.a);
}
void release(const simh::ScriptEvent& e) {
    if (e.verb == "tap") InjectKeyUp(e.a);
    else if (e.verb == "click" || e.verb == "wclick") InjectMouseUp(e.a);
}

}  // namespace

int main(int argc, char** argv) {
    simh::GameSetup setup;
    int width = 1920, height = 1080, zoom = 4, timeDeg = 0, snow = -1, derailSlot = 0, derailFrame = -1;
    double viewAt = -1;
    std::set<int> shots;
    std::string prefix = "playshot", scriptText;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (simh::setupFlag(a, setup)) continue;
        else if (a == "--help" || a == "-h") return usage();
        else if (!(v = next())) return usage();
        else if (simh::setupOption(a, v, setup)) continue;
        else if (a == "--size") {
            if (std::sscanf(v, "%dx%d", &width, &height) != 2) return usage();
        } else if (a == "--zoom") zoom = std::atoi(v);
        else if (a == "--time") timeDeg = std::atoi(v);
        else if (a == "--snow") snow = std::atoi(v);
        else if (a == "--derail") {
            if (std::sscanf(v, "%d@%d", &derailSlot, &derailFrame) != 2) return usage();
        } else if (a == "--shot") shots.insert(std::atoi(v));
        else if (a == "--out") prefix = v;
        else if (a == "--view") viewAt = std::atof(v);
        else if (a == "--script") {
            if (!simh::readScriptFile(v, scriptText)) {
                std::fprintf(stderr, "playshot: cannot read %s\n", v);
                return 1;
            }
        } else return usage();
    }
    if (!simh::setupInRange(setup) || width < 1024 || width > 4096 || height < 600 || height > 4096 || zoom < 1 ||
        zoom > 4 || snow < -1 || snow > 255 || derailSlot < 0 || derailSlot > 73)
        return usage();
    std::vector<simh::ScriptEvent> events;
    std::string error;
    if (!simh::parseScript(scriptText, events, error)) {
        std::fprintf(stderr, "playshot: script %s\n", error.c_str());
        return 1;
    }
    if (shots.empty()) shots.insert(120);
    // The start-up changes into the data folder; the shots belong where the tool was started.
    if (!prefix.empty() && prefix[0] != '/') prefix = JoinPath(CurrentDir(), prefix);

    prepareRunState();
    gameMode = Byte(setup.mode);
    startStation = Byte(setup.station);
    startEastbound = setup.eastbound;
    playerLoco = Byte(setup.loco);
    passCars = Byte(setup.passCars);
    freightCars = Byte(setup.freightCars);
    carsTotal = Byte(setup.passCars + setup.freightCars);
    secondTrain = setup.secondTrain;
    screenWidth = width;
    screenHeight = height;
    zoomLevel = Byte(zoom);
    timeOfDay = timeDeg;
    optDayNight = timeDeg != 0;
    newGameRequest = 1;
    // A clock of our own, so the same command gives the same pictures (the weather and the
    // random numbers are seeded from it).
    int clock = 100000;
    bool placing = true;
    SetTestClock([&] { return placing ? clock++ : clock; });
    SetTestDelay([&](int ms) { clock += ms; });
    setPlayDriverOverride(OffscreenDriver());
    if (!beginPlaySession()) return 1;
    placing = false;
    helpShown = 0;
    if (snow >= 0) {  // the same weather all along the line; 0 clears it
        optWeather = Byte(snow > 0);
        for (auto& cell : weatherMapA) cell = Byte(snow);
        for (auto& cell : weatherMapB) cell = 0;
    }
    if (viewAt >= 0) {
        viewOffsetX = float(viewAt - viewTrainPos);
        InjectMouseMove(screenHalfWidth, screenHeight / 4);
    }
    const int last = *shots.rbegin();
    std::vector<const simh::ScriptEvent*> held;
    for (int f = 0; f <= last; ++f) {
        for (const auto* e : held) release(*e);
        held.clear();
        for (const auto& e : events)
            if (e.frame == f) {
                apply(e);
                if (e.verb == "tap" || e.verb == "click" || e.verb == "wclick") held.push_back(&e);
            }
        if (f == derailFrame && derailSlot > 0) {
            vehOnRails[derailSlot] = 0;
            if (crashVehicle == 0) crashVehicle = Byte(derailSlot);
        }
        const int before = clock;
        if (!runPlayFrame()) {
            std::fprintf(stderr, "playshot: play was left at frame %d\n", f);
            return 1;
        }
        clock = before + ((f % 3 == 0) ? 16 : 17);
        if (shots.count(f)) {
            Pixmap pm;
            ReadBackBuffer(0, 0, screenWidth, screenHeight, pm);
            for (auto& p : pm.pixels) p |= 0xff000000u;
            const std::string path = prefix + "-" + std::to_string(f) + ".png";
            if (!SavePixmapPNG(pm, path)) {
                std::fprintf(stderr, "playshot: cannot write %s\n", path.c_str());
                return 1;
            }
            std::printf("%s\n", path.c_str());
        }
    }
    return 0;
}
