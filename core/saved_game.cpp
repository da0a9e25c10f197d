/*
 * Moves the game in progress between the run state and its part of the settings file. Loading goes
 * through parse, usable and apply in that order, with a scratch copy in between, so a refused game
 * changes no global. Saving on quit first copies a clean history column over the live vehicles,
 * then has the settings writer build the whole file, which calls back into encodeSavedGame. parse
 * and encodeSavedGame must agree on every offset.
 */
#include "core/saved_game.h"

#include "core/file_bytes.h"
#include "core/run_state.h"
#include "core/settings_file.h"

namespace {

constexpr int kFirstVehicleBlock = 189;   // vehicles and trackside objects 1-87, 14 bytes each
constexpr int kSecondVehicleBlock = 1407; // vehicles 1-73, 21 bytes each
constexpr int kTrainBlock = 2940;         // trains 1-4, 16 bytes each
constexpr int kWeatherBlock = 3004;       // weather cells 1-119, 2 bytes each
constexpr int kViewBlock = 3242;
constexpr int kLastSlot = 87, kLastVehicle = 73, kLastTrain = 4, kLastWeatherCell = 119;
// Each block must end where the next begins: 189 + 14 * 87 = 1407, and 3242 + 18 = 3260 closes the
// file. A changed record size or count stops the build here.
static_assert(kFirstVehicleBlock + 14 * kLastSlot == kSecondVehicleBlock);
static_assert(kSecondVehicleBlock + 21 * kLastVehicle == kTrainBlock);
static_assert(kTrainBlock + 16 * kLastTrain == kWeatherBlock);
static_assert(kWeatherBlock + 2 * kLastWeatherCell == kViewBlock);
static_assert(kViewBlock + 18 == kSettingsFileSize);

// The value is stored as a whole number, so a position loses its fraction of a sample in the file.
void putFloat(uint8_t* p, Float v) { putInt4(p, toInt(v)); }

// The block as stored, before any of it touches the run state.
struct GameScratch {
    // Arrays are indexed by the game's own slot numbers. Element 0 is not filled by parse and must
    // not be read.
    Int pos[88], y[88], angle[88];
    Byte track[88], trainOrder[88];
    Int speed[74], odometer[74], consistOfs[74], bodyYaw[74];
    Byte west[74], east[74], train[74], onRails[74], braked[74];
    Int throttle[5];
    Byte brake[5], supplied[5], waterPct[5], coalPct[5], sandPct[5], pressureSet[5], steam[5], spare[5];
    Int dir[5];
    Byte zoneA[128], zoneB[128];
    Byte curTrain, curTrainId;
    Int viewPos, viewOfs, table[3];
};

void parse(const uint8_t* d, GameScratch& g) {
    for (int i = 1; i <= kLastSlot; ++i) {
        // Records start at slot 1, hence i - 1: slot 1 lies at 189 and slot 87 at 189 + 14 * 86 =
        // 1393.
        const uint8_t* p = d + kFirstVehicleBlock + 14 * (i - 1);
        g.pos[i] = getInt4(p); g.y[i] = getInt4(p + 4); g.angle[i] = getInt4(p + 8);
        g.track[i] = p[12]; g.trainOrder[i] = p[13];
    }
    for (int i = 1; i <= kLastVehicle; ++i) {
        const uint8_t* p = d + kSecondVehicleBlock + 21 * (i - 1);
        g.speed[i] = getInt4(p); g.odometer[i] = getInt4(p + 4);
        g.consistOfs[i] = getInt4(p + 8); g.bodyYaw[i] = getInt4(p + 12);
        g.west[i] = p[16]; g.east[i] = p[17]; g.train[i] = p[18]; g.onRails[i] = p[19]; g.braked[i] = p[20];
    }
    for (int t = 1; t <= kLastTrain; ++t) {
        const uint8_t* p = d + kTrainBlock + 16 * (t - 1);
        g.throttle[t] = getInt4(p);
        g.brake[t] = p[4]; g.supplied[t] = p[5]; g.waterPct[t] = p[6]; g.coalPct[t] = p[7];
        g.sandPct[t] = p[8]; g.pressureSet[t] = p[9]; g.steam[t] = p[10]; g.spare[t] = p[11];
        g.dir[t] = getInt4(p + 12);
    }
    for (int k = 1; k <= kLastWeatherCell; ++k) {
        g.zoneA[k] = d[kWeatherBlock + 2 * (k - 1)];
        g.zoneB[k] = d[kWeatherBlock + 2 * (k - 1) + 1];
    }
    const uint8_t* v = d + kViewBlock;
    g.curTrain = v[0]; g.curTrainId = v[1];
    g.viewPos = getInt4(v + 2); g.viewOfs = getInt4(v + 6);
    g.table[1] = getInt4(v + 10); g.table[2] = getInt4(v + 14);
}

// A game with any value that would index outside an array or leave the line is not used at all.
bool usable(const GameScratch& g) {
    for (int i = 1; i <= kLastSlot; ++i) {
        // The position is later used as a sample index, so 30719 is the last one accepted. Track 0
        // passes.
        if (g.track[i] > 7 || g.pos[i] < 0 || g.pos[i] > kTrackSamples - 1) return false;
    }
    for (int i = 1; i <= kLastVehicle; ++i) {
        if (g.west[i] > kLastVehicle || g.east[i] > kLastVehicle || g.train[i] > kLastTrain) return false;
    }
    for (int t = 1; t <= kLastTrain; ++t) {
        if (g.dir[t] < -1 || g.dir[t] > 1) return false;
    }
    for (int k = 1; k <= kLastWeatherCell; ++k) {
        if (g.zoneA[k] > 88 || g.zoneB[k] > 76) return false;
    }
    // A file written before any game was placed holds train 0 and is refused here, although its
    // zero positions and tracks pass the tests above.
    if (g.curTrain < 1 || g.curTrain > kLastTrain) return false;
    if (g.curTrainId > kLastTrain) return false;  // a train number, used as an index like vehTrain
    for (int n = 1; n <= 2; ++n) {
        if (g.table[n] < -90 || g.table[n] > 90) return false;
    }
    return true;
}

// Every vehicle comes back at rest, on the rails and braked, every regulator closed.
void apply(const GameScratch& g) {
    for (int i = 1; i <= kLastSlot; ++i) {
        vehPos[i] = static_cast<Float>(g.pos[i]);
        vehY[i] = static_cast<Float>(g.y[i]);
        vehAngle[i] = static_cast<Float>(g.angle[i]);
        vehTrack[i] = g.track[i];
        vehTrainOrder[i] = g.trainOrder[i];
    }
    for (int i = 1; i <= kLastVehicle; ++i) {
        vehSpeed[i] = 0;
        vehOdometer[i] = static_cast<Float>(g.odometer[i]);
        vehConsistOfs[i] = static_cast<Float>(g.consistOfs[i]);
        vehBodyYaw[i] = static_cast<Float>(g.bodyYaw[i]);
        coupledWest[i] = g.west[i];
        coupledEast[i] = g.east[i];
        vehTrain[i] = g.train[i];
        vehOnRails[i] = 1;
        vehBraked[i] = 1;
    }
    for (int t = 1; t <= kLastTrain; ++t) {
        trainThrottle[t] = 0;
        trainBrake[t] = 1;
        trainSupplied[t] = g.supplied[t];
        trainWaterPct[t] = g.waterPct[t];
        trainCoalPct[t] = g.coalPct[t];
        trainSandPct[t] = g.sandPct[t];
        // Tender loads are not in the file; they are rebuilt from the whole percentages. With 50
        // percent, train 1 gets 8000 of water and 2000 of coal in tender slot 5.
        tenderWater[t + 4] = toFloat(g.waterPct[t] * 160.0);  // pounds
        tenderCoal[t + 4] = toFloat(g.coalPct[t] * 40.0);
        pressureSetting[t] = g.pressureSet[t];
        steamPressure[t] = g.steam[t];
        trainSpare[t] = g.spare[t];
        vehDir[t] = g.dir[t];
        vehDir[t + 4] = g.dir[t];  // the tender faces as its locomotive
    }
    for (int k = 1; k <= kLastWeatherCell; ++k) {
        weatherZoneA[k] = g.zoneA[k];
        weatherZoneB[k] = g.zoneB[k];
    }
    currentTrain = g.curTrain;
    currentTrainId = g.curTrainId;
    viewTrainPos = static_cast<Float>(g.viewPos);
    viewOffsetX = static_cast<Float>(g.viewOfs);
    turntableAngle[1] = g.table[1];
    turntableAngle[2] = g.table[2];
}

}  // namespace

void clearHistoryColumns() {
    for (Byte& c : histColumnClean) c = 0;
    histLastClean = -1;
}

int rewindColumn() {
    constexpr int kBack = 61;  // from the last clean frame to the one 62 frames before a crash
    // Half the ring away from the mark, wrapped: histMark 200 gives 328 % 256 = 72.
    const int marked = (histMark + 128) % kHistoryColumns;
    if (histColumnClean[marked]) return marked;
    // The flag is tested as well as the index, so a column that is no longer marked clean is not
    // used.
    if (histLastClean < 0 || histLastClean >= kHistoryColumns || !histColumnClean[histLastClean]) return -1;
    int c = histLastClean;
    for (int i = 1; i <= kBack; ++i) {
        // Adding the ring size first keeps the index from going negative: 30 columns back from 20
        // is 246.
        const int older = (histLastClean - i + kHistoryColumns) % kHistoryColumns;
        // The walk must not jump a gap, since older columns beyond it may belong to a crash or a
        // replaced game. If only columns 5 to 20 are clean and 20 is the last, the result is 5.
        if (!histColumnClean[older]) break;
        c = older;
    }
    return c;
}

void encodeSavedGame(std::vector<uint8_t>& file) {
    // The buffer only ever grows, and the bytes before 189 are left alone, so settings already
    // placed there survive.
    if (file.size() < static_cast<size_t>(kSettingsFileSize)) file.resize(kSettingsFileSize, 0);
    uint8_t* d = file.data();
    for (int i = 1; i <= kLastSlot; ++i) {
        uint8_t* p = d + kFirstVehicleBlock + 14 * (i - 1);
        putFloat(p, vehPos[i]); putFloat(p + 4, vehY[i]); putFloat(p + 8, vehAngle[i]);
        p[12] = vehTrack[i]; p[13] = vehTrainOrder[i];
    }
    for (int i = 1; i <= kLastVehicle; ++i) {
        uint8_t* p = d + kSecondVehicleBlock + 21 * (i - 1);
        putFloat(p, vehSpeed[i]); putFloat(p + 4, vehOdometer[i]);
        putFloat(p + 8, vehConsistOfs[i]); putFloat(p + 12, vehBodyYaw[i]);
        p[16] = coupledWest[i]; p[17] = coupledEast[i]; p[18] = vehTrain[i]; p[19] = vehOnRails[i];
        p[20] = toByte(vehBraked[i]);
    }
    for (int t = 1; t <= kLastTrain; ++t) {
        uint8_t* p = d + kTrainBlock + 16 * (t - 1);
        putInt4(p, trainThrottle[t]);
        p[4] = trainBrake[t]; p[5] = trainSupplied[t]; p[6] = trainWaterPct[t]; p[7] = trainCoalPct[t];
        p[8] = trainSandPct[t]; p[9] = toByte(pressureSetting[t]);
        p[10] = toByte(static_cast<double>(steamPressure[t]));
        p[11] = toByte(static_cast<double>(trainSpare[t]));
        putInt4(p + 12, vehDir[t]);
    }
    for (int k = 1; k <= kLastWeatherCell; ++k) {
        d[kWeatherBlock + 2 * (k - 1)] = weatherZoneA[k];
        d[kWeatherBlock + 2 * (k - 1) + 1] = weatherZoneB[k];
    }
    uint8_t* v = d + kViewBlock;
    v[0] = currentTrain; v[1] = currentTrainId;
    putFloat(v + 2, viewTrainPos); putFloat(v + 6, viewOffsetX);
    putInt4(v + 10, turntableAngle[1]); putInt4(v + 14, turntableAngle[2]);
}

bool applySavedGameBytes(const uint8_t* data, size_t size) {
    // An unreadable file arrives as an empty vector, whose data pointer may be null. The full 3260
    // bytes are required, so a shorter file can still supply settings but no game.
    if (data == nullptr || size < static_cast<size_t>(kSettingsFileSize) || !fileHasMarker(data, size))
        return false;
    GameScratch g;
    parse(data, g);
    if (!usable(g)) return false;
    apply(g);
    clearHistoryColumns();  // the rings hold frames of the game that was replaced
    return true;
}

void requestNewGameIfNoView() {
    // This only sets the request; a 1 already read from the settings stays. The negated test also
    // catches a NaN position.
    if (!(viewTrainPos >= 1)) newGameRequest = 1;
}

void readSavedGame() {
    std::vector<uint8_t> bytes;
    readSettingsFileBytes(bytes);
    // A block that cannot be used leaves the live game as it is: at start-up that is no game
    // (viewTrainPos 0), so a new one is requested below.
    applySavedGameBytes(bytes.data(), bytes.size());
    requestNewGameIfNoView();
}

void saveGameOnQuit() {
    // Only a column recorded since this game was placed or loaded, and not during a crash, is a
    // state worth keeping; otherwise (no play yet) the live game is the one to save.
    const int c = rewindColumn();
    if (c >= 0) {
        // The rings cover vehicles 1 to 73 only. Slots 74 to 87, the trains' supplies, the weather
        // and the turntables are saved as they stand now.
        for (int i = 1; i <= kLastVehicle; ++i) {
            vehSpeed[i] = histSpeed[i][c];
            vehOdometer[i] = histOdometer[i][c];
            vehPos[i] = histPos[i][c];
            vehConsistOfs[i] = static_cast<Float>(histConsistOfs[i][c]);
            vehY[i] = static_cast<Float>(histY[i][c]);
            vehAngle[i] = static_cast<Float>(histAngle[i][c]);
            // Body yaw is not recorded in the rings, so the body is lined up with the vehicle's
            // angle.
            vehBodyYaw[i] = vehAngle[i];
            vehTrack[i] = histVehTrack[i][c];
            coupledWest[i] = histCoupledWest[i][c];
            coupledEast[i] = histCoupledEast[i][c];
            // Being on the rails is not recorded either; track 0 is taken to mean off them.
            vehOnRails[i] = vehTrack[i] > 0 ? 1 : 0;
            // This ring array has one entry per vehicle, not one per column, so c is not used.
            vehTrain[i] = histVehTrain[i];
        }
        // The view must go back to the same column as the vehicles, or it would no longer match
        // the locomotive's position.
        viewOffsetX = static_cast<Float>(histViewOffset[c]);
        viewTrainPos = static_cast<Float>(histViewPos[c]);
    }
    // Must come last, because the file is built from the live globals changed above.
    writeSettingsAndGame();
}
