// Sounds and channels, on OpenAL Soft; Ogg Vorbis through libvorbisfile, WAV 16-bit PCM.
//
// A channel holds one sound with its own cursor, paused or playing state, volume, pan and rate; the
// volume, pan and rate belong to the channel and persist across CueSound and StartSound. One sound
// may play on several channels at once. Without a device every operation does nothing and
// ChannelPlaying is false. Tests may install a recording back end behind the same calls.
#pragma once
#include <string>
#include <vector>

struct Sound;    // lives until the process ends
struct Channel;  // lives until the process ends

enum { SOUND_LOOP = 1, SOUND_HARDWARE = 2 };              // load flags; a hardware buffer is never needed here
Sound* LoadSound(const std::string& url, int flags = 0);   // nullptr on failure
Sound* SoundFromSamples(const std::vector<short>& mono, int rate, bool loop);
Channel* AllocChannel();
Channel* CueSound(Sound* s, Channel* ch = nullptr);   // loaded, paused at the start; returns the channel
void StartSound(Sound* s, Channel* ch);               // restart from the beginning, unpaused
Channel* PlaySound(Sound* s, Channel* ch = nullptr);  // as StartSound; allocates when ch is nullptr
void PauseChannel(Channel* ch);                       // keeps the cursor; nothing on a paused/stopped one
void ResumeChannel(Channel* ch);                      // continue a paused or cued channel; never restarts
void StopChannel(Channel* ch);
void SetChannelVolume(Channel* ch, double volume);    // clamped to 0-1
void SetChannelPan(Channel* ch, double pan);          // -1 left .. +1 right
void SetChannelRate(Channel* ch, double rate);        // relative pitch, 1 = native
bool ChannelPlaying(Channel* ch);

// Channel state as the back end sees it (tests and the recording back end).
struct ChannelState {
    const Sound* sound = nullptr;
    bool playing = false, paused = false;
    double volume = 1, pan = 0, rate = 1;
    long cursor = 0;       // sample frames from the start
    int starts = 0;        // times StartSound/PlaySound began the sound from the start
};
ChannelState GetChannelState(Channel* ch);
double SoundSeconds(Sound* s);
int SoundRate(Sound* s);
bool SoundLoops(Sound* s);
const std::vector<short>& SoundSamples(Sound* s);  // the decoded samples, mixed down to mono

bool InitAudio();                  // opens the default device; false leaves the silent fallback
void UseRecordingAudio();          // tests: no device, channels keep their state exactly
void AdvanceRecordingAudio(double seconds);  // recording back end: playing cursors move on, one-shots end
void ShutdownAudio();
bool AudioDeviceOpen();
