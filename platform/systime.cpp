#include "platform/systime.h"

#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <unistd.h>

namespace {

std::function<int()> g_testClock;
std::function<void(int)> g_testDelay;

}  // namespace

int SystemMillis() {
    if (g_testClock) return g_testClock();
    // Milliseconds since the system started, so seeds taken from it differ from one launch to the
    // next; after about 24.8 days it wraps through the negative Ints, as a 32-bit count must.
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    uint64_t ms = uint64_t(t.tv_sec) * 1000u + uint64_t(t.tv_nsec) / 1000000u;
    return int(int32_t(uint32_t(ms)));
}

void Delay(int ms) {
    if (g_testDelay) {
        g_testDelay(ms);
        return;
    }
    if (g_testClock || ms <= 0) return;  // a test clock does not move by sleeping
    struct timespec left = {ms / 1000, long(ms % 1000) * 1000000L};
    // A termination signal interrupts the sleep: the caller polls TerminateRequested next.
    while (nanosleep(&left, &left) != 0 && errno == EINTR)
        if (TerminateRequested()) return;
}

void SetTestClock(std::function<int()> millis) { g_testClock = std::move(millis); }
void SetTestDelay(std::function<void(int)> delay) { g_testDelay = std::move(delay); }

// ---- Random numbers: Park-Miller minimal standard ----

namespace {

constexpr int64_t kModulus = 2147483647;  // 2^31 - 1
constexpr int64_t kMultiplier = 48271;
int64_t g_randState = 1234;

int64_t nextState() {
    g_randState = g_randState * kMultiplier % kModulus;
    return g_randState;
}

// 0 <= r < 1 from the next state (1 .. 2^31-2).
double nextUnit() { return double(nextState() - 1) / double(kModulus - 1); }

}  // namespace

void SeedRandom(int seed) {
    int64_t s = int64_t(seed) % kModulus;
    if (s < 0) s += kModulus;
    if (s == 0) s = 1;  // a state of 0 would stay 0 for ever
    g_randState = s;
}

int RandSeed() { return int(g_randState); }

int RandInt(int a, int b) {
    if (a > b) std::swap(a, b);
    int64_t range = int64_t(b) - int64_t(a) + 1;
    int64_t r = int64_t(a) + int64_t(std::floor(nextUnit() * double(range)));
    if (r > b) r = b;
    return int(r);
}

double Rnd(double a, double b) {
    double r = a + (b - a) * nextUnit();
    if (a < b && r >= b) r = std::nextafter(b, a);  // rounding must not reach the upper end
    return r;
}

// ---- Signals ----

namespace {

std::atomic<bool> g_terminate{false};
int g_wakePipe[2] = {-1, -1};
char g_altStack[64 * 1024];

void ensureWakePipe() {
    if (g_wakePipe[0] >= 0) return;
    if (pipe2(g_wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) g_wakePipe[0] = g_wakePipe[1] = -1;
}

void wake() {
    if (g_wakePipe[1] < 0) return;
    int saved = errno;
    char b = 1;
    ssize_t r = write(g_wakePipe[1], &b, 1);  // a full pipe is awake already
    (void)r;
    errno = saved;
}

void onTerminate(int) {
    g_terminate.store(true);
    wake();
}

struct FatalName {
    int sig;
    const char* text;
};
const FatalName kFatal[] = {
    {SIGSEGV, "SIGSEGV (segmentation fault)"},
    {SIGBUS, "SIGBUS (bus error)"},
    {SIGFPE, "SIGFPE (arithmetic exception)"},
    {SIGILL, "SIGILL (illegal instruction)"},
    {SIGABRT, "SIGABRT (abort)"},
};

void writeErr(const char* s) {
    ssize_t r = write(STDERR_FILENO, s, strlen(s));
    (void)r;
}

void onFatal(int sig) {
    // Only async-signal-safe calls from here on.
    const char* name = "unknown signal";
    for (const FatalName& f : kFatal)
        if (f.sig == sig) name = f.text;
    writeErr("Ravelsby: fatal signal ");
    writeErr(name);
    writeErr("\n");
    _exit(128 + sig);
}

}  // namespace

void InstallSignalHandlers() {
    ensureWakePipe();

    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = onTerminate;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &sa, nullptr);

    // Under a file-size limit any library's write or resize (the sound server's shared memory, a
    // cache, the settings file) then fails with EFBIG on its own error path instead of killing us.
    struct sigaction ignore;
    std::memset(&ignore, 0, sizeof ignore);
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);

    // The fatal handler runs on its own stack so a stack overflow is still reported.
    stack_t ss;
    std::memset(&ss, 0, sizeof ss);
    ss.ss_sp = g_altStack;
    ss.ss_size = sizeof g_altStack;
    sigaltstack(&ss, nullptr);

    struct sigaction fa;
    std::memset(&fa, 0, sizeof fa);
    fa.sa_handler = onFatal;
    sigemptyset(&fa.sa_mask);
    fa.sa_flags = SA_ONSTACK | SA_RESETHAND;
    for (const FatalName& f : kFatal) sigaction(f.sig, &fa, nullptr);
}

bool TerminateRequested() { return g_terminate.load(); }

void RequestTerminate() {
    ensureWakePipe();
    g_terminate.store(true);
    wake();
}

void ClearTerminateRequest() {
    g_terminate.store(false);
    if (g_wakePipe[0] < 0) return;
    char buf[64];
    while (read(g_wakePipe[0], buf, sizeof buf) > 0) {
    }
}

int TerminateWakeFd() {
    ensureWakePipe();
    return g_wakePipe[0];
}
