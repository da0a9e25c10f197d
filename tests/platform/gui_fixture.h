// Shared set-up of the GUI tests: a display or a skip, an empty queue, windows freed after each test.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "platform/gui.h"

class GuiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!InitGui()) GTEST_SKIP() << "no display";
        drain();
    }
    void TearDown() override {
        for (Gadget* w : windows_) FreeGadget(w);
        windows_.clear();
        GuiProcessPending();
        drain();
    }
    Gadget* openWindow(int w, int h, int style = WINDOW_TITLEBAR, int x = 0, int y = 0) {
        Gadget* win = CreateGuiWindow("test", x, y, w, h, nullptr, style);
        if (win) windows_.push_back(win);
        GuiProcessPending();
        return win;
    }
    // Frees a window early (the fixture then leaves it alone).
    void closeWindow(Gadget* win) {
        std::erase(windows_, win);
        FreeGadget(win);
    }
    static void drain() {
        GuiProcessPending();
        while (PollEvent() != EVENT_NONE) {
        }
    }

private:
    std::vector<Gadget*> windows_;
};
