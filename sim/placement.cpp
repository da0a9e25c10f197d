/*
 * Lays out a new game: it clears the vehicle tables, fills the yards, places the player's train
 * for the game mode, adds a robot train if wanted, then couples whatever stands close enough.
 * Later steps move vehicles that earlier ones parked, so the yard must be filled before trains are
 * strung, and couplings found after the last move. A position of 0 means off the line.
 * startRunCounters builds trains from the couplings, so it belongs after the placement.
 */
#include "sim/placement.h"

#include <algorithm>
#include <cmath>

#include "core/saved_game.h"
#include "platform/systime.h"
#include "sim/coupling.h"
#include "sim/robots.h"
#include "sim/sim_state.h"
#include "sim/track_lookup.h"

namespace {

double A(double x, int t) { return trackA(toInt(x), t); }

void put(int slot, int track, double x) {
    vehTrack[slot] = toByte(track);
    vehPos[slot] = toFloat(x);
}

// Roundhouse parking: a locomotive at the west roundhouse faces east, at the east one west.
void park(int loco, int track, bool east) {
    const int tender = loco + 4;
    const int dir = east ? -1 : 1;
    put(loco, track, east ? 28220 : 2510);
    put(tender, track, east ? 28252 : 2478);
    vehDir[loco] = dir;
    vehDir[tender] = dir;
}

// Slots first to last stand step apart from x0, a negative step running west. Track 0 leaves the
// choice to yardTrack. Slot 13, in the first row of kYard, stands at 1573 - 3 * 43 - 124 = 1320.
struct YardGroup {
    int first, last, track, x0, step;
    int shiftFrom, shift;  // slots from shiftFrom on move a further `shift` (0: none)
};

constexpr YardGroup kYard[] = {
    {10, 15, 2, 1573, -43, 13, -124}, {16, 17, 4, 1500, -43, 0, 0},   {18, 19, 5, 1405, -43, 0, 0},
    {40, 43, 5, 1760, -41, 42, -80},  {44, 47, 7, 1620, -80, 0, 0},   {48, 49, 6, 1405, -41, 0, 0},
    {20, 20, 4, 5165, 0, 0, 0},       {50, 51, 0, 5214, -5, 0, 0},    {74, 75, 0, 5165, 53, 0, 0},
    {21, 22, 4, 9049, -43, 0, 0},     {52, 53, 3, 10366, -51, 0, 0},  {76, 77, 3, 9006, 47, 0, 0},
    {23, 23, 3, 11825, 0, 0, 0},      {54, 55, 5, 13520, -36, 0, 0},  {78, 79, 3, 13370, 37, 0, 0},
    {24, 25, 4, 16402, 43, 0, 0},     {56, 57, 5, 15762, 41, 0, 0},   {80, 81, 5, 15860, 47, 0, 0},
    {26, 27, 3, 21696, 39, 0, 0},     {58, 59, 4, 21606, 41, 0, 0},   {82, 83, 5, 21590, 45, 0, 0},
    {28, 29, 3, 25290, 23, 0, 0},     {84, 85, 3, 25715, 25, 0, 0},   {30, 35, 2, 29015, 43, 34, 240},
    {36, 39, 6, 29314, 43, 0, 0},     {60, 63, 7, 29317, 41, 0, 0},   {64, 67, 4, 29180, 99, 65, -10},
    {68, 69, 5, 29323, 99, 0, 0},     {86, 86, 1, 1630, 0, 0, 0},     {87, 87, 1, 29135, 0, 0, 0},
};

int yardTrack(const YardGroup& g, int slot) {
    if (g.track != 0) return g.track;
    if (slot == 50) return 5;
    if (slot == 51) return 3;
    return slot == 74 ? 3 : 4;  // 74 and 75
}

void yardStock() {
    for (const YardGroup& g : kYard)
        for (int slot = g.first; slot <= g.last; ++slot) {
            double x = g.x0 + (slot - g.first) * g.step;
            int shiftFrom = g.shiftFrom;
            if (g.first == 30 && gameMode == kModeMailTrain) shiftFrom = 33;
            if (shiftFrom != 0 && slot >= shiftFrom) x += g.shift;
            put(slot, yardTrack(g, slot), x);
        }
}

// Which track each vehicle of a strung train stands on, counted from the locomotive (0) on.
using TrackOf = int (*)(int index);
int track1(int) { return 1; }
int track3(int) { return 3; }
int station5(int index) { return index <= 6 ? 3 : 2; }  // cars seven and on stand on the loop

// Head at x0, the locomotive at the east end when eastbound; cars are passengers from P, then
// freight from F.
void stringTrain(int loco, double x0, bool eastbound, int np, int nf, int P, int F, TrackOf trackOf,
                 bool station7) {
    const int tender = loco + 4;
    const int dir = eastbound ? 1 : -1;
    vehDir[loco] = dir;
    vehDir[tender] = dir;
    double x = x0;
    // For a westbound train x0 is near the east end, so the locomotive starts a train length
    // further west. With half lengths of 16 for the tender and 15 for four passenger cars, L is 32
    // + 4 * 42 = 200, and x0 29460 gives 29260.
    if (!eastbound) {
        const double L = 2.0 * vehHalfLen[tender] + np * 2.0 * (vehHalfLen[P] + 6) + nf * 2.0 * (vehHalfLen[F] + 6);
        x = x0 - (station7 ? 0.825 * L : L);
    }
    const double sign = eastbound ? -1 : 1;
    put(loco, trackOf(0), x);
    // Spacing is measured along the track, so its share in x shrinks with the cosine of the track
    // angle: 32 at 0 degrees, 16 at 60.
    x += sign * 32 * CosDeg(A(x, trackOf(0)));
    put(tender, trackOf(0), x);
    for (int i = 0; i < np + nf; ++i) {
        const int slot = i < np ? P + i : F + (i - np);
        // Locomotive and tender both use index 0, so the first car asks for 1.
        const int t = trackOf(i + 1);
        x += sign * (i < np ? 42.7 : 41.0) * CosDeg(A(x, t));
        put(slot, t, x);
    }
}

constexpr int kStationX0[9] = {0, 1820, 5740, 9406, 13820, 16582, 22096, 25518, 29460};

// Station 7 moves east with the train length: six cars give 25518 + 108 = 25626, so carsTotal must
// be settled before the call.
double stationX0(int station, bool robot) {
    if (station == 7) return 25518 + 18.0 * carsTotal;
    if (station == 1 && robot) return 1830;
    return kStationX0[std::clamp(station, 1, 8)];
}

void placePlay() {
    for (int k = 10; k <= 87; ++k) vehTrainOrder[k] = 0;
    if (startStation == 1 && playerLoco == 1 && passCars == 4 && freightCars == 0) helpShown = 1;
    const int st = startStation;
    TrackOf trackOf = st == 3 ? track3 : st == 5 ? station5 : track1;
    const int P = st >= 5 ? 30 : 10, F = st >= 5 ? 60 : 40;
    stringTrain(playerLoco, stationX0(st, false), startEastbound != 0, passCars, freightCars, P, F, trackOf, st == 7);
}

int carWithOrder(int order) {
    for (int k = 10; k <= 73; ++k)
        if (vehTrainOrder[k] == order) return k;
    return 0;
}

// Numbers the player's cars from 1, then gives higher numbers to cars standing along the line.
// Slots are drawn at random, so a try can end short of carsTotal; then all letters are cleared and
// drawn again. After more than 1000 ms the last draw stands, even if short.
void letterCars() {
    const int t0 = SystemMillis();
    for (;;) {
        int n = 1, m = 0;
        for (int k = 10; k <= 87; ++k) vehTrainOrder[k] = 0;
        // one lettering loop: stops at the first drawn slot that may not take a letter
        auto letter = [&](int from, int to, auto drawOk, auto mustStop) {
            const int step = from <= to ? 1 : -1;
            for (int slot = from; slot != to + step; slot += step) {
                if (!drawOk(RandInt(0, 10))) continue;
                if (mustStop()) break;
                vehTrainOrder[slot] = toByte(n++);
            }
        };
        const int np = passCars, nf = freightCars, total = carsTotal;
        if (startStation < 5) {
            playerLoco = 1;
            letter(10, 19, [&](int r) { return r < np; }, [&] { return np == 0 || n > np; });
            letter(40, 49, [&](int r) { return r < nf; }, [&] { return nf == 0 || n > total; });
            // Taken before the extra cars are lettered, because only the train's own cars count
            // against carsTotal.
            m = n - 1;
            letter(20, 29, [](int r) { return r < 6; }, [&] { return np == 0 || n > total + 10; });
            letter(50, 59, [](int r) { return r < 6; }, [&] { return nf == 0 || n > total + 10; });
        } else {
            playerLoco = 2;
            letter(30, 39, [&](int r) { return r > np; }, [&] { return np == 0 || n > np; });
            letter(60, 69, [&](int r) { return r > nf; }, [&] { return nf == 0 || n > total; });
            m = n - 1;
            letter(29, 20, [](int r) { return r > 6; }, [&] { return np == 0; });
            letter(59, 50, [](int r) { return r > 6; }, [&] { return nf == 0; });
        }
        if (m == carsTotal || SystemMillis() - t0 > 1000) break;
    }
}

// Walks the line in the direction of travel, 100 samples a step, giving trackside spots the
// numbers of cars already passed. A car counts as passed 2000 samples beyond it, in number order,
// and a step serves at most one spot. It also sets startEastbound, which placeDispatcher reads
// afterwards.
void letterSpots() {
    int passed = 0, lettered = 0, last;
    auto handle = [&](int s) {
        const int t1 = SystemMillis();
        int k;
        do {
            k = RandInt(3, passed);
            for (int q = 74; q <= 85 && k != 0; ++q)
                if (vehTrainOrder[q] == k) k = 0;
            // Holds letters back until enough cars are passed. With 8 cars the limit is passed -
            // 7: after 6 no draw can succeed, so the loop runs out its 100 ms and the spot gets 0;
            // after 8, two spots in all can have letters.
            if (lettered > passed - 0.875 * carsTotal) k = 0;
        } while (k == 0 && SystemMillis() - t1 <= 100);
        vehTrainOrder[s] = toByte(k);
        if (k != 0) ++lettered;
        last = s;
    };
    if (startStation < 5) {
        startEastbound = 1;
        last = 0;
        for (int d = 0; d < 30720; d += 100) {
            const int car = carWithOrder(passed + 1);
            if (car != 0 && d > vehPos[car] + 2000) ++passed;
            for (int s = 74; s <= 85; ++s)
                if (d > vehPos[s] && s > last && RandInt(0, 10) > 4) {
                    handle(s);
                    break;
                }
        }
    } else {
        startEastbound = 0;
        last = 80;  // so the spots 80-85 never take a letter from the east
        for (int d = 30720; d > 0; d -= 100) {
            const int car = carWithOrder(passed + 1);
            if (car != 0 && d < vehPos[car] - 2000) ++passed;
            for (int s = 85; s >= 74; --s)
                if (d < vehPos[s] && s < last && RandInt(0, 10) > 4) {
                    handle(s);
                    break;
                }
        }
    }
}

void placeDispatcher() {
    carsTotal = toByte(std::clamp<int>(carsTotal, 4, 8));
    // Working freight out again from the clamped passenger count makes the two add up to
    // carsTotal: 10 cars with 3 freight become 8, 5 and 3.
    passCars = toByte(std::clamp(carsTotal - freightCars, 0, 8));
    freightCars = toByte(std::clamp(carsTotal - passCars, 0, 8));
    optVariableSupplies = 1;
    letterCars();
    letterSpots();
    // Set after letterCars, which clears slots 10 to 87, and after letterSpots, which settles the
    // direction. The one that stays is at the far end: 87, at 29135, when eastbound.
    vehTrainOrder[86] = 86;
    vehTrainOrder[87] = 87;
    if (startEastbound) vehTrainOrder[86] = 0;
    else vehTrainOrder[87] = 0;
}

struct MailStop {
    int slot, trackEast, trackWest, x;
};
constexpr MailStop kMailStops[] = {
    {74, 2, 1, 1646},  {75, 1, 1, 5528},  {76, 3, 3, 9226},  {77, 1, 1, 13584},
    {78, 3, 3, 16354}, {79, 1, 1, 21890}, {80, 2, 2, 25514}, {81, 1, 2, 29036},
};

void placeMailTrain() {
    const bool east = startStation >= 5;
    park(1, east ? 6 : 5, east);
    park(2, east ? 5 : 6, east);
    park(3, 7, east);
    for (int k = 10; k <= 87; ++k) vehTrainOrder[k] = 0;
    passCars = toByte(std::clamp<int>(passCars, 4, 6));
    if (playerLoco == 0) playerLoco = 1;
    robotLoco = 0;
    robotTimer = 0;
    const int loco = playerLoco, tender = loco + 4;
    vehDir[loco] = vehDir[tender] = startEastbound ? 1 : -1;

    // Only a start at an end station heading inward strings a train; otherwise the locomotive
    // stays where park left it.
    const bool westEnd = startStation == 1 && startEastbound;
    const bool eastEnd = startStation == 8 && !startEastbound;
    if (westEnd || eastEnd) {
        // eastbound: strung west from the head; westbound: from the locomotive at 29100 eastward
        const double sign = westEnd ? -1 : 1;
        double x = westEnd ? 1600 : 29100;
        put(loco, 2, x);
        x += sign * 32 * CosDeg(A(x, 2));
        put(tender, 2, x);
        x += sign * 42.7 * CosDeg(A(x, 2));
        put(70, 2, x);
        const int first = westEnd ? 10 : 30;
        // Slot 70 already fills one place of passCars, so 4 gives 70, 10, 11 and 12 at the west
        // end.
        for (int i = 0; i < passCars - 1; ++i) {
            x += sign * 42.7 * CosDeg(A(x, 2));
            put(first + i, 2, x);
        }
        vehTrainOrder[70] = 70;
    }
    for (const MailStop& s : kMailStops) {
        put(s.slot, startEastbound ? s.trackEast : s.trackWest, s.x);
        vehTrainOrder[s.slot] = toByte(s.slot - 73);
    }
}

void placeSecondTrain() {
    // These cuts change the shared counts, so the player's train must be strung first. Eight cars
    // with 5 passenger become 6, 5 and 1.
    carsTotal = toByte(std::min<int>(6, carsTotal));
    passCars = toByte(std::min<int>(carsTotal, passCars));
    freightCars = toByte(std::max(0, carsTotal - passCars));
    int station;
    if (gameMode == kModePlay) {
        // The robot train starts in the other half of the line, so its cars come from slot blocks
        // the player's train does not use.
        station = startStation < 5 ? RandInt(5, 8) : RandInt(1, 4);
        if (playerLoco == 1) robotLoco = toByte(RandInt(2, 3));
        else if (playerLoco == 3) robotLoco = toByte(RandInt(1, 2));
        else robotLoco = toByte(3 - 2 * RandInt(0, 1));
    } else {
        const bool west = startStation < 5;
        robotLoco = west ? 3 : 1;
        station = 9 - startStation;
    }
    const bool low = station < 5;
    stringTrain(robotLoco, stationX0(station, true), low, passCars, freightCars, low ? 10 : 30, low ? 40 : 60, track1,
                station == 7);
}

// Couples vehicles on one track whose centres are less than 50 apart, cut by the cosine of the
// track angle. At angle 0 that takes in the 32, 41 and 42.7 of strung trains, but not yard rows
// set 80 or 99 apart. Both sides are written so that east and west links agree.
void couplingPass() {
    for (int a = 1; a <= 73; ++a) {
        if (!(vehPos[a] > 5)) continue;
        const double reach = 50 * CosDeg(A(vehPos[a], vehTrack[a]));
        for (int b = 1; b <= 73; ++b)
            if (a != b && vehPos[b] > 5 && vehPos[a] > vehPos[b] && vehTrack[a] == vehTrack[b] &&
                vehPos[a] - vehPos[b] < reach) {
                coupledWest[a] = toByte(b);
                coupledEast[b] = toByte(a);
            }
    }
}

}  // namespace

int placeVehiclesForNewGame() {
    for (int k = 0; k <= 73; ++k) {
        vehPos[k] = 0;
        coupledWest[k] = coupledEast[k] = 0;
        if (k <= 8) vehDir[k] = 1;
        vehForceW[k] = vehForceE[k] = vehForceZ2[k] = 0;  // nothing carries over from the last game
    }
    if (gameMode == kModePlay || gameMode == kModeDispatcher) {
        if (startStation <= 4) {
            park(1, 5, false);
            park(2, 6, false);
            park(3, 7, true);
        } else {
            park(1, 7, false);
            park(2, 5, true);
            park(3, 7, true);
        }
    }
    yardStock();
    if (gameMode == kModePlay) placePlay();
    else if (gameMode == kModeDispatcher) placeDispatcher();
    else if (gameMode == kModeMailTrain) placeMailTrain();
    if (secondTrain && (gameMode == kModePlay || gameMode == kModeDispatcher)) placeSecondTrain();

    couplingPass();
    for (int k = 1; k <= 73; ++k)
        if (vehPos[k] > 5) {
            vehOnRails[k] = 1;
            vehBraked[k] = 1;
            vehSpeed[k] = 0;
            vehTractive[k] = 0;
            bufferEast[k] = bufferWest[k] = 0;
        }
    for (int k = 1; k <= 4; ++k) {
        trainThrottle[k] = 0;
        trainBrake[k] = 1;
        trainSupplied[k] = 1;
        trainWaterPct[k] = 100;
        // A full tender: refuelKey counts 160 of water and 40 of coal per percent, so 100 percent
        // is 16000 and 4000.
        tenderWater[k + 4] = 16000;
        trainCoalPct[k] = 100;
        tenderCoal[k + 4] = 4000;
        trainSandPct[k] = 100;
        pressureSetting[k] = 100;
        steamPressure[k] = 100;
        trainSpare[k] = 100;
        approachWarnWest[k] = approachWarnEast[k] = 0;
        vehSpeed[k] = 0;
    }
    turntableAngle[1] = turntableAngle[2] = 0;
    currentTrainId = currentTrain = playerLoco;
    viewTrainPos = vehPos[currentTrainId];
    viewOffsetX = 0;
    keyDownLatch = 1;
    keyUpLatch = 0;
    gameTime = 0;
    clearHistoryColumns();  // saving on quit must not rewind into the previous game
    // Reads the robot locomotive's position and direction, so it has to wait until both are set.
    if (secondTrain) scheduleRobotStart();
    return 0;
}

void startNewGame() {
    score = 0;
    mailBonus = 9.0f;
    placeVehiclesForNewGame();
    newGameRequest = 0;
}

void startRunCounters() {
    // Must equal kIdle in sim/history.cpp: above that value recordHistory keeps counting even
    // without a crash.
    histCounter = 62;
    holdFrames = 4;
    consistRebuildDelay = 6;
    rebuildTrains();
}
