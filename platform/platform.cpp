#include "platform/platform.h"

#include <SDL.h>

#include <cstdio>

namespace {
bool g_sdlVideo = false, g_sdlEvents = false;
}

bool InitPlatform() {
    InstallSignalHandlers();
    // The GUI and the play loop handle SIGTERM, SIGINT and SIGHUP themselves.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
        g_sdlVideo = g_sdlEvents = true;
    } else {
        // No display: off-screen drawing and everything else still work.
        std::fprintf(stderr, "Ravelsby: no video (%s)\n", SDL_GetError());
        g_sdlEvents = SDL_Init(SDL_INIT_EVENTS) == 0;
    }
    if (!InitAudio()) std::fprintf(stderr, "Ravelsby: no sound output, running silent\n");
    return true;
}

void ShutdownPlatform() {
    ShutdownAudio();
    if (g_sdlVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (g_sdlEvents) SDL_QuitSubSystem(SDL_INIT_EVENTS);
    g_sdlVideo = g_sdlEvents = false;
}
