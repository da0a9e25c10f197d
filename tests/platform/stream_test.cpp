/*
 * Tests the registry of embedded bytes, the streams that read it and ordinary files, the file and
 * folder calls, atomic replacement and the path helpers, working on real files. TempDir gives a
 * test its own folder, and its raw read and write helpers go round the stream code, so a stream's
 * result is checked independently. ReadBoth runs each reading test twice, once on embedded bytes
 * and once on a file. Registered names outlast the test that made them, and a name cannot be
 * registered twice. Some tests change process-wide state, such as the current folder or the
 * file-size limit, and put it back before they finish.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/stream.h"

namespace {

// A fresh folder per test, removed afterwards.
class TempDir : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/rv_stream_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        // Gives the owner full access again, so that rm can list and empty the folder whatever
        // mode a test left it in.
        chmod(dir.c_str(), 0700);
        std::string cmd = "rm -rf '" + dir + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    std::string path(const std::string& name) const { return dir + "/" + name; }
    static void writeRaw(const std::string& p, const std::string& bytes) {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before the caller goes on.
        std::ofstream(p, std::ios::binary) << bytes;
    }
    static std::string readRaw(const std::string& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
};

// The registry lives for the whole process, so each test uses names of its own.
TEST(Incbin, PrefixMatchesAnyCaseButTheNameExactly) {
    // Static, because the registry hands out this very address, as checked below, and outlives the
    // test.
    static const uint8_t bytes[] = {1, 2, 3};
    ASSERT_TRUE(RegisterIncbin("Grafix/Case.png", bytes, sizeof bytes));
    struct Case {
        const char* url;
        bool found;
    } cases[] = {
        {"Incbin::Grafix/Case.png", true},
        {"INCBIN::Grafix/Case.png", true},
        {"incBIN::Grafix/Case.png", true},
        {"Incbin::grafix/case.png", false},
        {"Incbin::Grafix/Case.png ", false},
        {"Incbin:Grafix/Case.png", false},
        {"Incbin::/Grafix/Case.png", false},
        {"Grafix/Case.png", false},  // a path in the file system, which does not exist
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const uint8_t* data = nullptr;
        size_t len = 0;
        EXPECT_EQ(IncbinData(c.url, &data, &len), c.found);
        if (c.found) {
            EXPECT_EQ(data, bytes) << "the bytes are used in place, not copied";
            EXPECT_EQ(len, sizeof bytes);
        }
        Stream* s = ReadStream(c.url);
        EXPECT_EQ(s != nullptr, c.found);
        if (s) { EXPECT_EQ(ReadByte(s), 1); }
        // Rows that are not found pass null here, so CloseStream has to accept it.
        CloseStream(s);
    }
}

TEST(Incbin, SecondRegistrationIsRefusedAndKeepsTheFirst) {
    // The two differ in length and in value, so a mix-up of the first pointer with the second
    // length would show as well.
    static const uint8_t first[] = {'A'}, second[] = {'B', 'B'};
    EXPECT_TRUE(RegisterIncbin("Grafix/Twice.wav", first, 1));
    EXPECT_FALSE(RegisterIncbin("Grafix/Twice.wav", second, 2));
    std::vector<uint8_t> got;
    ASSERT_TRUE(LoadBytes("Incbin::Grafix/Twice.wav", got));
    EXPECT_EQ(got, std::vector<uint8_t>{'A'});
    // Names differing only in case are different names.
    EXPECT_TRUE(RegisterIncbin("grafix/twice.wav", second, 2));
}

TEST(Incbin, StreamsAreReadOnly) {
    static const uint8_t bytes[] = {9, 8, 7, 6};
    ASSERT_TRUE(RegisterIncbin("Grafix/ReadOnly.bin", bytes, sizeof bytes));
    EXPECT_EQ(OpenStream("Incbin::Grafix/ReadOnly.bin", true, true), nullptr);
    EXPECT_EQ(OpenStream("Incbin::Grafix/ReadOnly.bin", false, true), nullptr);
    Stream* s = ReadStream("Incbin::Grafix/ReadOnly.bin");
    ASSERT_NE(s, nullptr);
    // The refused write must also leave the read position alone: the next read still gives the
    // first byte, 9.
    EXPECT_EQ(WriteBytes(s, "x", 1), 0u);
    EXPECT_EQ(ReadByte(s), 9);
    EXPECT_EQ(bytes[0], 9);
    CloseStream(s);
}

// Embedded and file streams share the reading rules; every reading test runs on both.
class ReadBoth : public TempDir, public ::testing::WithParamInterface<bool> {
protected:
    // Returns a stream over the given bytes from the source the parameter selects. The serial
    // number makes each name new, since the registry would refuse a second "Tests/read0".
    Stream* open(const std::string& bytes) {
        static int serial = 0;
        if (GetParam()) {
            std::string name = "Tests/read" + std::to_string(serial++);
            static std::vector<std::string> storage;  // lives as long as the registry
            storage.push_back(bytes);
            EXPECT_TRUE(RegisterIncbin(name, storage.back().data(), storage.back().size()));
            return ReadStream("Incbin::" + name);
        }
        std::string p = path("read" + std::to_string(serial++));
        writeRaw(p, bytes);
        return ReadStream(p);
    }
};

TEST_P(ReadBoth, ReadLineEndsAtLineFeedZeroOrEndAndDropsCarriageReturns) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"[RVSB]\r\nnext\r\n", {"[RVSB]", "next"}},
        {"unix\nlines\n", {"unix", "lines"}},
        {std::string("zero\0ends", 9), {"zero", "ends"}},
        {"no newline at end", {"no newline at end"}},
        {"\n\r\n", {"", ""}},
        {"in\rside\n", {"inside"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        Stream* s = open(c.bytes);
        ASSERT_NE(s, nullptr);
        // A final terminator opens no further line: "unix\nlines\n" gives two entries, and empty
        // input never enters the loop. ReadLine must therefore leave the stream at Eof once it has
        // taken the last terminator.
        std::vector<std::string> got;
        while (!Eof(s)) got.push_back(ReadLine(s));
        EXPECT_EQ(got, c.lines);
        EXPECT_EQ(ReadLine(s), "") << "reading past the end gives empty lines";
        CloseStream(s);
    }
}

TEST_P(ReadBoth, IntegersAreLittleEndianAndZeroPastTheEnd) {
    // The length is given because the literal holds zero bytes, where a plain conversion would
    // stop. The 14 bytes make three whole integers, the third being 00 00 00 80 or INT32_MIN, with
    // two bytes left over.
    Stream* s = open(std::string("\x01\x02\x03\x04\xff\xff\xff\xff\x00\x00\x00\x80\x2a\x07", 14));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(StreamSize(s), 14);
    EXPECT_EQ(ReadInt(s), 0x04030201);
    EXPECT_EQ(ReadInt(s), -1);
    EXPECT_EQ(ReadInt(s), INT32_MIN);
    EXPECT_FALSE(Eof(s));
    // A short read gives 0 and not the partial value 0x072a, and it uses up the leftover bytes, so
    // Eof holds straight after.
    EXPECT_EQ(ReadInt(s), 0) << "only two bytes left";
    EXPECT_TRUE(Eof(s));
    EXPECT_EQ(ReadInt(s), 0);
    EXPECT_EQ(ReadByte(s), 0);

    // Seeking back must clear the end state; position 12 is the first of the two leftover bytes.
    SeekStream(s, 12);
    EXPECT_EQ(StreamPos(s), 12);
    EXPECT_EQ(ReadByte(s), 0x2a);
    EXPECT_EQ(ReadByte(s), 7);
    EXPECT_EQ(ReadByte(s), 0);
    // Integers need no alignment: bytes 1 to 4 are 02 03 04 ff, which read as 0xff040302.
    SeekStream(s, 1);
    EXPECT_EQ(ReadInt(s), int32_t(0xff040302));
    CloseStream(s);
}

INSTANTIATE_TEST_SUITE_P(Stream, ReadBoth, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Embedded" : "File"; });

using Files = TempDir;

TEST_F(Files, WrittenValuesReadBackAndLinesEndWithCrLf) {
    Stream* w = WriteStream(path("out"));
    ASSERT_NE(w, nullptr);
    WriteLine(w, "[RVSB]");
    WriteInt(w, -2);
    WriteByte(w, 0x1ff);  // the low 8 bits
    WriteByte(w, -1);
    // Six characters and CR LF make 8, the integer 4 more and the two bytes 2, so 14, counted
    // before anything is flushed.
    EXPECT_EQ(StreamSize(w), 14) << "buffered bytes count";
    EXPECT_TRUE(FlushStream(w));
    CloseStream(w);
    // The raw bytes show what ReadLine would hide, the carriage return. -2 is stored as fe ff ff
    // ff, and both 0x1ff and -1 end up as a single ff.
    EXPECT_EQ(readRaw(path("out")), std::string("[RVSB]\r\n\xfe\xff\xff\xff\xff\xff", 14));

    Stream* r = ReadStream(path("out"));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(ReadLine(r), "[RVSB]");
    EXPECT_EQ(ReadInt(r), -2);
    // Bytes come back unsigned, so the -1 or 0x1ff that was written reads as 255.
    EXPECT_EQ(ReadByte(r), 255);
    CloseStream(r);
}

TEST_F(Files, ReadWriteStreamKeepsTheFileAndRewritesInPlace) {
    writeRaw(path("rw"), "abcdef");
    // Opening for update does not create the file, unlike WriteStream.
    EXPECT_EQ(OpenStream(path("missing"), true, true), nullptr);
    Stream* s = OpenStream(path("rw"), true, true);
    ASSERT_NE(s, nullptr);
    SeekStream(s, 2);
    WriteByte(s, 'X');
    CloseStream(s);
    EXPECT_EQ(readRaw(path("rw")), "abXdef");
}

TEST_F(Files, MissingAndFolderPathsDoNotOpen) {
    EXPECT_EQ(ReadStream(path("missing")), nullptr);
    // Linux lets a folder be opened for reading, so a successful open alone does not prove that
    // the path is a file.
    EXPECT_EQ(ReadStream(dir), nullptr);
    EXPECT_EQ(WriteStream(dir), nullptr);
    // Starts with one byte so that the check below proves a failed load empties the vector and
    // leaves no stale contents.
    std::vector<uint8_t> bytes{1};
    EXPECT_FALSE(LoadBytes(path("missing"), bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(LoadBytes(dir, bytes));
}

TEST_F(Files, FolderOperations) {
    std::string sub = path("Kelderon");
    EXPECT_EQ(FileType(sub), FILETYPE_NONE);
    // A missing file is -1, which keeps it apart from an empty file, whose size is 0.
    EXPECT_EQ(FileSize(sub), -1);
    EXPECT_TRUE(CreateDir(sub));
    EXPECT_TRUE(CreateDir(sub)) << "an existing folder is success";
    EXPECT_EQ(FileType(sub), FILETYPE_DIR);
    EXPECT_FALSE(CreateDir(path("no/such/parent")));

    std::string file = JoinPath(sub, "RV4prefsD");
    writeRaw(file, "12345");
    EXPECT_EQ(FileType(file), FILETYPE_FILE);
    EXPECT_EQ(FileSize(file), 5);
    EXPECT_FALSE(CreateDir(file)) << "a file is in the way";
    int err = 0;
    EXPECT_FALSE(CreateEmptyFile(file, &err)) << "an existing file is never emptied";
    EXPECT_EQ(err, EEXIST);
    EXPECT_EQ(FileSize(file), 5);
    // Opening a FIFO for writing normally waits for a reader, so a CreateEmptyFile that opened it
    // could hang the test here.
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    EXPECT_FALSE(CreateEmptyFile(path("fifo"))) << "a FIFO is neither opened nor replaced";
    // FILETYPE_FILE is thus wider than regular files; a caller cannot conclude from it that
    // reading will not block.
    EXPECT_EQ(FileType(path("fifo")), FILETYPE_FILE);
    EXPECT_FALSE(CreateEmptyFile(sub));
    EXPECT_TRUE(CreateEmptyFile(path("empty")));
    EXPECT_EQ(FileSize(path("empty")), 0);
    EXPECT_FALSE(DeleteFile(sub)) << "folders are not deleted as files";
    EXPECT_TRUE(DeleteFile(file));
    EXPECT_EQ(FileType(file), FILETYPE_NONE);
    EXPECT_FALSE(DeleteFile(file));

    // The current folder belongs to the whole process. Without the way back, TearDown would delete
    // the folder the process stands in and later relative paths would fail.
    std::string before = CurrentDir();
    ASSERT_TRUE(ChangeDir(sub));
    char real[4096];
    // The system reports the current folder with symbolic links resolved, so the expected path is
    // resolved too. realpath needs room for PATH_MAX bytes, 4096 on Linux.
    ASSERT_NE(realpath(sub.c_str(), real), nullptr);
    EXPECT_EQ(CurrentDir(), real);
    EXPECT_FALSE(ChangeDir(path("missing")));
    ASSERT_TRUE(ChangeDir(before));
}

TEST_F(Files, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
    std::string p = path("RV4prefsD");
    writeRaw(p, "old contents");
    // A stale temporary must neither stop the write nor survive it.
    writeRaw(p + ".tmp", "left by a crash");
    // 0x5a is 'Z', hence the string of 3260 Zs expected below.
    std::vector<uint8_t> bytes(3260, 0x5a);
    ASSERT_TRUE(WriteFileAtomic(p, bytes));
    EXPECT_EQ(readRaw(p), std::string(3260, 'Z'));
    EXPECT_EQ(FileType(p + ".tmp"), FILETYPE_NONE);
    // Empty contents are a valid write and cut the file to 0 bytes; they are not taken as nothing
    // to do.
    ASSERT_TRUE(WriteFileAtomic(p, {}));
    EXPECT_EQ(FileSize(p), 0);
}

// Each way to fail works even as root, where permissions do not stop a write.
TEST_F(Files, FailedAtomicWriteKeepsTheOldFileWhole) {
    const std::string old = "old settings, whole";
    const std::vector<uint8_t> bytes(3260, 'N');
    struct Case {
        const char* what;
        std::function<std::string(const std::string&)> arrange;  // returns the path to write
    } cases[] = {
        {"a folder stands at the temporary path",
         [&](const std::string& p) {
             mkdir((p + ".tmp").c_str(), 0700);
             return p;
         }},
        {"the target is a folder",
         [&](const std::string&) {
             mkdir(path("folder").c_str(), 0700);
             return path("folder");
         }},
        {"the folder is missing", [&](const std::string&) { return path("missing/RV4prefsD"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string p = path("RV4prefsD");
        writeRaw(p, old);
        std::string target = c.arrange(p);
        EXPECT_FALSE(WriteFileAtomic(target, bytes));
        EXPECT_EQ(readRaw(p), old);
        // Skipped where the target is p itself, since there the test put its own folder at the
        // temporary path.
        if (target != p) { EXPECT_NE(FileType(target + ".tmp"), FILETYPE_FILE) << "temporary removed"; }
        // Clears what arrange() made, so the next case meets just its own obstacle; -f accepts
        // that one of the paths may not exist.
        std::string cmd = "rm -rf '" + p + ".tmp' '" + path("folder") + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
}

TEST_F(Files, FullDiskDuringAtomicWriteRemovesTheTemporary) {
    // A file-size limit makes write() fail part-way, as a full file system would; the writer itself
    // keeps SIGXFSZ from ending the process.
    std::string p = path("RV4prefsD");
    writeRaw(p, "old");
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The program ignores the signal from the start; the writer must not rely on that.
    const auto before = std::signal(SIGXFSZ, SIG_DFL);
    struct rlimit small = saved;
    // Only the soft limit drops, so the process may raise it again without privileges. At 1000
    // bytes it cuts the 3260 byte write short.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    int err = 0;
    bool ok = WriteFileAtomic(p, std::vector<uint8_t>(3260, 'N'), &err);
    // The limit holds for every file the process writes, so it is lifted before the checks can
    // report anything.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(ok);
    EXPECT_EQ(err, EFBIG);
    // signal() returns the handler it replaces, so this one call checks what the writer left
    // behind and also puts the earlier handler back.
    EXPECT_EQ(std::signal(SIGXFSZ, before), SIG_DFL) << "the default is back after the write";
    EXPECT_EQ(readRaw(p), "old");
    EXPECT_EQ(FileType(p + ".tmp"), FILETYPE_NONE);
}

TEST(Paths, JoinAndStrip) {
    struct Join {
        const char *dir, *name, *joined;
    } joins[] = {
        {"a", "b", "a/b"}, {"a/", "b", "a/b"}, {"", "b", "b"}, {"/", "Data", "/Data"}, {"a", "", "a"},
    };
    // One slash is added just where it is needed: none after "a/" or "/", and none when either
    // side is empty.
    for (const Join& j : joins) EXPECT_EQ(JoinPath(j.dir, j.name), j.joined) << j.dir << " + " << j.name;

    struct Strip {
        const char *path, *name;
    } strips[] = {
        {"/a/b/ravelsby.exe", "ravelsby"}, {"ravelsby", "ravelsby"},     {"/usr/bin/ravelsby", "ravelsby"},
        {"/a.b/game", "game"},             {"/x/game.tar.gz", "game.tar"}, {"/x/y/", ""},
        {"/x/.hidden", ".hidden"},
    };
    // Only the last dot of the last path part starts an extension: game.tar.gz keeps ".tar", the
    // dot in /a.b/game is ignored, and a leading dot belongs to the name.
    for (const Strip& s : strips) EXPECT_EQ(StripDirAndExt(s.path), s.name) << s.path;
}

TEST(Paths, UserFoldersFollowTheEnvironment) {
    std::string savedData = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    bool hadData = getenv("XDG_DATA_HOME") != nullptr;
    std::string savedHome = getenv("HOME") ? getenv("HOME") : "";

    setenv("HOME", "/home/driver", 1);
    setenv("XDG_DATA_HOME", "/srv/data", 1);
    EXPECT_EQ(UserAppDir(), "/srv/data");
    // An empty variable counts as unset, so the folder under HOME is used.
    setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(UserAppDir(), "/home/driver/.local/share");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(UserAppDir(), "/home/driver/.local/share");
    unsetenv("XDG_DOCUMENTS_DIR");
    EXPECT_EQ(UserDocumentsDir(), "/home/driver/Documents");
    setenv("HOME", "relhome", 1);  // taken from where the program started, as it later changes folder
    EXPECT_EQ(UserAppDir(), CurrentDir() + "/relhome/.local/share");

    setenv("HOME", savedHome.c_str(), 1);
    // The variable was unset above, so there is something to put back only if it existed at the
    // start, even if empty.
    if (hadData) setenv("XDG_DATA_HOME", savedData.c_str(), 1);
}

TEST(Paths, ExecutablePathIsThisProgram) {
    std::string exe = ExecutablePath();
    ASSERT_FALSE(exe.empty());
    EXPECT_EQ(exe[0], '/');
    // Ties the test to the name of the test executable; renaming that target means changing this
    // too.
    EXPECT_EQ(StripDirAndExt(exe), "test_platform");
    EXPECT_EQ(FileType(exe), FILETYPE_FILE);
}

}  // namespace
