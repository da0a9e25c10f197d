// The data folder: UserAppDir/Kelderon/<program name>/Data/, which holds the settings file.
#pragma once
#include <string>

// Written once at start-up by buildDataFolderPath (or the fallback below); read by the settings file.
extern std::string dataFolder;  // the folder in use, with a trailing "/"

// The program's own name made safe as a folder name ("ravelsby" in place of "", ".", ".." or a
// name holding "/").
std::string safeProgramName(const std::string& name);
void buildDataFolderPath();   // sets dataFolder from UserAppDir, makerFolder and exeBaseName
void prepareDataFolder();     // creates the folder chain, enters it, creates an empty settings file
// The folder the settings file is read from and written to: the data folder, or the program file's
// folder when the data folder could not be made or entered ("" before prepareDataFolder: the
// current directory).
const std::string& settingsFolder();
