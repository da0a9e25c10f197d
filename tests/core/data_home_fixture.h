// A private XDG_DATA_HOME for each test, removed afterwards with the working folder put back, and
// the settings file's bytes read and written directly.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/settings_file.h"

class DataHomeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/rv_data_home_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        oldCwd = std::filesystem::current_path();
        setenv("XDG_DATA_HOME", root.c_str(), 1);
    }
    void TearDown() override {
        // The working folder is restored first, so the process is not left standing in a folder
        // that is about to be removed. The error_code overload keeps a failed removal from
        // throwing.
        std::filesystem::current_path(oldCwd);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    // A missing file gives an empty vector, the same as an empty file.
    std::vector<uint8_t> fileBytes() const {
        std::ifstream in(settingsFilePath(), std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Truncation makes the file exactly these bytes, with no tail left from longer contents.
    void putFile(const std::vector<uint8_t>& bytes) const {
        std::ofstream out(settingsFilePath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::string root;
    std::filesystem::path oldCwd;
};
