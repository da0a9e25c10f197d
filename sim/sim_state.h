// Single values of the railway simulation that are not in core/run_state.h: the crash, the driven
// train, the frame countdowns, the pointer, the key latches, the turntable being worked on and the
// history cursor. Every module reads and writes them directly.
#pragma once
#include "core/run_state.h"

extern Byte crashVehicle;         // the vehicle whose derailment or collision is the crash; 0 none
extern Byte gameOver;             // a Dispatcher or MailTrain game is finished
extern Byte holdFrames;           // frames of held body heading and no derailing (after a click)
extern Byte consistRebuildDelay;  // frames until the trains are rebuilt (counted down by the data bar)
extern Byte currentTrain;         // the train the keys drive, 1-4
extern Byte currentTrainId;       // vehTrain of that locomotive
extern Float viewTrainPos;        // position of the current train's locomotive, end of the last step
extern Float viewOffsetX;         // the camera's offset from that locomotive (kept in the saved game)
extern Int fuelStopX, fuelStopY;  // fuel stop near the current train, 0 none
extern Byte turntableHere;        // the turntable carryOnTurntable works on
extern Float turntableRadius[10]; // by slot 1-8: signed distance from the pivot along the deck, 0 none
extern Byte pointerMode;          // 0 no joint under the pointer, 1 joint with no link, 2 with a link
extern Byte mouseShowTimer;       // frames the pointer stays drawn
extern Byte keyUpLatch;           // the Up switch preference is in force (keyDownLatch: run state)
extern Byte bellOn, lanternOn, helpShown;
extern Byte replayRequest, replayMode;
extern Byte histIndex, histCounter, histMark;
extern Int robotTimer;            // robot train's start countdown in seconds, signed by direction

// Every value above back at its initial value: a fresh game for the simulation harness and tests.
void resetSimState();
