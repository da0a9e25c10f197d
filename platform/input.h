// Keyboard and mouse, polled once per frame (Flip pumps SDL's events), keys by Windows virtual-key code.
//
// KeyHitCount returns the presses since its last query and consumes them; only real key-down
// transitions count, never the system's auto-repeat. Tests inject key and mouse states through the
// same state, frame by frame.
#pragma once

// Windows virtual-key codes used by the game.
enum {
    VK_LBUTTON = 0x01, VK_RBUTTON = 0x02, VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D,
    VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12, VK_ESCAPE = 0x1B, VK_SPACE = 0x20,
    VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24,
    VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28,
    VK_0 = 0x30, VK_A = 0x41, VK_Z = 0x5A,  // digits and letters are their ASCII codes
    VK_F1 = 0x70, VK_F12 = 0x7B, VK_LSHIFT = 0xA0, VK_RSHIFT = 0xA1, VK_LCONTROL = 0xA2, VK_RCONTROL = 0xA3
};

int KeyHitCount(int vk);      // presses since the last query; consumes them
bool KeyIsDown(int vk);
void FlushKeys();
int MouseX();
int MouseY();
int MouseXSpeed();            // movement since the last query
int MouseYSpeed();
bool MouseIsDown(int button); // 1 left, 2 right, 3 middle
int MouseHitCount(int button);
void FlushMouse();
void MoveMouse(int x, int y);
void HideMouse();
void ShowMouse();

void PollInput();             // pumps the window system's events into the input state
bool WindowCloseRequested();  // the play window was asked to close since the last query (consumes)

// Tests: drive the same state without a window system.
void InjectKeyDown(int vk);   // a real press: down transition, counted once
void InjectKeyUp(int vk);
void InjectKeyRepeat(int vk); // a system auto-repeat: never counted
void InjectMouseMove(int x, int y);
void InjectMouseDown(int button);
void InjectMouseUp(int button);
void ResetInput();
