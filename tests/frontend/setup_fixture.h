// The set-up dialogs under a real GUI: their rules run on real timer ticks, so a test clicks, then
// waits for the dialog's next tick.
#pragma once
#include <chrono>
#include <thread>

#include "frontend_fixture.h"

class SetupDialog : public FrontEnd {
protected:
    // Hands every queued event to the screen, then waits for a tick of its timer and hands it over
    // too. False when none came within two seconds (the dialogs tick three times a second).
    template <class Handler>
    bool tick(Handler handle, GuiTimer* timer) {
        GuiProcessPending();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < until) {
            while (int id = PollEvent()) {
                const bool ours = id == EVENT_TIMERTICK && EventTimer() == timer;
                if (handle(id, EventSource())) {
                    ADD_FAILURE() << "the dialog closed while waiting for a tick";
                    return false;
                }
                if (ours) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ADD_FAILURE() << "no tick within two seconds";
        return false;
    }
    // Runs the queued events through a screen that must end the program, leaving its window (as
    // the program does) to be freed here for the next case.
    template <class Handler>
    void expectEndsLeaving(Handler handle, Gadget* window) {
        expectProgramEnds(handle);
        FreeGadget(window);
    }
};
