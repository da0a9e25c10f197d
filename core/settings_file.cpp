#include "core/settings_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "core/file_bytes.h"
#include "core/data_folder.h"
#include "core/run_state.h"
#include "core/saved_game.h"
#include "platform/stream.h"

namespace {

// Field kinds as stored: a 4-byte Int, a byte, a Float kept as a truncated Int, and an Int kept as
// its low byte.
enum Kind { kInt4, kByte1, kFloatAsInt4, kIntAsByte1 };
constexpr int kindSize(Kind k) { return (k == kInt4 || k == kFloatAsInt4) ? 4 : 1; }

// The settings block in file order (offsets 118-188): X names a whole value, M one field of a
// ModeBlock. The two packed option bytes sit at 136-137 and are written by hand, since each packs
// two options. A ModeBlock's carsTotal and timeOfDay are not stored.
#define RV_MODE_BLOCK_FIELDS(M, off, block)                                                    \
    M(off, kByte1, block, station) M(off + 1, kByte1, block, eastbound)                        \
    M(off + 2, kByte1, block, loco) M(off + 3, kByte1, block, spare)                           \
    M(off + 4, kByte1, block, passCars) M(off + 5, kByte1, block, freightCars)                 \
    M(off + 6, kByte1, block, secondTrain)
#define RV_SETTINGS_FIELDS(X, M)                                                               \
    X(118, kInt4, screenWidth) X(122, kInt4, screenHeight) X(126, kByte1, useDirect3D)         \
    X(127, kByte1, zoomLevel) X(128, kByte1, optSaveOnQuit) X(129, kByte1, autoView)           \
    X(130, kByte1, throttleReleasesBrake) X(131, kByte1, optChugSound)                         \
    X(132, kByte1, optOtherSounds) X(133, kByte1, optVariableSupplies) X(134, kByte1, optKph)  \
    X(135, kIntAsByte1, slopeSetting) X(136, kByte1, optLocoSmoke) X(137, kByte1, optWeather)  \
    X(138, kByte1, robotSpeedOpt) X(139, kByte1, gameMode) X(140, kByte1, startStation)        \
    X(141, kByte1, startEastbound) X(142, kByte1, playerLoco) X(143, kByte1, robotLoco)        \
    X(144, kByte1, passCars) X(145, kByte1, freightCars) X(146, kByte1, secondTrain)           \
    RV_MODE_BLOCK_FIELDS(M, 147, playBlock)                                                    \
    RV_MODE_BLOCK_FIELDS(M, 154, dispBlock)                                                    \
    RV_MODE_BLOCK_FIELDS(M, 161, mailBlock)                                                    \
    X(168, kInt4, timeOfDay) X(172, kInt4, score) X(176, kInt4, hiScoreDispatcher)             \
    X(180, kInt4, hiScoreMail) X(184, kFloatAsInt4, mailBonus) X(188, kByte1, newGameRequest)

// The fields follow each other without gaps or overlaps and end where the saved game begins.
constexpr bool fieldsFollowEachOther() {
    int next = kSettingsStart;
#define RV_CHECK_NEXT(off, kind, name) \
    if ((off) != next) return false;   \
    next += kindSize(kind);
#define RV_CHECK_NEXT_M(off, kind, block, field) RV_CHECK_NEXT(off, kind, block.field)
    RV_SETTINGS_FIELDS(RV_CHECK_NEXT, RV_CHECK_NEXT_M)
#undef RV_CHECK_NEXT_M
#undef RV_CHECK_NEXT
    return next == kSavedGameStart;
}
static_assert(fieldsFollowEachOther());


template <class T> void getField(Kind k, const uint8_t* p, T& out) {
    switch (k) {
        case kInt4: out = static_cast<T>(getInt4(p)); break;
        case kFloatAsInt4: out = static_cast<T>(getInt4(p)); break;
        case kByte1: case kIntAsByte1: out = static_cast<T>(p[0]); break;
    }
}
template <class T> void putField(Kind k, uint8_t* p, T value) {
    switch (k) {
        case kInt4: putInt4(p, static_cast<int32_t>(value)); break;
        case kFloatAsInt4: putInt4(p, toInt(static_cast<double>(value))); break;
        case kByte1: case kIntAsByte1: p[0] = toByte(value); break;
    }
}

struct SettingsScratch {
#define RV_MEMBER(off, kind, name) std::remove_reference_t<decltype(::name)> name;
#define RV_NO_MEMBER(off, kind, block, field)
    RV_SETTINGS_FIELDS(RV_MEMBER, RV_NO_MEMBER)
#undef RV_NO_MEMBER
#undef RV_MEMBER
    ModeBlock playBlock, dispBlock, mailBlock;
};

// The terminal rule of the scored modes: a station other than the two terminals becomes the nearer.
void terminalRule(Byte& station, Byte& eastbound) {
    if (station == 1 || station == 8) return;
    if (station < 5) { station = 1; eastbound = 1; }
    else { station = 8; eastbound = 0; }
}

// No display is this large: a bigger stored size is damage, read as no size given.
constexpr int kLargestScreenSide = 16384;

// A value that would index outside an array or break its stated range takes its initial value;
// plain flags keep whatever byte was stored.
void sanitise(SettingsScratch& s) {
    auto inRange = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
    if (s.screenWidth < 0) s.screenWidth = 0;
    if (s.screenHeight < 0) s.screenHeight = 0;
    if (s.screenWidth > kLargestScreenSide || s.screenHeight > kLargestScreenSide) s.screenWidth = s.screenHeight = 0;
    // Negative hours are the presets' own; a huge count would overflow the day clock.
    if (!inRange(s.timeOfDay, -360, 359)) s.timeOfDay = 0;
    if (!inRange(s.zoomLevel, 1, 4)) s.zoomLevel = 4;
    if (!inRange(s.slopeSetting, 0, 3)) s.slopeSetting = 1;
    if (s.robotSpeedOpt != 45 && s.robotSpeedOpt != 60 && s.robotSpeedOpt != 75) s.robotSpeedOpt = 60;
    if (!inRange(s.gameMode, kModePlay, kModeMailTrain)) s.gameMode = kModePlay;
    if (!inRange(s.startStation, 1, 8)) s.startStation = 1;
    if (!inRange(s.playerLoco, 1, 3)) s.playerLoco = 1;
    if (!inRange(s.robotLoco, 0, 3)) s.robotLoco = 0;
    if (s.passCars > 9) s.passCars = 4;
    if (s.freightCars > 9) s.freightCars = 0;
    if (s.gameMode == kModeDispatcher || s.gameMode == kModeMailTrain) terminalRule(s.startStation, s.startEastbound);

    if (!inRange(s.playBlock.station, 1, 8)) s.playBlock.station = 1;
    if (!inRange(s.playBlock.loco, 1, 3)) s.playBlock.loco = 1;
    if (s.playBlock.passCars > 9) s.playBlock.passCars = 4;
    if (s.playBlock.freightCars > 9) s.playBlock.freightCars = 0;

    terminalRule(s.dispBlock.station, s.dispBlock.eastbound);
    if (!inRange(s.dispBlock.loco, 1, 3)) s.dispBlock.loco = 1;
    if (s.dispBlock.passCars > 9) s.dispBlock.passCars = 4;
    if (s.dispBlock.freightCars > 9) s.dispBlock.freightCars = 0;

    terminalRule(s.mailBlock.station, s.mailBlock.eastbound);
    if (!inRange(s.mailBlock.loco, 1, 3)) s.mailBlock.loco = 1;
    if (s.mailBlock.passCars > 9) s.mailBlock.passCars = 4;
    if (s.mailBlock.freightCars > 9) s.mailBlock.freightCars = 0;
}

}  // namespace

bool fileHasMarker(const uint8_t* data, size_t size) {
    // The first line as the platform reads a text line: up to LF, a zero byte or the end, CR dropped.
    std::string line;
    for (size_t i = 0; i < size; ++i) {
        uint8_t c = data[i];
        if (c == '\n' || c == 0) break;
        if (c == '\r') continue;
        line.push_back(static_cast<char>(c));
        if (line.size() > 6) return false;
    }
    return line == kSettingsMarker;
}

bool applySettingsBytes(const uint8_t* data, size_t size) {
    if (data == nullptr || size < static_cast<size_t>(kSavedGameStart) || !fileHasMarker(data, size))
        return false;
    SettingsScratch s;
#define RV_GET(off, kind, name) getField(kind, data + (off), s.name);
#define RV_GET_M(off, kind, block, field) RV_GET(off, kind, block.field)
    RV_SETTINGS_FIELDS(RV_GET, RV_GET_M)
#undef RV_GET_M
#undef RV_GET
    sanitise(s);
#define RV_SET(off, kind, name) ::name = s.name;
#define RV_SET_M(off, kind, block, field) RV_SET(off, kind, block.field)
    RV_SETTINGS_FIELDS(RV_SET, RV_SET_M)
#undef RV_SET_M
#undef RV_SET
    return true;
}

void unpackOptionBytes() {
    // A packed byte b holds first + 10 * second; above 5 the second option is on and the first is
    // sgn(b - 10) as a byte (so 6 to 9 give 255, which counts as on).
    auto unpack = [](Byte& first, Byte& second) {
        Byte b = first;
        if (b > 5) {
            second = 1;
            first = toByte(b > 10 ? 1 : (b == 10 ? 0 : -1));
        } else {
            second = 0;
        }
    };
    unpack(optLocoSmoke, optCarShadows);
    unpack(optWeather, optDayNight);
}

std::vector<uint8_t> buildSettingsFile() {
    std::vector<uint8_t> bytes(kSettingsFileSize, 0);
    std::memcpy(bytes.data(), "[RVSB]\r\n", 8);  // then 110 reserved zero bytes
#define RV_PUT(off, kind, name) putField(kind, bytes.data() + (off), ::name);
#define RV_PUT_M(off, kind, block, field) RV_PUT(off, kind, block.field)
    RV_SETTINGS_FIELDS(RV_PUT, RV_PUT_M)
#undef RV_PUT_M
#undef RV_PUT
    bytes[136] = toByte(optLocoSmoke + 10 * optCarShadows);
    bytes[137] = toByte(optWeather + 10 * optDayNight);
    encodeSavedGame(bytes);
    return bytes;
}

std::string settingsFilePath() { return JoinPath(settingsFolder(), kSettingsFileName); }

namespace {

// Nothing past the last field matters, so a large foreign file is never read whole.
PlainFileRead readFileBytes(std::vector<uint8_t>& out) {
    return ReadPlainFile(settingsFilePath(), kSettingsFileSize, out);
}

}  // namespace

bool readSettingsFileBytes(std::vector<uint8_t>& out) { return readFileBytes(out).result == PLAIN_READ; }

std::string unreadableKeptPath() { return settingsFilePath() + ".unreadable"; }

bool settingsUnreadAtStart = false;

bool writeSettingsFileBytes(const std::vector<uint8_t>& bytes) {
    const std::string path = settingsFilePath();
    std::vector<uint8_t> old;
    const int before = readFileBytes(old).result;
    // A file that cannot be read may still hold the player's scores: it is moved aside, never replaced.
    // One the start-up could not read is moved too, however it reads now: the game never took it in.
    const std::string aside = unreadableKeptPath();
    bool keepAside = before == PLAIN_UNREADABLE || settingsUnreadAtStart;
    int err = 0;
    if (keepAside && !RenameNoReplace(path, aside, &err)) {
        if (err != ENOENT) {
            std::fprintf(stderr,
                         "ravelsby: cannot write the settings file %s; the old file is kept: cannot move it to %s: %s\n",
                         path.c_str(), aside.c_str(), std::strerror(err));
            return false;
        }
        keepAside = false;  // gone since: nothing left to keep
    }
    err = 0;
    if (WriteFileAtomic(path, bytes, &err)) {
        if (keepAside)
            std::fprintf(stderr, "ravelsby: the settings file %s could not be read; it is kept as %s\n", path.c_str(),
                         aside.c_str());
        settingsUnreadAtStart = false;
        return true;
    }
    if (keepAside && !RenameNoReplace(aside, path)) {
        std::fprintf(stderr, "ravelsby: cannot write the settings file %s; the old file is kept as %s: %s\n",
                     path.c_str(), aside.c_str(), std::strerror(err));
        return false;
    }
    const bool kept = before == PLAIN_READ || keepAside;
    const std::string tmp = AtomicTempPath(path);
    const std::string reason =
        err == EEXIST && FileType(tmp) == FILETYPE_DIR ? "the folder " + tmp + " is in the way" : std::strerror(err);
    std::fprintf(stderr, "ravelsby: cannot write the settings file %s%s: %s\n", path.c_str(),
                 kept ? "; the old file is kept" : "", reason.c_str());
    return false;
}

void readSettings() {
    std::vector<uint8_t> bytes;
    const PlainFileRead read = readFileBytes(bytes);
    const std::string path = settingsFilePath();
    settingsUnreadAtStart = read.result == PLAIN_UNREADABLE;
    if (read.result == PLAIN_NOT_REGULAR)
        std::fprintf(stderr,
                     "ravelsby: the settings file %s is %s, not a regular file: starting with the built-in settings\n",
                     path.c_str(), read.what.c_str());
    else if (read.result == PLAIN_UNREADABLE)
        std::fprintf(stderr, "ravelsby: cannot read the settings file %s: %s; starting with the built-in settings\n",
                     path.c_str(), std::strerror(read.error));
    applySettingsBytes(bytes.data(), bytes.size());
    unpackOptionBytes();  // in any case, on whatever the two options hold now
}

void writeSettingsAndGame() { writeSettingsFileBytes(buildSettingsFile()); }
