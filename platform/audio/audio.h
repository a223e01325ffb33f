#pragma once
// Sound on SDL2_mixer: audio sources on scene objects and one master volume. When no audio device
// opens, a silent back-end takes over (one log line): sources keep their state and report playing for
// their clip's length, so the game plays on exactly as it would with sound.
#include <memory>
#include <string>

#include "platform/resources/resources.h"
#include "platform/scene/scene.h"

namespace eng {

class AudioSource;

class Audio {
 public:
  enum class Backend { Closed, Device, Silent };
  // Opens the mixer on the audio device; `tryDevice` false goes straight to the silent back-end
  // (headless runs). Returns true when a device plays.
  static bool Open(bool tryDevice = true);
  static void Close();
  static Backend backend();
  static bool IsSilent() { return backend() != Backend::Device; }

  // 0..1, applied to every source.
  static void SetMasterVolume(float volume);
  static float MasterVolume();
  // A mute on top of the master volume (the pause while the window is left uses it).
  static void SetMuted(bool muted);
  static bool IsMuted();
  // Master volume with the mute applied.
  static float EffectiveMaster();
  // Sources playing right now.
  static int PlayingCount();

 private:
  friend class AudioSource;
  static void Forget(AudioSource* s);
};

// A sound player on an object: a clip, a volume, looping, play and stop. Disabling or destroying the
// source stops it.
class AudioSource : public Component {
  ENG_COMPONENT(AudioSource)
 public:
  AudioSource() = default;
  AudioSource(const AudioSource& o);
  ~AudioSource() override;

  std::shared_ptr<SoundClip> clip;
  bool loop = false;
  bool playOnAwake = false;  // plays each time the source is enabled

  float volume() const { return volume_; }
  void SetVolume(float v);
  void Play();
  void Stop();
  bool isPlaying() const;
  // The clip's length in seconds (0 without a clip).
  float clipLength() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Audio;
  void ApplyVolume();
  float volume_ = 1.f;
  int channel_ = -1;       // device back-end
  double startedAt_ = -1;  // silent back-end: unscaled time of Play, -1 when stopped
  bool playing_ = false;
};

}  // namespace eng
