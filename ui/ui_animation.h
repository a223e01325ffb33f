#pragma once
// One preset entrance or emphasis animation for an interface element: a slide in from a side (the
// vertical ones overshoot their place by 50 reference pixels and come back), a zoom in or out, a
// pulse, a turn, a swing, a fade out or a panel turned in. It moves by speeds per frame that grow
// per second, not by durations, and it replays from its start pose every time its element becomes
// active, so opening a screen replays the animations of its elements. Each element's settings are
// made where the screen is laid out; the game's code never drives it.
//
// Positions are the element's anchored position (reference pixels), angles its local angles in
// degrees read back in the range 0 to 360, scales its local scale.
#include <cstdint>

#include "platform/core/math.h"
#include "platform/scene/scene.h"

namespace eng {
class Graphic;
class RectTransform;
}  // namespace eng

class UIAnimation : public eng::Component {
  ENG_COMPONENT(UIAnimation)

 public:
  enum class AnimationType : int32_t {
    None = 0,
    MoveLeftIn = 1,    // slide in from the left
    MoveRightIn = 2,   // slide in from the right
    MoveTopIn = 3,     // slide in from above, 50 below its place and back
    MoveBottomIn = 4,  // slide in from below, 50 above its place and back
    ZoomIn = 5,        // grow from nothing to scale 1
    ZoomOut = 6,       // shrink to nothing
    Bounce = 7,        // pulse up to bouncesize and back to 1, bouncecount times
    RotateZ = 8,       // one full turn
    Forward = 9,       // nothing
    Alpha = 10,        // fade out
    Gravity = 11,      // nothing
    RotateY = 12,      // nothing
    MoveX = 13,        // slide right until x equals the element's width
    RotatePPZ = 14,    // swing back and forth rotatecount times
    Bubble = 15,       // nothing
    RotateIn = 16,     // turn `panel` in from upside down
  };
  enum class AnimationState : int32_t { Start = 0, Play = 1, Bounce = 2, Ended = 3 };

  // How far the vertical slides pass their place before they settle (reference pixels).
  static constexpr float kOvershoot = 50.f;

  // ---- Settings
  AnimationType animtype = AnimationType::MoveLeftIn;
  float movespeed = 50.f;  // reference pixels per frame
  float addspeed = 0;      // growth of movespeed per second
  float rotateangle = 0;   // swing amplitude in degrees (RotatePPZ)
  int rotatecount = 0;     // swings (RotatePPZ)
  float rotatespeed = 0;   // degrees per frame
  float rotateaddspeed = 0;
  float bouncesize = 0;   // the largest scale of a pulse
  int bouncecount = 0;    // pulses
  float bouncespeed = 0;  // scale per frame
  float bounceaddspeed = 0;
  float scalespeed = 0;  // scale per frame (ZoomIn, ZoomOut)
  float scaleaddspeed = 0;
  float alphspeed = 0;  // alpha per frame (Alpha)
  float alphaddspeed = 0;
  eng::Ref<eng::GameObject> panel;  // what RotateIn turns
  eng::Ref<eng::GameObject> swing;  // shown while RotateIn runs, hidden at its end
  bool isloop = false;              // replay each time the preset ends
  bool isgoandback = false;         // kept for the layouts; nothing reads it
  bool autoPlay = false;            // start whenever the element becomes active

  // ---- Run-time state
  eng::Ref<eng::RectTransform> recttransform;
  eng::Ref<eng::Graphic> colorobj;  // the element's picture, else its text (what Alpha fades)
  float srcposx = 0, srcposy = 0;   // resting anchored position
  float srcrectw = 0, srcrecth = 0;
  float srcscalex = 1, srcscaley = 1, srcscalez = 1;
  float srcrotatex = 0, srcrotatey = 0, srcrotatez = 0;
  eng::Color srccolor{};
  float startposx = 0, startposy = 0;
  // The configured speeds, put back at every start (running makes them grow).
  float _mvoespeed = 0, _rotatespeed = 0, _alphspeed = 0, _scalespeed = 0, _bouncespeed = 0;
  int _bouncestep = 0;    // the overshoot after a slide: 0 out, 1 back, 2 done
  int bounncstep = 0;     // Bounce: 0 growing, 1 shrinking
  int bounceiter = 0;     // Bounce: pulses done
  int rotateppzstep = 0;  // RotatePPZ: 0 forwards, 1 backwards
  int rotateppziter = 0;  // RotatePPZ: swings done
  AnimationState state = AnimationState::Start;
  bool isstart = false;     // a preset is running
  bool isplaydone = false;  // the last run has finished
  bool _initdata = false;   // the resting values are recorded

  // Puts preset `t` on an element so that it plays each time the element is shown. Add it once the
  // element is laid out and before it is first shown: the place and size it has when first shown are
  // where it rests.
  static UIAnimation* Add(eng::GameObject* element, AnimationType t);

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  // Starts the preset from the pose the element has now.
  void StartPlay();
  // Switches to preset `t` and applies its start pose (and starts it when autoPlay is set).
  void SetAnimData(AnimationType t);
  bool GetAnimIsDone() const { return isplaydone; }

 private:
  void InitData();
  // The start pose of the preset, then the start itself when autoPlay is set.
  void ResetPose();
  // One frame of the preset; true when the run is over.
  bool Step();

  AnimationState OnMoveLeftIn();
  AnimationState OnMoveRightIn();
  AnimationState OnMoveTopIn();
  AnimationState OnMoveBottomIn();
  // The overshoot after a slide; true once it has settled.
  bool OnBounceLeftIn();
  bool OnBounceRightIn();
  bool OnBounceTopIn();
  bool OnBounceBottomIn();
  AnimationState OnZoomIn();
  AnimationState OnZoomOut();
  AnimationState OnBounce();
  AnimationState OnRotateZ();
  AnimationState OnAlpha();
  AnimationState OnMoveX();
  AnimationState OnRotatePPZ();
  AnimationState OnRotateIn();

  // A run whose speed is not positive and does not grow, short of its limit, can never reach its
  // end: it is put in its final pose and finishes, with one log line per component.
  bool NeverEnds() const;
  void FinishStuck();
  void Warn(const char* what);

  eng::Vec2 Pos() const;
  void SetPos(eng::Vec2 p);
  // The element's (or panel's) z angle in degrees, 0 to 360.
  static float AngleZ(const eng::Transform& t);
  float Grow(float& speed, float growth);
  AnimationState Slide(int axis, float dir);
  bool Overshoot(int axis, float dir, float past);

  bool warned_ = false;
};
