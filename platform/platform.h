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
void ShutdownPlatform();
