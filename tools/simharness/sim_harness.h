// Headless simulation harness: the game's own simulation code driven frame by frame with injected
// keys and mouse and a fixed frame time, with the run state printed as text. Used by the
// simharness tool and by the simulation tests.
#pragma once
#include <string>
#include <vector>

#include "core/run_state.h"

namespace simh {

struct GameSetup {
    int mode = kModePlay;    // kModePlay, kModeDispatcher or kModeMailTrain
    int station = 1;         // 1-8
    bool eastbound = true;
    int loco = 1;            // 1-3
    int passCars = 4;
    int freightCars = 0;
    bool secondTrain = false;
    int slope = 1;           // slopeSetting 0-3
    // The Options dialog's choices (0 or 1), in force before the placement.
    int throttleReleasesBrake = 1;
    int variableSupplies = 1;  // optVariableSupplies; the Dispatcher's placement sets it anyway
    int weather = 1;           // optWeather
    int dayNight = 1;          // optDayNight
};

// The setup holds only values a settings file may (the placement indexes vehicle slots by them),
// and no more cars than the set-up dialogs allow together (9).
bool setupInRange(const GameSetup& setup);
inline constexpr int kMaxCarsTotal = 9;

// The command-line options both tools share: the game's set-up (--mode, --station, --loco, --pass,
// --freight, --slope) and its flags (--west, --second). False when `arg` is none of them.
bool setupFlag(const std::string& arg, GameSetup& setup);
bool setupOption(const std::string& arg, const char* value, GameSetup& setup);
// The whole of a script file, or false with nothing read.
bool readScriptFile(const char* path, std::string& text);

// Sets one run-state value by name before the next frame: "name=value" for a single value of the
// run state or of the simulation's own state (robotSpeedOpt=75, crashVehicle=12), "name[i]=value"
// for an element of a one-dimensional array (trainRobot[2]=1). Returns false and sets `error` when
// the name is unknown, the index is outside the array or the value is not a number.
bool setValue(const std::string& assignment, std::string& error);

// Once per process: recording audio with a channel on every sound channel.
void initWorld();

// A new game as the start of a run makes it, on a fresh run state (its defaults), random
// generator (always the same seed, so the same game), line and test clock (a millisecond per
// reading while placing, frozen between frames), with a 1280 x 720 screen for the pointer's
// arithmetic: placement, the start counters, the trains.
void newGame(const GameSetup& setup);

// Stands locomotives 3 and 4, on the rails and braked, on stretches of track free for 150 units
// either side within 100 of locomotive 1, so that four locomotives are in both views. False when
// two such places are not found.
bool standLocosBesideTheFirst();

// One play frame of `ms` milliseconds: controls, dynamics, pairs, then the frame clock and the
// data bar's countdowns (holdFrames, consistRebuildDelay with its rebuild). Returns false when
// Esc left play in this frame.
bool frame(int ms = 16);
void frames(int n, int ms = 16);

// Input for the next frame (held until released; a press counts once).
void keyDown(int vk);
void keyUp(int vk);
void mouseTo(int x, int y);  // screen pixels
void mouseDown(int button);
void mouseUp(int button);
// The screen pixel over world point (x, y) with the current view (the inverse of the pointer's map).
void worldToScreen(double x, double y, int& sx, int& sy);
// A key pressed for one frame and released before the next.
void tap(int vk);
// A click of the left button with the pointer at world point (x, y): down for one frame, up the next.
void clickWorld(double x, double y);

// A script: one event per line, "<frame> <verb> <args>", verbs: down KEY, up KEY, tap KEY (down
// at the frame, up at the next), mouse X Y, mousedown B, mouseup B, click B (down, up next frame).
// KEY is a name (RIGHT, LEFT, UP, DOWN, SPACE, TAB, ENTER, ESC, PGUP, PGDN, SHIFT, F1, a letter)
// or a number. Lines starting with # are ignored. Returns false and sets `error` on a bad line.
// World points: wmouse X Y puts the pointer over world point (X, Y) as the view stands at that
// frame; wclick X Y [B] does so and clicks there.
struct ScriptEvent {
    int frame;
    std::string verb;
    int a = 0, b = 0;
    double x = 0, y = 0;  // the world point of wmouse and wclick
};
bool parseScript(const std::string& text, std::vector<ScriptEvent>& out, std::string& error);
// Runs frames 0 .. n-1 applying the events of each frame before it runs; `report` is called after
// every `every` frames (0: only after the last) with the frame number.
void runScript(const std::vector<ScriptEvent>& events, int n, int ms, int every,
               void (*report)(int frame, void* ctx) = nullptr, void* ctx = nullptr);

// The run state as text. `what` is a comma list of: vehicles (every vehicle on the line: place,
// speed, rails, couplings, train, brake, facing, body yaw, buffers, turntable deck and radius),
// trains (with the robot flag, lettered cars and the mail car in each), crash, controls, rules
// (the scored games: score, mode, bonus, lettered vehicles and objects), game (score, gameOver,
// the replay and history cursor, the robot start and the express); or vNN for one vehicle.
std::string describe(const std::string& what);

int framesRun();  // frames since the last newGame

}  // namespace simh
