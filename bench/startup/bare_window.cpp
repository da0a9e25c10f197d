// The floor of the start-up figure: a process that opens one empty window of the title's size
// through the game's GUI layer, as the title screen does, and waits.
#include "platform/gui.h"

int main() {
    if (!InitGui()) return 1;
    CreateGuiWindow("Ravelsby", 0, 0, 1000, 576, nullptr, WINDOW_TITLEBAR | WINDOW_CENTER);
    for (;;) WaitEvent();
}
