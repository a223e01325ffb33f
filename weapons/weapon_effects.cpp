/*
 * Holds three independent helpers, each driven by its own Update. The muzzle flash starts its
 * countdown whenever its object is enabled and ends by switching that object off, so showing it
 * again rearms it. The shaker idles until Init sets its time, then shifts the viewport at a
 * limited rate. The follower passes the pointer's position to a physics body.
 */
#include "weapons/weapon_effects.h"

#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "weapons/weapon_view.h"

// -------------------------------------------------------------------------------------- muzzle flash

void Muzzle_Anim_Time::OnEnable() {
  isShow = true;
  time = ShowTime;
}

void Muzzle_Anim_Time::OnUpdate_Show() {
  if (!isShow) return;
  if (time <= 0) {
    isShow = false;
    gameObject()->SetActive(false);
  } else {
    time -= eng::Time::deltaTime();
  }
}

// -------------------------------------------------------------------------------------- camera shake

void ShakeCamera::Awake() { instance = this; }

void ShakeCamera::OnDestroy() {
  // Only the registered shaker clears the pointer, so destroying an older one does not unregister
  // its successor.
  if (instance == this) instance = nullptr;
}

ShakeCamera* ShakeCamera::Main() {
  if (instance) return instance;
  eng::Camera* cam = eng::Camera::main();
  return cam ? cam->gameObject()->AddComponent<ShakeCamera>() : nullptr;
}

void ShakeCamera::Init(float _time) {
  shakeTime = _time;
  isshakeCamera = true;
  fps = shakeFps;
  // Starting above one frame at the default rate (1/45 is about 0.022) makes the first update
  // jitter at once.
  frameTime = 0.03f;
  shakeDelta = 0.005f;
}

void ShakeCamera::Update() {
  if (!isshakeCamera || shakeTime <= 0) return;
  const float dt = eng::Time::deltaTime();
  shakeTime -= dt;
  if (shakeTime <= 0) {
    // The full rectangle is restored here, or the view would stay at its last offset.
    weapon_view::SetViewport(Camera(), 0, 0, 1, 1);
    isshakeCamera = false;
    return;
  }
  frameTime += dt;
  if (frameTime > 1.f / fps) {
    frameTime = 0;
    const float r1 = eng::Random::Range(0.f, 1.f);
    const float r2 = eng::Random::Range(0.f, 1.f);
    // With level 3 and delta 0.005, each offset falls between -0.005 and 0.01.
    weapon_view::SetViewport(Camera(), shakeDelta * (shakeLevel * r1 - 1), shakeDelta * (shakeLevel * r2 - 1), 1, 1);
  }
}

// -------------------------------------------------------------------------------------- drag-follow

void ObjMove::FollowPointer() {
  if (!followed) return;
  const weapon_view::Pointer p = weapon_view::ReadPointer();
  if (p.down) {
    mouseStartPos = mouseEndPos = p.world.xy();
    startPos = endPos = followed->transform().position().xy();
  }
  if (p.held) {
    mouseEndPos = p.world.xy();
    if (auto* rb = followed->GetComponent<eng::Rigidbody2D>()) rb->MovePosition(mouseEndPos);
  }
}
