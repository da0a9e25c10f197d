// The whole platform layer: every module the game talks to the machine through.
#pragma once
#include "platform/audio.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/gui.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/stream.h"
#include "platform/systime.h"

// Initialises SDL (video, no signal handlers of its own), audio, fonts and the signal handlers.
// The GUI is initialised separately by InitGui (it needs a display). Returns false only when
// nothing at all can start; every module has its fallback.
bool InitPlatform();
// False when SDL's video is off or on one of its drivers that show nothing: SDL moves to those by
// itself, without a word, when its connection to the display fails.
bool VideoOnDisplay();
// Start-up watchdog: once one stage has lasted 10 s, a line on standard error names it (with the
// display and the session bus). The stage strings must live for the whole program; nullptr ends
// the watch.
void WatchStartUp();
void SetStartStage(const char* stage);
void ShutdownPlatform();
