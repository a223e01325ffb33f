#pragma once
// The three places where the configuration service meets parts of the engine that the presentation
// layer provides: the main camera, the audio sources and the device's vibration. Each is a small
// interface that a test can replace; by default they reach the renderer's camera, the audio layer's
// sources and the device layer's haptics.
#include <memory>

#include "platform/core/math.h"
#include "platform/resources/resources.h"
#include "platform/scene/scene.h"

// --------------------------------------------------------------------------------------- camera

class CameraPort {
 public:
  // The reference screen the game is laid out for, in pixels.
  static constexpr float kReferenceWidth = 1080.f;
  static constexpr float kReferenceHeight = 1920.f;

  virtual ~CameraPort() = default;
  virtual void SetOrthographicSize(float halfHeight) = 0;
  virtual float OrthographicSize() const = 0;
  // The screen in pixels, origin at the bottom-left corner.
  virtual eng::Vec2 ScreenSize() const = 0;
  // A screen point (pixels, bottom-left origin; z is the distance in front of the camera) in world units.
  virtual eng::Vec3 ScreenToWorldPoint(eng::Vec3 screen) const = 0;

  static CameraPort& Current();
  // Installs another camera (null puts the game's own back).
  static void Install(std::unique_ptr<CameraPort> port);
};

// What a camera at `position` shows of the 9:16 reference screen.
class ReferenceCamera : public CameraPort {
 public:
  eng::Vec3 position{0.f, 0.f, -10.f};
  float size = 5.f;
  void SetOrthographicSize(float halfHeight) override { size = halfHeight; }
  float OrthographicSize() const override { return size; }
  eng::Vec2 ScreenSize() const override { return {kReferenceWidth, kReferenceHeight}; }
  eng::Vec3 ScreenToWorldPoint(eng::Vec3 screen) const override;
};

// The game's camera port: the configuration service's MainCamera when the scene set one, else the
// renderer's main camera (eng::Camera::main()), on the screen the window shows. Without any camera in
// the scene (unit tests, a scene still being built) it answers as the reference camera would.
class MainCameraPort : public CameraPort {
 public:
  void SetOrthographicSize(float halfHeight) override;
  float OrthographicSize() const override;
  eng::Vec2 ScreenSize() const override;
  eng::Vec3 ScreenToWorldPoint(eng::Vec3 screen) const override;

 private:
  ReferenceCamera fallback_;
};

// ---------------------------------------------------------------------------------------- sound

class SoundPort {
 public:
  virtual ~SoundPort() = default;
  // Adds a new source to `obj` that plays `clip` (plays nothing when null) at `volume`, looping or
  // not, and starts it. The source is a component of `obj`: Component::Destroy removes it.
  virtual eng::Component* StartSource(eng::GameObject* obj, std::shared_ptr<eng::SoundClip> clip, float volume,
                                      bool loop) = 0;
  virtual void SetMasterVolume(float volume) = 0;
  virtual float MasterVolume() const = 0;

  static SoundPort& Current();
  static void Install(std::unique_ptr<SoundPort> port);
};

// The game's sound port: sources are the audio layer's eng::AudioSource (which falls back to a silent
// back-end by itself when there is no audio device) and the master volume is eng::Audio's.
class AudioSourcePort : public SoundPort {
 public:
  eng::Component* StartSource(eng::GameObject* obj, std::shared_ptr<eng::SoundClip> clip, float volume,
                              bool loop) override;
  void SetMasterVolume(float volume) override;
  float MasterVolume() const override;
};

// Removes a one-shot source from its object once `seconds` of game time have passed (so it waits
// while game time stands still), then removes itself. Gone early when the source is.
class SoundSourceExpiry : public eng::Component {
  ENG_COMPONENT(SoundSourceExpiry)
 public:
  eng::Ref<eng::Component> source;
  float seconds = 0.f;
  void Update() override;
};

// ------------------------------------------------------------------------------------ vibration

// The game's nine vibrations: the device's default one, a plain vibration and seven presets.
enum class ShakeKind { Default, Vibrate, Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact };

class HapticsPort {
 public:
  virtual ~HapticsPort() = default;
  virtual void Play(ShakeKind kind) = 0;

  static HapticsPort& Current();
  static void Install(std::unique_ptr<HapticsPort> port);
};

// The game's haptics port: the device layer's eng::Haptics (a game controller's rumble on the desktop;
// every request is also kept in its history).
class DeviceHaptics : public HapticsPort {
 public:
  void Play(ShakeKind kind) override;
};
