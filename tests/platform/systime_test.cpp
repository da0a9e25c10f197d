/*
 * Checks the random generator, the clock and its test replacements, signal handling, start-up
 * without a display and the list sort. Generator states are compared with a separately computed
 * step. The termination tests share one process-wide flag and wake descriptor, which
 * ClearTerminateRequest resets together. Fatal signals, the file-size limit and start-up are tried
 * in child processes, because they end or lastingly change the process they run in.
 */
#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

#include <poll.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/audio.h"
#include "platform/platform.h"
#include "platform/systime.h"

namespace {

// 2^31-1, the modulus. A state below it times 48271 reaches about 1.04e14, too large for 32 bits,
// hence the 64-bit type.
constexpr int64_t M = 2147483647;

// The minimal standard step, worked independently of the generator.
int64_t step(int64_t s) { return s * 48271 % M; }

TEST(Random, SeedOneGivesTheMinimalStandardSequence) {
    SeedRandom(1);
    EXPECT_EQ(RandSeed(), 1);
    Rnd();
    EXPECT_EQ(RandSeed(), 48271);
    Rnd();
    // 48271 squared is 2330089441, and less 2147483647 that leaves 182605794.
    EXPECT_EQ(RandSeed(), 182605794);
    int64_t s = 182605794;
    for (int i = 0; i < 1000; ++i) {
        s = step(s);
        // Each RandInt must advance the state by exactly one step, or it drifts away from s.
        RandInt(0, 9);
        ASSERT_EQ(RandSeed(), s) << "draw " << i;
    }
}

TEST(Random, EverySeedLandsInTheStateRangeAndNeverSticks) {
    // 0 and INT_MAX are both 0 modulo M, and a state of 0 would stay 0 for ever, so they must be
    // mapped elsewhere. INT_MIN has no positive counterpart in an int.
    const int seeds[] = {0, 1, 2, 12345, INT_MAX, INT_MAX - 1, -1, -12345, INT_MIN};
    std::set<int> states;
    for (int seed : seeds) {
        SCOPED_TRACE(seed);
        SeedRandom(seed);
        int s = RandSeed();
        EXPECT_GE(s, 1);
        EXPECT_LE(s, M - 1);
        if (seed >= 1 && seed <= M - 1) { EXPECT_EQ(s, seed) << "a seed already in range is the state"; }
        Rnd();
        EXPECT_EQ(RandSeed(), step(s)) << "the generator moves on";
        EXPECT_NE(RandSeed(), 0);
    }
}

TEST(Random, RandIntIsInclusiveAndTakesEitherOrder) {
    struct Case {
        int a, b;
    } cases[] = {{1, 5}, {5, 1}, {22, 28}, {-3, -1}, {7, 7}, {-1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ".." << c.b);
        int lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        SeedRandom(99);
        std::set<int> seen;
        // The widest range has seven values, 22 to 28, so 2000 draws are ample to meet each one,
        // and the fixed seed makes the outcome repeatable.
        for (int i = 0; i < 2000; ++i) {
            int r = RandInt(c.a, c.b);
            ASSERT_GE(r, lo);
            ASSERT_LE(r, hi);
            seen.insert(r);
        }
        EXPECT_EQ(int(seen.size()), hi - lo + 1) << "every value, both ends included";
    }
    // The order of the bounds does not change the draw.
    SeedRandom(4242);
    std::vector<int> forward, backward;
    for (int i = 0; i < 50; ++i) forward.push_back(RandInt(3, 17));
    SeedRandom(4242);
    for (int i = 0; i < 50; ++i) backward.push_back(RandInt(17, 3));
    EXPECT_EQ(forward, backward);
}

TEST(Random, ExtremeRangesStayInside) {
    SeedRandom(7);
    for (int i = 0; i < 1000; ++i) {
        // Every int lies in this range, so there is no bound to compare. What matters is that the
        // call copes with a width of 2^32 values, more than an int can hold.
        int r = RandInt(INT_MIN, INT_MAX);
        (void)r;
        int n = RandInt(INT_MAX - 1, INT_MAX);
        ASSERT_GE(n, INT_MAX - 1);
    }
}

TEST(Random, RndIsHalfOpen) {
    // The top state, 2^31-2, gives the largest value: it must stay below b. Its predecessor is
    // M - 1899818559, 1899818559 being the multiplier's inverse mod 2^31-1.
    const int64_t topPredecessor = M - 1899818559;
    // Confirms the worked constant first; if it were wrong, the draw below would not reach the top
    // state and would prove nothing.
    ASSERT_EQ(step(topPredecessor), M - 1);
    SeedRandom(int(topPredecessor));
    double r = Rnd(2.0, 3.0);
    EXPECT_LT(r, 3.0);
    EXPECT_GE(r, 2.0);
    SeedRandom(1234);
    for (int i = 0; i < 1000; ++i) {
        double u = Rnd();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
}

TEST(Clock, RealClockIsMonotonicAndTestClockReplacesIt) {
    int a = SystemMillis();
    Delay(5);
    int b = SystemMillis();
    // Leaves one millisecond of slack below the 5 asked for.
    EXPECT_GE(b - a, 4);

    int now = 1000;
    std::vector<int> slept;
    SetTestClock([&] { return now; });
    // The replacement moves the replaced clock, so Delay(16) takes it from 1000 to 1016 without
    // any real waiting.
    SetTestDelay([&](int ms) {
        slept.push_back(ms);
        now += ms;
    });
    EXPECT_EQ(SystemMillis(), 1000);
    Delay(16);
    EXPECT_EQ(SystemMillis(), 1016);
    EXPECT_EQ(slept, std::vector<int>{16});

    SetTestDelay(nullptr);
    Delay(100000);  // with only a test clock, Delay must not really sleep
    EXPECT_EQ(SystemMillis(), 1016);

    // Both replacements capture locals by reference, so they have to be removed before the test
    // returns.
    SetTestClock(nullptr);
    EXPECT_GE(SystemMillis(), b);
}

bool wakeFdReadable() {
    struct pollfd p = {TerminateWakeFd(), POLLIN, 0};
    // The timeout of 0 makes poll look without waiting, so an empty pipe gives false at once.
    return poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
}

TEST(Signals, TerminationSignalsSetTheFlagAndWakeTheQueue) {
    InstallSignalHandlers();
    ASSERT_GE(TerminateWakeFd(), 0);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        // Resets flag and pipe for each signal; otherwise the one before would make the checks
        // pass.
        ClearTerminateRequest();
        EXPECT_FALSE(TerminateRequested());
        EXPECT_FALSE(wakeFdReadable());
        // raise() returns after the handler has run in this thread, so the checks can follow
        // directly.
        ASSERT_EQ(raise(sig), 0);  // the process carries on
        EXPECT_TRUE(TerminateRequested());
        EXPECT_TRUE(wakeFdReadable());
    }
    ClearTerminateRequest();
    RequestTerminate();
    EXPECT_TRUE(TerminateRequested());
    EXPECT_TRUE(wakeFdReadable());
    ClearTerminateRequest();
    EXPECT_FALSE(TerminateRequested());
    EXPECT_FALSE(wakeFdReadable());
}

TEST(Signals, ManyRequestsNeverBlock) {
    // The pipe fills long before this; the handler must not block on a full pipe.
    for (int i = 0; i < 100000; ++i) RequestTerminate();
    EXPECT_TRUE(wakeFdReadable());
    // One clear must empty the whole pipe, not take out a single wake-up.
    ClearTerminateRequest();
    EXPECT_FALSE(wakeFdReadable());
}

TEST(SignalsDeathTest, FatalSignalPrintsItsNameAndExitsNonZero) {
    // This style runs the test program afresh for the child instead of carrying on from a bare
    // fork, which suits a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        int sig;
        const char* name;
    } cases[] = {{SIGSEGV, "SIGSEGV"}, {SIGBUS, "SIGBUS"}, {SIGFPE, "SIGFPE"}, {SIGILL, "SIGILL"},
                 {SIGABRT, "SIGABRT"}};
    // The handler exits with 128 plus the signal number, as shells report it: SIGSEGV is 11, so
    // 139. The name is looked for in the child's stderr.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                InstallSignalHandlers();
                raise(c.sig);
            },
            ::testing::ExitedWithCode(128 + c.sig), c.name);
    }
    // abort() ends the process by the signal itself if the handler returns, so the exit code shows
    // that the handler did the exiting.
    EXPECT_EXIT(
        {
            InstallSignalHandlers();
            abort();
        },
        ::testing::ExitedWithCode(128 + SIGABRT), "SIGABRT");
}

// Growing a file past the limit, here to 64 MiB against 1024 bytes, sends SIGXFSZ, which by
// default ends the process. After InstallSignalHandlers the call must return -1 with EFBIG
// instead.
TEST(SignalsDeathTest, AResizePastTheFileSizeLimitFailsInsteadOfEndingTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // As a sound server's client sizes its shared memory: any caller, not only the settings writer.
    EXPECT_EXIT(
        {
            InstallSignalHandlers();
            struct rlimit limit;
            limit.rlim_cur = 1024;
            limit.rlim_max = RLIM_INFINITY;
            setrlimit(RLIMIT_FSIZE, &limit);
            int fd = memfd_create("pool", MFD_CLOEXEC);
            int r = ftruncate(fd, 64 << 20);
            std::fprintf(stderr, "ftruncate %d %s\n", r, r == 0 ? "" : std::strerror(errno));
            _exit(r != 0 && errno == EFBIG ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "ftruncate -1 File too large");
}

// Start-up touches SDL and OpenAL for the whole process, so it runs in a fresh one.
TEST(StartupDeathTest, WithoutADisplayThePlatformStillStarts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto start = [] {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        // OpenAL Soft's null driver opens a device without sound hardware, so the audio check does
        // not depend on the machine.
        setenv("ALSOFT_DRIVERS", "null", 1);
        bool ok = InitPlatform();
        ok = ok && AudioDeviceOpen();
        raise(SIGTERM);  // handled, not fatal
        // The && chain keeps the first failure, while raise and ShutdownPlatform still run in
        // order.
        ok = ok && TerminateRequested();
        ShutdownPlatform();
        ok = ok && !AudioDeviceOpen();
        if (ok) fprintf(stderr, "started\n");
        _exit(ok ? 0 : 1);
    };
    EXPECT_EXIT(start(), ::testing::ExitedWithCode(0), "started");
}

TEST(SortList, StableInBothDirections) {
    struct Rec {
        int key, order;
    };
    // order is the starting position, so it shows how records with equal keys were moved.
    std::list<Rec> l = {{2, 0}, {1, 1}, {2, 2}, {1, 3}, {3, 4}};
    auto cmp = [](const Rec& a, const Rec& b) { return a.key - b.key; };
    SortList(l, true, cmp);
    std::vector<int> up;
    for (auto& r : l) up.push_back(r.order);
    EXPECT_EQ(up, (std::vector<int>{1, 3, 0, 2, 4}));
    SortList(l, false, cmp);
    std::vector<int> down;
    for (auto& r : l) down.push_back(r.order);
    // Equal keys keep their order in the descending sort too. Merely reversing the ascending
    // result would give 4, 2, 0, 3, 1.
    EXPECT_EQ(down, (std::vector<int>{4, 0, 2, 1, 3}));
}

}  // namespace
