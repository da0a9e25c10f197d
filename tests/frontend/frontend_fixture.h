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

struct ProgramExit {
    int code;
};

inline void throwProgramExit(int code) { throw ProgramExit{code}; }

class FrontEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!InitGui()) GTEST_SKIP() << "no display";
        char tmpl[] = "/tmp/rv_frontend_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        oldCwd = std::filesystem::current_path();
        setenv("XDG_DATA_HOME", root.c_str(), 1);
        createRunState();
        exeBaseName = "rvfront";
        buildDataFolderPath();
        prepareDataFolder();
        delays.clear();
        SetTestDelay([](int ms) { delays.push_back(ms); });
        setExitRoutine(throwProgramExit);
        handOver(nullptr);
        while (PollEvent() != EVENT_NONE) {}
    }
    void TearDown() override {
        SetTestDelay(nullptr);
        setExitRoutine(nullptr);
        handOver(nullptr);
        if (!root.empty()) {
            std::filesystem::current_path(oldCwd);
            std::error_code ec;
            std::filesystem::remove_all(root, ec);
        }
    }
    std::vector<uint8_t> fileBytes() const {
        std::ifstream in(settingsFilePath(), std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void putFile(const std::vector<uint8_t>& bytes) const {
        std::ofstream out(settingsFilePath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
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
    std::string root;
    std::filesystem::path oldCwd;
};
