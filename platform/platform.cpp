#include "platform/platform.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {
bool g_sdlVideo = false, g_sdlEvents = false;

constexpr int kStallSeconds = 10;
std::atomic<const char*> g_startStage{nullptr};
std::atomic<bool> g_watching{false};
std::string g_watchedDisplay, g_watchedBus;

std::string envOr(const char* name, const char* otherwise) {
    const char* v = std::getenv(name);
    return v && *v ? v : otherwise;
}

void sayStall(const char* stage) {
    char line[1024];
    int n = std::snprintf(line, sizeof line,
                          "ravelsby: still starting after %d s, waiting on %s (display %s, "
                          "D-Bus session bus %s)\n",
                          kStallSeconds, stage, g_watchedDisplay.c_str(), g_watchedBus.c_str());
    if (n > 0) (void)!write(2, line, std::min(size_t(n), sizeof line - 1));
}
}  // namespace

// A display or a session bus that accepts a connection and never answers, an accessibility bus
// that never starts, a sound server that does not reply: the libraries wait, some for ever, with
// nothing said and no window shown. The thread only sleeps, reads two atomics and writes, so a
// helper forked meanwhile (the session bus's) finds no lock held; the environment is copied before
// it starts, since GTK sets variables of its own later.
void WatchStartUp() {
    if (g_watching.exchange(true)) return;
    g_watchedDisplay = envOr("DISPLAY", "(none set)");
    g_watchedBus = envOr("DBUS_SESSION_BUS_ADDRESS", "(none set)");
    std::thread([] {
        using Clock = std::chrono::steady_clock;
        const char* seen = nullptr;
        Clock::time_point since = Clock::now();
        bool told = false;
        while (g_watching) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const char* now = g_startStage;
            if (now != seen) {
                seen = now;
                since = Clock::now();
                told = false;
            } else if (now && !told && Clock::now() - since >= std::chrono::seconds(kStallSeconds)) {
                told = true;
                sayStall(now);
            }
        }
    }).detach();
}

void SetStartStage(const char* stage) {
    g_startStage = stage;
    if (!stage) g_watching = false;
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

bool VideoOnDisplay() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    for (const char* blind : {"offscreen", "dummy", "evdev"})
        if (std::strcmp(driver, blind) == 0) return false;
    return true;
}

void ShutdownPlatform() {
    ShutdownAudio();
    if (g_sdlVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (g_sdlEvents) SDL_QuitSubSystem(SDL_INIT_EVENTS);
    g_sdlVideo = g_sdlEvents = false;
}
