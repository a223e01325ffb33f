// The projectiles shot from the weapon's muzzle: straight, bouncing and lobbed shots.
#include <cmath>

#include "config/engine_ports.h"
#include "config/static_data.h"
#include "config/game_config.h"
#include "platform/audio/audio.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "progress/user_data.h"
#include "weapons/bullet_kinds.h"
#include "weapons/weapon_view.h"

using eng::GameObject;
using eng::Vec2;
using eng::Vec3;

namespace {
float Dt() { return eng::Time::deltaTime(); }
}  // namespace

// ------------------------------------------------------------------------------------------ shared

void KindBullet::OnAnim_Rotate() {
  // Only the picture turns, because the object's own up axis is the course that launch, Move and
  // Rebound rely on. The angle is read back each frame and eulerAngles just records it: 180
  // degrees per second over 0.02 s adds 3.6.
  if (!m_SpriteRenderer_Obj || rotateSpeed == 0) return;
  eng::Transform& t = m_SpriteRenderer_Obj->transform();
  Vec3 e = t.localEulerAngles();
  eulerAngles = e.z + Dt() * rotateSpeed;
  t.SetLocalEulerAngles({e.x, e.y, eulerAngles});
}

void KindBullet::ShowPicture(bool on) {
  if (m_SpriteRenderer_Obj) m_SpriteRenderer_Obj->SetActive(on);
}

void KindBullet::PlaceUnder(GameObject* parent, Vec3 pos) {
  gameObject()->SetParent(parent, true);
  transform().SetPosition(pos);
}

// ---------------------------------------------------------------------------------- straight shots

void StraightBullet::LaunchStraight(Vec3 startPos, GameObject* parent) {
  // Parent first: the clone keeps its local placement, so a world position set earlier would be
  // shifted by the parent's transform. The push then reads the final up axis; with mass 1 and a
  // 0.02 s physics step, speed 500 becomes 10 units per second.
  gameObject()->SetParent(parent, false);
  transform().SetPosition(startPos);
  // The push of one physics step along the shot's own up direction.
  if (auto* rb = GetComponent<eng::Rigidbody2D>()) rb->AddForce(transform().up().xy() * speed, eng::ForceMode::Force);
}

// Has no guard of its own: the bounds check can call it again while the ending runs, and
// DestroyBullet drops the repeats.
void StraightBullet::OnDestroyBullet() {
  ShowPicture(false);
  EndBehaviour(0);
}

void Firearm_Bullet::OnLaunch(Vec3 startPos, GameObject* parent) {
  ShowPicture(true);
  LaunchStraight(startPos, parent);
}

void Firearm_Bullet::Update() {
  DestroyIfOffScreen();
  OnAnim_Rotate();
}

void BowArrow_Bullet::OnLaunch(Vec3 startPos, GameObject* parent) { LaunchStraight(startPos, parent); }

void BowArrow_Bullet::Update() { DestroyIfOffScreen(); }

void Note_Bullet::OnLaunch(Vec3 startPos, GameObject* parent) {
  if (m_SpriteRenderer_Obj) {
    ShowPicture(true);
    if (!m_Sprites.empty()) {
      const int pick = eng::Random::Range(0, static_cast<int>(m_Sprites.size()));
      weapon_view::SetSprite(m_SpriteRenderer_Obj.get(), m_Sprites[pick]);
    }
  }
  SetIsTrigger(true);
  ShowPicture(true);
  LaunchStraight(startPos, parent);
}

void Note_Bullet::Update() { DestroyIfOffScreen(); }

void MolotovCocktail_Bullet::Awake() {
  if (m_Flame_Obj) m_Flame_Obj->SetActive(false);
}

void MolotovCocktail_Bullet::OnLaunch(Vec3 startPos, GameObject* parent) {
  ShowPicture(true);
  LaunchStraight(startPos, parent);
}

void MolotovCocktail_Bullet::Update() {
  DestroyIfOffScreen();
  OnAnim_Rotate();
}

// Bypasses EndBehaviour, so no delay, blast or debris of DestroyBullet is played.
void MolotovCocktail_Bullet::OnDestroyBullet() { RemoveBullet(); }

// ---------------------------------------------------------------------------------- bouncing shots

void BouncingBullet::Start() { Sound = SoundPort::Current().StartSource(gameObject(), nullptr, 1.f, false); }

// Rotation and speed must be set beforehand, since the course is the clone's own up axis. Speed 6
// launched in a frame of 1/60 s gives a step of 0.1 units. The collider has to be solid, as a
// trigger gets no contact normals to bounce by.
void BouncingBullet::LaunchBouncing(Vec3 startPos, GameObject* parent) {
  isEnd = false;
  isRebound = false;
  PlaceUnder(parent, startPos);
  moveSpeed = speed;
  // One frame's step, fixed now: the speed on screen follows the frame rate.
  direction = Vec3{0, speed * Dt(), 0};
  SetIsTrigger(false);
}

// The step is in local axes, so Rebound changes course just by turning the object, and direction
// stays as launched.
void BouncingBullet::Move() { transform().Translate(direction, true); }

// Mirrors the negated right axis instead of up, because the angle of the result is then directly
// the new z rotation. At 30 degrees against a wall with normal (1, 0), b is (-0.87, -0.5), its
// mirror image (0.87, -0.5), and the new rotation -30, so a shot leaning left now leans right. The
// normal must have unit length.
void BouncingBullet::Rebound(Vec2 n) {
  const Vec3 r = transform().right();
  Vec2 b{-r.x, -r.y};
  const float d = Vec2::Dot(b, n);
  b = b - n * (2 * d);
  transform().SetEulerAngles({0, 0, eng::det::Atan2(b.y, b.x) * 57.29578f});
}

void BouncingBullet::PlayOn(const std::shared_ptr<eng::SoundClip>& clip, float volume) {
  if (!UserData::IsOpenSound() || !clip) return;
  // One source per projectile, given the hit's clip and played again.
  if (auto* source = dynamic_cast<eng::AudioSource*>(Sound.get())) {
    source->clip = clip;
    source->SetVolume(volume);
    source->loop = false;
    source->Play();
    return;
  }
  if (Sound) eng::Component::Destroy(Sound.get());
  Sound = SoundPort::Current().StartSource(gameObject(), clip, volume, false);
}

void BouncingBullet::OnPlaySound_CollisionEnemy() { PlayOn(m_CollisionEnemy_Sound, m_CollisionEnemy_SoundValue); }
void BouncingBullet::OnPlaySound_CollisionWall() { PlayOn(m_CollisionWall_Sound, m_CollisionWall_SoundValue); }

bool BouncingBullet::IsBottomWall(const GameObject* obj) { return obj && obj->name() == "Wall_Bottom"; }

void BouncingBullet::OnDestroyBullet() {
  if (!isEnd) OnDestroyAnim();
}

// isEnd goes up before EndBehaviour so that a repeated end step is ignored. Damage and collider go
// off, so the shot cannot hit blocks while its ending plays.
void BouncingBullet::OnDestroyAnim() {
  isEnd = true;
  isRebound = false;
  isCompute = false;
  SetIsEnabled(false);
  EndBehaviour(0);
}

void Rebound_Bullet::OnLaunch(Vec3 startPos, GameObject* parent) { LaunchBouncing(startPos, parent); }

void Rebound_Bullet::Update() {
  DestroyIfOffScreen();
  Move();
  OnAnim_Rotate();
}

void Rebound_Bullet::OnCollisionEnter2D(const eng::Collision2D& c) {
  // isRebound is true only while a hit is being handled, which keeps a nested call from turning
  // the shot twice.
  if (isRebound || !c.gameObject) return;
  GameObject* other = c.gameObject;
  const Vec2 n = c.contacts.empty() ? Vec2{} : c.contacts.front().normal;
  if (other->CompareTag(StaticData::Enemy)) {
    isRebound = true;
    OnPlaySound_CollisionEnemy();
    Vibration::PlayShakeType(2);
    if (!c.contacts.empty()) Rebound(n);
    isRebound = false;
  }
  if (other->CompareTag(StaticData::Wall)) {
    if (IsBottomWall(other)) {
      // Falls through the bottom, leaves the screen and ends by the bounds check.
      SetIsTrigger(true);
    } else {
      isRebound = true;
      OnPlaySound_CollisionWall();
      if (!c.contacts.empty()) Rebound(n);
      isRebound = false;
    }
  }
}

void Shuriken_Bullet::OnLaunch(Vec3 startPos, GameObject* parent) {
  LaunchBouncing(startPos, parent);
  isCollision = false;
  isEndCollision = false;
  collisionTime = CollisionTime;
}

void Shuriken_Bullet::Update() {
  DestroyIfOffScreen();
  OnUpdate_Collision();
  Move();
  OnAnim_Rotate();
}

// Sets the trigger state anew each frame. With CollisionTime 0.05 and frames of 0.02 s the blade
// is a trigger for three updates and solid again on the fourth, or sooner if OnTriggerExit2D
// clears isCollision. After the bottom wall it must stay out, or it would make the falling blade
// solid again.
void Shuriken_Bullet::OnUpdate_Collision() {
  if (isEndCollision) return;
  bool trigger = false;
  if (isCollision && collisionTime <= 0) {
    isCollision = false;
    collisionTime = CollisionTime;
  } else if (isCollision) {
    collisionTime -= Dt();
    trigger = true;
  }
  SetIsTrigger(trigger);
}

void Shuriken_Bullet::OnCollisionEnter2D(const eng::Collision2D& c) {
  if (!c.gameObject) return;
  GameObject* other = c.gameObject;
  if (other->CompareTag(StaticData::Enemy)) {
    // No bounce off blocks: for a moment the blade turns into a trigger and cuts on through.
    OnPlaySound_CollisionEnemy();
    Vibration::PlayShakeType(2);
    isCollision = true;
    collisionTime = CollisionTime;
  }
  if (other->CompareTag(StaticData::Wall)) {
    if (IsBottomWall(other)) {
      isEndCollision = true;
      SetIsTrigger(true);
    } else if (!isRebound && !c.contacts.empty()) {
      isRebound = true;
      OnPlaySound_CollisionWall();
      Rebound(c.contacts.front().normal);
      isRebound = false;
    }
  }
}

// A blade cutting through a block is a trigger, so reaching the bottom wall is reported here and
// not as a collision.
void Shuriken_Bullet::OnTriggerEnter2D(eng::Collider2D* other) {
  GameObject* obj = other ? other->gameObject() : nullptr;
  if (obj && obj->CompareTag(StaticData::Wall) && IsBottomWall(obj)) {
    isEndCollision = true;
    SetIsTrigger(true);
  }
}

void Shuriken_Bullet::OnTriggerExit2D(eng::Collider2D*) { isCollision = false; }

// ------------------------------------------------------------------------------------ lobbed shots

float LobbedBullet::FlightTime() const { return moveSpeed > 0 ? distance / moveSpeed : 0.f; }

void LobbedBullet::LaunchLobbed(Vec3 _startPos, Vec3 _endPos, GameObject* parent) {
  deltaTime = 0;
  ShowPicture(true);
  isMoveEnd = isStart = isEnd = false;
  scale = transform().localScale().x;
  startPos = Vec3{_startPos.x, _startPos.y, 0};
  endPos = Vec3{_endPos.x, _endPos.y, 0};
  vec = (endPos - startPos).Normalized();
  distance = curDistance = Vec3::Distance(startPos, endPos);
  PlaceUnder(parent, startPos);
}

// The lift is zero at both ends and greatest halfway: with T = 1 and moveA -5 it is 1.25 at t =
// 0.5. Scale is steered by the time before this frame, so a shot whose end is delayed goes on
// shrinking after T.
bool LobbedBullet::OnUpdate_Move() {
  const float T = FlightTime();
  const float dt = Dt();
  curDistance = Vec3::Distance(transform().position(), endPos);
  const float t0 = deltaTime;
  if (t0 >= 0.6f * T) scale -= dt * scaleSpeed;
  if (t0 <= 0.4f * T) scale += dt * scaleSpeed;
  transform().SetLocalScale(scale);
  deltaTime += dt;
  // The frame that reaches the flight time lands on the target itself; a shot whose end is delayed
  // flies on along the arc after that, past the target and sinking.
  const float t = (t0 < T && deltaTime >= T) ? T : deltaTime;
  transform().SetPosition(
      {startPos.x + vec.x * moveSpeed * t, startPos.y + vec.y * moveSpeed * t + moveA * t * (t - T), 0});
  // Stays true on later frames too, so the caller repeats its end request until isEnd is set.
  return deltaTime >= T;
}

void Cannon_Bullet::OnLaunch(Vec3 _startPos, Vec3 _endPos, GameObject* parent) {
  LaunchLobbed(_startPos, _endPos, parent);
  // Collider and damage stay off in flight, so the grenade passes over blocks; OnDestroyAnim turns
  // both on at the landing.
  SetIsEnabled(false);
  isCompute = false;
  SetColliderSize(colliderSize);
  moveSpeed = speed;
  isStart = true;
}

void Cannon_Bullet::Update() {
  DestroyIfOffScreen();
  if (isStart && !isEnd && OnUpdate_Move()) IsDestroyBullet();
  if (isStart && !isEnd && !isMoveEnd) OnAnim_Rotate();
  // The blast area grows after landing instead of appearing at full size. The test precedes the
  // step, so it can end a little above 1: from 0.9, 0.02 s at speed 10 gives 1.1.
  if (isStart && isEnd && colliderSize < 1) {
    colliderSize += Dt() * colliderSizeSpeed;
    SetColliderSize(colliderSize);
  }
}

void Cannon_Bullet::OnDestroyBullet() {
  if (!isEnd) OnDestroyAnim();
}

void Cannon_Bullet::OnDestroyAnim() {
  isMoveEnd = isEnd = true;
  isCompute = true;
  SetIsEnabled(true);
  ShowPicture(false);
  EndBehaviour(0);
}

void Cannon_Bullet::OnTriggerEnter2D(eng::Collider2D* other) { OnChain(other ? other->gameObject() : nullptr); }

void Cannon_Bullet::OnChain(GameObject* other) {
  if (!isEnd || !other || !other->CompareTag(StaticData::Bullet)) return;
  // The grenade's collider sits on a child: the grenade is that object or its parent.
  Cannon_Bullet* grenade = other->GetComponent<Cannon_Bullet>();
  if (!grenade && other->parent()) grenade = other->parent()->GetComponent<Cannon_Bullet>();
  // Calls the end step directly, so the other grenade does not wait out its delay. Its isEnd check
  // stops two grenades from setting each other off endlessly.
  if (grenade && grenade != this) grenade->OnDestroyBullet();
}

void Hammer_Bullet::OnLaunch(Vec3 _startPos, Vec3 _endPos, GameObject* parent) {
  LaunchLobbed(_startPos, _endPos, parent);
  SetIsEnabled(false);
  isCompute = false;
  moveSpeed = speed;
  isStart = true;
}

void Hammer_Bullet::Update() {
  DestroyIfOffScreen();
  if (isStart && !isEnd && OnUpdate_Move()) IsDestroyBullet();
  if (isStart && !isEnd) OnAnim_Rotate();
}

void Hammer_Bullet::OnDestroyBullet() {
  if (!isEnd) OnDestroyInit();
}

// The hammer strikes only now, with the collider at its existing size and the picture still
// showing. Setting isEnd halts flight and spin and makes later end steps do nothing.
void Hammer_Bullet::OnDestroyInit() {
  isEnd = true;
  isCompute = true;
  SetIsEnabled(true);
  EndBehaviour(0);
}
