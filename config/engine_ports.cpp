/*
 * Gives the game one current port each for camera, sound and haptics, and implements the defaults
 * that pass calls on to the engine. Each port lives in a slot that starts with its default;
 * Current() hands out a reference to it and Install() replaces it. Camera calls go to the live
 * game camera, or to a fixed reference camera while there is none. Sounds play through audio
 * sources added to game objects, and a separate component can remove a source when its time is up.
 */
#include "config/engine_ports.h"

#include "config/game_config.h"
#include "platform/audio/audio.h"
#include "platform/core/time.h"
#include "platform/device/haptics.h"
#include "platform/render/camera.h"
#include "platform/window/screen.h"

namespace {
std::unique_ptr<CameraPort>& CameraSlot() {
  // Built on the first call, so the slot is ready whatever order static objects are initialised
  // in.
  static std::unique_ptr<CameraPort> p = std::make_unique<MainCameraPort>();
  return p;
}
std::unique_ptr<SoundPort>& SoundSlot() {
  static std::unique_ptr<SoundPort> p = std::make_unique<AudioSourcePort>();
  return p;
}
std::unique_ptr<HapticsPort>& HapticsSlot() {
  static std::unique_ptr<HapticsPort> p = std::make_unique<DeviceHaptics>();
  return p;
}
}  // namespace

CameraPort& CameraPort::Current() { return *CameraSlot(); }
void CameraPort::Install(std::unique_ptr<CameraPort> port) {
  // A null port brings the default back, so the slot is not left empty. The previous port is
  // destroyed here, so a reference kept from an earlier Current() must not be used afterwards.
  CameraSlot() = port ? std::move(port) : std::make_unique<MainCameraPort>();
}

eng::Vec3 ReferenceCamera::ScreenToWorldPoint(eng::Vec3 screen) const {
  const float aspect = kReferenceWidth / kReferenceHeight;
  // Maps 0 to kReferenceWidth onto -1 to 1. The screen's centre thus lands on the camera position,
  // and its right edge lies size * aspect away from it.
  const float nx = screen.x / kReferenceWidth * 2.f - 1.f;
  const float ny = screen.y / kReferenceHeight * 2.f - 1.f;
  return {position.x + nx * size * aspect, position.y + ny * size, position.z + screen.z};
}

namespace {
// Looked up again on each call, as the camera can appear or go between calls. May return null,
// which the callers must check.
eng::Camera* GameCamera() {
  if (GameConfig::Instance && GameConfig::Instance->MainCamera) return GameConfig::Instance->MainCamera.get();
  return eng::Camera::main();
}
}  // namespace

void MainCameraPort::SetOrthographicSize(float halfHeight) {
  // The size goes to one of the two only; a size set on the fallback is not carried over to a
  // camera that appears later.
  if (eng::Camera* c = GameCamera())
    c->orthographicSize = halfHeight;
  else
    fallback_.SetOrthographicSize(halfHeight);
}

float MainCameraPort::OrthographicSize() const {
  eng::Camera* c = GameCamera();
  return c ? c->orthographicSize : fallback_.OrthographicSize();
}

eng::Vec2 MainCameraPort::ScreenSize() const {
  // Uses the same choice as ScreenToWorldPoint, so screen sizes and converted points refer to the
  // same screen.
  if (!GameCamera()) return fallback_.ScreenSize();
  return {eng::Screen::width(), eng::Screen::height()};
}

eng::Vec3 MainCameraPort::ScreenToWorldPoint(eng::Vec3 screen) const {
  eng::Camera* c = GameCamera();
  return c ? c->ScreenToWorldPoint(screen) : fallback_.ScreenToWorldPoint(screen);
}

SoundPort& SoundPort::Current() { return *SoundSlot(); }
void SoundPort::Install(std::unique_ptr<SoundPort> port) {
  SoundSlot() = port ? std::move(port) : std::make_unique<AudioSourcePort>();
}

eng::Component* AudioSourcePort::StartSource(eng::GameObject* obj, std::shared_ptr<eng::SoundClip> clip, float volume,
                                             bool loop) {
  auto* s = obj->AddComponent<eng::AudioSource>();
  s->SetVolume(volume);
  s->clip = std::move(clip);
  s->loop = loop;
  // Started last, once volume, clip and loop are set.
  s->Play();
  return s;
}

void AudioSourcePort::SetMasterVolume(float volume) { eng::Audio::SetMasterVolume(volume); }
float AudioSourcePort::MasterVolume() const { return eng::Audio::MasterVolume(); }

void SoundSourceExpiry::Update() {
  // The source may already have gone by another way; then only this component is left to remove.
  if (!source) {
    Destroy(this);
    return;
  }
  seconds -= eng::Time::deltaTime();
  if (seconds <= 0.f) {
    Destroy(source.get());
    Destroy(this);
  }
}

HapticsPort& HapticsPort::Current() { return *HapticsSlot(); }
void HapticsPort::Install(std::unique_ptr<HapticsPort> port) {
  HapticsSlot() = port ? std::move(port) : std::make_unique<DeviceHaptics>();
}

void DeviceHaptics::Play(ShakeKind kind) {
  // There is no default branch: a value outside the listed kinds plays nothing.
  switch (kind) {
    case ShakeKind::Default: eng::Haptics::DeviceVibrate(); break;
    case ShakeKind::Vibrate: eng::Haptics::Vibrate(); break;
    case ShakeKind::Selection: eng::Haptics::Play(eng::HapticPreset::Selection); break;
    case ShakeKind::Success: eng::Haptics::Play(eng::HapticPreset::Success); break;
    case ShakeKind::Warning: eng::Haptics::Play(eng::HapticPreset::Warning); break;
    case ShakeKind::Failure: eng::Haptics::Play(eng::HapticPreset::Failure); break;
    case ShakeKind::LightImpact: eng::Haptics::Play(eng::HapticPreset::LightImpact); break;
    case ShakeKind::MediumImpact: eng::Haptics::Play(eng::HapticPreset::MediumImpact); break;
    case ShakeKind::HeavyImpact: eng::Haptics::Play(eng::HapticPreset::HeavyImpact); break;
  }
}
