// Embedded files, streams and folders.
//
// Embedded files are registered once at start-up (name -> bytes, the bytes are not copied) and opened
// as read-only streams by "Incbin::" + name; the prefix matches in any letter case, the name after it
// exactly. Any other url is a path in the file system. Integers are 4 bytes, little-endian. Built on
// stdio and POSIX.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Stream;  // owned by the caller: CloseStream frees it

bool RegisterIncbin(const std::string& name, const void* data, size_t length);  // false if the name is taken
bool IncbinData(const std::string& url, const uint8_t** data, size_t* length);  // "Incbin::" url -> bytes
bool IsIncbinUrl(const std::string& url);                                        // starts "Incbin::" (any case)
bool LoadBytes(const std::string& url, std::vector<uint8_t>& out);               // whole embedded file or file

Stream* OpenStream(const std::string& url, bool readable, bool writeable);  // nullptr on failure
Stream* ReadStream(const std::string& url);                                 // open for reading
Stream* WriteStream(const std::string& path);                               // create or truncate
void CloseStream(Stream* s);
int ReadByte(Stream* s);                        // 0-255; 0 at end of file
int ReadInt(Stream* s);                         // 4 bytes little-endian; 0 past end of file
std::string ReadLine(Stream* s);                // ends at LF, a zero byte or end of file; CR dropped
size_t ReadBytes(Stream* s, void* buf, size_t n);  // returns the count actually read
void WriteByte(Stream* s, int value);           // low 8 bits
void WriteInt(Stream* s, int32_t value);
void WriteLine(Stream* s, const std::string& text);  // text then CR LF
size_t WriteBytes(Stream* s, const void* buf, size_t n);
bool Eof(Stream* s);
long StreamPos(Stream* s);
long StreamSize(Stream* s);
void SeekStream(Stream* s, long pos);
bool FlushStream(Stream* s);                    // false when buffered data could not be written

// Files and folders.
enum { FILETYPE_NONE = 0, FILETYPE_FILE = 1, FILETYPE_DIR = 2 };
int FileType(const std::string& path);
long FileSize(const std::string& path);          // -1 when missing
// One level; true if it exists afterwards, else the reason in `error` (ENOTDIR: a file is in the way).
bool CreateDir(const std::string& path, int* error = nullptr);
bool ChangeDir(const std::string& path, int* error = nullptr);
std::string CurrentDir();
// A zero-byte file where nothing is: whatever stands at the path (a file, a link, a FIFO) is neither
// opened nor emptied, and the call fails with EEXIST in `error`.
bool CreateEmptyFile(const std::string& path, int* error = nullptr);
bool DeleteFile(const std::string& path);
// Renames `from` to `to` only where nothing stands at `to` (else EEXIST in `error`).
bool RenameNoReplace(const std::string& from, const std::string& to, int* error = nullptr);
// Writes all bytes to a temporary file beside `path`, flushes, and renames it over `path`: a failed
// write leaves the old file whole and removes the temporary, with the system's errno in `error`. A
// write beyond the file-size limit fails (EFBIG) like a full disk instead of ending the process.
bool WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes, int* error = nullptr);
// The temporary beside `path` that WriteFileAtomic writes first; a folder there makes it fail (EEXIST).
std::string AtomicTempPath(const std::string& path);

// A file that must be a plain file, read without ever blocking: a FIFO, a socket, a device or a
// folder at the path is not opened at all, and is named in `what` ("a FIFO", "a link to a character
// device", "a loop of links"). Links to a regular file are followed.
enum { PLAIN_READ = 0, PLAIN_MISSING, PLAIN_NOT_REGULAR, PLAIN_UNREADABLE };
struct PlainFileRead {
    int result = PLAIN_MISSING;
    int error = 0;     // PLAIN_UNREADABLE: the system's errno (EACCES, EIO, ...)
    std::string what;  // PLAIN_NOT_REGULAR: what stands at the path
};
// Up to maxBytes of the file into `out` (empty unless the result is PLAIN_READ).
PlainFileRead ReadPlainFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out);
std::string JoinPath(const std::string& dir, const std::string& name);  // "a" + "b" -> "a/b"

// Volumes.
std::string UserAppDir();        // $XDG_DATA_HOME, else ~/.local/share
std::string UserDocumentsDir();  // $XDG_DOCUMENTS_DIR, else ~/Documents
std::string ExecutablePath();    // from /proc/self/exe
std::string StripDirAndExt(const std::string& path);  // "/a/b/ravelsby.exe" -> "ravelsby"
