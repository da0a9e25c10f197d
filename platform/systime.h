// Time, random numbers, lists, and the process's signals.
//
// SystemMillis is monotonic; tests may replace the clock. Random numbers are the Park-Miller minimal
// standard generator (multiplier 48271, modulus 2^31-1); a seed is mapped into 1 .. 2^31-2 so the
// state never sticks at 0. Built on std and POSIX.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <list>

int SystemMillis();                                   // milliseconds since some fixed moment
void Delay(int ms);                                   // sleep; with a test clock, advances it instead
void SetTestClock(std::function<int()> millis);       // nullptr restores the real clock
void SetTestDelay(std::function<void(int)> delay);    // nullptr restores the real sleep

void SeedRandom(int seed);
int RandSeed();                // the current state
int RandInt(int a, int b);     // inclusive; either order
double Rnd(double a = 0.0, double b = 1.0);  // a <= r < b

// Stable sort of a list with a compare function (negative, zero, positive).
template <class T, class Cmp>
void SortList(std::list<T>& list, bool ascending, Cmp compare) {
    // std::list::sort is stable
    if (ascending) list.sort([&](const T& a, const T& b) { return compare(a, b) < 0; });
    else list.sort([&](const T& a, const T& b) { return compare(b, a) < 0; });
}

// SIGTERM, SIGINT and SIGHUP set a flag (and wake the GUI's event queue with an AppTerminate event);
// a fatal signal prints its name on standard error and exits non-zero; SIGXFSZ is ignored, so a
// write past the file-size limit fails with EFBIG.
void InstallSignalHandlers();
bool TerminateRequested();
void RequestTerminate();       // as a signal would (tests, and the GUI's own close paths)
void ClearTerminateRequest();
int TerminateWakeFd();         // readable once a termination signal arrived (the GUI watches it)
