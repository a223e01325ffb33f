/*
 * Plays clips on SDL_mixer channels, or only keeps time for them when the silent back-end is in
 * use. On a device, Play fetches the decoded chunk from a cache, takes a channel and enters the
 * source in g_owner; a source controls a channel only while g_owner and its channel_ agree. On the
 * silent back-end Play notes the start time and isPlaying compares it with the clip's length. The
 * lists hold raw pointers, so a source has to leave them before it is destroyed.
 */
#include "platform/audio/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <map>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/resources/late_files.h"

namespace eng {
namespace {
Audio::Backend g_backend = Audio::Backend::Closed;
float g_master = 1.f;
bool g_muted = false;
bool g_subsystem = false;
std::vector<AudioSource*> g_owner;           // per mixer channel: the source playing on it
std::map<std::string, Mix_Chunk*> g_chunks;  // decoded clips by file
std::vector<AudioSource*> g_silentPlaying;   // silent back-end: sources started
std::vector<AudioSource*> g_waiting;         // looping sources whose sound is still on its way

constexpr int kFirstChannels = 32, kMaxChannels = 256;

// Null means nothing to play. A pending file is not cached, so a later Play looks again; a failed
// decode is cached as null and stays so until Close on the device back-end.
Mix_Chunk* ChunkFor(const SoundClip& clip) {
  auto it = g_chunks.find(clip.file);
  if (it != g_chunks.end()) return it->second;
  // A sound still on its way (LateFiles) plays nothing for now, and is not a decoding failure.
  if (LateFiles::Pending(clip.file)) return nullptr;
  Mix_Chunk* c = clip.file.empty() ? nullptr : Mix_LoadWAV(clip.file.c_str());
  if (!c) Log::Write("Audio: cannot decode \"" + clip.name + "\": " + Mix_GetError());
  g_chunks[clip.file] = c;  // a failure is remembered too: one log line per file
  return c;
}

// Channel -1 asks for the first free one. When none is free the pool doubles, 32 to 64 to 128 to
// 256, and g_owner grows with it; at 256 the result is -1.
int PlayOnFreeChannel(Mix_Chunk* chunk, bool loop) {
  int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (ch < 0) {
    int have = Mix_AllocateChannels(-1);
    if (have < kMaxChannels) {
      int want = std::min(kMaxChannels, have * 2);
      Mix_AllocateChannels(want);
      g_owner.resize(want, nullptr);
      ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
  }
  return ch;
}
}  // namespace

bool Audio::Open(bool tryDevice) {
  // The first choice of back-end holds until Close: after Open(false), a later Open(true) only
  // returns false.
  if (g_backend != Backend::Closed) return g_backend == Backend::Device;
  // A looping sound (the music) asked for before its file came starts when it comes; a one-shot
  // asked for then is not played late.
  static const int listener = LateFiles::OnArrival([](const std::string& file) {
    std::vector<AudioSource*> waiting;
    // Play calls Stop, which erases from g_waiting, and may add the source again, so the loop
    // walks a detached copy.
    waiting.swap(g_waiting);
    for (AudioSource* s : waiting) {
      if (s->clip && s->clip->file == file && s->playing_)
        s->Play();
      else
        g_waiting.push_back(s);
    }
  });
  (void)listener;
  if (tryDevice) {
    std::string why;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      why = SDL_GetError();
    } else {
      g_subsystem = true;
      // The buffer of 1024 frames at 44100 Hz is about 23 ms of sound.
      if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        why = Mix_GetError();
      } else {
        Mix_AllocateChannels(kFirstChannels);
        g_owner.assign(kFirstChannels, nullptr);
        g_backend = Backend::Device;
        return true;
      }
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      g_subsystem = false;
    }
    Log::Write("Audio: no audio device (" + why + "); the game plays on without sound");
  }
  g_backend = Backend::Silent;
  return false;
}

void Audio::Close() {
  if (g_backend == Backend::Device) {
    // Halting comes first so that no channel is still reading a chunk when it is freed below.
    Mix_HaltChannel(-1);
    for (AudioSource* s : g_owner)
      if (s) s->channel_ = -1;
    g_owner.clear();
    for (auto& [file, chunk] : g_chunks)
      if (chunk) Mix_FreeChunk(chunk);
    g_chunks.clear();
    Mix_CloseAudio();
  }
  // playing_ is left as it was, but with both channel_ and startedAt_ at -1 isPlaying returns
  // false.
  for (AudioSource* s : g_silentPlaying) s->startedAt_ = -1;
  g_silentPlaying.clear();
  g_waiting.clear();
  if (g_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_subsystem = false;
  g_backend = Backend::Closed;
}

Audio::Backend Audio::backend() { return g_backend; }

void Audio::SetMasterVolume(float v) {
  g_master = Clamp01(v);
  for (AudioSource* s : g_owner)
    if (s) s->ApplyVolume();
}
float Audio::MasterVolume() { return g_master; }

// g_master is untouched, so a volume of 0.8 comes back when the mute ends.
void Audio::SetMuted(bool m) {
  g_muted = m;
  for (AudioSource* s : g_owner)
    if (s) s->ApplyVolume();
}
bool Audio::IsMuted() { return g_muted; }
float Audio::EffectiveMaster() { return g_muted ? 0.f : g_master; }

// Close empties both lists, so only the one for the current back-end adds to the count. Looping
// sources waiting for their file are not counted.
int Audio::PlayingCount() {
  int n = 0;
  for (AudioSource* s : g_owner)
    if (s && s->isPlaying()) ++n;
  for (AudioSource* s : g_silentPlaying)
    if (s->isPlaying()) ++n;
  return n;
}

void Audio::Forget(AudioSource* s) {
  for (auto& o : g_owner)
    if (o == s) o = nullptr;
  g_waiting.erase(std::remove(g_waiting.begin(), g_waiting.end(), s), g_waiting.end());
  g_silentPlaying.erase(std::remove(g_silentPlaying.begin(), g_silentPlaying.end(), s), g_silentPlaying.end());
}

// ---------------------------------------------------------------------------------- AudioSource

AudioSource::AudioSource(const AudioSource& o)
    : Component(o), clip(o.clip), loop(o.loop), playOnAwake(o.playOnAwake), volume_(o.volume_) {}

AudioSource::~AudioSource() {
  Stop();
  Audio::Forget(this);
}

void AudioSource::SetVolume(float v) {
  volume_ = Clamp01(v);
  ApplyVolume();
}

void AudioSource::ApplyVolume() {
  // With a source at 0.5 and a master of 0.5, the channel gets 0.5 * 0.5 * 128 = 32. A mixer
  // channel keeps its volume between sounds, so Play has to call this after taking one.
  if (channel_ >= 0 && g_backend == Audio::Backend::Device)
    Mix_Volume(channel_, static_cast<int>(std::lround(volume_ * Audio::EffectiveMaster() * MIX_MAX_VOLUME)));
}

void AudioSource::Play() {
  // Frees the source's old channel and list entries, so playing again restarts the clip and never
  // lists the source twice.
  Stop();
  if (!clip) return;
  if (g_backend == Audio::Backend::Closed) Audio::Open(false);
  if (g_backend == Audio::Backend::Device) {
    Mix_Chunk* chunk = ChunkFor(*clip);
    if (!chunk) {
      if (loop && LateFiles::Pending(clip->file)) {
        g_waiting.push_back(this);
        // Marks the source as still wanted for the arrival listener; isPlaying stays false until a
        // channel is taken.
        playing_ = true;
      }
      return;
    }
    int ch = PlayOnFreeChannel(chunk, loop);
    if (ch < 0) {
      Log::Write("Audio: every channel is busy; \"" + clip->name + "\" is skipped");
      return;
    }
    if (ch >= static_cast<int>(g_owner.size())) g_owner.resize(ch + 1, nullptr);
    // A finished sound leaves its source in g_owner. Detaching that source here keeps its later
    // Stop from halting the new sound.
    if (AudioSource* prev = g_owner[ch]) prev->channel_ = -1;
    g_owner[ch] = this;
    channel_ = ch;
    ApplyVolume();
  } else {
    startedAt_ = Time::unscaledTime();
    g_silentPlaying.push_back(this);
  }
  playing_ = true;
}

void AudioSource::Stop() {
  if (channel_ >= 0) {
    if (g_backend == Audio::Backend::Device && channel_ < static_cast<int>(g_owner.size()) &&
        g_owner[channel_] == this) {
      Mix_HaltChannel(channel_);
      g_owner[channel_] = nullptr;
    }
    channel_ = -1;
  }
  // The start time is set exactly while the source is in g_silentPlaying, so the two are cleared
  // together.
  if (startedAt_ >= 0) {
    startedAt_ = -1;
    g_silentPlaying.erase(std::remove(g_silentPlaying.begin(), g_silentPlaying.end(), this), g_silentPlaying.end());
  }
  g_waiting.erase(std::remove(g_waiting.begin(), g_waiting.end(), this), g_waiting.end());
  playing_ = false;
}

// playing_ stays true after a one-shot runs out, so the answer comes from the mixer or the clock.
// On the silent back-end a 2 second clip started at 10 reports playing until 12, and a looping one
// until it is stopped.
bool AudioSource::isPlaying() const {
  if (!playing_ || !clip) return false;
  if (channel_ >= 0) {
    if (g_backend != Audio::Backend::Device || channel_ >= static_cast<int>(g_owner.size()) ||
        g_owner[channel_] != this)
      return false;
    return Mix_Playing(channel_) != 0;
  }
  if (startedAt_ >= 0) return loop || Time::unscaledTime() - startedAt_ < clip->length;
  return false;
}

float AudioSource::clipLength() const { return clip ? clip->length : 0.f; }

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace eng
