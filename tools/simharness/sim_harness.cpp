/*
 * Plays the game's simulation frame by frame with injected input and a clock held in a variable,
 * and reports its state as text. newGame has to come first: it installs the clock, builds the
 * line, places the trains and primes the frame step. After that frame does one step of controls,
 * movement, rules and clock, and runScript calls it in a loop while feeding in the events that
 * parseScript read. setValue changes the game's global variables by name and describe prints them.
 * Because the state is global, a process holds one game at a time, and a new one replaces the
 * last.
 */
#include "tools/simharness/sim_harness.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "core/assets.h"
#include "core/run_state.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/systime.h"
#include "screen/data_bar.h"
#include "screen/frame_clock.h"
#include "screen/frame_loop.h"
#include "screen/game_rules.h"
#include "sim/coupling.h"
#include "sim/dynamics.h"
#include "sim/history.h"
#include "sim/line_builder.h"
#include "sim/placement.h"
#include "sim/play_controls.h"
#include "sim/sim_state.h"
#include "sim/vehicle_pairs.h"
#include "sim/weather_zoom.h"

namespace simh {

namespace {

// The time in milliseconds that the test clock returns. newGame does not set it back, so it runs
// on from one game to the next, and code that measures differences never sees it jump backwards.
int g_millis = 1000;
constexpr int kHarnessSeed = 1234;
bool g_ticking = false;  // while placing, every clock reading is a millisecond later (bounded draws)
// Counts calls of frame since the last newGame, including those spent on the help page, where no
// game time passes.
int g_frames = 0;
bool g_ready = false;

// Tries the fixed names, then a single capital letter, then a number from 1 to 255, and returns -1
// for the rest. Names match in capitals only, so parseScript raises the case first. A lone digit
// is read as a code: "7" gives 7, not the key marked 7.
int keyCode(const std::string& name) {
    static const std::map<std::string, int> names = {
        {"RIGHT", VK_RIGHT}, {"LEFT", VK_LEFT},   {"UP", VK_UP},       {"DOWN", VK_DOWN},
        {"SPACE", VK_SPACE}, {"TAB", VK_TAB},     {"ENTER", VK_RETURN}, {"ESC", VK_ESCAPE},
        {"PGUP", VK_PRIOR},  {"PGDN", VK_NEXT},   {"SHIFT", VK_LSHIFT}, {"F1", VK_F1},
    };
    auto it = names.find(name);
    if (it != names.end()) return it->second;
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return name[0];
    char* end = nullptr;
    // Base 0 accepts decimal, hex and octal, so "0x41" gives 65. An empty name also ends at a zero
    // character, but its value 0 fails the v > 0 test and gives -1.
    const long v = std::strtol(name.c_str(), &end, 0);
    return (end && *end == 0 && v > 0 && v < 256) ? int(v) : -1;
}

void vehicleLine(std::ostringstream& o, int k) {
    char buf[384];
    // Callers pass k up to 87, but some arrays are read only below kVehicles. Above that their
    // fields print as 0, which keeps the line's layout the same for every k.
    const bool veh = k < kVehicles;
    std::snprintf(buf, sizeof buf,
                  "veh %d pos=%.3f y=%.3f angle=%.3f speed=%.4f track=%d rails=%d west=%d east=%d train=%d braked=%d "
                  "dir=%d yaw=%.3f bufW=%d bufE=%d deck=%d radius=%.1f\n",
                  k, vehPos[k], vehY[k], vehAngle[k], veh ? vehSpeed[k] : 0.0f, vehTrack[k], vehOnRails[k],
                  coupledWest[k], coupledEast[k], veh ? vehTrain[k] : 0, veh ? vehBraked[k] : 0, veh ? vehDir[k] : 0,
                  veh ? vehBodyYaw[k] : 0.0f, bufferWest[k], bufferEast[k], veh ? vehOnDeck[k] : 0,
                  k < 10 ? turntableRadius[k] : 0.0f);
    o << buf;
}

// What the world view does besides drawing: the rules of the scored games.
void worldViewDuties() { runGameRules(); }

// What the data bar does besides drawing, after the clock: a finished game's high score and
// gameOver, the countdowns, the crash sound and the weather under the locomotives.
void dataBarDuties() {
    finishCompletedGame();
    runDataBarDuties();
}

// The state the scored games keep: score, mode, bonus, the lettered vehicles and the objects.
void describeRules(std::ostringstream& o) {
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "rules mode=%d score=%d gameOver=%d mailBonus=%.3f countdown=%d moving=%d bell=%d whistle=%d "
                  "hiDispatcher=%d hiMail=%d\n",
                  gameMode, score, gameOver, mailBonus, mailStopCountdown, mailCarMoving, bellOn,
                  trainWhistle[currentTrain], hiScoreDispatcher, hiScoreMail);
    o << buf;
    for (int k = 1; k <= 87; ++k) {
        // An order of 0 means the vehicle has no letter, so only lettered ones and objects get a
        // line.
        if (vehTrainOrder[k] == 0) continue;
        std::snprintf(buf, sizeof buf, "order %d=%d pos=%.1f y=%.1f track=%d train=%d\n", k, vehTrainOrder[k],
                      vehPos[k], vehY[k], vehTrack[k], k < kVehicles ? vehTrain[k] : 0);
        o << buf;
    }
}

// Run-state values by name, for setValue: every single value and one-dimensional array of the run
// state (from its lists), and the simulation's own single values.
struct NamedValue {
    const char* name;
    // The overloads of named set exactly one of these three pointers. setValue tests b, then i,
    // and takes f without a test, so a new value type needs a branch there too.
    Byte* b = nullptr;
    Int* i = nullptr;
    Float* f = nullptr;
    // The number of elements: 1 for a single value, more for an array, which then has to be given
    // an index.
    int n = 1;
};
// The type of the pointer picks the overload, so the lists below need not say which kind a value
// is.
NamedValue named(const char* name, Byte* p, int n = 1) { return {name, p, nullptr, nullptr, n}; }
NamedValue named(const char* name, Int* p, int n = 1) { return {name, nullptr, p, nullptr, n}; }
NamedValue named(const char* name, Float* p, int n = 1) { return {name, nullptr, nullptr, p, n}; }

// Built on the first call and kept. The entries hold addresses, not copies, so a write through
// them changes the running game at once.
const std::vector<NamedValue>& namedValues() {
    static const std::vector<NamedValue> table = [] {
        std::vector<NamedValue> t;
// The # turns the variable's own name into the text setValue looks for, so a value added to the
// run-state lists can be set by name with no change here.
#define RV_NAME_SCALAR(T, name, init) t.push_back(named(#name, &name));
#define RV_NAME_ARRAY(T, name, n) t.push_back(named(#name, name, n));
        RV_SCALARS(RV_NAME_SCALAR)
        RV_ARRAYS(RV_NAME_ARRAY)
#undef RV_NAME_SCALAR
#undef RV_NAME_ARRAY
        for (const NamedValue& v : {named("crashVehicle", &crashVehicle), named("gameOver", &gameOver),
                                    named("holdFrames", &holdFrames), named("consistRebuildDelay", &consistRebuildDelay),
                                    named("fuelStopX", &fuelStopX), named("fuelStopY", &fuelStopY),
                                    named("turntableHere", &turntableHere), named("turntableRadius", turntableRadius, 10),
                                    named("pointerMode", &pointerMode), named("mouseShowTimer", &mouseShowTimer),
                                    named("keyUpLatch", &keyUpLatch), named("bellOn", &bellOn),
                                    named("lanternOn", &lanternOn), named("helpShown", &helpShown),
                                    named("replayRequest", &replayRequest), named("replayMode", &replayMode),
                                    named("robotTimer", &robotTimer), named("expressDir", &expressDir),
                                    named("expressWait", &expressWait), named("lastExpressDir", &lastExpressDir),
                                    named("keyRepeat", &keyRepeat), named("turntableTurning", turntableTurning, 4)})
            t.push_back(v);
        return t;
    }();
    return table;
}

// The trains and the game as the robot drivers, the express and the replay see them.
void trainLine(std::ostringstream& o, int t) {
    int lettered = 0;
    // Each comparison adds 0 or 1. The count starts at 10, so letters on vehicles 1 to 9 are left
    // out.
    for (int k = 10; k < kVehicles; ++k) lettered += vehTrainOrder[k] != 0 && vehTrain[k] == t;
    char buf[384];
    std::snprintf(buf, sizeof buf,
                  "train %d throttle=%d brake=%d robot=%d slip=%d water=%d coal=%d sand=%d pressure=%d "
                  "steam=%.1f west=%d east=%d tractive=%.1f speed=%.3f lettered=%d mail=%d whistle=%d\n",
                  t, trainThrottle[t], trainBrake[t], trainRobot[t], trainSlip[t], trainWaterPct[t], trainCoalPct[t],
                  trainSandPct[t], pressureSetting[t], steamPressure[t], trainWestEnd[t], trainEastEnd[t],
                  vehTractive[t], vehSpeed[t], lettered, vehTrain[70] == t ? 1 : 0, trainWhistle[t]);
    o << buf;
}

void gameLine(std::ostringstream& o) {
    char buf[384];
    std::snprintf(buf, sizeof buf,
                  "game mode=%d score=%d gameOver=%d replayMode=%d replayRequest=%d histIndex=%d histCounter=%d "
                  "histMark=%d robotLoco=%d robotTimer=%d robotSpeed=%d expressDir=%d expressWait=%d "
                  "lastExpressDir=%d current=%d\n",
                  gameMode, score, gameOver, replayMode, replayRequest, histIndex, histCounter, histMark, robotLoco,
                  robotTimer, robotSpeedOpt, expressDir, expressWait, lastExpressDir, currentTrain);
    o << buf;
}

// The Options dialog's choices of the set-up, before the placement reads them.
void applyOptions(const GameSetup& s) {
    throttleReleasesBrake = toByte(s.throttleReleasesBrake);
    optVariableSupplies = toByte(s.variableSupplies);
    optWeather = toByte(s.weather);
    optDayNight = toByte(s.dayNight);
    slopeSetting = s.slope;
}

}  // namespace

// newGame converts the numbers to bytes without checking them, so a set-up from outside should
// pass through here first. The two car counts are checked singly and as a sum, since 9 and 9 are
// each in range but may be too many together.
bool setupInRange(const GameSetup& s) {
    auto in = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
    return in(s.mode, kModePlay, kModeMailTrain) && in(s.station, 1, 8) && in(s.loco, 1, 3) && in(s.passCars, 0, 9) &&
           in(s.freightCars, 0, 9) && s.passCars + s.freightCars <= kMaxCarsTotal && in(s.slope, 0, 3) &&
           in(s.throttleReleasesBrake, 0, 1) && in(s.variableSupplies, 0, 1) && in(s.weather, 0, 1) &&
           in(s.dayNight, 0, 1);
}

// Takes "name=value" or "name[index]=value" and writes only when all parts check out; otherwise
// error says why and the game is unchanged. For "turntableRadius[3]=50" the index is 3, the name
// is cut to turntableRadius, 3 is below its 10 elements, and element 3 is written.
bool setValue(const std::string& assignment, std::string& error) {
    const size_t eq = assignment.find('=');
    // An empty value is refused here because strtod would read it as 0 and leave no rest to
    // complain about.
    if (eq == std::string::npos || eq + 1 >= assignment.size()) {
        error = "no value in " + assignment;
        return false;
    }
    std::string name = assignment.substr(0, eq);
    long index = 0;
    const size_t br = name.find('[');
    if (br != std::string::npos) {
        char* end = nullptr;
        index = std::strtol(name.c_str() + br + 1, &end, 10);
        // There must be at least one digit and then exactly "]" up to the equals sign, so "a[]",
        // "a[2" and "a[2]b" all fail.
        if (end == name.c_str() + br + 1 || std::string(end) != "]") {
            error = "bad index in " + name;
            return false;
        }
        name = name.substr(0, br);
    }
    char* end = nullptr;
    const double value = std::strtod(assignment.c_str() + eq + 1, &end);
    // strtod stops at the first character it cannot use, so anything left over, as in "12x", makes
    // the value invalid.
    if (*end != 0) {
        error = "not a number in " + assignment;
        return false;
    }
    for (const NamedValue& v : namedValues()) {
        if (name != v.name) continue;
        // An array without an index is refused rather than taken as element 0, while a single
        // value may be written with [0].
        if (index < 0 || index >= v.n || (br == std::string::npos && v.n > 1)) {
            error = "index outside " + name + "[" + std::to_string(v.n) + "]";
            return false;
        }
        if (v.b) v.b[index] = toByte(value);
        else if (v.i) v.i[index] = toInt(value);
        else v.f[index] = toFloat(value);
        return true;
    }
    error = "unknown run-state value " + name;
    return false;
}

// Does its work once per process; later calls return at once. Channels that are already allocated
// are kept, and number 8 is left out.
void initWorld() {
    if (g_ready) return;
    UseRecordingAudio();
    for (int c = 1; c <= 12; ++c)
        if (c != 8 && !chan[c]) chan[c] = AllocChannel();
    ResetInput();
    g_ready = true;
}

// The order matters: the run state is cleared before the set-up is written into it, the generator
// is seeded before the line is built, and the options and screen size are in place before
// startNewGame reads them.
void newGame(const GameSetup& s) {
    initWorld();
    // a clean run state, line and clock every time (other tests may have changed any of them)
    SetTestClock([] { return g_ticking ? ++g_millis : g_millis; });
    createRunState();
    resetSimState();
    // The generator's start-up state: the same game every time, whatever ran before in the process.
    SeedRandom(kHarnessSeed);
    buildLine();
    gameMode = toByte(s.mode);
    startStation = toByte(s.station);
    startEastbound = s.eastbound ? 1 : 0;
    playerLoco = toByte(s.loco);
    passCars = toByte(s.passCars);
    freightCars = toByte(s.freightCars);
    carsTotal = toByte(s.passCars + s.freightCars);
    secondTrain = s.secondTrain ? 1 : 0;
    applyOptions(s);
    screenWidth = 1280;
    screenHeight = 720;
    // Half sizes of 640 and 360. worldToScreen works from these, so they have to follow any change
    // of the screen size.
    screenHalfWidth = screenWidth / 2;
    screenHalfHeight = screenHeight / 2;
    applyZoomLevel();
    // Set only around startNewGame. Afterwards time stands still between readings and moves only
    // where g_millis is raised by hand.
    g_ticking = true;
    startNewGame();
    g_ticking = false;
    helpShown = 0;  // placement opens the help page for the default game; scripts drive play
    startRunCounters();
    resetFrameClock();
    frameDt = 0.016f;
    framesThisSecond = 1;
    keyRepeat = 0;
    turntableTurning[1] = turntableTurning[2] = 0;
    ResetInput();
    // two readings, so the first frame already runs with the fixed step
    g_millis += 1000;
    advanceFrameClock();
    g_millis += 16;
    advanceFrameClock();
    // Zeroed after the two clock steps above, so that nothing they added counts as played time.
    gameTime = 0;
    g_frames = 0;
}

// Returns false only when the controls report that play was left; the clock and the rules are then
// skipped for that frame. The order of the steps is part of the result: controls act before
// movement, and pairs are resolved on the positions that movement has just produced.
bool frame(int ms) {
    ++g_frames;
    if (helpShown) {
        // the help page's frame: only its closing keys; nothing moves and the clock stands
        helpPageKeys();
        return true;
    }
    // A replay takes the place of controls, movement and pairs, but the rules, the clock and the
    // data bar's duties below still run.
    if (replayMode) {
        stepReplay();
    } else {
        if (handlePlayControls() == kPlayEscaped) {
            closePlay();  // as the frame loop does
            return false;
        }
        stepVehicleDynamics();
        resolveVehiclePairs();
    }
    worldViewDuties();
    // The clock moves after the movement, so a frame's ms sets the step of the next frame. That is
    // why newGame takes its two readings beforehand.
    g_millis += ms;
    advanceFrameClock();
    dataBarDuties();
    return true;
}

// Does not look at what frame returns, so it makes all n calls even if play is left on the way.
// runScript is the one that stops.
void frames(int n, int ms) {
    for (int i = 0; i < n; ++i) frame(ms);
}

void keyDown(int vk) { InjectKeyDown(vk); }
void keyUp(int vk) { InjectKeyUp(vk); }
void mouseTo(int x, int y) { InjectMouseMove(x, y); }
void mouseDown(int button) { InjectMouseDown(button); }
void mouseUp(int button) { InjectMouseUp(button); }

void worldToScreen(double x, double y, int& sx, int& sy) {
    // World units per pixel. At a half height of 360 and a viewZoom of 1 this is 352 / 337.5,
    // about 1.043, so a point 100 units to the right of the view's middle lands at 95.9 + 640,
    // pixel 736. Adding 0.5 before the cut rounds to the nearest pixel.
    const double s = 352.0 / (viewZoom * screenHalfHeight * 0.9375);
    sx = int((x - viewTrainPos - viewOffsetX) / s + screenHalfWidth + 0.5);
    sy = int(y / s + 0.5);
}

// Appends to out without clearing it, and stops at the first bad line, so after a failure out
// still holds the events read before it. The lines need not be in order of frames, because
// runScript looks through all of them in each frame.
bool parseScript(const std::string& text, std::vector<ScriptEvent>& out, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream ls(line);
        ScriptEvent e;
        std::string verb;
        // A line that does not start with a number is skipped when it is blank or starts with #;
        // with any other text it is an error.
        if (!(ls >> e.frame)) {
            std::string first;
            std::istringstream again(line);
            if (!(again >> first) || first[0] == '#') continue;
            error = "line " + std::to_string(lineNo) + ": no frame number";
            return false;
        }
        ls >> verb;
        e.verb = verb;
        if (verb == "down" || verb == "up" || verb == "tap") {
            std::string key;
            ls >> key;
            // Lets scripts write "space" or "a" for SPACE and A; a hex code still reads, as
            // "0X41". The cast is needed because toupper is undefined for negative characters.
            for (char& c : key) c = char(std::toupper(static_cast<unsigned char>(c)));
            e.a = keyCode(key);
            if (e.a < 0) {
                error = "line " + std::to_string(lineNo) + ": unknown key " + key;
                return false;
            }
        } else if (verb == "mouse") {
            if (!(ls >> e.a >> e.b)) {
                error = "line " + std::to_string(lineNo) + ": mouse needs x y";
                return false;
            }
        } else if (verb == "mousedown" || verb == "mouseup" || verb == "click") {
            // The button may be left out: "10 click" presses button 1 in frame 10.
            if (!(ls >> e.a)) e.a = 1;
        } else if (verb == "wmouse" || verb == "wclick") {
            if (!(ls >> e.x >> e.y)) {
                error = "line " + std::to_string(lineNo) + ": " + verb + " needs world x y";
                return false;
            }
            if (!(ls >> e.a)) e.a = 1;
        } else {
            error = "line " + std::to_string(lineNo) + ": unknown verb " + verb;
            return false;
        }
        out.push_back(e);
    }
    return true;
}

namespace {
// The pointer over a world point with the view of this frame; a world click presses there and
// releases in the next frame.
void applyWorldPointer(const ScriptEvent& e, int f, std::vector<ScriptEvent>& later) {
    int sx = 0, sy = 0;
    // Converted when the event is due, not when the script is read, because the view follows the
    // train and the same world point moves over the screen.
    worldToScreen(e.x, e.y, sx, sy);
    mouseTo(sx, sy);
    if (e.verb != "wclick") return;
    mouseDown(e.a);
    later.push_back({f + 1, "mouseup", e.a, 0});
}
}  // namespace

// Plays frames 0 to n - 1. With n = 10 and every = 4 the report comes after frames 3, 7 and 9;
// with every = 0 only after the last. If play is left, report gets that frame and the run ends.
void runScript(const std::vector<ScriptEvent>& events, int n, int ms, int every, void (*report)(int, void*),
               void* ctx) {
    std::vector<ScriptEvent> later;  // the releases of taps and clicks
    for (int f = 0; f < n; ++f) {
        // Releases go in before the frame's own events, so taps of one key in frames 5 and 6
        // arrive as down, up, down, and the second is a fresh press.
        for (const ScriptEvent& e : later)
            if (e.frame == f) {
                if (e.verb == "up") keyUp(e.a);
                else mouseUp(e.a);
            }
        // Events of the same frame are applied in the order of the list, so a script can move the
        // mouse and then press in one frame.
        for (const ScriptEvent& e : events) {
            if (e.frame != f) continue;
            if (e.verb == "down") keyDown(e.a);
            else if (e.verb == "up") keyUp(e.a);
            else if (e.verb == "tap") {
                keyDown(e.a);
                later.push_back({f + 1, "up", e.a, 0});
            } else if (e.verb == "mouse") mouseTo(e.a, e.b);
            else if (e.verb == "mousedown") mouseDown(e.a);
            else if (e.verb == "mouseup") mouseUp(e.a);
            else if (e.verb == "click") {
                mouseDown(e.a);
                later.push_back({f + 1, "mouseup", e.a, 0});
            } else if (e.verb == "wmouse" || e.verb == "wclick") {
                applyWorldPointer(e, f, later);
            }
        }
        if (!frame(ms)) {
            if (report) report(f, ctx);
            return;
        }
        // The test for every > 0 comes first to keep the remainder from dividing by zero.
        if (report && ((every > 0 && (f + 1) % every == 0) || f == n - 1)) report(f, ctx);
    }
}

// Takes a list such as "crash,v12" and answers in that order. Items are compared exactly, with no
// spaces trimmed, and unknown ones add nothing.
std::string describe(const std::string& what) {
    std::ostringstream o;
    std::istringstream in(what);
    std::string item;
    char buf[256];
    while (std::getline(in, item, ',')) {
        if (item == "crash") {
            o << "crash vehicle=" << int(crashVehicle) << " gameTime=" << gameTime << " frames=" << g_frames << "\n";
        } else if (item == "vehicles") {
            // Only vehicles with a position above 5 are listed. An item such as v12 prints its
            // vehicle wherever it stands, and reaches up to 87.
            for (int k = 1; k <= 73; ++k)
                if (vehPos[k] > 5) vehicleLine(o, k);
        } else if (item == "trains") {
            for (int t = 1; t <= 4; ++t) trainLine(o, t);
        } else if (item == "game") {
            gameLine(o);
        } else if (item == "controls") {
            std::snprintf(buf, sizeof buf,
                          "controls current=%d up=%d down=%d zoom=%d keyRepeat=%d pointer=%d turntable1=%d "
                          "turntable2=%d bell=%d\n",
                          currentTrain, keyUpLatch, keyDownLatch, zoomLevel, keyRepeat, pointerMode,
                          turntableAngle[1], turntableAngle[2], bellOn);
            o << buf;
        } else if (item == "rules") {
            describeRules(o);
        } else if (item.size() > 1 && item[0] == 'v') {
            // Text after the v that is not a number gives 0 and is dropped by the range test.
            const int k = std::atoi(item.c_str() + 1);
            if (k >= 1 && k <= 87) vehicleLine(o, k);
        }
    }
    return o.str();
}

int framesRun() { return g_frames; }

// Tells the caller whether the argument was used. Flags take no value, so they have to be tried
// before the next argument is fetched as one.
bool setupFlag(const std::string& arg, GameSetup& setup) {
    if (arg == "--west") setup.eastbound = false;
    else if (arg == "--second") setup.secondTrain = true;
    else return false;
    return true;
}

bool setupOption(const std::string& arg, const char* value, GameSetup& setup) {
    // Text that is not a number becomes 0. For --loco that is then refused by setupInRange, while
    // for --pass it simply means no cars.
    const int n = std::atoi(value);
    if (arg == "--mode") setup.mode = n;
    else if (arg == "--station") setup.station = n;
    else if (arg == "--loco") setup.loco = n;
    else if (arg == "--pass") setup.passCars = n;
    else if (arg == "--freight") setup.freightCars = n;
    else if (arg == "--slope") setup.slope = n;
    else return false;
    return true;
}

bool readScriptFile(const char* path, std::string& text) {
    std::ifstream f(path);
    // On failure text keeps what it held before.
    if (!f) return false;
    std::stringstream ss;
    ss << f.rdbuf();
    text = ss.str();
    return true;
}

// The key is down for exactly one frame; the release is injected after it and is first seen by the
// next frame.
void tap(int vk) {
    keyDown(vk);
    frame();
    keyUp(vk);
}

void clickWorld(double x, double y) {
    int sx, sy;
    worldToScreen(x, y, sx, sy);
    mouseTo(sx, sy);
    mouseDown(1);
    frame();
    mouseUp(1);
    // A second frame, so that the release has been handled by the time this returns.
    frame();
}

// Stands vehicles 3 and 4 on two different tracks, 100 units to either side of vehicle 1. It needs
// a game from newGame, and vehicle 1 has to be at least 250 samples from both ends of the track
// table, since that is how far the search reads. On false, one of the two may already have been
// moved.
bool standLocosBesideTheFirst() {
    auto freeAt = [](int t, int x) {
        // A height of 0 counts as no track, so the rail has to run unbroken for 150 samples each
        // way.
        for (int d = -150; d <= 150; ++d)
            if (trackHeight[x + d][t] == 0) return false;
        for (int k = 1; k < kVehicles; ++k)
            if (vehTrack[k] == t && std::abs(double(vehPos[k]) - x) < 200) return false;
        return true;
    };
    auto stand = [](int k, int t, int x) {
        vehPos[k] = float(x);
        // Height and angle come from the same sample as the position, so the vehicle lies on the
        // rail from its first frame.
        vehY[k] = trackHeight[x][t];
        vehAngle[k] = trackAngle[x][t];
        vehTrack[k] = Byte(t);
        vehOnRails[k] = 1;
        vehDir[k] = 1;
        vehSpeed[k] = 0;
        trainBrake[k] = 1;
    };
    const int x = toInt(vehPos[1]);
    int placed = 0;
    for (int t = 1; t <= 7 && placed < 2; ++t)
        for (int dx : {-100, 100})
            if (placed < 2 && freeAt(t, x + dx)) {
                stand(3 + placed, t, x + dx);
                ++placed;
                // Leaves this track after one placement, so the second vehicle goes on a later
                // one.
                break;
            }
    return placed == 2;
}

}  // namespace simh
