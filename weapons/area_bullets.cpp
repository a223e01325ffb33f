// The area and special projectiles: yo-yo, fireball, lightning, black hole, air strike, meteor and
// the nuclear bomb.
#include <box2d/box2d.h>

#include <cmath>

#include "config/static_data.h"
#include "config/game_config.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/tween/tween.h"
#include "weapons/bullet_kinds.h"
#include "weapons/weapon_effects.h"
#include "weapons/weapon_field.h"
#include "weapons/weapon_view.h"
#include "weapons/weapon_controller.h"

using eng::GameObject;
using eng::Vec2;
using eng::Vec3;

namespace {

// Scaled by the frame's time, so speeds and growth rates below are per second and do not depend on
// the frame rate.
float Dt() { return eng::Time::deltaTime(); }

// Steps from `from` towards `to` by at most `maxDelta`, landing exactly on `to` when within reach.
Vec3 MoveTowards(Vec3 from, Vec3 to, float maxDelta) {
  const Vec3 d = to - from;
  const float len = d.Length();
  // Hands back `to` itself rather than a computed point, so callers can test arrival with ==. From
  // (0, 0) to (3, 4) the length is 5: a step of 2 gives (1.2, 1.6), a step of 5 or more gives (3,
  // 4). The zero test keeps the division below from dividing by nothing.
  if (len <= maxDelta || len == 0.f) return to;
  return from + d / len * maxDelta;
}

// Degrees in [0, 360).
float Deg360(float deg) {
  // fmod keeps the sign of its input, hence the correction: 725 becomes 5, and -90 stays -90 until
  // 360 is added, giving 270.
  deg = std::fmod(deg, 360.f);
  return deg < 0 ? deg + 360.f : deg;
}

}  // namespace

// -------------------------------------------------------------------------------------------- yo-yo

void YoYo_Bullet::OnLaunch(Vec3 _startPos, Vec3 _endPos, GameObject* parent) {
  // Prepares one throw. moveState then drives Update: 0 flies out to endPos, 1 waits there for
  // standingTime, 2 flies back to startPos, 3 has arrived home, and 4 matches no case and so does
  // nothing.
  if (!m_LineRenderer) m_LineRenderer = weapon_view::FindLine(gameObject());
  if (m_LineRenderer) {
    // World space, because Update feeds the string the world positions of the hand and the yo-yo.
    weapon_view::SetLineWorldSpace(m_LineRenderer.get(), true);
    weapon_view::SetLineCount(m_LineRenderer.get(), 2);
    weapon_view::SetLineColors(m_LineRenderer.get(), eng::Color::Black(), eng::Color::Black());
  }
  moveState = 0;
  stand_time = standingTime;
  ShowPicture(true);
  isStart = isEnd = false;
  startPos = Vec3{_startPos.x, _startPos.y, 0};
  endPos = Vec3{_endPos.x, _endPos.y, 0};
  vec = (endPos - startPos).Normalized();
  distance = Vec3::Distance(startPos, endPos);
  PlaceUnder(parent, startPos);
  colliderSize = start_ColliderSize;
  SetColliderSize(colliderSize);
  SetIsEnabled(true);
  SetIsTrigger(true);
  moveSpeed = speed;
  isStart = true;
}

// Moves through the states one per frame at most, then redraws the string from startPos to
// wherever the yo-yo now is.
void YoYo_Bullet::Update() {
  DestroyIfOffScreen();
  const float dt = Dt();
  switch (moveState) {
    case 0: {
      const Vec3 next = MoveTowards(transform().position(), endPos, moveSpeed * dt);
      transform().SetPosition(next);
      if (next == endPos) moveState = 1;
      break;
    }
    case 1:
      if (stand_time <= 0)
        moveState = 2;
      else
        stand_time -= dt;
      break;
    case 2: {
      const Vec3 next = MoveTowards(transform().position(), startPos, moveSpeed * dt);
      transform().SetPosition(next);
      if (next == startPos) moveState = 3;
      break;
    }
    case 3:
      // Arriving home ends the throw once; after that isEnd keeps state 3 idle until the object is
      // removed.
      if (!isEnd) {
        moveState = 4;
        OnDestroyInit();
      }
      break;
    default: break;
  }
  if (isStart && !isEnd) OnAnim_Rotate();
  if (m_LineRenderer) {
    weapon_view::SetLinePoint(m_LineRenderer.get(), 0, startPos);
    weapon_view::SetLinePoint(m_LineRenderer.get(), 1, transform().position());
  }
}

// Does not end the yo-yo, only cuts the outward trip or the wait short. Repeated calls on the way
// back change nothing, which matters because the off-screen test can call this every frame.
void YoYo_Bullet::OnDestroyBullet() {
  // A spent budget or the screen's edge turns it home.
  if (moveState == 0 || moveState == 1) moveState = 2;
}

// Ends the throw from wherever the yo-yo is, without waiting for it to reach startPos; a second
// call does nothing.
void YoYo_Bullet::AnimComplete() {
  if (isEnd) return;
  moveState = 4;
  OnDestroyInit();
}

void YoYo_Bullet::OnDestroyInit() {
  isEnd = true;
  SetIsEnabled(true);
  // Replaces the 4 set by the callers, so a yo-yo ended away from home keeps flying back while its
  // removal is pending.
  moveState = 2;
  if (WeaponController* w = weapon_field::EquippedWeapon()) w->EndLaunch();
  // The time the rest of the way home takes is passed on as the removal delay: 6 units at speed 12
  // give 0.5 s, and a yo-yo already home gives 0. A speed of 0 would divide by zero, so it also
  // gives 0.
  const float d = Vec3::Distance(transform().position(), startPos);
  EndBehaviour(moveSpeed > 0 ? d / moveSpeed : 0.f);
}

void YoYo_Bullet::OnCollisionEnter2D(const eng::Collision2D& c) {
  if (c.gameObject && c.gameObject->CompareTag(StaticData::Enemy)) Vibration::PlayShakeType(2);
}

// ----------------------------------------------------------------------------------------- fireball

void Flame_Bullet::OnLaunch(Vec3 _startPos, Vec3 _endPos, GameObject* parent) {
  LaunchLobbed(_startPos, _endPos, parent);
  // The collider stays off in flight and is switched on by OnDestroyInit, so the fireball strikes
  // where it ends and not along its path.
  SetIsEnabled(false);
  moveSpeed = speed;
  isStart = true;
}

void Flame_Bullet::Update() {
  DestroyIfOffScreen();
  if (isStart && !isEnd) {
    // The positions before and after the move give the direction of flight, from which the
    // picture's target angle is taken; on landing the target becomes 0.
    pos_1 = transform().position();
    const bool landed = OnUpdate_Move();
    pos_2 = transform().position();
    eulerAngles = NumberForms::Angle360(Vec3::up(), pos_2 - pos_1) - 180.f;
    if (landed) {
      eulerAngles = 0;
      IsDestroyBullet();
    }
  }
  OnAnim_Angles();
}

// Turns the picture towards eulerAngles by at most one step per test. The angle is read again
// before the second test because the first may just have changed it.
void Flame_Bullet::OnAnim_Angles() {
  const float step = Dt() * eulerAnglesSpeed;
  const float z = Deg360(transform().eulerAngles().z);
  if (z > eulerAngles) transform().SetEulerAngles({0, 0, z - step});
  const float z2 = Deg360(transform().eulerAngles().z);
  if (z2 < eulerAngles) transform().SetEulerAngles({0, 0, z2 + step});
}

void Flame_Bullet::OnDestroyBullet() {
  if (!isEnd) OnDestroyInit();
}

// The blast: the picture goes, the collider comes on, and isEnd stops Update from moving the
// fireball again.
void Flame_Bullet::OnDestroyInit() {
  isEnd = true;
  SetIsEnabled(true);
  ShowPicture(false);
  EndBehaviour(0);
}

// ---------------------------------------------------------------------------------------- lightning

void Flash_Bullet::OnLaunch(Vec3 _startPos, Vec3 _endPos, GameObject* parent) {
  isStart = isEnd = false;
  startPos = Vec3{_startPos.x, _startPos.y, 0};
  endPos = Vec3{_endPos.x, _endPos.y, 0};
  // At the origin with no turn of its own, so the bolt's points are world coordinates.
  PlaceUnder(parent, Vec3{});
  transform().SetEulerAngles({0, 0, 0});
  // The bolt's points and collider outline are built before the collider is enabled, and the bolt
  // does not travel: the last call of the launch already ends it, which strikes along the whole
  // line at once.
  CreatFlash_Start();
  SetIsEnabled(true);
  isCompute = true;
  moveSpeed = speed;
  isStart = isMove = true;
  IsDestroyBullet();
}

void Flash_Bullet::CreatFlash_Start() {
  if (!lineRenderer) lineRenderer = weapon_view::FindLine(gameObject());
  if (lineRenderer) {
    weapon_view::SetLineWorldSpace(lineRenderer.get(), false);
    weapon_view::SetLineColors(lineRenderer.get(), StartColor, EndColor);
  }
  // With a positive FrameRate the bolt is redrawn in a new random shape that many times a second;
  // otherwise it is drawn once and keeps its shape.
  if (FrameRate > 0)
    StartCoroutine(IRedraw());
  else
    RenderLightning();
}

eng::Co Flash_Bullet::IRedraw() {
  // The rate is tested before every redraw, so setting FrameRate to 0 ends the loop, and the
  // division below never sees 0.
  while (FrameRate > 0) {
    RenderLightning();
    co_await eng::Wait(1.0 / FrameRate);
  }
}

// Picks new random points between the two ends, draws them and rebuilds the collider from the same
// points, so what is struck matches what is seen.
void Flash_Bullet::RenderLightning() {
  ++redraws_;
  const int n = std::max(NumberOfSegments, 0);
  if (static_cast<int>(posList.size()) != n) posList.resize(n);
  if (lineRenderer && weapon_view::GetLineCount(lineRenderer.get()) != n) {
    weapon_view::SetLineCount(lineRenderer.get(), n);
    vertCount = n;
  }
  if (n >= 2) {
    const Vec3 s = startPos, e = endPos;
    // Each point lies i/n of the way along, shifted by up to Randomness on each axis. With n = 5
    // the points 1 to 3 sit near 1/5, 2/5 and 3/5 of the way; point 4 is overwritten with endPos
    // below.
    for (int i = 1; i < n; ++i) {
      const float a = eng::Random::Range(-Randomness, Randomness);
      const float b = eng::Random::Range(-Randomness, Randomness);
      posList[i] = Vec3{s.x + (e.x - s.x) / n * i + a, s.y + (e.y - s.y) / n * i + b, 0};
    }
  }
  // The ends carry no random shift, so the bolt starts and stops exactly where it was aimed. With
  // a single point, endPos wins.
  if (n >= 1) {
    posList[0] = startPos;
    posList[n - 1] = endPos;
  }
  if (lineRenderer)
    for (int i = 0; i < n; ++i) weapon_view::SetLinePoint(lineRenderer.get(), i, posList[i]);
  CreateColliderLine();
}

// Outlines the bolt as one closed strip, colliderWidth across, with two corners for each point;
// fewer than two points give an empty path. For (0, 0) and (1, 0) at width 0.4 the result is (1,
// -0.2), (0, -0.2), (0, 0.2), (1, 0.2).
std::vector<Vec2> Flash_Bullet::GetColliderPath(const std::vector<Vec3>& points) const {
  std::vector<Vec2> front, back;
  const float half = colliderWidth / 2;
  const int n = static_cast<int>(points.size());
  for (int i = 0; i + 1 < n; ++i) {
    const Vec3 d = points[i] - points[i + 1];
    // The perpendicular: d x (0, 0, 1).
    const Vec2 side = Vec2{d.y, -d.x}.Normalized() * half;
    back.push_back(points[i].xy() + side);
    front.push_back(points[i].xy() - side);
    // Each segment adds corners only at its start, so the last one must also add them at its end.
    if (i + 2 == n) {
      back.push_back(points[i + 1].xy() + side);
      front.push_back(points[i + 1].xy() - side);
    }
  }
  // One side from the first point to the last, the other back up: `front` was built in reverse.
  std::vector<Vec2> path(front.rbegin(), front.rend());
  path.insert(path.end(), back.begin(), back.end());
  return path;
}

void Flash_Bullet::CreateColliderLine() {
  pointList2 = GetColliderPath(posList);
  // The polygon may sit on the bolt's own object or on its separate collider object; the own
  // object is asked first.
  eng::PolygonCollider2D* poly = GetComponent<eng::PolygonCollider2D>();
  if (!poly && ColliderObject()) poly = ColliderObject()->GetComponent<eng::PolygonCollider2D>();
  if (!poly) return;
  poly->SetPoints(pointList2);
  // The outline crosses itself where the bolt bends sharply and cannot be split into triangles
  // there; the bolt's own collider covers it piece by piece instead.
  if (auto* bolt = dynamic_cast<BoltCollider2D*>(poly)) bolt->SetBolt(posList, colliderWidth);
}

// ------------------------------------------------------------------------------ the bolt's collider

void BoltCollider2D::SetBolt(const std::vector<Vec3>& points, float width) {
  // Makes one rectangle per segment, lengthened by half the width at both ends so that neighbours
  // overlap at a bend and leave no gap. From (0, 0) to (1, 0) at width 0.4 the corners run from
  // (-0.2, -0.2) to (1.2, 0.2).
  pieces_.clear();
  const float h = width / 2;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const Vec2 a = points[i].xy(), b = points[i + 1].xy();
    Vec2 d = b - a;
    const float len = d.Length();
    // Two points in the same place have no direction; taking (1, 0) turns the piece into a square
    // of the bolt's width instead of dividing by zero.
    d = len > 1e-6f ? d * (1.f / len) : Vec2{1, 0};
    const Vec2 along = d * h, side = Vec2{-d.y, d.x} * h;
    pieces_.push_back({a - along - side, b + along - side, b + along + side, a - along + side});
  }
  MarkReshaped();
}

// Adds one convex four-cornered shape per piece, with the collider's offset applied before the
// transform so that it turns and scales with the object.
void BoltCollider2D::BuildShapes(const eng::Affine2& m, std::vector<std::unique_ptr<b2Shape>>& out) const {
  for (const auto& piece : pieces_) {
    b2Vec2 v[4];
    for (int j = 0; j < 4; ++j) {
      const Vec2 p = m.Apply(piece[j] + offset());
      v[j].Set(p.x, p.y);
    }
    // Box2D refuses a piece thinner than its slop (a bolt of no width).
    if (std::fabs(b2Cross(v[1] - v[0], v[3] - v[0])) < 4 * b2_linearSlop * b2_linearSlop) continue;
    auto shape = std::make_unique<b2PolygonShape>();
    shape->Set(v, 4);
    out.push_back(std::move(shape));
  }
}

void Flash_Bullet::Update() {
  // Set every frame, so a change of StartColor or EndColor shows on a bolt already drawn.
  if (lineRenderer) weapon_view::SetLineColors(lineRenderer.get(), StartColor, EndColor);
  DestroyIfOffScreen();
}

void Flash_Bullet::OnDestroyBullet() {
  if (!isEnd) OnDestroyAnim();
}

void Flash_Bullet::OnDestroyAnim() {
  isEnd = true;
  // Off and on again: every block the bolt lies over is struck afresh.
  SetIsEnabled(false);
  isCompute = true;
  SetIsEnabled(true);
  EndBehaviour(0);
}

// --------------------------------------------------------------------------------------- black hole

void BlackHole_Bullet::OnLaunch(Vec3 _startPos, Vec3 _endPos, GameObject* parent) {
  LaunchLobbed(_startPos, _endPos, parent);
  colliderSize = start_ColliderSize;
  SetColliderSize(colliderSize);
  SetIsEnabled(true);
  // The collider is on in flight but isCompute is false until OnDestroyAnim sets it.
  isCompute = false;
  moveSpeed = speed;
  isStart = true;
}

void BlackHole_Bullet::Update() {
  DestroyIfOffScreen();
  // Three phases share this method: the flight, which ends through IsDestroyBullet on landing; the
  // spin, which stops with it; and the growth of the collider, which begins only once isEnd is
  // set.
  if (isStart && !isEnd && OnUpdate_Move()) IsDestroyBullet();
  if (isStart && !isEnd && !isMoveEnd) OnAnim_Rotate();
  // Growth stops at the first frame that reaches end_ColliderSize, so the final size can exceed it
  // by up to one frame's step.
  if (isStart && isEnd && colliderSize < end_ColliderSize) {
    colliderSize += Dt() * colliderSizeSpeed;
    SetColliderSize(colliderSize);
  }
}

void BlackHole_Bullet::OnDestroyBullet() {
  if (!isEnd) OnDestroyAnim();
}

void BlackHole_Bullet::OnDestroyAnim() {
  isEnd = isMoveEnd = true;
  SetIsEnabled(false);
  // Raised while the collider is off, so contacts made when it comes back on already find
  // isCompute true.
  isCompute = true;
  SetIsEnabled(true);
  ShowPicture(false);
  EndBehaviour(0);
}

// -------------------------------------------------------------------------- air strike and meteor

void FallingBullet::Aim(Vec3 target, float deflection, float lift, GameObject* parent) {
  // Shared set-up of the air strike and the meteor. It leaves isStart false, and Fall does nothing
  // until the launching class sets it.
  ShowPicture(true);
  isStart = isEnd = false;
  scale = 0;
  const float h = GameConfig::ScreenHeight;
  const float dx = eng::Random::Range(-deflection, deflection);
  // One unit above the top of the screen. The same dx is used for the start and the end, so the
  // fall is vertical; dy moves only the point of impact.
  startPos = Vec3{target.x + dx, h + 1, 0};
  const float dy = eng::Random::Range(-deflection, deflection);
  endPos = Vec3{target.x + dx, target.y + lift + dy, 0};
  moveSpeed = speed;
  distance = Vec3::Distance(startPos, endPos);
  // Makes the scale grow from 0 to 1 in just the time the fall takes: 10 units at speed 5 last 2
  // s, and 5 / 10 = 0.5 per second reaches 1 on impact.
  scaleSpeed = distance > 0 ? speed / distance : 0.f;
  PlaceUnder(parent, startPos);
  // Falls upright, whatever way the weapon was turned.
  transform().SetEulerAngles({0, 0, 0});
  transform().SetLocalScale(scale);
}

void FallingBullet::Fall() {
  if (!isStart || isEnd) return;
  const float dt = Dt();
  const Vec3 next = MoveTowards(transform().position(), endPos, moveSpeed * dt);
  transform().SetPosition(next);
  if (scale < 1) scale += dt * scaleSpeed;
  transform().SetLocalScale(scale);
  // The comparison is exact because MoveTowards returns endPos itself on the last step.
  if (next == endPos) IsDestroyBullet();
}

void FallingBullet::OnDestroyBullet() {
  if (!isEnd) OnDestroyInit();
}

void FallingBullet::OnDestroyInit() {
  isEnd = true;
  // The collider was switched off at launch, so this is the moment the projectile starts to
  // strike.
  SetIsEnabled(true);
  ShowPicture(false);
  weapon_field::HideGunsight();
  EndBehaviour(0);
}

void AirSupport_Bullet::OnLaunch(Vec3, Vec3 _endPos, GameObject* parent, float deflection) {
  Aim(_endPos, deflection, 0.5f, parent);
  if (m_PlaneAnim_Obj) {
    // The plane is a separate copy beside the bomb, not a child of it, so OnDestroyInit has to
    // remove it.
    planeAnim_Obj = GameObject::Instantiate(m_PlaneAnim_Obj.get(), Vec3{}, Vec3{}, parent);
    planeAnim_Obj->SetActive(true);
  }
  SetColliderSize(colliderSize);
  SetIsEnabled(false);
  SetIsTrigger(true);
  // The bomb stays above the screen until the coroutine sets isStart, which lets the plane's
  // animation run first.
  StartCoroutine(IDelay());
}

eng::Co AirSupport_Bullet::IDelay() {
  co_await eng::Wait(delay);
  isStart = true;
}

void AirSupport_Bullet::Update() {
  Fall();
  // After impact the collider grows from its launch size towards 1, reaching blocks farther out
  // over several frames.
  if (isStart && isEnd && colliderSize < 1) {
    colliderSize += Dt() * colliderSizeSpeed;
    SetColliderSize(colliderSize);
  }
}

// Repeats the steps of FallingBullet's version and also removes the plane; a change to one
// probably belongs in both.
void AirSupport_Bullet::OnDestroyInit() {
  isEnd = true;
  SetIsEnabled(true);
  ShowPicture(false);
  weapon_field::HideGunsight();
  if (planeAnim_Obj) GameObject::Destroy(planeAnim_Obj.get());
  planeAnim_Obj = nullptr;
  EndBehaviour(0);
}

void Aerolite_Bullet::OnLaunch(Vec3, Vec3 _endPos, GameObject* parent, float deflection) {
  Aim(_endPos, deflection, 0.f, parent);
  SetColliderSize(colliderSize);
  SetIsEnabled(false);
  SetIsTrigger(true);
  // No delay here: the meteor starts falling on the next Update.
  isStart = true;
}

void Aerolite_Bullet::Update() {
  Fall();
  if (isStart && !isEnd) OnAnim_Rotate();
}

// ------------------------------------------------------------------------------------ nuclear bomb

void NBomb_Bullet::OnLaunch(Vec3 _startPos, GameObject* parent) {
  if (m_SpriteRenderer_Obj) {
    m_SpriteRenderer_Obj->transform().SetLocalScale(1.f);
    // The picture is turned upside down for the climb and set upright again at the top.
    m_SpriteRenderer_Obj->transform().SetLocalEulerAngles({0, 0, 180});
  }
  ShowPicture(true);
  isStart = isEnd = false;
  moveState = 0;
  // Growth in flight starts from the object's present scale, whatever it is at launch.
  scale = transform().localScale().x;
  curScale = 1;
  if (m_SpriteRenderer_Obj) m_SpriteRenderer_Obj->transform().SetLocalScale(curScale);
  startPos = Vec3{_startPos.x, _startPos.y, 0};
  // The bomb climbs to a point one unit above the middle of the top edge, then drops to the centre
  // of the screen, wherever it was fired from.
  endPos_1 = Vec3{0, GameConfig::ScreenHeight + 1, 0};
  endPos_2 = Vec3{0, 0, 0};
  weapon_field::ShowGunsight(Vec3{0, 0, 0});
  PlaceUnder(parent, startPos);
  // Rises and falls upright, whatever way the weapon was turned.
  transform().SetEulerAngles({0, 0, 0});
  SetIsEnabled(true);
  isCompute = false;
  moveSpeed = speed;
  isStart = true;
}

void NBomb_Bullet::Update() {
  const float dt = Dt();
  if (isStart && !isEnd && (moveState == 0 || moveState == 1)) {
    const Vec3 target = moveState == 0 ? endPos_1 : endPos_2;
    // Speeds up all the way: with speed 4 and moveA 10 it moves at 9 after half a second. At the
    // top it drops back to `speed`, so the fall accelerates afresh.
    moveSpeed += moveA * dt;
    const Vec3 next = MoveTowards(transform().position(), target, moveSpeed * dt);
    transform().SetPosition(next);
    // The bomb grows on the climb and shrinks on the fall, at the same rate per second.
    scale += (moveState == 0 ? 1.f : -1.f) * dt * scaleSpeed;
    transform().SetLocalScale(scale);
    if (next == target) {
      if (moveState == 0) {
        if (m_SpriteRenderer_Obj) m_SpriteRenderer_Obj->transform().SetLocalEulerAngles({0, 0, 0});
        moveSpeed = speed;
        moveState = 1;
      } else {
        moveState = 2;
        IsDestroyBullet();
      }
    }
  }
  // The blast widens over several frames after the end, as the black hole's does.
  if (isStart && isEnd && colliderSize < end_ColliderSize) {
    colliderSize += dt * colliderSizeSpeed;
    SetColliderSize(colliderSize);
  }
}

void NBomb_Bullet::OnDestroyBullet() {
  if (!isEnd) OnDestroyAnim();
}

void NBomb_Bullet::OnDestroyAnim() {
  moveState = 2;
  isEnd = true;
  // Off, isCompute raised, on again: the collider was already enabled in flight, so it must be
  // cycled for contacts to begin anew with isCompute true.
  SetIsEnabled(false);
  isCompute = true;
  SetIsEnabled(true);
  weapon_field::HideGunsight();
  if (m_SpriteRenderer_Obj) eng::Tweens::DOScale(m_SpriteRenderer_Obj->transform(), 0.f, 0.3f);
  Vibration::StartBurst(shareNum);
  // There may be no main camera shaker, in which case the blast goes without the shake.
  if (ShakeCamera* shaker = ShakeCamera::Main()) shaker->Init(shareNum * 0.5f);
  EndBehaviour(0);
}
