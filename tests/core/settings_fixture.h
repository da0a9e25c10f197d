// A fresh run state and a private data folder under a temporary XDG_DATA_HOME for each test.
#pragma once
#include <cstdint>
#include <vector>

#include "core/data_folder.h"
#include "core/run_state.h"
#include "core/settings_file.h"
#include "platform/stream.h"
#include "tests/core/data_home_fixture.h"

class SettingsFolder : public DataHomeTest {
protected:
    // The base SetUp comes first, as the path is built under its temporary root. exeBaseName
    // becomes a folder in that path and must be set before buildDataFolderPath.
    void SetUp() override {
        DataHomeTest::SetUp();
        createRunState();
        exeBaseName = "rvtest";
        buildDataFolderPath();
        prepareDataFolder();
    }
};

// Stores v lowest byte first: 1280 becomes 0, 5, 0, 0. A vector that is too short grows with
// zeros.
inline void putInt(std::vector<uint8_t>& b, size_t at, int32_t v) {
    if (at + 4 > b.size()) b.resize(at + 4, 0);
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(u >> (8 * i));
}
// The vector must hold at least at + 4 bytes.
inline int32_t getInt(const std::vector<uint8_t>& b, size_t at) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(b[at + i]) << (8 * i);
    return static_cast<int32_t>(u);
}
