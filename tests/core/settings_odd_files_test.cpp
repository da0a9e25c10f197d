// What a player may leave at the settings file's path, met by the real start-up steps and the real
// writer in a child process: each case must start without blocking, say on standard error what it
// found and why, and leave nothing the player had destroyed.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sstream>

#include "core/saved_game.h"
#include "settings_fixture.h"

namespace {

constexpr int kOldWidth = 1600;  // the settings the player had
constexpr int kNewWidth = 1234;  // the settings the write stores
constexpr int kChildSeconds = 20;  // a reader that blocks is ended by the alarm and fails the case

// Resets the global run state and sets the global width before serialising, so it disturbs
// whatever state the calling process had. The cases call it while arranging, in the child, which
// leaves the test process as it was.
std::vector<uint8_t> settingsWithWidth(int width) {
    createRunState();
    screenWidth = width;
    return buildSettingsFile();
}

// Arranging runs in the child process, where a failed gtest assertion would go unseen.
void must(bool ok) {
    // The status travels up through the waiting processes and fails the check for 0 in the test
    // process. _exit also keeps the child from running the test program's own exit handlers.
    if (!ok) _exit(93);
}

void putRaw(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// One entry per thing in the folder, "name: what", sorted by name.
std::string describeFolder(const std::string& folder) {
    std::vector<std::pair<std::string, std::string>> lines;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string p = e.path().string();
        std::string what;
        struct stat st;
        // lstat looks at the entry itself, so a link is reported as a link whatever it points to.
        // Only what is left after these tests gets opened: opening a FIFO to read would block
        // here.
        if (lstat(p.c_str(), &st) != 0) what = "gone";
        else if (S_ISLNK(st.st_mode)) what = "a link";
        else if (S_ISFIFO(st.st_mode)) what = "a FIFO";
        else if (S_ISSOCK(st.st_mode)) what = "a socket";
        else if (S_ISDIR(st.st_mode)) what = "a folder";
        else {
            chmod(p.c_str(), st.st_mode | S_IRUSR);  // a mode-000 file, when not root
            std::string b = slurp(p);
            // Both the exact size and the header must match before the file counts as settings;
            // the number shown is the integer at offset 118. A file from settingsWithWidth(1600)
            // is thus expected to read "settings 1600", and the seven letters of "earlier" read "7
            // bytes".
            if (b.size() == static_cast<size_t>(kSettingsFileSize) && b.compare(0, 8, "[RVSB]\r\n") == 0)
                what = "settings " + std::to_string(getInt(std::vector<uint8_t>(b.begin(), b.end()), 118));
            else
                what = std::to_string(b.size()) + " bytes";
        }
        lines.emplace_back(e.path().filename().string(), what);
    }
    // Directory iteration has no fixed order, and the result is compared as one string.
    std::sort(lines.begin(), lines.end());
    std::string all;
    for (const auto& [name, what] : lines) all += (all.empty() ? "" : ", ") + name + ": " + what;
    return all;
}

// Calls f on the top folder before listing it, and on a folder inside before going down into it,
// so f can restore the modes that the listing needs. Links to folders are not followed.
void forEachUnder(const std::string& top, const std::function<void(const std::string&)>& f) {
    f(top);
    for (const auto& e : std::filesystem::recursive_directory_iterator(top)) f(e.path().string());
}

struct Player {
    uid_t uid;
    gid_t gid;
};
Player player() {
    const struct passwd* pw = getpwnam("nobody");
    return pw ? Player{pw->pw_uid, pw->pw_gid} : Player{65534, 65534};
}

// A private mount namespace with a 4 KiB tmpfs at `dir`: one page, which the old file fills.
bool mountSmallDisk(const std::string& dir) {
    // Read before unshare: in a new user namespace the ids show as the overflow id until the maps
    // are written.
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (uid == 0) {
        if (unshare(CLONE_NEWNS) != 0) return false;
    } else {
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        // Without privileges the kernel accepts a gid_map only once setgroups is denied, so this
        // write comes first. The maps turn the caller into root inside the namespace, which mount
        // needs: for user 1000 the line is "0 1000 1".
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
        std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    // Mounts may be shared with the parent namespace; making them private keeps the small disk
    // from appearing outside. It goes away with the last process in the namespace, so nothing
    // unmounts it.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    mkdir(dir.c_str(), 0755);
    return mount("tmpfs", dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=4k") == 0;
}

// One case: what lies at the path, the conditions of the start, and what must be seen afterwards.
// The table fills the fields by position, so a new field belongs at the end or every row has to
// change.
struct OddFile {
    const char* what;
    std::function<void(const std::string& path)> arrange;  // puts the thing at the path (as the test's user)
    bool asPlayer = false;   // start as an unprivileged user: root reads any file whatever its mode
    long sizeLimit = 0;      // a file-size limit (RLIMIT_FSIZE) in bytes, 0 for none
    bool smallDisk = false;  // the data folder on a file system that the old file fills
    // Compared in full and in this order: a missing, extra or swapped line fails the case.
    std::vector<std::string> said;  // the lines on standard error, "@" for the file's path
    int readWidth = 0;              // screenWidth once read: 0 built-in, kOldWidth the player's
    std::string after;              // the folder after the write
    std::function<void(const std::string& path)> between;  // done by the player after start-up, before the write
};

// What came back from one run. The report has three lines: the width read, the folder's contents
// and the file's path. The status stays -1 if the logs could not be opened, and is 128 plus the
// signal number if a signal ended the game.
struct Outcome {
    std::string said, report;
    int status = -1;
};

std::string withPath(std::string text, const std::string& path) {
    // The search restarts at the beginning after each replacement, so the path itself must not
    // contain "@".
    for (size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, path);
    return text;
}

// Differs from 0 and from the 90 to 93 used for failed arrangements, so that check can tell
// "cannot run here" from a failure.
constexpr int kNoSmallDisk = 77;

// In a child: arrange the case in a fresh data home, then in a grandchild (as the player, under the
// limit) the start-up's folder step, both readers and one write; the child then describes the folder.
Outcome startAndSave(const OddFile& c, const std::string& home, const std::string& logs) {
    const std::string saidPath = logs + "/said", reportPath = logs + "/report";
    // Both logs are opened before the forks and inherited. The player can therefore write to them
    // after giving up root, without needing any right to the log folder. O_TRUNC clears what the
    // previous case left.
    const int saidFd = open(saidPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    const int reportFd = open(reportPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0666);
    Outcome out;
    if (saidFd < 0 || reportFd < 0) return out;
    // Output still buffered would be copied into the child and could be printed twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        std::string dataHome = home;
        if (c.smallDisk) {
            dataHome = home + "/disk";
            if (!mountSmallDisk(dataHome)) _exit(kNoSmallDisk);
        }
        // From here on the environment, the working directory and the mounts change in the child
        // only; the next case starts from an unchanged test process.
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        buildDataFolderPath();
        prepareDataFolder();
        const std::string path = settingsFilePath();
        // prepareDataFolder has just put an empty file at the path, and mkfifo, symlink, bind and
        // mkdir all fail on an existing name.
        unlink(path.c_str());
        c.arrange(path);
        const Player p = player();
        // Done after arranging, so that the player owns the arranged things too. lchown changes a
        // link itself; chown would go through to its target, such as /dev/zero. When the test is
        // not run by root, its own user already serves as the player.
        if (c.asPlayer && geteuid() == 0)
            forEachUnder(home, [&](const std::string& f) { if (lchown(f.c_str(), p.uid, p.gid) != 0) _exit(91); });
        const pid_t game = fork();
        if (game == 0) {
            // The default action of SIGALRM ends the process, which arrives as 128 + 14 = 142.
            alarm(kChildSeconds);
            dup2(saidFd, STDERR_FILENO);
            if (c.asPlayer && geteuid() == 0) {
                // The order matters: once setuid has given up root, the groups can no longer be
                // changed.
                if (setgroups(0, nullptr) != 0 || setgid(p.gid) != 0 || setuid(p.uid) != 0) _exit(90);
            }
            if (c.sizeLimit > 0) {
                // Only the soft limit is lowered. Writing past it raises SIGXFSZ, which ends a
                // process that neither ignores nor handles it; otherwise the write fails with
                // "File too large". The limit also covers the two logs, whose few lines must stay
                // below it.
                struct rlimit lim {};
                getrlimit(RLIMIT_FSIZE, &lim);
                lim.rlim_cur = static_cast<rlim_t>(c.sizeLimit);
                if (setrlimit(RLIMIT_FSIZE, &lim) != 0) _exit(92);
            }
            // The state is made afresh because arranging may have left the old width in it:
            // without this, a failed read could still report 1600.
            createRunState();
            prepareDataFolder();
            readSettings();
            readSavedGame();
            // Reported before the width is changed below, so it shows what the readers produced: 0
            // for the built-in settings or 1600 for the player's.
            dprintf(reportFd, "read %d\n", screenWidth);
            if (c.between) c.between(path);
            screenWidth = kNewWidth;
            writeSettingsAndGame();
            _exit(0);
        }
        int status = 0;
        waitpid(game, &status, 0);
        // The listing has to be made here: a small disk is visible only inside this child's mount
        // namespace. It also waits for the game to end, because describeFolder changes the mode of
        // files.
        dprintf(reportFd, "%s\n", describeFolder(settingsFolder()).c_str());
        dprintf(reportFd, "path %s\n", path.c_str());
        // Hands the game's fate on as an ordinary exit status, so that the test process sees 142
        // or 153 as well as the codes from 90 to 93.
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }
    close(saidFd);
    close(reportFd);
    int status = 0;
    waitpid(child, &status, 0);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    out.said = slurp(saidPath);
    out.report = slurp(reportPath);
    return out;
}

class OddSettingsFiles : public SettingsFolder {
protected:
    void SetUp() override {
        SettingsFolder::SetUp();
        logs = root + "/logs";
        std::filesystem::create_directory(logs);
        chmod(root.c_str(), 0755);  // the player passes through to the data homes below
    }
    // Runs one case and checks all it must show; returns false when the case cannot run here.
    bool check(const OddFile& c, int index) {
        SCOPED_TRACE(c.what);
        // A data home for each index, so nothing left by one case can affect the next.
        const std::string home = root + "/home" + std::to_string(index);
        std::filesystem::create_directory(home);
        Outcome o = startAndSave(c, home, logs);
        // Put every mode back so the next case and the clean-up can work.
        forEachUnder(home, [](const std::string& f) {
            struct stat st;
            // Links are skipped because chmod follows them and would change the target, /dev/zero
            // in one case.
            if (lstat(f.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) chmod(f.c_str(), st.st_mode | S_IRWXU);
        });
        if (o.status == kNoSmallDisk) return false;
        EXPECT_EQ(o.status, 0) << "the game did not go on (128 + a signal ends it: 142 is the alarm of a blocked read, "
                                  "153 SIGXFSZ)\n"
                               << o.said;
        std::istringstream report(o.report);
        std::string readLine, folderLine, pathLine;
        std::getline(report, readLine);
        std::getline(report, folderLine);
        std::getline(report, pathLine);
        // Drops the five characters of "path ". If the child ended early the line is empty, and
        // the minimum keeps substr from throwing.
        const std::string path = pathLine.substr(std::min<size_t>(5, pathLine.size()));
        EXPECT_EQ(readLine, "read " + std::to_string(c.readWidth));
        std::string said;
        for (const auto& line : c.said) said += withPath(line, path) + "\n";
        EXPECT_EQ(o.said, said);
        EXPECT_EQ(folderLine, c.after);
        return true;
    }
    std::string logs;
};

// Leaves a valid settings file with width 1600, the one whose survival the cases look for.
void oldFile(const std::string& path) { putRaw(path, settingsWithWidth(kOldWidth)); }

const char kFifoLine[] = "ravelsby: the settings file @ is a FIFO, not a regular file: starting with the built-in settings";
const char kDeniedLine[] = "ravelsby: cannot read the settings file @: Permission denied; starting with the built-in settings";

}  // namespace

TEST_F(OddSettingsFiles, StartWithoutBlockingSayWhyAndKeepWhatThePlayerHad) {
    const OddFile cases[] = {
        {"a FIFO", [](const std::string& p) { must(mkfifo(p.c_str(), 0644) == 0); }, false, 0, false,
         {kFifoLine}, 0, "RV4prefsD: settings 1234", {}},
        {"a socket",
         [](const std::string& p) {
             int s = socket(AF_UNIX, SOCK_STREAM, 0);
             struct sockaddr_un a {};
             a.sun_family = AF_UNIX;
             // sun_path is a small fixed array; the strict comparison leaves room for the closing
             // zero that the copy below includes.
             must(p.size() < sizeof a.sun_path);
             std::memcpy(a.sun_path, p.c_str(), p.size() + 1);
             must(bind(s, reinterpret_cast<struct sockaddr*>(&a), sizeof a) == 0);
             // Closing the socket does not remove its name, so a socket that nobody listens on
             // stays at the path.
             close(s);
         },
         false, 0, false,
         {"ravelsby: the settings file @ is a socket, not a regular file: starting with the built-in settings"}, 0,
         "RV4prefsD: settings 1234", {}},
        {"a link to /dev/zero", [](const std::string& p) { must(symlink("/dev/zero", p.c_str()) == 0); }, false, 0,
         false,
         {"ravelsby: the settings file @ is a link to a character device, not a regular file: starting with the "
          "built-in settings"},
         0, "RV4prefsD: settings 1234", {}},
        {"a folder", [](const std::string& p) { must(mkdir(p.c_str(), 0755) == 0); }, false, 0, false,
         {"ravelsby: the settings file @ is a folder, not a regular file: starting with the built-in settings",
          "ravelsby: cannot write the settings file @: Is a directory"},
         0, "RV4prefsD: a folder", {}},
        {"a file the player cannot read",
         [](const std::string& p) {
             oldFile(p);
             // With mode 0 the player, though the owner, cannot open the file. Renaming it needs
             // rights on the folder only, so it can still be moved aside.
             must(chmod(p.c_str(), 0) == 0);
         },
         true, 0, false,
         {kDeniedLine, "ravelsby: the settings file @ could not be read; it is kept as @.unreadable"}, 0,
         "RV4prefsD: settings 1234, RV4prefsD.unreadable: settings 1600", {}},
        {"an unreadable file beside one kept aside before",
         [](const std::string& p) {
             oldFile(p);
             chmod(p.c_str(), 0);
             // The name for keeping a file aside is already taken. Neither file may be lost, so
             // the write is expected to give up and the new width is not stored.
             putRaw(p + ".unreadable", {'e', 'a', 'r', 'l', 'i', 'e', 'r'});
         },
         true, 0, false,
         {kDeniedLine,
          "ravelsby: cannot write the settings file @; the old file is kept: cannot move it to @.unreadable: File "
          "exists"},
         0, "RV4prefsD: settings 1600, RV4prefsD.unreadable: 7 bytes", {}},
        {"a folder the player cannot write",
         [](const std::string& p) {
             oldFile(p);
             // The file stays readable, so 1600 is loaded, but without write permission on the
             // folder no entry can be created or renamed in it.
             chmod(p.substr(0, p.rfind('/')).c_str(), 0555);
         },
         true, 0, false, {"ravelsby: cannot write the settings file @; the old file is kept: Permission denied"},
         kOldWidth, "RV4prefsD: settings 1600", {}},
        {"a file made readable while the game runs",
         [](const std::string& p) {
             oldFile(p);
             // Mode 0200 denies reading at start-up, and the step at the end of this case allows
             // it before the write. The old settings were still never loaded, so they must be
             // moved aside and not overwritten.
             must(chmod(p.c_str(), 0200) == 0);
         },
         true, 0, false, {kDeniedLine, "ravelsby: the settings file @ could not be read; it is kept as @.unreadable"}, 0,
         "RV4prefsD: settings 1234, RV4prefsD.unreadable: settings 1600",
         [](const std::string& p) { must(chmod(p.c_str(), 0644) == 0); }},
        {"a file made readable while the game runs, beside one kept aside before",
         [](const std::string& p) {
             oldFile(p);
             must(chmod(p.c_str(), 0200) == 0);
             putRaw(p + ".unreadable", {'e', 'a', 'r', 'l', 'i', 'e', 'r'});
         },
         true, 0, false,
         {kDeniedLine,
          "ravelsby: cannot write the settings file @; the old file is kept: cannot move it to @.unreadable: File "
          "exists"},
         0, "RV4prefsD: settings 1600, RV4prefsD.unreadable: 7 bytes",
         [](const std::string& p) { must(chmod(p.c_str(), 0644) == 0); }},
        {"an unreadable file removed while the game runs",
         [](const std::string& p) {
             oldFile(p);
             // Deleting the file later needs rights on the folder only. With nothing left to keep,
             // the write is expected to store the new settings without another message.
             must(chmod(p.c_str(), 0) == 0);
         },
         true, 0, false, {kDeniedLine}, 0, "RV4prefsD: settings 1234",
         [](const std::string& p) { must(unlink(p.c_str()) == 0); }},
        {"a loop of links", [](const std::string& p) { must(symlink("RV4prefsD", p.c_str()) == 0); }, false, 0, false,
         {"ravelsby: the settings file @ is a loop of links, not a regular file: starting with the built-in settings"},
         0, "RV4prefsD: settings 1234", {}},
        {"a folder where the new file is written first",
         [](const std::string& p) {
             oldFile(p);
             // A folder cannot be opened as the temporary file, so the old settings must stay in
             // place and the folder must remain.
             must(mkdir((p + ".tmp").c_str(), 0755) == 0);
         },
         false, 0, false,
         {"ravelsby: cannot write the settings file @; the old file is kept: the folder @.tmp is in the way"}, kOldWidth,
         "RV4prefsD: settings 1600, RV4prefsD.tmp: a folder", {}},
        {"a file-size limit below the file's size", oldFile, false, 1000, false,
         {"ravelsby: cannot write the settings file @; the old file is kept: File too large"}, kOldWidth,
         "RV4prefsD: settings 1600", {}},
    };
    int i = 0;
    // None of these cases asks for the small disk, so check returns true for them; the counter
    // gives each its own home.
    for (const OddFile& c : cases) EXPECT_TRUE(check(c, i++));
}

TEST_F(OddSettingsFiles, AFullDiskKeepsTheOldFileAndSaysSo) {
    // The old file takes the file system's single page, which leaves no space for new contents
    // beside it.
    const OddFile full = {"a full disk", oldFile, false, 0, true,
                          {"ravelsby: cannot write the settings file @; the old file is kept: No space left on device"},
                          kOldWidth, "RV4prefsD: settings 1600", {}};
    // Some systems forbid unprivileged namespaces or mounts; the test is then skipped and not
    // counted as a failure.
    if (!check(full, 0)) GTEST_SKIP() << "no private mount namespace for a small file system here";
}
