/*
 * Defines the global variables and arrays and puts them back to their starting values. The X-lists
 * in the header are expanded once for the definitions and again in createRunState, so an entry
 * added there is covered by both. createRunState clears the arrays before it calls
 * fillConstantTables, because the clearing would wipe out the constants.
 */
#include "core/run_state.h"

#include <cstring>

#define RV_DEFINE_SCALAR(T, name, init) T name = init;
#define RV_DEFINE_ARRAY(T, name, n) T name[n] = {};
#define RV_DEFINE_ARRAY2(T, name, n, m) T name[n][m] = {};
RV_SCALARS(RV_DEFINE_SCALAR)
RV_ARRAYS(RV_DEFINE_ARRAY)
RV_ARRAYS2(RV_DEFINE_ARRAY2)
#undef RV_DEFINE_SCALAR
#undef RV_DEFINE_ARRAY
#undef RV_DEFINE_ARRAY2

ModeBlock playBlock = kPlayBlockInit;
ModeBlock dispBlock = kDispBlockInit;
ModeBlock mailBlock = kMailBlockInit;

// A finished game (modes 4 and 5) also gets playBlock.
ModeBlock& modeBlockOf(int mode) {
    if (mode == kModeDispatcher) return dispBlock;
    if (mode == kModeMailTrain) return mailBlock;
    return playBlock;
}

String makerFolder = "Kelderon";
String exeBaseName;

std::vector<Int> modeWidth;
std::vector<Int> modeHeight;
std::vector<Byte> modeDepth;

namespace {

struct HalfLenRange { int first, last, halfLen, stripHalf; };
constexpr HalfLenRange kHalfLens[] = {
    {1, 4, 14, 200},    // locomotives
    {5, 8, 10, 171},    // tenders
    {10, 39, 16, 247},  // baggage cars and coaches
    {40, 69, 14, 225},  // freight cars
    {70, 73, 16, 247},  // mail car and express coaches
};

void fillConstantTables() {
    // The ranges join up from 1 to 73, so slot 0 keeps a half length of zero.
    for (const HalfLenRange& r : kHalfLens)
        for (int s = r.first; s <= r.last; ++s) {
            vehHalfLen[s] = r.halfLen;
            vehStripHalf[s] = r.stripHalf;
        }
    // The two roundhouses.
    tunnelStart[8] = 2415;
    tunnelEnd[8] = 2745;
    tunnelStart[9] = 27900;
    tunnelEnd[9] = 28310;
    // The squared sine is never negative and peaks twice per turn: 0 at 0 degrees, 0.25 at 30, 1
    // at 90 and again at 270.
    for (int d = 0; d < 360; ++d) {
        double s = SinDeg(d);
        chuffTable[d] = toFloat(s * s);
    }
    for (int t = 0; t < kTrains; ++t) bellFrame[t] = 2;
}

}  // namespace

void createRunState() {
#define RV_RESET_SCALAR(T, name, init) name = init;
#define RV_RESET_ARRAY(T, name, n) std::memset(name, 0, sizeof(name));
#define RV_RESET_ARRAY2(T, name, n, m) std::memset(name, 0, sizeof(name));
    RV_SCALARS(RV_RESET_SCALAR)
    RV_ARRAYS(RV_RESET_ARRAY)
    RV_ARRAYS2(RV_RESET_ARRAY2)
#undef RV_RESET_SCALAR
#undef RV_RESET_ARRAY
#undef RV_RESET_ARRAY2
    playBlock = kPlayBlockInit;
    dispBlock = kDispBlockInit;
    mailBlock = kMailBlockInit;
    makerFolder = "Kelderon";
    modeWidth.clear();
    modeHeight.clear();
    modeDepth.clear();
    carsTotal = static_cast<Byte>(passCars + freightCars);
    fillConstantTables();
}
