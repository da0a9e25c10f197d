/*
 * Builds the path of the per-user data folder and makes that folder ready at start-up.
 * buildDataFolderPath has to run before prepareDataFolder, which creates and enters the folder and
 * then sees that a settings file stands in it. If the folder cannot be made or entered, the
 * program's own folder is used instead, and settingsFolder returns whichever was chosen.
 */
#include "core/data_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/run_state.h"
#include "core/settings_file.h"
#include "platform/stream.h"

std::string dataFolder;

namespace {
std::string folderInUse;

// CreateDir makes one level: walk down the path making each missing one.
bool createDirChain(const std::string& path, int* error) {
    // Starting at 1 skips the leading slash of an absolute path, which would give an empty part:
    // "/a/b" yields "/a", then "/a/b".
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            std::string part = path.substr(0, i);
            if (FileType(part) != FILETYPE_DIR && !CreateDir(part, error)) return false;
        }
    }
    return true;
}

std::string programFolder() {
    std::string exe = ExecutablePath();
    size_t slash = exe.rfind('/');
    if (slash == std::string::npos) return CurrentDir();
    // A slash at index 0 is kept, so "/game" gives "/" and not an empty string.
    return exe.substr(0, slash == 0 ? 1 : slash);
}
}  // namespace

std::string safeProgramName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return "ravelsby";
    return name;
}

void buildDataFolderPath() {
    dataFolder = UserAppDir() + "/" + safeProgramName(makerFolder) + "/" + safeProgramName(exeBaseName) +
                 "/" + "Data/";
}

void prepareDataFolder() {
    std::string folder = dataFolder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    int err = 0;
    if (FileType(folder) != FILETYPE_DIR && !createDirChain(folder, &err)) {
        std::fprintf(stderr, "ravelsby: cannot create the data folder %s: %s; using the program's folder\n",
                     folder.c_str(), std::strerror(err));
        folderInUse = programFolder();
    } else if (!ChangeDir(folder, &err)) {
        std::fprintf(stderr, "ravelsby: cannot enter the data folder %s: %s; using the program's folder\n",
                     folder.c_str(), std::strerror(err));
        folderInUse = programFolder();
    } else {
        folderInUse = folder;
    }
    // Whatever stands at the path (a file, a FIFO, a dangling link) is never opened or emptied.
    std::string path = JoinPath(folderInUse, kSettingsFileName);
    err = 0;
    // EEXIST is no failure here: the file may have appeared between the check and the creation.
    if (FileType(path) == FILETYPE_NONE && !CreateEmptyFile(path, &err) && err != EEXIST)
        std::fprintf(stderr, "ravelsby: cannot create the settings file %s: %s\n", path.c_str(), std::strerror(err));
}

const std::string& settingsFolder() { return folderInUse; }
