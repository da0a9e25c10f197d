// The run state: every global variable and fixed-size global array of the game, read and written
// directly by every module. The picture, sound and channel handles live in core/assets.h; the
// simulation's own single values in sim/sim_state.h; values only the play screen uses in
// screen/play_state.h.
//
// Everything here lives for the whole process: createRunState sets it once at start-up (tests and
// tools call it for a fresh state); a new game or a loaded one overwrites the railway's part.
// Each block below says who writes it and who reads it.
//
// Index conventions: VehicleSlot 0-87 (88-element arrays; 74-element arrays cover vehicles 0-73),
// TrainIndex 0-4, tender slot 5-8 (arrays of 10), TrackIndex 0-7, SampleIndex 0-30719,
// HistoryColumn 0-255, tunnel 0-9 (8 and 9 the roundhouses), turntable 1-2, switch marker 0-31,
// weather cell 0-127, weather map cell 0-4095, degree 0-359.
#pragma once
#include <string>
#include <vector>
#include "core/numbers.h"

using String = std::string;

inline constexpr int kTrackSamples = 30720;
inline constexpr int kTrackCount = 8;  // column 0 is never filled
inline constexpr int kVehSlots = 88;
inline constexpr int kVehicles = 74;
inline constexpr int kTrains = 5;
inline constexpr int kHistoryColumns = 256;

// GameModeId: the values of gameMode.
inline constexpr int kModePlay = 1;
inline constexpr int kModeDispatcher = 2;
inline constexpr int kModeMailTrain = 3;
inline constexpr int kModeDispatcherDone = 4;  // a Dispatcher game that is finished
inline constexpr int kModeMailTrainDone = 5;   // a MailTrain game that is finished

// What the title keeps for each game mode while another is chosen; MODE copies a block into the
// RunSetup. timeOfDay is the Dispatcher's and MailTrain's start hour; PLAY's is never used.
struct ModeBlock {
    Byte station, eastbound, loco, spare, passCars, freightCars, secondTrain, carsTotal;
    Int timeOfDay;
};
inline constexpr ModeBlock kPlayBlockInit{1, 1, 1, 2, 4, 0, 1, 4, 0};
inline constexpr ModeBlock kDispBlockInit{1, 1, 1, 3, 4, 0, 1, 4, 6};
inline constexpr ModeBlock kMailBlockInit{1, 1, 1, 0, 4, 0, 1, 4, 18};

// X-lists keep the declarations, the definitions and createRunState in step.
// Scalars: (type, name, initial value).
#define RV_SCALARS(X)                                                                   \
    /* Settings and options with their built-in defaults. Written by the settings file's reader   \
       (core) and the options keys (sim: zoom, latches; frame clock: oddFrame; play session:  \
       firstSession); read everywhere. */                                                 \
    X(Byte, useDirect3D, 1) X(Byte, colourDepth, 32) X(Byte, zoomLevel, 4)              \
    X(Float, viewZoom, 1.0f) X(Float, hudScale, 0.75f) X(Float, lightLevel, 1.0f)       \
    X(Byte, keyDownLatch, 1) X(Byte, oddFrame, 1) X(Byte, firstSession, 1)              \
    X(Int, trackSamples, 30720)                                                         \
    X(Byte, throttleReleasesBrake, 1) X(Byte, optChugSound, 1) X(Byte, optOtherSounds, 1) \
    X(Byte, optVariableSupplies, 1) X(Int, slopeSetting, 1) X(Byte, optLocoSmoke, 1)    \
    X(Byte, optCarShadows, 1) X(Byte, optWeather, 1) X(Byte, optDayNight, 1)            \
    X(Byte, optVariablePressure, 0) X(Byte, robotSpeedOpt, 60)                          \
    /* RunSetup. Written by the title screen (frontend), the settings reader (core) and the  \
       new-game placement (sim); read by the placement, the rules and the data bar. */    \
    X(Byte, gameMode, 1) X(Byte, startStation, 1) X(Byte, startEastbound, 1)            \
    X(Byte, playerLoco, 1) X(Byte, passCars, 4) X(Byte, freightCars, 0)                 \
    X(Byte, secondTrain, 1) X(Byte, robotLoco, 0) X(Byte, carsTotal, 4)                 \
    /* Values that start at zero. Screen size: written by the display-mode list (core) and the \
       play session when the desktop fallback opens another size (screen). The rest: written by \
       the settings reader (core), the play controls and the placement (sim), the frame clock \
       (timeOfDay); read by the data bar, the rules and the settings writer. */           \
    X(Int, screenWidth, 0) X(Int, screenHeight, 0) X(Byte, optSaveOnQuit, 0)            \
    X(Byte, autoView, 0) X(Byte, optKph, 0) X(Int, timeOfDay, 0) X(Int, score, 0)       \
    X(Int, hiScoreDispatcher, 0) X(Int, hiScoreMail, 0) X(Float, mailBonus, 0.0f)       \
    X(Byte, newGameRequest, 0)                                                          \
    /* The screen's half sizes. Written by the play session at the start of a run (screen);   \
       read by the cameras, the drawing and the pointer's hit test (sim). */              \
    X(Int, screenHalfWidth, 0) X(Int, screenHalfHeight, 0)                              \
    /* The frame clock's outputs. Written once a frame by the frame clock (screen), by the      \
       simulation harness in its place; read by the simulation and the data bar.            \
       frameDt is in seconds, at most 0.036. */                                           \
    X(Int, frameCount, 0) X(Float, frameDt, 0.0f) X(Float, gameTime, 0.0f)              \
    X(Int, framesThisSecond, 0)                                                         \
    /* The focus vehicle. Written by the cameras (screen); read by the data bar and the steam   \
       engine's sounds (sim). */                                                          \
    X(Byte, focusVehicle, 0)                                                            \
    /* The close-up view's values. Track ends: cleared once a second by the frame clock       \
       (screen), read by the play controls (sim); inTunnel: the focus vehicle indoors, read by \
       the steam engine (sim); the light of the frame and the shown tunnel: written by the      \
       world view (screen). */                                                            \
    X(Int, trackEndEast, 0) X(Int, trackEndWest, 0) X(Byte, inTunnel, 0)                \
    X(Byte, lightByte, 0) X(Int, shownTunnelStart, 0) X(Int, shownTunnelEnd, 0)         \
    /* The driven train and the view. Written by the placement and the play controls (sim)   \
       and the saved game's reader (core); read by the simulation, the cameras, the data bar \
       and the saved game's writer (core). currentTrain: the train the keys drive, 1-4, and 0 \
       until a game is placed or loaded; currentTrainId: vehTrain of its locomotive;        \
       viewTrainPos: that locomotive's position at the end of the last step; viewOffsetX:   \
       the camera's offset from it. */                                                   \
    X(Byte, currentTrain, 0) X(Byte, currentTrainId, 0)                                 \
    X(Float, viewTrainPos, 0.0f) X(Float, viewOffsetX, 0.0f)                            \
    /* The history cursor. Written by the history recorder and the replay keys (sim); histMark \
       is read by the save on quit (core) to find the frame to keep. histLastClean, the column \
       last written without a crash (-1 none since the game was placed or loaded): written by \
       the recorder, cleared with histColumnClean; read by the save on quit. */             \
    X(Byte, histIndex, 0) X(Byte, histCounter, 62) X(Byte, histMark, 0)                 \
    X(Int, histLastClean, -1)                                                           \
    /* Display modes: index of the last accepted mode (signed, so an empty list is -1);   \
       written and read by the display-mode list at start-up (core). */                    \
    X(Int, modeCount, 0)                                                                \
    /* MailTrain bonus per foot: written by applyZoomLevel from the difficulty options    \
       (sim); read by the rules to come. */                                             \
    X(Float, bonusRate, 0.0f)

// One-dimensional arrays: (type, name, elements).
#define RV_ARRAYS(X)                                                                    \
    /* Vehicles and trackside objects, by VehicleSlot 0-87, and vehicles, by VehicleSlot 0-73. \
       Written by the simulation (placement, dynamics, coupling, vehicle pairs, turntables)   \
       and the saved game's reader (core); the world view writes the locomotives' tunnels   \
       (locoTunnelStart/End). Read by the simulation, the screens and the saved game's writer. */ \
    X(Float, vehPos, 88) X(Float, vehY, 88) X(Float, vehAngle, 88) X(Byte, vehTrack, 88) \
    X(Byte, vehOnRails, 88) X(Byte, vehTrainOrder, 88) X(Byte, coupledEast, 88)         \
    X(Byte, coupledWest, 88) X(Byte, bufferEast, 88) X(Byte, bufferWest, 88)            \
    X(Float, vehSpeed, 74) X(Float, vehOdometer, 74) X(Float, vehBodyYaw, 74)           \
    X(Float, vehBodyYawRate, 74) X(Float, vehGrade, 74) X(Float, vehConsistOfs, 74)     \
    X(Int, vehHalfLen, 74) X(Int, vehStripHalf, 74) X(Float, vehTractive, 74)           \
    X(Float, vehWestX, 74) X(Float, vehWestY, 74) X(Float, vehEastX, 74)                \
    X(Float, vehEastY, 74) X(Int, vehDir, 74) X(Int, vehBraked, 74) X(Byte, vehOnDeck, 74) \
    X(Float, vehForceW, 74) X(Float, vehForceE, 74) X(Float, vehForceZ2, 74)            \
    X(Byte, vehTrain, 74) X(Float, vehCloseUpAlpha, 74) X(Int, locoTunnelStart, 74)     \
    X(Int, locoTunnelEnd, 74)                                                           \
    /* Trains, by TrainIndex, and tenders, by tender slot 5-8. Written by the simulation and  \
       the saved game's reader (core); the data bar's drawing samples the weather under each \
       train (trainWeatherA/B), which the steam engine reads; the frame clock clears        \
       trainAtFuel and sets locoIndoors. Read by the simulation and the screens. */         \
    X(Int, trainThrottle, 5) X(Byte, trainBrake, 5) X(Byte, trainRobot, 5)              \
    X(Byte, trainSander, 5) X(Byte, trainWhistle, 5) X(Byte, bellTimer, 5)              \
    X(Byte, bellFrame, 5) X(Byte, trainWaterPct, 5) X(Byte, trainCoalPct, 5)            \
    X(Byte, trainSandPct, 5) X(Byte, trainSupplied, 5) X(Byte, trainAtFuel, 5)          \
    X(Byte, trainSlip, 5) X(Int, pressureSetting, 5) X(Float, steamPressure, 5)         \
    X(Float, trainSpare, 5) X(Float, crankAngle, 5) X(Int, crankDeg, 5)                 \
    X(Float, wheelSpin, 5) X(Int, wheelSpinSign, 5) X(Int, slipSign, 5)                 \
    X(Byte, approachWarnWest, 5) X(Byte, approachWarnEast, 5) X(Byte, trainWeatherA, 5) \
    X(Byte, trainWeatherB, 5) X(Float, trainStripWest, 5) X(Float, trainStripEast, 5)   \
    X(Byte, trainWestEnd, 5) X(Byte, trainEastEnd, 5) X(Byte, locoIndoors, 5)           \
    X(Byte, smokeHead, 5)                                                               \
    X(Float, tenderCoal, 10) X(Float, tenderWater, 10)                                  \
    /* Turntables 1-2: written by the controls, the turntables, the placement and the saved  \
       game's reader. Tunnels 0-7 and roundhouses 8-9: written by the line build (sim). Switch \
       markers: written by the play session at the first start (screen). Read by the         \
       simulation and the world view. */                                                 \
    X(Int, turntableAngle, 3) X(Byte, turntableFlip, 3) X(Byte, turntableBusy, 3)       \
    X(Int, tunnelStart, 10) X(Int, tunnelEnd, 10) X(Int, tunnelPicY, 10)                \
    X(Int, switchX, 32) X(Int, switchY, 32) X(Int, switchRot, 32) X(Byte, switchState, 32) \
    /* Weather: zones written by the weather randomizer (sim) and the saved game's reader,  \
       maps by the play session at the start of a run (screen); read by the data bar and the \
       world view. */                                                                    \
    X(Byte, weatherZoneA, 128) X(Byte, weatherZoneB, 128)                               \
    X(Byte, weatherMapA, 4096) X(Byte, weatherMapB, 4096)                               \
    /* History rings by HistoryColumn: written by the history recorder (sim); read by the    \
       replay and the save on quit (core). histColumnClean: 1 when the column was last written \
       since the game was placed or loaded, in a frame without a crash; set by the recorder  \
       (sim), cleared by the placement and the saved game's reader (clearHistoryColumns),   \
       read by the save on quit (core). */                                                \
    X(Int, histViewPos, 256) X(Int, histViewOffset, 256) X(Byte, histVehTrain, 74)      \
    X(Byte, histColumnClean, 256)                                                       \
    /* Exhaust beat envelope by degree: constant, filled by createRunState. */           \
    X(Float, chuffTable, 360)

// Two-dimensional arrays: (type, name, first, second), indexed [first][second].
#define RV_ARRAYS2(X)                                                                   \
    /* The line, [SampleIndex][TrackIndex]: written by the line build (sim) at the first  \
       start; read by the simulation and the screens. */                                   \
    X(Float, trackHeight, 30720, 8) X(Float, trackAngle, 30720, 8) X(Int, trackGrade, 30720, 8) \
    /* History rings, [VehicleSlot][HistoryColumn]: as the rings above. */               \
    X(Float, histPos, 74, 256) X(Float, histSpeed, 74, 256) X(Float, histOdometer, 74, 256) \
    X(Int, histConsistOfs, 74, 256) X(Int, histY, 74, 256) X(Int, histAngle, 74, 256)   \
    X(Byte, histVehTrack, 74, 256) X(Byte, histCoupledWest, 74, 256)                    \
    X(Byte, histCoupledEast, 74, 256)                                                   \
    /* Smoke rings, [TrainIndex][particle]: written by the smoke (sim), read by the world  \
       view. */                                                                          \
    X(Float, smokeDriftX, 5, 256) X(Float, smokeDriftY, 5, 256) X(Float, smokeHeight, 5, 256) \
    X(Float, smokeVelX, 5, 256) X(Float, smokeVelY, 5, 256) X(Float, smokeRise, 5, 256)

#define RV_DECLARE_SCALAR(T, name, init) extern T name;
#define RV_DECLARE_ARRAY(T, name, n) extern T name[n];
#define RV_DECLARE_ARRAY2(T, name, n, m) extern T name[n][m];
RV_SCALARS(RV_DECLARE_SCALAR)
RV_ARRAYS(RV_DECLARE_ARRAY)
RV_ARRAYS2(RV_DECLARE_ARRAY2)
#undef RV_DECLARE_SCALAR
#undef RV_DECLARE_ARRAY
#undef RV_DECLARE_ARRAY2

// The three ModeBlocks, and the one a game mode uses (PLAY for anything but Dispatcher and
// MailTrain). Written by the settings reader (core) and the title screen (frontend); read by the
// title screen and the settings writer.
extern ModeBlock playBlock, dispBlock, mailBlock;
ModeBlock& modeBlockOf(int mode);

// Strings of the run state: set by the start-up, read by the data folder's path.
extern String makerFolder;  // "Kelderon"
extern String exeBaseName;  // set by the start-up

// Accepted full-screen modes, widest first; sized from the display's mode count. Written by the
// display-mode list at start-up (core) and read by it.
extern std::vector<Int> modeWidth;
extern std::vector<Int> modeHeight;
extern std::vector<Byte> modeDepth;

// Zeroes every array, sets every scalar to its initial value and fills the constant tables
// (half lengths, roundhouse entries, chuffTable, bellFrame). The display-mode lists are emptied;
// buildDisplayModeList sizes them. exeBaseName is left to the start-up.
void createRunState();
