// The front end under a real GUI (Xvfb in the test script): a private data folder, recorded delays,
// and the end of the program turned into an exception the test can catch.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/data_folder.h"
#include "core/run_state.h"
#include "core/screens.h"
#include "core/settings_file.h"
#include "core/startup.h"
#include "platform/platform.h"
#include "tests/core/data_home_fixture.h"

struct ProgramExit {
    int code;
};

inline void throwProgramExit(int code) { throw ProgramExit{code}; }

class FrontEnd : public DataHomeTest {
protected:
    void SetUp() override {
        if (!InitGui()) GTEST_SKIP() << "no display";
        DataHomeTest::SetUp();
        createRunState();
        exeBaseName = "rvfront";
        buildDataFolderPath();
        prepareDataFolder();
        delays.clear();
        SetTestDelay([](int ms) { delays.push_back(ms); });
        setExitRoutine(throwProgramExit);
        handOver(ScreenNone);
        while (PollEvent() != EVENT_NONE) {}
    }
    void TearDown() override {
        SetTestDelay(nullptr);
        setExitRoutine(nullptr);
        handOver(ScreenNone);
        if (!root.empty()) DataHomeTest::TearDown();
    }
    // Runs the queued events through a screen's handler; true once the screen is finished.
    template <class Handler>
    bool pump(Handler handle) {
        GuiProcessPending();
        while (int id = PollEvent()) {
            if (handle(id, EventSource())) return true;
        }
        return false;
    }
    // Runs the queued events through a screen that must end the program, and with 0.
    template <class Handler>
    void expectProgramEnds(Handler handle) {
        try {
            pump(handle);
            ADD_FAILURE() << "the program did not end";
        } catch (const ProgramExit& e) {
            EXPECT_EQ(e.code, 0);
        }
    }

    static inline std::vector<int> delays;
};
