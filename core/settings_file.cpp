#include "core/settings_file.h"

void readSettings() {}
void writeSettingsAndGame() {}
std::string settingsFilePath() { return kSettingsFileName; }
std::vector<uint8_t> buildSettingsFile() { return std::vector<uint8_t>(kSettingsFileSize, 0); }
bool fileHasMarker(const uint8_t*, size_t) { return false; }
bool applySettingsBytes(const uint8_t*, size_t) { return false; }
void unpackOptionBytes() {}
bool readSettingsFileBytes(std::vector<uint8_t>&) { return false; }
bool writeSettingsFileBytes(const std::vector<uint8_t>&) { return false; }
