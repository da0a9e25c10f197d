/*
 * Checks which folder start-up picks for the program's data, and what it leaves there. The folder
 * tests rely on two steps in order: buildDataFolderPath works out the path from the environment
 * and exeBaseName, then prepareDataFolder creates it, enters it and adds an empty settings file
 * where none exists. A test that changes either input has to repeat both steps. The environment
 * and the working directory belong to the whole process.
 */
#include "settings_fixture.h"

TEST(DataFolderName, UnsafeProgramNamesAreReplaced) {
    struct Case { const char* in; const char* out; };
    // "." and ".." would name an existing folder and "a/b" would add a level, while "..." is an
    // ordinary file name and is kept.
    for (Case c : {Case{"game", "game"}, Case{"", "ravelsby"}, Case{".", "ravelsby"}, Case{"..", "ravelsby"},
                   Case{"a/b", "ravelsby"}, Case{"...", "..."}, Case{"Ravelsby 2", "Ravelsby 2"}})
        EXPECT_EQ(safeProgramName(c.in), c.out) << c.in;
}

using DataFolder = SettingsFolder;

TEST_F(DataFolder, FirstStartCreatesTheChainAndAnEmptyFile) {
    EXPECT_EQ(dataFolder, root + "/Kelderon/rvtest/Data/");
    EXPECT_EQ(FileType(root + "/Kelderon/rvtest/Data"), FILETYPE_DIR);
    EXPECT_EQ(settingsFolder(), root + "/Kelderon/rvtest/Data");
    EXPECT_EQ(FileSize(root + "/Kelderon/rvtest/Data/RV4prefsD"), 0);
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(root + "/Kelderon/rvtest/Data"));
}

TEST_F(DataFolder, ExistingFileIsNeverTouched) {
    // Neither an empty file nor four bytes that are no settings may be replaced by the second
    // start.
    for (std::vector<uint8_t> content : {std::vector<uint8_t>{}, std::vector<uint8_t>{'x', 'y', 0, 1}}) {
        putFile(content);
        prepareDataFolder();
        EXPECT_EQ(fileBytes(), content);
    }
}

TEST_F(DataFolder, AnotherProgramNameGetsItsOwnFolder) {
    putFile({'k', 'e', 'e', 'p'});
    exeBaseName = "game2";
    buildDataFolderPath();
    prepareDataFolder();
    EXPECT_EQ(settingsFolder(), root + "/Kelderon/game2/Data");
    EXPECT_EQ(FileSize(root + "/Kelderon/game2/Data/RV4prefsD"), 0);
    EXPECT_EQ(FileSize(root + "/Kelderon/rvtest/Data/RV4prefsD"), 4);
}

TEST_F(DataFolder, AFolderThatCannotBeMadeFallsBackToTheProgramFolder) {
    // A file where the maker's folder should be: the chain cannot be made.
    std::string blocked = root + "/blocked";
    std::filesystem::create_directory(blocked);
    { std::ofstream(blocked + "/Kelderon") << "in the way"; }
    setenv("XDG_DATA_HOME", blocked.c_str(), 1);
    std::string exe = ExecutablePath();
    const std::string besideProgram = JoinPath(exe.substr(0, exe.rfind('/')), "RV4prefsD");
    // A settings file may already lie beside the test program; it is deleted at the end only if
    // this test caused it.
    const bool existed = FileType(besideProgram) != FILETYPE_NONE;
    buildDataFolderPath();
    testing::internal::CaptureStderr();
    prepareDataFolder();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ravelsby: cannot create the data folder " + blocked +
                  "/Kelderon/rvtest/Data: Not a directory; using the program's folder\n");
    EXPECT_EQ(settingsFolder(), exe.substr(0, exe.rfind('/')));
    EXPECT_EQ(FileType(JoinPath(settingsFolder(), "RV4prefsD")), FILETYPE_FILE);
    if (!existed) DeleteFile(besideProgram);
}

TEST_F(DataFolder, ARelativeHomeSavesLikeAnyOther) {
    // The folder is entered before the file is first opened: a relative path would then point nowhere.
    const char* home = std::getenv("HOME");
    // Copied, because the pointer from getenv may not survive the setenv below.
    const std::string savedHome = home ? home : "";
    std::filesystem::current_path(root);
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "relhome", 1);
    buildDataFolderPath();
    testing::internal::CaptureStderr();
    prepareDataFolder();
    const bool wrote = writeSettingsFileBytes(buildSettingsFile());
    const std::string said = testing::internal::GetCapturedStderr();
    if (home) setenv("HOME", savedHome.c_str(), 1);
    else unsetenv("HOME");
    EXPECT_EQ(said, "");
    EXPECT_TRUE(wrote);
    // Links in root are resolved first, since a path built on the working directory has none.
    const std::string folder = std::filesystem::canonical(root).string() + "/relhome/.local/share/Kelderon/rvtest/Data";
    EXPECT_EQ(settingsFolder(), folder);
    EXPECT_EQ(FileSize(folder + "/RV4prefsD"), kSettingsFileSize);
}
