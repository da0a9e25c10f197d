/*
 * Turns SDL events and injected ones into key, button and pointer state held in file-level
 * variables, which the game then queries. PollInput drains the event queue, translates scancodes
 * and buttons, and calls the same helpers as the Inject functions, so both routes follow the same
 * rules. Key and button levels last until an event or a flush changes them. Hit counts, movement
 * and the close request are cleared by the query that returns them, so a second reader in the same
 * frame finds nothing.
 */
#include "platform/input.h"

#include <SDL.h>

#include <cstring>

#include "platform/draw.h"
#include "platform/draw_window.h"

namespace {

constexpr int kKeys = 256;
// Slot 0 stays unused, so button numbers index the arrays directly.
constexpr int kButtons = 4;  // 1 left, 2 right, 3 middle
constexpr int VK_MBUTTON = 0x04, VK_LMENU = 0xA4, VK_RMENU = 0xA5;

bool g_keyDown[kKeys];
int g_keyHits[kKeys];
bool g_buttonDown[kButtons];
int g_buttonHits[kButtons];
int g_mouseX = 0, g_mouseY = 0, g_speedX = 0, g_speedY = 0;
bool g_closeRequested = false;

// Code 0 is excluded because vkFromScancode returns it for keys without a mapping.
bool validKey(int vk) { return vk > 0 && vk < kKeys; }

// `press`: a real key-down, which counts as a hit when it finds the key up.
void setKey(int vk, bool down, bool press = true) {
    if (!validKey(vk)) return;
    // The old state must be tested before it is overwritten, as it is what tells a new press from
    // a repeated down.
    if (down && press && !g_keyDown[vk]) g_keyHits[vk]++;
    g_keyDown[vk] = down;
}

// A key event, with the side-neutral Shift, Ctrl and Alt held while either side is.
void keyEvent(int vk, bool down, bool press = true) {
    // The side's own state is stored first because `pair` reads both sides. With left Shift down
    // and then right Shift, VK_SHIFT counts one hit and is released only when both are up.
    setKey(vk, down, press);
    auto pair = [&](int neutral, int left, int right) {
        if (vk == left || vk == right) setKey(neutral, g_keyDown[left] || g_keyDown[right], press);
    };
    pair(VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
    pair(VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
    pair(VK_MENU, VK_LMENU, VK_RMENU);
}

// An auto-repeat: the key is held (FlushKeys may have forgotten it), but it is no new press.
void keyRepeat(int vk) { keyEvent(vk, true, false); }

// A button also drives its virtual key, so KeyIsDown(VK_LBUTTON) works as well. Each press is
// counted in both hit tables, and reading one does not consume the other.
void buttonEvent(int button, bool down) {
    if (button < 1 || button >= kButtons) return;
    if (down && !g_buttonDown[button]) g_buttonHits[button]++;
    g_buttonDown[button] = down;
    static const int vkOf[kButtons] = {0, VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
    setKey(vkOf[button], down);
}

// Movement adds up over several events until the speed queries fetch it: steps of +5 and -2 give
// 3.
void moveTo(int x, int y) {
    g_speedX += x - g_mouseX;
    g_speedY += y - g_mouseY;
    g_mouseX = x;
    g_mouseY = y;
}

// Scancodes name key positions on a US layout, not printed letters, so VK_A is the key at that
// place whatever the user's layout.
int vkFromScancode(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return VK_A + (sc - SDL_SCANCODE_A);
    // SDL puts 0 after 9, whereas the virtual-key codes put it before 1, so 0 has its own case
    // below. The keypad digits are split for the same reason.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return '1' + (sc - SDL_SCANCODE_1);
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return VK_F1 + (sc - SDL_SCANCODE_F1);
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return 0x61 + (sc - SDL_SCANCODE_KP_1);
    switch (sc) {
        case SDL_SCANCODE_0: return '0';
        case SDL_SCANCODE_KP_0: return 0x60;
        case SDL_SCANCODE_KP_MULTIPLY: return 0x6A;
        case SDL_SCANCODE_KP_PLUS: return 0x6B;
        case SDL_SCANCODE_KP_MINUS: return 0x6D;
        case SDL_SCANCODE_KP_PERIOD: return 0x6E;
        case SDL_SCANCODE_KP_DIVIDE: return 0x6F;
        case SDL_SCANCODE_KP_ENTER: return VK_RETURN;
        case SDL_SCANCODE_RETURN: return VK_RETURN;
        case SDL_SCANCODE_ESCAPE: return VK_ESCAPE;
        case SDL_SCANCODE_BACKSPACE: return VK_BACK;
        case SDL_SCANCODE_TAB: return VK_TAB;
        case SDL_SCANCODE_SPACE: return VK_SPACE;
        case SDL_SCANCODE_PAGEUP: return VK_PRIOR;
        case SDL_SCANCODE_PAGEDOWN: return VK_NEXT;
        case SDL_SCANCODE_END: return VK_END;
        case SDL_SCANCODE_HOME: return VK_HOME;
        case SDL_SCANCODE_LEFT: return VK_LEFT;
        case SDL_SCANCODE_UP: return VK_UP;
        case SDL_SCANCODE_RIGHT: return VK_RIGHT;
        case SDL_SCANCODE_DOWN: return VK_DOWN;
        case SDL_SCANCODE_INSERT: return 0x2D;
        case SDL_SCANCODE_DELETE: return 0x2E;
        case SDL_SCANCODE_PAUSE: return 0x13;
        case SDL_SCANCODE_CAPSLOCK: return 0x14;
        case SDL_SCANCODE_LSHIFT: return VK_LSHIFT;
        case SDL_SCANCODE_RSHIFT: return VK_RSHIFT;
        case SDL_SCANCODE_LCTRL: return VK_LCONTROL;
        case SDL_SCANCODE_RCTRL: return VK_RCONTROL;
        case SDL_SCANCODE_LALT: return VK_LMENU;
        case SDL_SCANCODE_RALT: return VK_RMENU;
        case SDL_SCANCODE_SEMICOLON: return 0xBA;
        case SDL_SCANCODE_EQUALS: return 0xBB;
        case SDL_SCANCODE_COMMA: return 0xBC;
        case SDL_SCANCODE_MINUS: return 0xBD;
        case SDL_SCANCODE_PERIOD: return 0xBE;
        case SDL_SCANCODE_SLASH: return 0xBF;
        case SDL_SCANCODE_GRAVE: return 0xC0;
        case SDL_SCANCODE_LEFTBRACKET: return 0xDB;
        case SDL_SCANCODE_BACKSLASH: return 0xDC;
        case SDL_SCANCODE_RIGHTBRACKET: return 0xDD;
        case SDL_SCANCODE_APOSTROPHE: return 0xDE;
        default: return 0;
    }
}

// SDL numbers the middle button 2 and the right one 3; here they are the other way round. Other
// buttons become 0, which buttonEvent drops.
int buttonFromSdl(int b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return 1;
        case SDL_BUTTON_RIGHT: return 2;
        case SDL_BUTTON_MIDDLE: return 3;
        default: return 0;
    }
}

// The focused windows are the fallback when the platform layer has no window of its own.
SDL_Window* playWindow() {
    if (SDL_Window* w = PlatformWindow()) return w;
    if (SDL_Window* w = SDL_GetMouseFocus()) return w;
    return SDL_GetKeyboardFocus();
}

// Window coordinates to pixels of the open mode and back; they differ only where the window
// system scales the window.
void scaleOf(double& sx, double& sy) {
    // A mode of 800 x 600 in a window of 1600 x 1200 gives 0.5, so motion at (400, 300) becomes
    // (200, 150). Without a usable size the factors stay 1, so MoveMouse never divides by zero.
    sx = sy = 1.0;
    SDL_Window* w = PlatformWindow();
    int gw = GraphicsWidth(), gh = GraphicsHeight(), ww = 0, wh = 0;
    if (!w || gw <= 0 || gh <= 0) return;
    SDL_GetWindowSize(w, &ww, &wh);
    if (ww > 0 && wh > 0) {
        sx = double(gw) / ww;
        sy = double(gh) / wh;
    }
}

void motionEvent(int wx, int wy) {
    double sx, sy;
    scaleOf(sx, sy);
    moveTo(int(wx * sx), int(wy * sy));
}

}  // namespace

int KeyHitCount(int vk) {
    if (!validKey(vk)) return 0;
    int n = g_keyHits[vk];
    g_keyHits[vk] = 0;
    return n;
}

bool KeyIsDown(int vk) { return validKey(vk) && g_keyDown[vk]; }

// A key still held reads as up until its next auto-repeat, which marks it down again without
// counting a hit.
void FlushKeys() {
    std::memset(g_keyDown, 0, sizeof g_keyDown);
    std::memset(g_keyHits, 0, sizeof g_keyHits);
}

int MouseX() { return g_mouseX; }
int MouseY() { return g_mouseY; }

int MouseXSpeed() {
    int s = g_speedX;
    g_speedX = 0;
    return s;
}

int MouseYSpeed() {
    int s = g_speedY;
    g_speedY = 0;
    return s;
}

bool MouseIsDown(int button) { return button >= 1 && button < kButtons && g_buttonDown[button]; }

int MouseHitCount(int button) {
    if (button < 1 || button >= kButtons) return 0;
    int n = g_buttonHits[button];
    g_buttonHits[button] = 0;
    return n;
}

void FlushMouse() {
    // Held buttons are released through buttonEvent so that their virtual keys go up too. Buttons
    // have no auto-repeat, so one still held reads as up until it is pressed again.
    for (int b = 1; b < kButtons; ++b)
        if (g_buttonDown[b]) buttonEvent(b, false);
    std::memset(g_buttonHits, 0, sizeof g_buttonHits);
}

void MoveMouse(int x, int y) {
    // The pointer is placed, not moved by the player: no speed, and the warp's own motion event
    // then arrives with no change of position.
    g_mouseX = x;
    // Movement gathered before this call is kept for the speed queries.
    g_mouseY = y;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (SDL_Window* w = playWindow()) {
        double sx, sy;
        scaleOf(sx, sy);
        // The inverse of motionEvent's scaling: at a factor of 0.5, pixel 200 becomes window
        // coordinate 400.
        SDL_WarpMouseInWindow(w, int(x / sx), int(y / sy));
    }
}

void HideMouse() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(SDL_DISABLE);
}

void ShowMouse() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(SDL_ENABLE);
}

void PollInput() {
    // Without SDL's event system the state stays as it is, and the Inject functions still work.
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_KEYDOWN:
                if (e.key.repeat) keyRepeat(vkFromScancode(e.key.keysym.scancode));
                else keyEvent(vkFromScancode(e.key.keysym.scancode), true);
                break;
            case SDL_KEYUP: keyEvent(vkFromScancode(e.key.keysym.scancode), false); break;
            case SDL_MOUSEMOTION: motionEvent(e.motion.x, e.motion.y); break;
            case SDL_MOUSEBUTTONDOWN: buttonEvent(buttonFromSdl(e.button.button), true); break;
            case SDL_MOUSEBUTTONUP: buttonEvent(buttonFromSdl(e.button.button), false); break;
            // Closing the last window can produce both a window event and SDL_QUIT; one flag
            // merges them into a single request if both arrive before it is queried.
            case SDL_QUIT: g_closeRequested = true; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) g_closeRequested = true;
                break;
            default: break;
        }
    }
}

bool WindowCloseRequested() {
    bool r = g_closeRequested;
    g_closeRequested = false;
    return r;
}

void InjectKeyDown(int vk) { keyEvent(vk, true); }
void InjectKeyUp(int vk) { keyEvent(vk, false); }
void InjectKeyRepeat(int vk) { keyRepeat(vk); }
// Takes pixels of the open mode and so bypasses the window scaling of motionEvent.
void InjectMouseMove(int x, int y) { moveTo(x, y); }
void InjectMouseDown(int button) { buttonEvent(button, true); }
void InjectMouseUp(int button) { buttonEvent(button, false); }

void ResetInput() {
    FlushKeys();
    // FlushKeys has already cleared the buttons' virtual keys, so the arrays can be wiped
    // directly.
    std::memset(g_buttonDown, 0, sizeof g_buttonDown);
    std::memset(g_buttonHits, 0, sizeof g_buttonHits);
    g_mouseX = g_mouseY = g_speedX = g_speedY = 0;
    g_closeRequested = false;
}
