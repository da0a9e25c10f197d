/*
 * Decodes Ogg and WAV bytes to mono 16-bit samples and plays them on channels through one of three
 * back ends: none, OpenAL or a recording one that only tracks state. Sounds and channels sit in
 * two global lists that only grow, so their pointers stay valid across back end changes. The
 * setters store a value in the channel first and then pass it to the OpenAL source if there is
 * one. Sounds and channels may therefore be made before InitAudio: recueAll gives them sources and
 * buffers once a device opens.
 */
#include "platform/audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>

#include "platform/decoders.h"
#include "platform/file_view.h"

// The samples stay here after the upload, so a buffer deleted with one device can be made again
// for the next.
struct Sound {
    std::vector<short> pcm;  // mono: panning positions the source, which OpenAL does only for mono
    int rate = 44100;
    bool loop = false;
    ALuint buffer = 0;       // uploaded when a device first needs it
};

struct Channel {
    const Sound* sound = nullptr;
    // The channel's own state; with OpenAL the source's state is the truth for playing/paused/cursor.
    bool playing = false, paused = false;
    // In sample frames. Only AdvanceRecordingAudio moves it; under OpenAL the position is read
    // from the source.
    double cursor = 0;
    int starts = 0;
    double volume = 1, pan = 0, rate = 1;
    // 0 means no source: none made yet, creation failed, or released at shutdown. Code that uses
    // it checks for 0 first.
    ALuint source = 0;
};

namespace {

enum class Backend { None, OpenAL, Recording };
Backend g_backend = Backend::None;
ALCdevice* g_device = nullptr;
ALCcontext* g_context = nullptr;
std::deque<std::unique_ptr<Sound>> g_sounds;
std::deque<std::unique_ptr<Channel>> g_channels;

// ---- decoding ----

struct MemReader {
    const uint8_t* data;
    size_t size, pos;
};

// Follows fread: returns whole items, not bytes, and shortens the last read. With 10 bytes left, a
// request for 4096 items of size 1 copies 10 and returns 10; the next returns 0, which is the end
// of the data.
size_t memRead(void* ptr, size_t size, size_t n, void* src) {
    MemReader* m = static_cast<MemReader*>(src);
    size_t want = size * n, left = m->size - m->pos;
    if (want > left) want = left;
    std::memcpy(ptr, m->data + m->pos, want);
    m->pos += want;
    return size ? want / size : 0;
}

// A target equal to the size is allowed, because vorbisfile seeks to the end to learn the length.
// A target outside the data returns -1 and leaves the position as it was.
int memSeek(void* src, ogg_int64_t off, int whence) {
    MemReader* m = static_cast<MemReader*>(src);
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(m->pos) : ogg_int64_t(m->size);
    ogg_int64_t p = base + off;
    if (p < 0 || p > ogg_int64_t(m->size)) return -1;
    m->pos = size_t(p);
    return 0;
}

long memTell(void* src) { return long(static_cast<MemReader*>(src)->pos); }

bool decodeOgg(std::span<const uint8_t> bytes, std::vector<short>& mono, int& rate) {
    MemReader m{bytes.data(), bytes.size(), 0};
    // The close callback is null because the bytes belong to the caller.
    ov_callbacks cb{memRead, memSeek, nullptr, memTell};
    OggVorbis_File vf;
    if (ov_open_callbacks(&m, &vf, nullptr, 0, cb) != 0) return false;
    vorbis_info* info = ov_info(&vf, -1);
    if (!info || info->channels < 1) {
        ov_clear(&vf);
        return false;
    }
    // The rate is taken once, from the stream's start, and applies to the whole result.
    rate = int(info->rate);
    mono.clear();
    float** pcm;
    int section;
    for (;;) {
        long n = ov_read_float(&vf, &pcm, 4096, &section);
        // A hole is a gap in the data, not the end: decoding goes on behind it. Zero is the end,
        // and any other negative value also stops the loop, keeping the samples decoded so far.
        if (n == OV_HOLE) continue;
        if (n <= 0) break;
        // The channel count may change between chained sections.
        vorbis_info* vi = ov_info(&vf, section);
        int chans = vi ? vi->channels : info->channels;
        for (long i = 0; i < n; ++i) {
            double sum = 0;
            for (int c = 0; c < chans; ++c) sum += pcm[c][i];
            // Averaging the channels keeps the mix in range, and the clamp catches floats beyond
            // full scale. Samples of 0.5 and 0.25 give 0.375, stored as 12288.
            double v = std::clamp(sum / chans, -1.0, 1.0);
            mono.push_back(short(std::lrint(v * 32767.0)));
        }
    }
    ov_clear(&vf);
    return rate > 0;
}

// Built byte by byte, so neither alignment nor the machine's byte order matters. The casts come
// before the shifts because a top byte of 128 or more shifted by 24 would overflow an int.
uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// RIFF WAVE, 16-bit PCM, any channel count (mixed down to mono).
bool decodeWav(std::span<const uint8_t> b, std::vector<short>& mono, int& rate) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return false;
    int chans = 0, bits = 0;
    bool haveFmt = false;
    size_t pos = 12;
    while (pos + 8 <= b.size()) {
        uint32_t len = le32(b.data() + pos + 4);
        const uint8_t* body = b.data() + pos + 8;
        // A chunk may claim more bytes than the file holds. Reads are bounded by what is really
        // there, while the step to the next chunk uses the claimed length.
        size_t avail = std::min<size_t>(len, b.size() - pos - 8);
        if (std::memcmp(b.data() + pos, "fmt ", 4) == 0) {
            if (avail < 16) return false;
            uint16_t format = le16(body);
            if (format == 0xFFFE && avail >= 26) format = le16(body + 24);  // extensible: the sub-format
            if (format != 1) return false;
            chans = le16(body + 2);
            rate = int(le32(body + 4));
            bits = le16(body + 14);
            if (chans < 1 || bits != 16 || rate <= 0) return false;
            haveFmt = true;
        } else if (std::memcmp(b.data() + pos, "data", 4) == 0) {
            // The channel count comes from the format chunk, so samples that precede it cannot be
            // interpreted.
            if (!haveFmt) return false;
            // An incomplete last frame is dropped: 10 bytes of stereo hold two 4-byte frames, and
            // 2 bytes are left over.
            size_t frames = avail / (2 * size_t(chans));
            mono.resize(frames);
            for (size_t i = 0; i < frames; ++i) {
                long sum = 0;
                for (int c = 0; c < chans; ++c) sum += int16_t(le16(body + (i * chans + c) * 2));
                // Integer division rounds toward zero, so -3 and 0 mix to -1.
                mono[i] = short(sum / chans);
            }
            return true;
        }
        // A chunk of length 5 advances by 8 + 5 + 1 = 14 bytes.
        pos += 8 + size_t(len) + (len & 1);  // chunks are padded to even length
    }
    return false;
}

// ---- OpenAL plumbing ----

bool alActive() { return g_backend == Backend::OpenAL; }

// Uploads on first use and returns the same buffer afterwards, so channels playing one sound share
// it. Returns 0 when no buffer can be made.
ALuint bufferOf(Sound* s) {
    if (!s->buffer) {
        // Clears an error left by an earlier call, which the check below would otherwise take for
        // a failure of alGenBuffers.
        alGetError();
        alGenBuffers(1, &s->buffer);
        if (alGetError() != AL_NO_ERROR) {
            s->buffer = 0;
            return 0;
        }
        alBufferData(s->buffer, AL_FORMAT_MONO16, s->pcm.data(), ALsizei(s->pcm.size() * sizeof(short)), s->rate);
    }
    return s->buffer;
}

void applyGain(Channel* ch) { alSourcef(ch->source, AL_GAIN, float(ch->volume)); }
void applyPan(Channel* ch) {
    // On a unit circle in front of the listener: -1 hard left, +1 hard right.
    float x = float(ch->pan);
    // The distance from the listener stays 1 for every pan: 0.6 gives x = 0.6 and z = -0.8. The
    // max keeps rounding from putting a negative number under the root.
    alSource3f(ch->source, AL_POSITION, x, 0.0f, -std::sqrt(std::max(0.0f, 1.0f - x * x)));
}
// The clamp applies only to what OpenAL gets; the channel keeps the requested rate, and
// GetChannelState reports that one.
void applyRate(Channel* ch) { alSourcef(ch->source, AL_PITCH, float(std::clamp(ch->rate, 1.0 / 64, 10.0))); }

ALuint sourceOf(Channel* ch) {
    if (!ch->source) {
        alGetError();
        alGenSources(1, &ch->source);
        if (alGetError() != AL_NO_ERROR) {
            ch->source = 0;
            return 0;
        }
        // Relative to the listener and without rolloff, the position affects only the panning and
        // not the loudness.
        alSourcei(ch->source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(ch->source, AL_ROLLOFF_FACTOR, 0.0f);
        // The setters skip a channel without a source, so values stored before this moment are
        // applied here.
        applyGain(ch);
        applyPan(ch);
        applyRate(ch);
    }
    return ch->source;
}

ALint sourceState(Channel* ch) {
    if (!ch->source) return AL_INITIAL;
    ALint st = AL_INITIAL;
    alGetSourcei(ch->source, AL_SOURCE_STATE, &st);
    return st;
}

// Binds the channel's sound to its source, stopped at the start.
void bindSound(Channel* ch) {
    ALuint src = sourceOf(ch);
    if (!src) return;
    // OpenAL refuses to change the buffer of a playing or paused source, so the stop comes first.
    alSourceStop(src);
    // The cast is needed because bufferOf stores the new buffer handle in the sound. Buffer 0
    // detaches whatever was bound.
    ALuint buf = ch->sound ? bufferOf(const_cast<Sound*>(ch->sound)) : 0;
    alSourcei(src, AL_BUFFER, ALint(buf));
    alSourcei(src, AL_LOOPING, ch->sound && ch->sound->loop ? AL_TRUE : AL_FALSE);
    // The rewind returns the source to the initial state, which ResumeChannel and GetChannelState
    // read as cued. A source left merely stopped would not start on resume.
    alSourceRewind(src);
}

// NaN is handled apart because std::clamp would pass it through.
double clampOr(double v, double lo, double hi, double nanValue) {
    if (std::isnan(v)) return nanValue;
    return std::clamp(v, lo, hi);
}

Sound* addSound(std::vector<short>&& pcm, int rate, bool loop) {
    auto s = std::make_unique<Sound>();
    s->pcm = std::move(pcm);
    s->rate = rate;
    s->loop = loop;
    g_sounds.push_back(std::move(s));
    return g_sounds.back().get();
}

// Sources go before buffers, since OpenAL will not delete a buffer still attached to a source.
// Zeroed handles make sourceOf and bufferOf create new ones for the next device.
void releaseAl() {
    for (auto& c : g_channels)
        if (c->source) {
            alSourceStop(c->source);
            alDeleteSources(1, &c->source);
            c->source = 0;
        }
    for (auto& s : g_sounds)
        if (s->buffer) {
            alDeleteBuffers(1, &s->buffer);
            s->buffer = 0;
        }
}

// On a change of back end, channels made before it keep their sound and settings, cued.
void recueAll() {
    for (auto& c : g_channels) {
        c->playing = false;
        c->paused = c->sound != nullptr;
        c->cursor = 0;
        if (alActive() && sourceOf(c.get()) && c->sound) bindSound(c.get());
    }
}

}  // namespace

bool DecodeSoundFile(const std::string& url, std::vector<short>& mono, int& rate) {
    std::vector<uint8_t> storage;
    std::span<const uint8_t> bytes;
    if (!ViewBytes(url, storage, bytes)) return false;
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0 ? decodeOgg(bytes, mono, rate)
                                                                          : decodeWav(bytes, mono, rate);
}

Sound* LoadSound(const std::string& url, int flags) {
    std::vector<short> pcm;
    int rate = 0;
    bool ok = false;
    // True means a result was waiting, even a failed one; ok then tells whether it decoded, and a
    // failure is not tried a second time.
    if (!TakeDecodedSound(url, ok, pcm, rate)) ok = DecodeSoundFile(url, pcm, rate);
    if (!ok) return nullptr;
    return addSound(std::move(pcm), rate, (flags & SOUND_LOOP) != 0);
}

Sound* SoundFromSamples(const std::vector<short>& mono, int rate, bool loop) {
    if (rate <= 0) return nullptr;
    return addSound(std::vector<short>(mono), rate, loop);
}

Channel* AllocChannel() {
    g_channels.push_back(std::make_unique<Channel>());
    Channel* ch = g_channels.back().get();
    if (alActive()) sourceOf(ch);
    return ch;
}

Channel* CueSound(Sound* s, Channel* ch) {
    if (!ch) ch = AllocChannel();
    // Without a sound the channel is returned untouched, so whatever it held stays.
    if (!s) return ch;
    ch->sound = s;
    ch->playing = false;
    ch->paused = true;
    ch->cursor = 0;
    if (alActive()) bindSound(ch);
    return ch;
}

void StartSound(Sound* s, Channel* ch) {
    if (!ch || !s) return;
    ch->sound = s;
    ch->playing = true;
    ch->paused = false;
    ch->cursor = 0;
    ch->starts++;
    if (alActive()) {
        bindSound(ch);
        if (ch->source) alSourcePlay(ch->source);
    }
}

Channel* PlaySound(Sound* s, Channel* ch) {
    if (!ch) ch = AllocChannel();
    StartSound(s, ch);
    return ch;
}

void PauseChannel(Channel* ch) {
    if (!ch) return;
    // The playing and paused flags are left alone here: with OpenAL the source's state is asked
    // instead.
    if (alActive()) {
        if (sourceState(ch) == AL_PLAYING) alSourcePause(ch->source);
        return;
    }
    if (ch->playing) {
        ch->playing = false;
        ch->paused = true;
    }
}

void ResumeChannel(Channel* ch) {
    if (!ch || !ch->sound) return;
    if (alActive()) {
        ALint st = sourceState(ch);
        // A cued source waits in the initial state; a finished or stopped one stays silent.
        if (st == AL_PAUSED || (st == AL_INITIAL && ch->source)) alSourcePlay(ch->source);
        return;
    }
    if (ch->paused) {
        ch->paused = false;
        ch->playing = true;
    }
}

void StopChannel(Channel* ch) {
    if (!ch) return;
    ch->playing = false;
    ch->paused = false;
    ch->cursor = 0;
    if (alActive() && ch->source) alSourceStop(ch->source);
}

void SetChannelVolume(Channel* ch, double volume) {
    if (!ch) return;
    // NaN becomes silence, while for the pan it becomes the centre and for the rate the native
    // speed.
    ch->volume = clampOr(volume, 0.0, 1.0, 0.0);
    if (alActive() && ch->source) applyGain(ch);
}

void SetChannelPan(Channel* ch, double pan) {
    if (!ch) return;
    ch->pan = clampOr(pan, -1.0, 1.0, 0.0);
    if (alActive() && ch->source) applyPan(ch);
}

void SetChannelRate(Channel* ch, double rate) {
    if (!ch) return;
    ch->rate = std::isnan(rate) ? 1.0 : rate;
    if (alActive() && ch->source) applyRate(ch);
}

bool ChannelPlaying(Channel* ch) {
    if (!ch) return false;
    switch (g_backend) {
        // StartSound sets the playing flag even without a back end, so the flag is not consulted
        // here.
        case Backend::None: return false;
        case Backend::Recording: return ch->playing;
        case Backend::OpenAL: return ch->source && sourceState(ch) == AL_PLAYING;
    }
    return false;
}

ChannelState GetChannelState(Channel* ch) {
    ChannelState st;
    if (!ch) return st;
    st.sound = ch->sound;
    st.volume = ch->volume;
    st.pan = ch->pan;
    st.rate = ch->rate;
    st.starts = ch->starts;
    switch (g_backend) {
        case Backend::None: break;
        case Backend::Recording:
            st.playing = ch->playing;
            st.paused = ch->paused;
            st.cursor = long(ch->cursor);
            break;
        case Backend::OpenAL: {
            ALint s = sourceState(ch);
            st.playing = s == AL_PLAYING;
            // A cued source is in OpenAL's initial state, not its paused one. Reporting it as
            // paused matches what CueSound records in the channel.
            st.paused = s == AL_PAUSED || (s == AL_INITIAL && ch->sound && ch->source);
            ALint off = 0;
            if (ch->source) alGetSourcei(ch->source, AL_SAMPLE_OFFSET, &off);
            st.cursor = off;
            break;
        }
    }
    return st;
}

void AdvanceRecordingAudio(double seconds) {
    if (g_backend != Backend::Recording || seconds <= 0) return;
    for (auto& c : g_channels) {
        if (!c->playing || !c->sound) continue;
        double len = double(c->sound->pcm.size());
        // A zero or negative rate holds the cursor still.
        c->cursor += seconds * c->sound->rate * std::max(c->rate, 0.0);
        if (c->cursor < len) continue;
        if (c->sound->loop && len > 0) {
            // Keeps the overshoot: in a loop of 1000 samples, a cursor moved from 900 to 1341
            // lands on 341. The length check above avoids a remainder by zero for an empty sound.
            c->cursor = std::fmod(c->cursor, len);
        } else {
            c->playing = false;  // a finished one-shot, as OpenAL leaves it: stopped at the start
            c->cursor = 0;
        }
    }
}

double SoundSeconds(Sound* s) { return s && s->rate > 0 ? double(s->pcm.size()) / s->rate : 0.0; }
int SoundRate(Sound* s) { return s ? s->rate : 0; }
bool SoundLoops(Sound* s) { return s && s->loop; }
const std::vector<short>& SoundSamples(Sound* s) {
    static const std::vector<short> none;
    return s ? s->pcm : none;
}

bool InitAudio() {
    if (g_backend == Backend::OpenAL) return true;
    // Leaves the recording back end if it was in use. Should opening the device then fail, the
    // back end remains None.
    ShutdownAudio();
    g_device = alcOpenDevice(nullptr);
    if (!g_device) return false;
    // Frequent mixer updates so a change made in one frame is heard by the next; plain stereo panning.
    const ALCint attrs[] = {ALC_REFRESH, 100, ALC_HRTF_SOFT, ALC_FALSE, 0};
    g_context = alcCreateContext(g_device, attrs);
    if (!g_context || !alcMakeContextCurrent(g_context)) {
        if (g_context) alcDestroyContext(g_context);
        alcCloseDevice(g_device);
        g_context = nullptr;
        g_device = nullptr;
        return false;
    }
    // Must precede recueAll, which creates sources only while OpenAL is the active back end.
    g_backend = Backend::OpenAL;
    recueAll();
    return true;
}

void UseRecordingAudio() {
    ShutdownAudio();
    g_backend = Backend::Recording;
    recueAll();
}

void ShutdownAudio() {
    if (g_backend == Backend::OpenAL) {
        // Needs the context still current, so it runs before the context is detached and
        // destroyed.
        releaseAl();
        alcMakeContextCurrent(nullptr);
        if (g_context) alcDestroyContext(g_context);
        if (g_device) alcCloseDevice(g_device);
        g_context = nullptr;
        g_device = nullptr;
    }
    g_backend = Backend::None;
}

bool AudioDeviceOpen() { return g_backend == Backend::OpenAL; }
