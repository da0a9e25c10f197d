// Start-up to the title window: each program is exec'd ten times with a private data folder, and
// the time from the fork to the map of its first 1000 x 576 window is taken; the median and the
// spread are printed for the game and for a bare window opened the same way (the floor).
//
// Needs an X display: xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/startup/bench_startup
// Options: --runs N (default 10), --exe PATH (time another build of the game).
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Seconds from fork to the map of a 1000 x 576 window; negative when none came within 30 s.
double timeToWindow(Display* dpy, const std::string& exe, const std::string& dataHome) {
    Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, True);  // drop what earlier runs left
    std::fflush(nullptr);  // the child must not print this process's buffered lines again
    const Clock::time_point start = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "null", 0);
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    double seconds = -1;
    const int fd = ConnectionNumber(dpy);
    while (seconds < 0 && Clock::now() - start < std::chrono::seconds(30)) {
        if (!XPending(dpy)) {
            fd_set fds;
            FD_ZERO(&fds);
            FD_SET(fd, &fds);
            timeval tv{0, 100000};
            select(fd + 1, &fds, nullptr, nullptr, &tv);
            continue;
        }
        XEvent e;
        XNextEvent(dpy, &e);
        if (e.type != MapNotify) continue;
        XWindowAttributes a{};
        if (XGetWindowAttributes(dpy, e.xmap.window, &a) && a.width == 1000 && a.height == 576)
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    XSelectInput(dpy, root, NoEventMask);
    return seconds;
}

struct Figures { double median, low, high; int failed; };

Figures measure(Display* dpy, const std::string& exe, int runs) {
    std::vector<double> t;
    int failed = 0;
    for (int i = 0; i < runs; ++i) {
        std::string home = std::filesystem::temp_directory_path() / ("rv-bench-startup-" + std::to_string(getpid()));
        std::filesystem::remove_all(home);
        std::filesystem::create_directories(home);
        double s = timeToWindow(dpy, exe, home);
        std::filesystem::remove_all(home);
        if (s < 0) ++failed;
        else t.push_back(s);
    }
    if (t.empty()) return {-1, -1, -1, failed};
    std::sort(t.begin(), t.end());
    size_t n = t.size();
    double median = n % 2 ? t[n / 2] : (t[n / 2 - 1] + t[n / 2]) / 2;
    return {median, t.front(), t.back(), failed};
}

void print(const char* name, const Figures& f, int runs) {
    if (f.median < 0) {
        std::printf("%-22s no window in %d runs\n", name, runs);
        return;
    }
    std::printf("%-22s median %.3f s   fastest %.3f s   slowest %.3f s", name, f.median, f.low, f.high);
    if (f.failed) std::printf("   (%d runs without a window)", f.failed);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 10;
    std::string exe = RAVELSBY_EXE;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
        else if (a == "--exe") exe = argv[i + 1];
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "bench_startup: no X display (run it under xvfb-run)\n");
        return 1;
    }
    std::printf("exec to the first 1000 x 576 window mapped, %d runs each\n", runs);
    const Figures bare = measure(dpy, BARE_WINDOW_EXE, runs);
    print("bare GUI window", bare, runs);
    const Figures game = measure(dpy, exe, runs);
    print("ravelsby title", game, runs);
    if (bare.median >= 0 && game.median >= 0)
        std::printf("%-22s %.3f s above the floor\n", "start-up work", game.median - bare.median);
    XCloseDisplay(dpy);
    return 0;
}
