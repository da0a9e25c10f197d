#include "core/settings_file.h"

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

// The settings block in file order (offsets 118-188); the two packed option bytes sit at 136-137 and
// are written by hand, since each packs two options.
#define RV_SETTINGS_FIELDS(X)                                                                  \
    X(118, kInt4, screenWidth) X(122, kInt4, screenHeight) X(126, kByte1, useDirect3D)         \
    X(127, kByte1, zoomLevel) X(128, kByte1, optSaveOnQuit) X(129, kByte1, autoView)           \
    X(130, kByte1, throttleReleasesBrake) X(131, kByte1, optChugSound)                         \
    X(132, kByte1, optOtherSounds) X(133, kByte1, optVariableSupplies) X(134, kByte1, optKph)  \
    X(135, kIntAsByte1, slopeSetting) X(136, kByte1, optLocoSmoke) X(137, kByte1, optWeather)  \
    X(138, kByte1, robotSpeedOpt) X(139, kByte1, gameMode) X(140, kByte1, startStation)        \
    X(141, kByte1, startEastbound) X(142, kByte1, playerLoco) X(143, kByte1, robotLoco)        \
    X(144, kByte1, passCars) X(145, kByte1, freightCars) X(146, kByte1, secondTrain)           \
    X(147, kByte1, playStation) X(148, kByte1, playEastbound) X(149, kByte1, playLoco)         \
    X(150, kByte1, playSpare) X(151, kByte1, playPassCars) X(152, kByte1, playFreightCars)     \
    X(153, kByte1, playSecondTrain)                                                            \
    X(154, kByte1, dispStation) X(155, kByte1, dispEastbound) X(156, kByte1, dispLoco)         \
    X(157, kByte1, dispSpare) X(158, kByte1, dispPassCars) X(159, kByte1, dispFreightCars)     \
    X(160, kByte1, dispSecondTrain)                                                            \
    X(161, kByte1, mailStation) X(162, kByte1, mailEastbound) X(163, kByte1, mailLoco)         \
    X(164, kByte1, mailSpare) X(165, kByte1, mailPassCars) X(166, kByte1, mailFreightCars)     \
    X(167, kByte1, mailSecondTrain)                                                            \
    X(168, kInt4, timeOfDay) X(172, kInt4, score) X(176, kInt4, hiScoreDispatcher)             \
    X(180, kInt4, hiScoreMail) X(184, kFloatAsInt4, mailBonus) X(188, kByte1, newGameRequest)

// The fields follow each other without gaps or overlaps and end where the saved game begins.
constexpr bool fieldsFollowEachOther() {
    int next = kSettingsStart;
#define RV_CHECK_NEXT(off, kind, name) \
    if (off != next) return false;     \
    next += kindSize(kind);
    RV_SETTINGS_FIELDS(RV_CHECK_NEXT)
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
    RV_SETTINGS_FIELDS(RV_MEMBER)
#undef RV_MEMBER
};

// The terminal rule of the scored modes: a station other than the two terminals becomes the nearer.
void terminalRule(Byte& station, Byte& eastbound) {
    if (station == 1 || station == 8) return;
    if (station < 5) { station = 1; eastbound = 1; }
    else { station = 8; eastbound = 0; }
}

// A value that would index outside an array or break its stated range takes its initial value;
// plain flags keep whatever byte was stored.
void sanitise(SettingsScratch& s) {
    auto inRange = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
    if (s.screenWidth < 0) s.screenWidth = 0;
    if (s.screenHeight < 0) s.screenHeight = 0;
    if (!inRange(s.zoomLevel, 1, 4)) s.zoomLevel = 4;
    if (!inRange(s.slopeSetting, 0, 3)) s.slopeSetting = 1;
    if (s.robotSpeedOpt != 45 && s.robotSpeedOpt != 60 && s.robotSpeedOpt != 75) s.robotSpeedOpt = 60;
    if (!inRange(s.gameMode, 1, 3)) s.gameMode = 1;
    if (!inRange(s.startStation, 1, 8)) s.startStation = 1;
    if (!inRange(s.playerLoco, 1, 3)) s.playerLoco = 1;
    if (!inRange(s.robotLoco, 0, 3)) s.robotLoco = 0;
    if (s.passCars > 9) s.passCars = 4;
    if (s.freightCars > 9) s.freightCars = 0;
    if (s.gameMode == 2 || s.gameMode == 3) terminalRule(s.startStation, s.startEastbound);

    if (!inRange(s.playStation, 1, 8)) s.playStation = 1;
    if (!inRange(s.playLoco, 1, 3)) s.playLoco = 1;
    if (s.playPassCars > 9) s.playPassCars = 4;
    if (s.playFreightCars > 9) s.playFreightCars = 0;

    terminalRule(s.dispStation, s.dispEastbound);
    if (!inRange(s.dispLoco, 1, 3)) s.dispLoco = 1;
    if (s.dispPassCars > 9) s.dispPassCars = 4;
    if (s.dispFreightCars > 9) s.dispFreightCars = 0;

    terminalRule(s.mailStation, s.mailEastbound);
    if (!inRange(s.mailLoco, 1, 3)) s.mailLoco = 1;
    if (s.mailPassCars > 9) s.mailPassCars = 4;
    if (s.mailFreightCars > 9) s.mailFreightCars = 0;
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
#define RV_GET(off, kind, name) getField(kind, data + off, s.name);
    RV_SETTINGS_FIELDS(RV_GET)
#undef RV_GET
    sanitise(s);
#define RV_SET(off, kind, name) ::name = s.name;
    RV_SETTINGS_FIELDS(RV_SET)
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
#define RV_PUT(off, kind, name) putField(kind, bytes.data() + off, ::name);
    RV_SETTINGS_FIELDS(RV_PUT)
#undef RV_PUT
    bytes[136] = toByte(optLocoSmoke + 10 * optCarShadows);
    bytes[137] = toByte(optWeather + 10 * optDayNight);
    encodeSavedGame(bytes);
    return bytes;
}

std::string settingsFilePath() { return JoinPath(settingsFolder(), kSettingsFileName); }

bool readSettingsFileBytes(std::vector<uint8_t>& out) {
    out.clear();
    Stream* s = ReadStream(settingsFilePath());
    if (!s) return false;
    // Nothing past the last field matters, so a large foreign file is never read whole.
    out.resize(kSettingsFileSize);
    out.resize(ReadBytes(s, out.data(), out.size()));
    CloseStream(s);
    return true;
}

bool writeSettingsFileBytes(const std::vector<uint8_t>& bytes) {
    std::string path = settingsFilePath();
    if (WriteFileAtomic(path, bytes)) return true;
    std::fprintf(stderr, "ravelsby: cannot write the settings file %s; the old file is kept\n", path.c_str());
    return false;
}

void readSettings() {
    std::vector<uint8_t> bytes;
    readSettingsFileBytes(bytes);
    applySettingsBytes(bytes.data(), bytes.size());
    unpackOptionBytes();  // in any case, on whatever the two options hold now
}

void writeSettingsAndGame() { writeSettingsFileBytes(buildSettingsFile()); }
