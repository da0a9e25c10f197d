// Single values of the railway simulation that are not in core/run_state.h: the crash, the frame
// countdowns, the pointer, the key latches and the turntable being worked on. The driven train,
// the view and the history cursor are in the run state, since the saved game reads them.
//
// Written by the simulation (sim/) only, apart from the countdowns noted below; read by the
// simulation and the play screen. They live for the process; a new game or a load does not reset
// them, resetSimState does (the simulation harness and tests).
#pragma once
#include "core/run_state.h"

// The crash and the end of a game: written by the dynamics, the vehicle pairs and the turntables;
// read by the rules, the cameras, the data bar and the world view.
extern Byte crashVehicle;         // the vehicle whose derailment or collision is the crash; 0 none
extern Byte gameOver;             // a Dispatcher or MailTrain game is finished

// Frame countdowns: set by the coupling, the controls and the placement; counted down through
// countDownRebuildAndHold, which the data bar's drawing calls once a frame; read by the dynamics.
extern Byte holdFrames;           // frames of held body heading and no derailing (after a click)
extern Byte consistRebuildDelay;  // frames until the trains are rebuilt

// The fuel stop and the turntable under the current train: written and read by the dynamics and
// the turntables.
extern Int fuelStopX, fuelStopY;  // fuel stop near the current train, 0 none
extern Byte turntableHere;        // the turntable carryOnTurntable works on
extern Float turntableRadius[10]; // by slot 1-8: signed distance from the pivot along the deck, 0 none

// Pointer, latches and toggles of the play controls: written by the controls and the coupling;
// read by the world view, the data bar and the frame loop (help page, replay).
extern Byte pointerMode;          // 0 no joint under the pointer, 1 joint with no link, 2 with a link
extern Byte mouseShowTimer;       // frames the pointer stays drawn
extern Byte keyUpLatch;           // the Up switch preference is in force (keyDownLatch: run state)
extern Byte bellOn, lanternOn, helpShown;

// The crash replay: replayRequest set by Enter after a crash (controls); replayMode set by the
// history recorder once the rings are frozen and cleared by the replay's last step; both read by
// the frame loop, the rules and the data bar.
extern Byte replayRequest, replayMode;

// The robot train's start countdown: set by scheduleRobotStart (the placement, the start of the
// first run, the end of a replay, the robot dispatcher), counted down by the robot dispatcher.
extern Int robotTimer;            // robot train's start countdown in seconds, signed by direction
// The express's cycle, kept by runExpressTrain from call to call: the run under way (1 east, -1 west,
// 0 none), the seconds before it is placed, and the direction of the last run placed.
extern Int expressDir;
extern Byte expressWait;
extern Int lastExpressDir;

// Every value above back at its initial value: a fresh game for the simulation harness and tests.
void resetSimState();
