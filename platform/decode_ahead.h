// Decoding ahead: embedded pictures and sounds decoded on worker threads while the caller goes on
// with other work. A later LoadPixmap (so LoadImage and LoadAnimImage) or LoadSound of the same url
// takes the decoded result once, waiting for it or decoding it on the spot when no worker has begun,
// and returns exactly what it would have returned otherwise. Images, sounds and every GL, OpenAL or
// GTK object are still made on the caller's thread; the workers only turn bytes into pixels and
// samples. Only "Incbin::" urls are taken: their bytes never change.
#pragma once
#include <string>
#include <utility>
#include <vector>

// A picture to decode; with cells, also cut into the frames a LoadAnimImage of the same url and
// cells will take.
struct AheadPicture {
    AheadPicture(const char* u) : url(u) {}
    AheadPicture(std::string u, int cw = 0, int ch = 0, int first = 0, int count = 0)
        : url(std::move(u)), cellWidth(cw), cellHeight(ch), firstCell(first), cellCount(count) {}
    std::string url;
    int cellWidth = 0, cellHeight = 0, firstCell = 0, cellCount = 0;
};

// Starts the workers on the pictures and sounds in order (so the slowest first). The embedded files
// must be registered already.
void DecodeAhead(const std::vector<AheadPicture>& pictures, const std::vector<std::string>& soundUrls);
// Joins the workers; results nobody took are dropped. Harmless when nothing is decoding.
void FinishDecodingAhead();

// Since the start of the process (tests): results taken, results dropped unused, and embedded files
// loaded while decoding ahead that were not on the lists.
struct DecodeAheadCounts { int taken = 0, dropped = 0, missed = 0; };
DecodeAheadCounts DecodeAheadTotals();
