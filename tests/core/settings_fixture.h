// A fresh run state and a private data folder under a temporary XDG_DATA_HOME for each test.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/data_folder.h"
#include "core/run_state.h"
#include "core/settings_file.h"
#include "platform/stream.h"

class SettingsFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/rv_settings_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        oldCwd = std::filesystem::current_path();
        setenv("XDG_DATA_HOME", root.c_str(), 1);
        createRunState();
        exeBaseName = "rvtest";
        buildDataFolderPath();
        prepareDataFolder();
    }
    void TearDown() override {
        std::filesystem::current_path(oldCwd);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::string filePath() const { return settingsFilePath(); }
    std::vector<uint8_t> fileBytes() const {
        std::ifstream in(filePath(), std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void putFile(const std::vector<uint8_t>& bytes) const {
        std::ofstream out(filePath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::string root;
    std::filesystem::path oldCwd;
};

inline void putInt(std::vector<uint8_t>& b, size_t at, int32_t v) {
    if (at + 4 > b.size()) b.resize(at + 4, 0);
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(u >> (8 * i));
}
inline int32_t getInt(const std::vector<uint8_t>& b, size_t at) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(b[at + i]) << (8 * i);
    return static_cast<int32_t>(u);
}
