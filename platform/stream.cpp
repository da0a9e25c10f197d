#include "platform/stream.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <map>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Points at the registrant's bytes without copying or owning them, so they must outlive the
// registry's use.
struct Blob {
    const uint8_t* data;
    size_t length;
};

std::map<std::string, Blob>& registry() {
    static std::map<std::string, Blob> r;  // built on first use: registration may run from static init
    return r;
}

const char kPrefix[] = "incbin::";
const size_t kPrefixLen = sizeof(kPrefix) - 1;

}  // namespace

struct Stream {
    // Exactly one of the two is in use.
    FILE* file = nullptr;
    // May be null for an empty block, so the functions tell the two kinds apart by `file`, not by
    // this pointer.
    const uint8_t* mem = nullptr;
    size_t memLength = 0;
    size_t memPos = 0;
    bool writeable = false;
    long readSize = -1;  // a read-only file's size, fixed at open
};

// Only the prefix ignores ASCII case; the name after it must match its registration exactly.
bool IsIncbinUrl(const std::string& url) {
    if (url.size() < kPrefixLen) return false;
    for (size_t i = 0; i < kPrefixLen; ++i) {
        char c = url[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != kPrefix[i]) return false;
    }
    return true;
}

// Null data is accepted only for an empty block. False also means that the name was taken.
bool RegisterIncbin(const std::string& name, const void* data, size_t length) {
    if (data == nullptr && length != 0) return false;
    // emplace leaves an existing entry alone: the first registration of a name stands
    return registry().emplace(name, Blob{static_cast<const uint8_t*>(data), length}).second;
}

bool IncbinData(const std::string& url, const uint8_t** data, size_t* length) {
    if (!IsIncbinUrl(url)) return false;
    auto it = registry().find(url.substr(kPrefixLen));
    if (it == registry().end()) return false;
    if (data) *data = it->second.data;
    if (length) *length = it->second.length;
    return true;
}

// Any failure leaves `out` empty, even a read error after some data has arrived.
bool LoadBytes(const std::string& url, std::vector<uint8_t>& out) {
    out.clear();
    if (IsIncbinUrl(url)) {
        const uint8_t* d;
        size_t n;
        if (!IncbinData(url, &d, &n)) return false;
        out.assign(d, d + n);
        return true;
    }
    FILE* f = std::fopen(url.c_str(), "rb");
    if (!f) return false;
    struct stat st;
    // fopen can open a folder for reading on Linux, so anything but a regular file is turned away
    // here.
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(f);
        return false;
    }
    uint8_t buf[65536];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + got);
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok) out.clear();
    return ok;
}

Stream* OpenStream(const std::string& url, bool readable, bool writeable) {
    if (!readable && !writeable) return nullptr;
    if (IsIncbinUrl(url)) {
        if (writeable) return nullptr;  // embedded files are read-only
        const uint8_t* d;
        size_t n;
        if (!IncbinData(url, &d, &n)) return nullptr;
        Stream* s = new Stream;
        s->mem = d;
        s->memLength = n;
        return s;
    }
    // "r+b" needs an existing file and keeps its contents, while "wb" creates or empties it. With
    // "r+b", C requires a seek or flush between a write and a following read.
    const char* mode = readable && writeable ? "r+b" : writeable ? "wb" : "rb";
    FILE* f = std::fopen(url.c_str(), mode);
    if (!f) return nullptr;
    struct stat st;
    if (fstat(fileno(f), &st) != 0 || S_ISDIR(st.st_mode)) {
        std::fclose(f);
        return nullptr;
    }
    Stream* s = new Stream;
    s->file = f;
    s->writeable = writeable;
    // A fixed size spares a flush and a system call whenever Eof or StreamSize is asked; a
    // writeable file can grow, so it keeps -1.
    if (!writeable) s->readSize = S_ISREG(st.st_mode) ? long(st.st_size) : -1;
    return s;
}

Stream* ReadStream(const std::string& url) { return OpenStream(url, true, false); }
Stream* WriteStream(const std::string& path) { return OpenStream(path, false, true); }

void CloseStream(Stream* s) {
    if (!s) return;
    if (s->file) std::fclose(s->file);
    delete s;
}

// May return fewer bytes than asked near the end. With 10 bytes in memory and position 8, a
// request for 4 returns 2 and leaves the position at 10.
size_t ReadBytes(Stream* s, void* buf, size_t n) {
    if (!s || n == 0) return 0;
    if (s->file) return std::fread(buf, 1, n, s->file);
    size_t left = s->memPos < s->memLength ? s->memLength - s->memPos : 0;
    if (n > left) n = left;
    if (n) std::memcpy(buf, s->mem + s->memPos, n);
    s->memPos += n;
    return n;
}

// The end and a stored zero both give 0; Eof tells them apart.
int ReadByte(Stream* s) {
    uint8_t b;
    return ReadBytes(s, &b, 1) == 1 ? b : 0;
}

// Assembled low byte first, so the result does not depend on the machine: bytes 01 02 00 00 give
// 513. A short read returns 0, yet the bytes it found are consumed.
int ReadInt(Stream* s) {
    uint8_t b[4];
    if (ReadBytes(s, b, 4) != 4) return 0;
    uint32_t v = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return int(int32_t(v));
}

// Ends at a newline or a zero byte, which is consumed but not returned, and drops every carriage
// return, so both line-ending styles read alike. An empty result may be a blank line or the end of
// the data.
std::string ReadLine(Stream* s) {
    std::string line;
    if (!s) return line;
    if (s->file) {
        int c;
        while ((c = std::getc(s->file)) != EOF && c != '\n' && c != 0)
            if (c != '\r') line.push_back(char(c));
        return line;
    }
    while (s->memPos < s->memLength) {
        uint8_t c = s->mem[s->memPos++];
        if (c == '\n' || c == 0) break;
        if (c != '\r') line.push_back(char(c));
    }
    return line;
}

size_t WriteBytes(Stream* s, const void* buf, size_t n) {
    if (!s || !s->file || !s->writeable || n == 0) return 0;
    return std::fwrite(buf, 1, n, s->file);
}

void WriteByte(Stream* s, int value) {
    uint8_t b = uint8_t(value & 0xFF);
    WriteBytes(s, &b, 1);
}

void WriteInt(Stream* s, int32_t value) {
    uint32_t v = uint32_t(value);
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    WriteBytes(s, b, 4);
}

// Writes the CR LF ending that ReadLine strips again.
void WriteLine(Stream* s, const std::string& text) {
    WriteBytes(s, text.data(), text.size());
    WriteBytes(s, "\r\n", 2);
}

long StreamPos(Stream* s) {
    if (!s) return 0;
    if (s->file) return std::ftell(s->file);
    return long(s->memPos);
}

long StreamSize(Stream* s) {
    if (!s) return 0;
    if (!s->file) return long(s->memLength);
    if (s->readSize >= 0) return s->readSize;
    // fstat sees only what has reached the file, not what stdio still holds.
    std::fflush(s->file);  // buffered bytes count towards the size
    struct stat st;
    if (fstat(fileno(s->file), &st) != 0) return 0;
    return long(st.st_size);
}

// feof turns true only after a read has hit the end. Comparing positions reports it earlier: after
// exactly 10 bytes of a 10-byte file, this is already true.
bool Eof(Stream* s) {
    if (!s) return true;
    if (!s->file) return s->memPos >= s->memLength;
    if (std::feof(s->file)) return true;
    return StreamPos(s) >= StreamSize(s);
}

// Negative positions become 0. Memory streams stop at their end, whereas a file may be positioned
// beyond it.
void SeekStream(Stream* s, long pos) {
    if (!s) return;
    if (pos < 0) pos = 0;
    if (s->file) {
        std::fseek(s->file, pos, SEEK_SET);
        return;
    }
    s->memPos = size_t(pos) > s->memLength ? s->memLength : size_t(pos);
}

bool FlushStream(Stream* s) {
    // A memory stream has nothing to flush and succeeds; null fails.
    if (!s || !s->file) return s != nullptr;
    return std::fflush(s->file) == 0;
}

// stat follows symbolic links, so a link counts as its target and a dangling one as FILETYPE_NONE.
// Devices and pipes count as files.
int FileType(const std::string& path) {
    struct stat st;
    if (path.empty() || stat(path.c_str(), &st) != 0) return FILETYPE_NONE;
    if (S_ISDIR(st.st_mode)) return FILETYPE_DIR;
    return FILETYPE_FILE;
}

// -1 means absent, which keeps an empty file's 0 distinct; folders also give 0.
long FileSize(const std::string& path) {
    struct stat st;
    if (path.empty() || stat(path.c_str(), &st) != 0) return -1;
    if (S_ISDIR(st.st_mode)) return 0;
    return long(st.st_size);
}

bool CreateDir(const std::string& path, int* error) {
    int e = 0;
    if (path.empty()) e = ENOENT;
    else if (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) e = errno;
    else if (FileType(path) != FILETYPE_DIR) e = ENOTDIR;  // a file is in the way
    if (e && error) *error = e;
    return e == 0;
}

bool ChangeDir(const std::string& path, int* error) {
    if (!path.empty() && chdir(path.c_str()) == 0) return true;
    if (error) *error = path.empty() ? ENOENT : errno;
    return false;
}

std::string CurrentDir() {
    std::vector<char> buf(4096);
    while (!getcwd(buf.data(), buf.size())) {
        if (errno != ERANGE) return std::string();
        buf.resize(buf.size() * 2);
    }
    return std::string(buf.data());
}

bool CreateEmptyFile(const std::string& path, int* error) {
    // O_EXCL neither follows a link nor opens what is there, so nothing can block or be emptied.
    int fd = path.empty() ? -1
                          : ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (error) *error = path.empty() ? ENOENT : errno;
        return false;
    }
    if (::close(fd) != 0) {
        if (error) *error = errno;
        return false;
    }
    return true;
}

bool DeleteFile(const std::string& path) {
    if (FileType(path) != FILETYPE_FILE) return false;
    return unlink(path.c_str()) == 0;
}

bool RenameNoReplace(const std::string& from, const std::string& to, int* error) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    int e = errno;
    // A file system without the flag: a hard link fails just as surely when `to` exists.
    if (e == EINVAL || e == ENOSYS) {
        if (link(from.c_str(), to.c_str()) == 0) {
            if (unlink(from.c_str()) == 0) return true;
            e = errno;
            unlink(to.c_str());
        } else {
            e = errno;
        }
    }
    if (error) *error = e;
    return false;
}

namespace {

// 0 when all is written, else the reason.
int writeAll(int fd, const uint8_t* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (w == 0) return EIO;  // no progress and no errno of its own
        p += w;
        n -= size_t(w);
    }
    return 0;
}

std::string parentDir(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

std::string AtomicTempPath(const std::string& path) { return path + ".tmp"; }

bool WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes, int* error) {
    int err = 0;
    auto fail = [&](int e) {
        if (error) *error = e;
        return false;
    };
    if (path.empty() || path.back() == '/') return fail(EINVAL);
    const std::string tmp = AtomicTempPath(path);
    // A temporary left by a crash is replaced; a folder in its way is not, and makes the write fail.
    if (FileType(tmp) == FILETYPE_FILE || FileType(tmp) == FILETYPE_NONE) unlink(tmp.c_str());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return fail(errno);
    // Past the file-size limit the kernel sends SIGXFSZ, which would end the program mid-write;
    // ignored, write() fails with EFBIG instead and the old file stays.
    struct sigaction ignore {}, saved {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &saved);
    err = writeAll(fd, bytes.data(), bytes.size());
    bool ok = err == 0;
    sigaction(SIGXFSZ, &saved, nullptr);
    if (ok && fsync(fd) != 0) { ok = false; err = errno; }
    if (::close(fd) != 0 && ok) { ok = false; err = errno; }
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) { ok = false; err = errno; }
    if (!ok) {
        unlink(tmp.c_str());
        return fail(err);
    }
    // Make the rename itself durable; a failure here no longer endangers the data.
    int dfd = ::open(parentDir(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);
        ::close(dfd);
    }
    return true;
}

namespace {

const char* nonRegularKind(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISDIR(mode)) return "a folder";
    return "not a file";
}

}  // namespace

PlainFileRead ReadPlainFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out) {
    out.clear();
    PlainFileRead r;
    auto cannotRead = [&](int e) {
        r.result = e == ENOENT || e == ENOTDIR ? PLAIN_MISSING : PLAIN_UNREADABLE;
        r.error = r.result == PLAIN_UNREADABLE ? e : 0;
        return r;
    };
    auto notRegular = [&](mode_t mode, bool viaLink) {
        r.result = PLAIN_NOT_REGULAR;
        r.what = std::string(viaLink ? "a link to " : "") + nonRegularKind(mode);
        return r;
    };
    // What stands at the path, judged without opening it: true for a regular file, else `r` says.
    auto judge = [&]() {
        struct stat st, entry;
        if (stat(path.c_str(), &st) != 0) {
            // Links that lead round in a circle hold nothing of the player's, like a dangling one.
            if (errno == ELOOP) {
                r.result = PLAIN_NOT_REGULAR;
                r.what = "a loop of links";
            } else {
                cannotRead(errno);
            }
            return false;
        }
        const bool viaLink = lstat(path.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode);
        if (!S_ISREG(st.st_mode)) notRegular(st.st_mode, viaLink);
        return S_ISREG(st.st_mode);
    };
    if (path.empty()) return cannotRead(ENOENT);
    // Judged before opening: opening a FIFO waits for a writer, and a device may act on an open.
    if (!judge()) return r;
    // Something swapped in since the stat must not block either.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // Told as the first look would tell it: a socket swapped in fails the open with ENXIO.
        const int e = errno;
        return judge() ? cannotRead(e) : r;
    }
    struct stat st;
    if (fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        return cannotRead(e);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        if (judge()) notRegular(st.st_mode, false);
        return r;
    }
    // A regular file after all: reads may wait for the disk, as any plain read does.
    const int flags = fcntl(fd, F_GETFL);
    if (flags == -1 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
        const int e = errno;
        ::close(fd);
        return cannotRead(e);
    }
    std::vector<uint8_t> bytes(maxBytes);
    size_t got = 0;
    while (got < maxBytes) {
        ssize_t n = ::read(fd, bytes.data() + got, maxBytes - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            int e = errno;
            ::close(fd);
            return cannotRead(e);
        }
        if (n == 0) break;
        got += size_t(n);
    }
    ::close(fd);
    bytes.resize(got);
    out.swap(bytes);
    r.result = PLAIN_READ;
    return r;
}

// Inserts a slash only where `dir` lacks one and does not treat an absolute `name` specially.
std::string JoinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (name.empty()) return dir;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

namespace {

std::string homeDir() {
    const char* h = std::getenv("HOME");
    // A relative home is taken from where the program started: the game later changes folder.
    if (h && *h == '/') return h;
    if (h && *h) {
        const std::string here = CurrentDir();
        if (!here.empty()) return JoinPath(here, h);
        return h;
    }
    struct passwd* pw = getpwuid(getuid());
    if (pw && pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

}  // namespace

std::string UserAppDir() {
    const char* x = std::getenv("XDG_DATA_HOME");
    if (x && *x == '/') return x;  // a relative value is invalid for XDG and ignored
    return JoinPath(homeDir(), ".local/share");
}

std::string UserDocumentsDir() {
    const char* x = std::getenv("XDG_DOCUMENTS_DIR");
    if (x && *x == '/') return x;
    return JoinPath(homeDir(), "Documents");
}

// readlink adds no terminator and cuts long results silently. A completely filled buffer may
// therefore be a cut path, so it is doubled and read again.
std::string ExecutablePath() {
    std::vector<char> buf(PATH_MAX);
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return std::string();
        if (size_t(n) < buf.size()) return std::string(buf.data(), size_t(n));
        buf.resize(buf.size() * 2);
    }
}

std::string StripDirAndExt(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    // Only the last extension goes, so "a/b.tar.gz" gives "b.tar". A dot in first place belongs to
    // the name, so ".profile" stays whole.
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}
