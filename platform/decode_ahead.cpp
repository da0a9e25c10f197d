/*
 * Decodes listed pictures and sounds on worker threads and hands each result over once.
 * DecodeAhead files a job per url in one of three maps and queues a pointer to it; workers empty
 * the queue and then exit. The TakeDecoded functions go through take, which removes the job from
 * its map, waiting for it or running it if it is still queued. One mutex guards the queue, the
 * maps, the totals and the job states, but is released while decoding. FinishDecodingAhead ends
 * the round and discards what is left.
 */
#include "platform/decode_ahead.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/decoders.h"
#include "platform/stream.h"

namespace {

// Goes from Queued to Running to Done. Whoever sets Running, under the lock, is the only one to
// fill in the results, which are read after Done.
struct Job {
    enum State { Queued, Running, Done } state = Queued;
    bool sound = false;
    std::string url;
    int cellWidth = 0, cellHeight = 0, firstCell = 0, cellCount = 0;  // cellCount 0: a whole picture
    std::unique_ptr<Pixmap> picture;
    bool cellsOk = false;
    std::vector<Pixmap> cells;
    bool soundOk = false;
    std::vector<short> mono;
    int rate = 0;
};

struct Ahead {
    std::mutex m;
    std::condition_variable done;
    std::deque<Job*> queue;
    std::map<std::string, std::unique_ptr<Job>> pictures, strips, sounds;  // by url, until taken
    std::vector<std::thread> workers;
    bool active = false;  // from DecodeAhead to FinishDecodingAhead
    DecodeAheadCounts totals;
};

// Never destroyed: a worker may still be between jobs when the program's statics go.
Ahead& ahead() {
    static Ahead* a = new Ahead;
    return *a;
}

// Runs without the lock, so it touches nothing but its own job.
void run(Job& j) {
    if (j.sound) {
        j.soundOk = DecodeSoundFile(j.url, j.mono, j.rate);
        return;
    }
    j.picture = DecodePictureFile(j.url);
    if (j.cellCount > 0) {
        j.cellsOk = j.picture && CutIntoCells(*j.picture, j.cellWidth, j.cellHeight, j.firstCell, j.cellCount, j.cells);
        // Once cut, only the cells are handed over, so the whole strip can be freed at once.
        j.picture.reset();
    }
}

void work() {
    Ahead& a = ahead();
    std::unique_lock<std::mutex> lock(a.m);
    while (!a.queue.empty()) {
        Job* j = a.queue.front();
        a.queue.pop_front();
        j->state = Job::Running;
        lock.unlock();
        run(*j);
        lock.lock();
        // Set under the lock and the worker's last use of the job: a taker may destroy it as soon
        // as the lock is free.
        j->state = Job::Done;
        a.done.notify_all();
    }
}

// Waits for the url's job (or runs it here when no worker has begun) and hands it over.
template <class Fits>
std::unique_ptr<Job> take(std::map<std::string, std::unique_ptr<Job>> Ahead::*jobs, const std::string& url, Fits fits) {
    Ahead& a = ahead();
    std::unique_lock<std::mutex> lock(a.m);
    auto it = (a.*jobs).find(url);
    // A strip asked for with other cells does not fit; it stays in the map and counts as missed
    // while decoding ahead is active.
    if (it == (a.*jobs).end() || !fits(*it->second)) {
        if (a.active && IsIncbinUrl(url)) ++a.totals.missed;
        return nullptr;
    }
    Job* j = it->second.get();
    if (j->state == Job::Queued) {
        auto queued = std::find(a.queue.begin(), a.queue.end(), j);
        // Taken off the queue before the lock is released, so no worker can start the same job.
        if (queued != a.queue.end()) a.queue.erase(queued);
        j->state = Job::Running;
        lock.unlock();
        run(*j);
        lock.lock();
        j->state = Job::Done;
    }
    a.done.wait(lock, [j] { return j->state == Job::Done; });
    // The iterator is still good after the unlocked stretch, because adding to a std::map does not
    // move its other entries.
    std::unique_ptr<Job> mine = std::move(it->second);
    (a.*jobs).erase(it);
    ++a.totals.taken;
    return mine;
}

}  // namespace

void DecodeAhead(const std::vector<AheadPicture>& pictures, const std::vector<std::string>& soundUrls) {
    Ahead& a = ahead();
    {
        std::lock_guard<std::mutex> lock(a.m);
        auto add = [&](std::map<std::string, std::unique_ptr<Job>>& jobs, std::unique_ptr<Job> j) {
            // A url already in the map is skipped, so with two entries for one strip the first
            // one's cells win.
            if (!IsIncbinUrl(j->url) || jobs.count(j->url)) return;
            // The queue holds a plain pointer; the map owns the job, whose address stays the same
            // when the unique_ptr moves.
            a.queue.push_back(j.get());
            jobs.emplace(j->url, std::move(j));
        };
        for (const AheadPicture& p : pictures) {
            auto j = std::make_unique<Job>();
            j->url = p.url;
            j->cellWidth = p.cellWidth;
            j->cellHeight = p.cellHeight;
            j->firstCell = p.firstCell;
            j->cellCount = p.cellCount;
            add(p.cellCount > 0 ? a.strips : a.pictures, std::move(j));
        }
        for (const std::string& u : soundUrls) {
            auto j = std::make_unique<Job>();
            j->sound = true;
            j->url = u;
            add(a.sounds, std::move(j));
        }
        a.active = true;
    }
    // A few workers: the longest decode bounds the wait, and other programs share the machine.
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    // With 8 cores and 20 jobs this gives min(7, 6, 20) = 6 workers. An unknown core count is
    // reported as 0, raised to 2, and gives one.
    const unsigned n = std::min({cores - 1, 6u, static_cast<unsigned>(a.queue.size())});
    for (unsigned i = 0; i < n; ++i) a.workers.emplace_back(work);
}

void FinishDecodingAhead() {
    Ahead& a = ahead();
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> lock(a.m);
        a.queue.clear();  // what no worker has begun is never decoded
        a.active = false;
        workers.swap(a.workers);
    }
    // Joined without the lock, which a worker needs to mark its job done; holding it here would
    // deadlock. The maps are cleared only afterwards, as workers still point into them.
    for (std::thread& t : workers) t.join();
    std::lock_guard<std::mutex> lock(a.m);
    // Counts every job left in the maps, including those cleared from the queue without being
    // decoded.
    a.totals.dropped += static_cast<int>(a.pictures.size() + a.strips.size() + a.sounds.size());
    a.pictures.clear();
    a.strips.clear();
    a.sounds.clear();
}

DecodeAheadCounts DecodeAheadTotals() {
    std::lock_guard<std::mutex> lock(ahead().m);
    return ahead().totals;
}

bool TakeDecodedPicture(const std::string& url, std::unique_ptr<Pixmap>& out) {
    std::unique_ptr<Job> j = take(&Ahead::pictures, url, [](const Job&) { return true; });
    if (!j) return false;
    out = std::move(j->picture);
    return true;
}

bool TakeDecodedSound(const std::string& url, bool& ok, std::vector<short>& mono, int& rate) {
    std::unique_ptr<Job> j = take(&Ahead::sounds, url, [](const Job&) { return true; });
    // False means only that no job was filed. A failed decode returns true with ok false.
    if (!j) return false;
    ok = j->soundOk;
    mono = std::move(j->mono);
    rate = j->rate;
    return true;
}

bool TakeDecodedCells(const std::string& url, int cellWidth, int cellHeight, int firstCell, int cellCount, bool& ok,
                      std::vector<Pixmap>& frames) {
    std::unique_ptr<Job> j = take(&Ahead::strips, url, [&](const Job& q) {
        return q.cellWidth == cellWidth && q.cellHeight == cellHeight && q.firstCell == firstCell && q.cellCount == cellCount;
    });
    if (!j) return false;
    ok = j->cellsOk;
    frames = std::move(j->cells);
    return true;
}
