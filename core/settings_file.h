// The settings-and-saved-game file "RV4prefsD": its layout, the settings reader and the writer.
//
// The file is 3,260 bytes after every write: the marker line "[RVSB]" CR LF, 110 reserved zero bytes,
// the settings (offsets 118-188) and the saved game (189-3259). It is built in memory and replaced
// atomically, so a failed write keeps the old file whole. Reading parses into a scratch copy first:
// a short, foreign or damaged file is never partly applied. Anything at the path that is not a regular
// file (a FIFO, a socket, a device) reads as no file and is never opened; a file that cannot be read
// is reported, and the next write moves it aside as "RV4prefsD.unreadable" instead of replacing it,
// even when it has become readable since.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char* kSettingsFileName = "RV4prefsD";
inline constexpr const char* kSettingsMarker = "[RVSB]";
inline constexpr int kSettingsFileSize = 3260;
inline constexpr int kSettingsStart = 118;     // first settings byte, after marker line and reserved block
inline constexpr int kSavedGameStart = 189;    // first byte of the saved game

// The start-up's reader: the settings, then the packed option bytes unpacked in any case.
void readSettings();
// Writes the whole file from the live settings and the live game.
void writeSettingsAndGame();

// The full path of the file in use (the data folder's, or the program folder's when that failed).
std::string settingsFilePath();
// Where a file that cannot be read is moved by the next write, so that it is never replaced.
std::string unreadableKeptPath();

// Pieces the reader and writer are made of; callable on bytes in memory (tests, the fuzzer).
std::vector<uint8_t> buildSettingsFile();                         // the 3,260 bytes from the live state
bool fileHasMarker(const uint8_t* data, size_t size);             // first line is exactly "[RVSB]"
bool applySettingsBytes(const uint8_t* data, size_t size);        // takes the settings whole or not at all
void unpackOptionBytes();                                         // optLocoSmoke/optWeather -> two flags each
// The file's bytes, without a word; false when it is missing, unreadable or not a regular file
// (a FIFO or a device is never opened, so this never blocks).
bool readSettingsFileBytes(std::vector<uint8_t>& out);
// Atomic replace, after moving an unreadable file aside; false on failure, with the reason on stderr.
bool writeSettingsFileBytes(const std::vector<uint8_t>& bytes);
// The start-up could not read the file (set by readSettings): the first write that succeeds moves
// whatever is there aside first, even if it reads now, and then clears it.
extern bool settingsUnreadAtStart;
