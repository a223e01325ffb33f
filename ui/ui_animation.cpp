/*
 * Update calls Step once a frame while isstart is set; Step picks the handler for animtype, and
 * that handler moves the pose and sets state to Ended at its limit. The four side slides then pass
 * through Overshoot before the run counts as done. Grow changes the speed fields while a run goes
 * on, so StartPlay puts back the copies that InitData took. InitData therefore has to come before
 * the first ResetPose or StartPlay: otherwise the speeds become 0. A run that can no longer reach
 * its limit is found by NeverEnds and closed by FinishStuck.
 */
#include "ui/ui_animation.h"

#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_text.h"

using eng::Vec2;
using eng::Vec3;
using Type = UIAnimation::AnimationType;
using State = UIAnimation::AnimationState;

namespace {

bool IsSlide(Type t) {
  return t == Type::MoveLeftIn || t == Type::MoveRightIn || t == Type::MoveTopIn || t == Type::MoveBottomIn;
}

const char* PresetName(Type t) {
  switch (t) {
    case Type::None: return "None";
    case Type::MoveLeftIn: return "MoveLeftIn";
    case Type::MoveRightIn: return "MoveRightIn";
    case Type::MoveTopIn: return "MoveTopIn";
    case Type::MoveBottomIn: return "MoveBottomIn";
    case Type::ZoomIn: return "ZoomIn";
    case Type::ZoomOut: return "ZoomOut";
    case Type::Bounce: return "Bounce";
    case Type::RotateZ: return "RotateZ";
    case Type::Forward: return "Forward";
    case Type::Alpha: return "Alpha";
    case Type::Gravity: return "Gravity";
    case Type::RotateY: return "RotateY";
    case Type::MoveX: return "MoveX";
    case Type::RotatePPZ: return "RotatePPZ";
    case Type::Bubble: return "Bubble";
    case Type::RotateIn: return "RotateIn";
  }
  return "unknown";
}

}  // namespace

// ------------------------------------------------------------------------------------- set-up

UIAnimation* UIAnimation::Add(eng::GameObject* element, AnimationType t) {
  auto* a = element->AddComponent<UIAnimation>();
  a->animtype = t;
  a->autoPlay = true;
  return a;
}

// The resting values have to be recorded before ResetPose moves the element, or its start pose
// would be taken for its place of rest.
void UIAnimation::Awake() {
  if (!_initdata) InitData();
}

void UIAnimation::InitData() {
  recttransform = GetComponent<eng::RectTransform>();
  if (eng::RectTransform* rt = recttransform.get()) {
    Vec2 size = rt->size();
    srcrectw = size.x;
    srcrecth = size.y;
    Vec2 p = rt->anchoredPosition();
    srcposx = p.x;
    srcposy = p.y;
  }
  const eng::Transform& t = transform();
  Vec3 s = t.localScale();
  srcscalex = s.x;
  srcscaley = s.y;
  srcscalez = s.z;
  Vec3 e = t.localEulerAngles();
  srcrotatex = e.x;
  srcrotatey = e.y;
  srcrotatez = e.z;
  eng::Graphic* g = GetComponent<eng::Image>();
  if (!g) g = GetComponent<eng::Text>();
  colorobj = g;
  if (g) srccolor = g->color;
  // A speed field changed after this point lasts only until the next StartPlay, which overwrites
  // it with the copy taken here. The growth fields have no copy and can be changed at any time.
  _mvoespeed = movespeed;
  _rotatespeed = rotatespeed;
  _alphspeed = alphspeed;
  _scalespeed = scalespeed;
  _bouncespeed = bouncespeed;
  _bouncestep = 0;
  SetEnabled(true);
  _initdata = true;
}

void UIAnimation::OnEnable() { ResetPose(); }

// With autoPlay off this only poses the element: state and isstart keep their values, so StartPlay
// has to follow for a fresh run.
void UIAnimation::SetAnimData(AnimationType t) {
  animtype = t;
  ResetPose();
}

void UIAnimation::ResetPose() {
  switch (animtype) {
    case Type::MoveLeftIn:
    case Type::MoveX:
      // The start lies one element width to the left of the resting place: with rest x 100 and
      // width 300 it is -200.
      startposx = srcposx - srcrectw;
      SetPos({startposx, srcposy});
      break;
    case Type::MoveRightIn:
      startposx = srcposx + srcrectw;
      SetPos({startposx, srcposy});
      break;
    case Type::MoveTopIn:
      startposy = srcposy + srcrecth;
      SetPos({srcposx, startposy});
      break;
    case Type::MoveBottomIn:
      startposy = srcposy - srcrecth;
      SetPos({srcposx, startposy});
      break;
    case Type::ZoomIn: transform().SetLocalScale(Vec3{0, 0, 0}); break;
    case Type::ZoomOut: transform().SetLocalScale(Vec3{srcscalex, srcscaley, srcscalez}); break;
    // Only the counters are reset. The scale is left alone, so the first pulse grows from whatever
    // scale the element has.
    case Type::Bounce:
      bounncstep = 0;
      bounceiter = 0;
      break;
    case Type::RotateZ: transform().SetLocalEulerAngles({0, 0, 0}); break;
    case Type::Alpha:
      // Full alpha is written as 255 over a channel whose full value is 1: the element shows fully
      // opaque until the fade has brought the alpha below 1.
      if (eng::Graphic* g = colorobj.get()) g->color.a = 255.f;
      break;
    case Type::RotatePPZ:
      transform().SetLocalEulerAngles({0, 0, 0});
      rotateppzstep = 0;
      rotateppziter = 0;
      break;
    case Type::RotateIn:
      if (swing) swing->SetActive(true);
      if (panel)
        panel->transform().SetLocalEulerAngles({0, 0, -180});
      else
        Warn("has no panel to turn");
      break;
    default: break;
  }
  // The run still finishes without a rectangle: SetPos does nothing and the slide handlers report
  // Ended on their first call.
  if (IsSlide(animtype) || animtype == Type::MoveX)
    if (!recttransform) Warn("is not on an interface element, so it cannot slide");
  if (autoPlay) StartPlay();
}

// Resets the overshoot phase and the run flags, but not the pose or the pulse and swing counts,
// which ResetPose clears. Started again without ResetPose, a finished Bounce or RotatePPZ finds
// its count already full and ends after one frame.
void UIAnimation::StartPlay() {
  _bouncestep = 0;
  isplaydone = false;
  isstart = true;
  movespeed = _mvoespeed;
  rotatespeed = _rotatespeed;
  alphspeed = _alphspeed;
  scalespeed = _scalespeed;
  bouncespeed = _bouncespeed;
  state = State::Play;
}

// ------------------------------------------------------------------------------------- frames

void UIAnimation::Update() {
  if (isstart) {
    bool finished = Step();
    isplaydone = finished;
    isstart = !finished;
  } else if (isloop) {
    // The restart takes a frame of its own, and movement begins on the next one. StartPlay is
    // called here as well because ResetPose starts the run only with autoPlay set. As nothing but
    // isstart is tested before this, isloop alone also sets off the first run.
    ResetPose();
    StartPlay();
  }
}

bool UIAnimation::Step() {
  bool done = false;
  switch (animtype) {
    // The overshoot begins in the same frame in which the slide arrives. On later frames the slide
    // handler returns Ended at once, because state is no longer Play, and only the overshoot moves
    // the element.
    case Type::MoveLeftIn: done = OnMoveLeftIn() == State::Ended && OnBounceLeftIn(); break;
    case Type::MoveRightIn: done = OnMoveRightIn() == State::Ended && OnBounceRightIn(); break;
    case Type::MoveTopIn: done = OnMoveTopIn() == State::Ended && OnBounceTopIn(); break;
    case Type::MoveBottomIn: done = OnMoveBottomIn() == State::Ended && OnBounceBottomIn(); break;
    case Type::ZoomIn: done = OnZoomIn() == State::Ended; break;
    case Type::ZoomOut: done = OnZoomOut() == State::Ended; break;
    case Type::Bounce: done = OnBounce() == State::Ended; break;
    case Type::RotateZ: done = OnRotateZ() == State::Ended; break;
    case Type::Alpha: done = OnAlpha() == State::Ended; break;
    case Type::MoveX: done = OnMoveX() == State::Ended; break;
    case Type::RotatePPZ: done = OnRotatePPZ() == State::Ended; break;
    case Type::RotateIn: done = OnRotateIn() == State::Ended; break;
    default:
      // Nothing moves; the run stays open until something marks it done.
      return isplaydone;
  }
  // Tested after the handler, so a run that reached its limit in this very frame is not taken for
  // a stuck one.
  if (!done && NeverEnds()) {
    FinishStuck();
    done = true;
  }
  return done;
}

// Returns the speed from before the growth, so the first frame moves by the configured value. With
// speed 50, growth 60 and a frame of 0.1 s it returns 50 and leaves 56 for the next frame.
float UIAnimation::Grow(float& speed, float growth) {
  float used = speed;
  speed += growth * eng::Time::deltaTime();
  return used;
}

// Slides: the element travels towards its resting place; arriving ends the slide. `axis` 0 is
// across, 1 up and down; `dir` is the sign of the travel.

State UIAnimation::Slide(int axis, float dir) {
  if (state != State::Play) return state;
  if (!recttransform) return state = State::Ended;
  Vec2 p = Pos();
  float& v = axis == 0 ? p.x : p.y;
  const float rest = axis == 0 ? srcposx : srcposy;
  v += dir * Grow(movespeed, addspeed);
  // Multiplying by dir lets one test serve both directions. With rest 100 and dir -1, a step of 50
  // from 120 gives 70; (70 - 100) * -1 = 30 is not negative, so the element has arrived and is put
  // back on exactly 100.
  if ((v - rest) * dir >= 0) {
    v = rest;
    state = State::Ended;
  }
  SetPos(p);
  return state;
}

// Each sign has to point from the start pose set in ResetPose towards the resting place. With the
// opposite sign the arrival test would already hold on the first frame and the element would jump
// to its place.
State UIAnimation::OnMoveLeftIn() { return Slide(0, 1); }
State UIAnimation::OnMoveRightIn() { return Slide(0, -1); }
State UIAnimation::OnMoveTopIn() { return Slide(1, -1); }
State UIAnimation::OnMoveBottomIn() { return Slide(1, 1); }

// Overshoots: on `past` beyond the place in the slide's direction (the horizontal ones have no room
// to pass it), back, then settled on the next frame. The speed keeps growing and is used at a third.

bool UIAnimation::Overshoot(int axis, float dir, float past) {
  if (!recttransform || _bouncestep >= 2) return true;
  Vec2 p = Pos();
  float& v = axis == 0 ? p.x : p.y;
  const float rest = axis == 0 ? srcposx : srcposy;
  const float d = _bouncestep == 0 ? dir : -dir;
  // From above with a steady movespeed of 60, each step is 20: the element is 20, then 40 below
  // its place, is held at 50 on the third frame, and is back three frames later. With past at 0
  // both targets are the resting place, so each phase takes one frame.
  const float target = _bouncestep == 0 ? rest + dir * past : rest;
  v += d * Grow(movespeed, addspeed) / 3.f;
  if ((v - target) * d >= 0) {
    v = target;
    ++_bouncestep;
  }
  SetPos(p);
  return false;
}

bool UIAnimation::OnBounceLeftIn() { return Overshoot(0, 1, 0); }
bool UIAnimation::OnBounceRightIn() { return Overshoot(0, -1, 0); }
bool UIAnimation::OnBounceTopIn() { return Overshoot(1, -1, kOvershoot); }
bool UIAnimation::OnBounceBottomIn() { return Overshoot(1, 1, kOvershoot); }

// Sizes.

State UIAnimation::OnZoomIn() {
  if (state != State::Play) return state;
  float s = Grow(scalespeed, scaleaddspeed);
  Vec3 scale = transform().localScale() + Vec3{s, s, s};
  // The x scale decides for all three axes, and the end is scale 1 whatever srcscalex holds. At a
  // steady 0.3 per frame the scale goes 0.3, 0.6, 0.9 and is then cut from 1.2 to 1.
  if (scale.x >= 1.f) {
    scale = Vec3::one();
    state = State::Ended;
  }
  transform().SetLocalScale(scale);
  return state;
}

State UIAnimation::OnZoomOut() {
  if (state != State::Play) return state;
  float s = Grow(scalespeed, scaleaddspeed);
  Vec3 scale = transform().localScale() - Vec3{s, s, s};
  if (scale.x <= 0.f) {
    scale = Vec3{0, 0, 0};
    state = State::Ended;
  }
  transform().SetLocalScale(scale);
  return state;
}

State UIAnimation::OnBounce() {
  if (state != State::Play) return state;
  float s = Grow(bouncespeed, bounceaddspeed);
  Vec3 scale = transform().localScale();
  // A pulse counts once the scale is back at 1. With bouncesize 1.25 and a steady 0.1 per frame,
  // it goes from 1 to 1.1, 1.2 and 1.25, then to 1.15, 1.05 and 1: six frames for one pulse.
  if (bounncstep == 0) {
    scale += Vec3{s, s, s};
    if (scale.x >= bouncesize) {
      scale = Vec3{bouncesize, bouncesize, bouncesize};
      bounncstep = 1;
    }
  } else {
    scale -= Vec3{s, s, s};
    if (scale.x <= 1.f) {
      scale = Vec3::one();
      bounncstep = 0;
      ++bounceiter;
    }
  }
  transform().SetLocalScale(scale);
  if (bounceiter >= bouncecount) state = State::Ended;
  return state;
}

// Turns.

float UIAnimation::AngleZ(const eng::Transform& t) {
  // fmod keeps the sign of its input, hence the correction below: -180 becomes 180, which lets
  // OnRotateIn count down from there to 0.
  float z = std::fmod(t.localEulerAngles().z, 360.f);
  if (z < 0) z += 360.f;
  return z;
}

State UIAnimation::OnRotateZ() {
  if (state != State::Play) return state;
  float z = AngleZ(transform()) + Grow(rotatespeed, rotateaddspeed);
  // The limit is tested on the sum before it is written. Once written, an angle past 360 would be
  // read back as a small one and the turn would go round again.
  if (z >= 360.f) {
    transform().SetLocalEulerAngles({0, 0, 0});
    state = State::Ended;
  } else {
    Vec3 e = transform().localEulerAngles();
    transform().SetLocalEulerAngles({e.x, e.y, z});
  }
  return state;
}

State UIAnimation::OnRotatePPZ() {
  if (state != State::Play) return state;
  float s = Grow(rotatespeed, rotateaddspeed);
  float z = AngleZ(transform());
  if (rotateppzstep == 0) {
    z += s;
    if (z >= rotateangle) {
      z = rotateangle;
      rotateppzstep = 1;
    }
  } else {
    // Read back in 0..360, the angle just past the forward limit is already far below the
    // backward one, so from here on each half-swing takes a single frame.
    z -= s;
    // With rotateangle 10 and a steady 4 per frame the angles are 4, 8, 10; then 10 - 4 = 6 is
    // below 350, so the angle becomes 350 and one swing is counted. The next frame gives 354,
    // which is past 10, so it goes straight back to 10.
    if (z <= 360.f - rotateangle) {
      z = 360.f - rotateangle;
      rotateppzstep = 0;
      ++rotateppziter;
    }
  }
  Vec3 e = transform().localEulerAngles();
  transform().SetLocalEulerAngles({e.x, e.y, z});
  // The last swing ends at the backward limit, so the element is turned upright here. With
  // rotatecount 0 this already happens on the first frame.
  if (rotateppziter >= rotatecount) {
    transform().SetLocalEulerAngles({0, 0, 0});
    state = State::Ended;
  }
  return state;
}

State UIAnimation::OnRotateIn() {
  if (state != State::Play) return state;
  // Without a panel there is nothing to turn, but swing was shown by ResetPose and has to be
  // hidden on this way out too.
  if (!panel) {
    if (swing) swing->SetActive(false);
    state = State::Ended;
    return state;
  }
  eng::Transform& t = panel->transform();
  float z = AngleZ(t) - Grow(rotatespeed, rotateaddspeed);
  if (z <= 0.f) {
    t.SetLocalEulerAngles({0, 0, 0});
    if (swing) swing->SetActive(false);
    state = State::Ended;
  } else {
    Vec3 e = t.localEulerAngles();
    t.SetLocalEulerAngles({e.x, e.y, z});
  }
  return state;
}

// Colour and the plain slide.

State UIAnimation::OnAlpha() {
  if (state != State::Play) return state;
  eng::Graphic* g = colorobj.get();
  if (!g) {
    state = State::Ended;
    return state;
  }
  // Counting starts at 255, so at a steady 0.5 per frame the run takes 510 frames, and the alpha
  // drops below 1 only in the last two.
  g->color.a -= Grow(alphspeed, alphaddspeed);
  if (g->color.a <= 0.f) {
    g->color.a = 0.f;
    state = State::Ended;
  }
  return state;
}

State UIAnimation::OnMoveX() {
  if (state != State::Play) return state;
  if (!recttransform) {
    state = State::Ended;
    return state;
  }
  Vec2 p = Pos();
  p.x += Grow(movespeed, addspeed);
  // The end is the element's width, not its resting x. With rest x 100 and width 300 it travels
  // from -200 to 300, which is ten frames at 50.
  if (p.x >= srcrectw) {
    p.x = srcrectw;
    state = State::Ended;
  }
  SetPos(p);
  return state;
}

// ------------------------------------------------------------------------------------- stuck runs

bool UIAnimation::NeverEnds() const {
  // Both values matter: a negative speed with positive growth turns round in time and still
  // arrives. A positive speed with negative growth passes at first and is caught on the frame in
  // which it has dropped to 0 or below, since Step asks again on each unfinished frame.
  auto still = [](float speed, float growth) { return speed <= 0.f && growth <= 0.f; };
  switch (animtype) {
    case Type::MoveLeftIn:
    case Type::MoveRightIn:
      // Past the slide, each horizontal overshoot phase ends at once.
      return recttransform && state == State::Play && still(movespeed, addspeed);
    case Type::MoveTopIn:
    case Type::MoveBottomIn:
      // A vertical slide still has its 50 pixels to go out and back after state is Ended, so the
      // overshoot phase has to be checked as well.
      return recttransform && (state == State::Play || _bouncestep < 2) && still(movespeed, addspeed);
    case Type::MoveX: return recttransform && still(movespeed, addspeed);
    case Type::ZoomIn:
    case Type::ZoomOut: return still(scalespeed, scaleaddspeed);
    case Type::Bounce: {
      // A phase that has just begun may already be past its limit; it turns on the next frame.
      if (!still(bouncespeed, bounceaddspeed)) return false;
      float x = transform().localScale().x;
      return bounncstep == 0 ? x < bouncesize : x > 1.f;
    }
    case Type::RotateZ:
    case Type::RotateIn: return still(rotatespeed, rotateaddspeed);
    case Type::Alpha: return still(alphspeed, alphaddspeed);
    case Type::RotatePPZ: {
      // A backward speed wraps round through 0..360 and still reaches the limits; only a swing that
      // does not move at all and has not reached its limit stays where it is.
      if (rotatespeed != 0.f || rotateaddspeed != 0.f) return false;
      float z = AngleZ(transform());
      return rotateppzstep == 0 ? z < rotateangle : z > 360.f - rotateangle;
    }
    default: return false;
  }
}

void UIAnimation::FinishStuck() {
  Warn("never ends at its speed; it is put at its end");
  switch (animtype) {
    case Type::MoveLeftIn:
    case Type::MoveRightIn:
    case Type::MoveTopIn:
    case Type::MoveBottomIn: SetPos({srcposx, srcposy}); break;
    case Type::MoveX: SetPos({srcrectw, Pos().y}); break;
    case Type::ZoomIn:
    case Type::Bounce: transform().SetLocalScale(1.f); break;
    case Type::ZoomOut: transform().SetLocalScale(0.f); break;
    case Type::RotateZ:
    case Type::RotatePPZ: transform().SetLocalEulerAngles({0, 0, 0}); break;
    case Type::Alpha:
      if (eng::Graphic* g = colorobj.get()) g->color.a = 0.f;
      break;
    case Type::RotateIn:
      if (panel) panel->transform().SetLocalEulerAngles({0, 0, 0});
      if (swing) swing->SetActive(false);
      break;
    default: break;
  }
  // Marks both the slide and its overshoot as over, matching the final pose set above. A looping
  // element still replays, because StartPlay resets both values.
  _bouncestep = 2;
  state = State::Ended;
}

void UIAnimation::Warn(const char* what) {
  // The first warning silences all later ones of this component, whatever their cause, so a
  // looping run that gets stuck on each replay does not fill the log.
  if (warned_) return;
  warned_ = true;
  eng::Log::Write(std::string("UIAnimation ") + PresetName(animtype) + " on " + gameObject()->Path() + " " + what);
}

// ------------------------------------------------------------------------------------- helpers

Vec2 UIAnimation::Pos() const {
  eng::RectTransform* rt = recttransform.get();
  return rt ? rt->anchoredPosition() : Vec2{};
}

void UIAnimation::SetPos(Vec2 p) {
  if (eng::RectTransform* rt = recttransform.get()) rt->SetAnchoredPosition(p);
}
