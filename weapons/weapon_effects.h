#pragma once
// Three small helpers of the weapons: the muzzle flash that hides itself, the camera shake of the
// nuclear bomb's blast, and an object that follows the finger through its physics body.
#include "platform/core/math.h"
#include "platform/scene/scene.h"

// Hides its own object ShowTime seconds after it was shown.
class Muzzle_Anim_Time : public eng::Component {
  ENG_COMPONENT(Muzzle_Anim_Time)

 public:
  float ShowTime = 0.5f;
  float time = 0;
  bool isShow = false;

  void OnEnable() override;
  void Update() override { OnUpdate_Show(); }
  void OnUpdate_Show();
};

// Shakes the view by jittering the camera's viewport rectangle.
class ShakeCamera : public eng::Component {
  ENG_COMPONENT(ShakeCamera)

 public:
  static inline ShakeCamera* instance = nullptr;

  float shakeLevel = 3;
  float shakeFps = 45;
  bool isshakeCamera = false;
  float fps = 45;
  float shakeTime = 0;
  float frameTime = 0;
  float shakeDelta = 0.005f;
  eng::Ref<eng::GameObject> cameraObject;  // the camera's object (this object when unset)

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  // A shake of `time` seconds; a shake already running starts again with the new time.
  void Init(float time);
  // The camera shaker: the one in the scene, else one put on the main camera now (null without a
  // camera).
  static ShakeCamera* Main();

 private:
  eng::GameObject* Camera() const { return cameraObject ? cameraObject.get() : gameObject(); }
};

// Makes followed follow the finger through its physics body.
class ObjMove : public eng::Component {
  ENG_COMPONENT(ObjMove)

 public:
  eng::Ref<eng::GameObject> followed;
  eng::Vec2 mouseStartPos{}, mouseEndPos{};
  eng::Vec2 startPos{}, endPos{};

  void Update() override { FollowPointer(); }
  void FollowPointer();
};
