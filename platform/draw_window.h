// The one SDL window the graphics drivers open; input reads its size and pumps its events.
#pragma once
#include <SDL2/SDL.h>

SDL_Window* PlatformWindow();  // nullptr when nothing is open or the off-screen driver is in use

// For the drivers: opens the game window at that mode (depth 0: a window of that size, else full
// screen at the closest display mode) and reports the drawable size. nullptr on failure.
SDL_Window* OpenPlatformWindow(int width, int height, int depth, int hertz, Uint32 extraFlags);
void ClosePlatformWindow();
bool EnsureSDLVideo();
