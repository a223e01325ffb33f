#pragma once
// The projectile kinds. Straight shots pushed once (bullet, arrow, note, incendiary bottle), bouncing
// shots moved a fixed step a frame (ball, shuriken), lobbed shots flying an arc to the target
// (grenade, hammer, fireball, black hole), and the specials: the yo-yo on its string, the lightning
// bolt, the air strike and the meteor falling from above, and the nuclear bomb.
#include <array>
#include <memory>
#include <vector>

#include "platform/physics/physics.h"
#include "platform/resources/resources.h"
#include "weapons/bullet.h"

// What every kind shares: its picture and the picture's spin, and the start and end flags.
class KindBullet : public Bullet {
 public:
  eng::Ref<eng::GameObject> m_SpriteRenderer_Obj;  // the picture (a child)
  float rotateSpeed = 0;                           // degrees per second; 0: no spin
  float eulerAngles = 0;
  bool isStart = false, isEnd = false;

  // The picture turns by frame time x rotateSpeed.
  void OnAnim_Rotate();
  // Called by the projectile's animation when it completes: the kind's end step.
  virtual void AnimComplete() { OnDestroyBullet(); }

 protected:
  void ShowPicture(bool on);
  // Under `parent` at world position `pos` (keeping the rotation the clone was given).
  void PlaceUnder(eng::GameObject* parent, eng::Vec3 pos);
};

// ------------------------------------------------------------------------------ straight shots

// Pushed once along its own up direction at launch; flies straight on without gravity.
class StraightBullet : public KindBullet {
 public:
  void OnDestroyBullet() override;

 protected:
  // Under `parent` keeping its placement, at `startPos`, and pushed.
  void LaunchStraight(eng::Vec3 startPos, eng::GameObject* parent);
};

class Firearm_Bullet : public StraightBullet {
  ENG_COMPONENT(Firearm_Bullet)

 public:
  void OnLaunch(eng::Vec3 startPos, eng::GameObject* parent);
  void Update() override;
};

class BowArrow_Bullet : public StraightBullet {
  ENG_COMPONENT(BowArrow_Bullet)

 public:
  void OnLaunch(eng::Vec3 startPos, eng::GameObject* parent);
  void Update() override;
};

class Note_Bullet : public StraightBullet {
  ENG_COMPONENT(Note_Bullet)

 public:
  std::vector<std::shared_ptr<eng::Sprite>> m_Sprites;  // note pictures drawn from at launch

  void OnLaunch(eng::Vec3 startPos, eng::GameObject* parent);
  void Update() override;
};

// The incendiary bottle: launched like a bullet, removed at once when it ends. No weapon uses it.
class MolotovCocktail_Bullet : public StraightBullet {
  ENG_COMPONENT(MolotovCocktail_Bullet)

 public:
  eng::Ref<eng::GameObject> m_Flame_Obj;  // hidden when created
  float flameTime = 0.5f;
  int flameAttack = 0;

  void Awake() override;
  void OnLaunch(eng::Vec3 startPos, eng::GameObject* parent);
  void Update() override;
  void OnDestroyBullet() override;
};

// ------------------------------------------------------------------------------ bouncing shots

// Moved a fixed step a frame along its own up axis; solid, so it strikes blocks and walls.
class BouncingBullet : public KindBullet {
 public:
  std::shared_ptr<eng::SoundClip> m_CollisionEnemy_Sound;
  float m_CollisionEnemy_SoundValue = 1;
  std::shared_ptr<eng::SoundClip> m_CollisionWall_Sound;
  float m_CollisionWall_SoundValue = 1;
  eng::Ref<eng::Component> Sound;  // the source the hit sounds play on
  bool isRebound = false;
  float moveSpeed = 0;
  eng::Vec3 direction{};  // local units per frame

  void Start() override;
  void OnDestroyBullet() override;
  void OnPlaySound_CollisionEnemy();
  void OnPlaySound_CollisionWall();
  // Mirrors the direction of travel (the up axis) about the contact normal `n`.
  void Rebound(eng::Vec2 n);

 protected:
  void LaunchBouncing(eng::Vec3 startPos, eng::GameObject* parent);
  void OnDestroyAnim();
  void Move();
  void PlayOn(const std::shared_ptr<eng::SoundClip>& clip, float volume);
  static bool IsBottomWall(const eng::GameObject* obj);
};

class Rebound_Bullet : public BouncingBullet {
  ENG_COMPONENT(Rebound_Bullet)

 public:
  void OnLaunch(eng::Vec3 startPos, eng::GameObject* parent);
  void Update() override;
  void OnCollisionEnter2D(const eng::Collision2D& c) override;
};

class Shuriken_Bullet : public BouncingBullet {
  ENG_COMPONENT(Shuriken_Bullet)

 public:
  bool isCollision = false;  // passing through blocks
  float CollisionTime = 0.05f;
  float collisionTime = 0.05f;
  bool isEndCollision = false;  // dropped through the bottom wall

  void OnLaunch(eng::Vec3 startPos, eng::GameObject* parent);
  void Update() override;
  void OnUpdate_Collision();
  void OnCollisionEnter2D(const eng::Collision2D& c) override;
  void OnTriggerEnter2D(eng::Collider2D* other) override;
  void OnTriggerExit2D(eng::Collider2D* other) override;
};

// -------------------------------------------------------------------------------- lobbed shots

// The lobbed flight: along the straight line from start to end at ground speed moveSpeed, lifted by
// moveA x t x (t - T), growing for the first 40 % of the flight and shrinking for the last 40 %.
class LobbedBullet : public KindBullet {
 public:
  bool isMoveEnd = false;
  eng::Vec3 startPos{}, endPos{};
  float moveSpeed = 0;
  float moveA = -5;
  float deltaTime = 0;  // flight time so far
  eng::Vec3 vec{};
  float distance = 0, curDistance = 0;
  float scale = 1;
  float scaleSpeed = 1;
  float colliderSize = 0;
  float colliderSizeSpeed = 10;

  // Flight time T = D / moveSpeed (0 when the shot has no speed: it lands at once).
  float FlightTime() const;

 protected:
  // The launch common to the lobbed kinds (collider, damage and size switches are the kind's).
  void LaunchLobbed(eng::Vec3 _startPos, eng::Vec3 _endPos, eng::GameObject* parent);
  // One frame of the flight; returns true when the flight time is used up (after moving).
  bool OnUpdate_Move();
};

class Cannon_Bullet : public LobbedBullet {
  ENG_COMPONENT(Cannon_Bullet)

 public:
  void OnLaunch(eng::Vec3 _startPos, eng::Vec3 _endPos, eng::GameObject* parent);
  void Update() override;
  void OnDestroyBullet() override;
  void OnCollisionEnter2D(const eng::Collision2D& c) override { OnChain(c.gameObject); }
  void OnTriggerEnter2D(eng::Collider2D* other) override;

 protected:
  void OnDestroyAnim();
  // A landed grenade touching another grenade sets that one off.
  void OnChain(eng::GameObject* other);
};

class Hammer_Bullet : public LobbedBullet {
  ENG_COMPONENT(Hammer_Bullet)

 public:
  void OnLaunch(eng::Vec3 _startPos, eng::Vec3 _endPos, eng::GameObject* parent);
  void Update() override;
  void OnDestroyBullet() override;
  void OnDestroyInit();
};

// The laser's kind: nothing launches it and it does nothing.
class Lottomr_Bullet : public Bullet {
  ENG_COMPONENT(Lottomr_Bullet)
};

// ------------------------------------------------------------------------------------ specials

class YoYo_Bullet : public KindBullet {
  ENG_COMPONENT(YoYo_Bullet)

 public:
  eng::Ref<eng::Component> m_LineRenderer;  // the string
  float standingTime = 5;
  float stand_time = 5;
  int moveState = 0;  // 0 out, 1 hovering, 2 returning, 3 back, 4 finished
  float start_ColliderSize = 1;
  float colliderSize = 1;
  eng::Vec3 startPos{}, endPos{};
  float moveSpeed = 0;
  eng::Vec3 vec{};
  float distance = 0;

  void OnLaunch(eng::Vec3 _startPos, eng::Vec3 _endPos, eng::GameObject* parent);
  void Update() override;
  void OnDestroyBullet() override;
  void AnimComplete() override;
  void OnDestroyInit();
  void OnCollisionEnter2D(const eng::Collision2D& c) override;
};

class Flame_Bullet : public LobbedBullet {
  ENG_COMPONENT(Flame_Bullet)

 public:
  eng::Vec3 pos_1{}, pos_2{};
  float eulerAnglesSpeed = 10;

  void OnLaunch(eng::Vec3 _startPos, eng::Vec3 _endPos, eng::GameObject* parent);
  void Update() override;
  void OnAnim_Angles();
  void OnDestroyBullet() override;
  void OnDestroyInit();
};

// The lightning's collider: one convex piece per segment of the bolt, `width` wide and reaching half
// the width past both ends of its segment, so that the pieces overlap at every bend and cover the
// drawn bolt whatever its shape (a zigzag that folds back on itself included). It is one collider,
// so a block under two pieces is touched once. `points()` keep the outline of the strip.
class BoltCollider2D : public eng::PolygonCollider2D {
  ENG_COMPONENT(BoltCollider2D)

 public:
  void SetBolt(const std::vector<eng::Vec3>& points, float width);
  // The corners of each piece, in the object's own coordinates.
  const std::vector<std::array<eng::Vec2, 4>>& pieces() const { return pieces_; }

 protected:
  void BuildShapes(const eng::Affine2& toBody, std::vector<std::unique_ptr<b2Shape>>& out) const override;

 private:
  std::vector<std::array<eng::Vec2, 4>> pieces_;
};

class Flash_Bullet : public KindBullet {
  ENG_COMPONENT(Flash_Bullet)

 public:
  eng::Vec3 startPos{}, endPos{};
  bool isMove = false;
  float moveSpeed = 0;
  int NumberOfSegments = 0;
  float Randomness = 0;
  float FrameRate = 0;
  eng::Color StartColor = eng::Color::White(), EndColor = eng::Color::White();
  eng::Ref<eng::Component> lineRenderer;  // the one on the projectile when left empty
  int vertCount = 0;
  std::vector<eng::Vec3> posList;
  std::vector<eng::Vec2> pointList2;
  float colliderWidth = 0.12f;

  void OnLaunch(eng::Vec3 _startPos, eng::Vec3 _endPos, eng::GameObject* parent);
  void Update() override;
  void OnDestroyBullet() override;
  void CreatFlash_Start();
  void RenderLightning();
  void CreateColliderLine();
  // The strip `colliderWidth` wide around the bolt's points: down one side and back up the other.
  std::vector<eng::Vec2> GetColliderPath(const std::vector<eng::Vec3>& points) const;
  // How many times the bolt has been drawn since launch.
  int RedrawCount() const { return redraws_; }

 private:
  void OnDestroyAnim();
  eng::Co IRedraw();
  int redraws_ = 0;
};

class BlackHole_Bullet : public LobbedBullet {
  ENG_COMPONENT(BlackHole_Bullet)

 public:
  float start_ColliderSize = 0.2f;
  float end_ColliderSize = 1;

  BlackHole_Bullet() { colliderSizeSpeed = 5; }
  void OnLaunch(eng::Vec3 _startPos, eng::Vec3 _endPos, eng::GameObject* parent);
  void Update() override;
  void OnDestroyBullet() override;

 private:
  void OnDestroyAnim();
};

// Falls straight down from just above the screen onto a scattered point around the target.
class FallingBullet : public KindBullet {
 public:
  eng::Vec3 startPos{}, endPos{};
  float moveSpeed = 0, distance = 0;
  float scale = 0, scaleSpeed = 1;
  float colliderSize = 0, colliderSizeSpeed = 10;

  void OnDestroyBullet() override;

 protected:
  // Scatter, start above the screen and landing point; `lift` is added to the landing height.
  void Aim(eng::Vec3 target, float deflection, float lift, eng::GameObject* parent);
  // One frame of the fall; the end request on reaching the landing point.
  void Fall();
  virtual void OnDestroyInit();
};

// The bomb dropped by the air strike's plane.
class AirSupport_Bullet : public FallingBullet {
  ENG_COMPONENT(AirSupport_Bullet)

 public:
  // The bombs land this far above the aimed point (then scattered).
  static constexpr float kLandingLift = 0.5f;
  eng::Ref<eng::GameObject> m_PlaneAnim_Obj;  // plane template
  eng::Ref<eng::GameObject> planeAnim_Obj;    // its clone
  float delay = 0;

  void OnLaunch(eng::Vec3 _startPos, eng::Vec3 _endPos, eng::GameObject* parent, float deflection);
  void Update() override;

 protected:
  void OnDestroyInit() override;

 private:
  eng::Co IDelay();
};

class Aerolite_Bullet : public FallingBullet {
  ENG_COMPONENT(Aerolite_Bullet)

 public:
  void OnLaunch(eng::Vec3 _startPos, eng::Vec3 _endPos, eng::GameObject* parent, float deflection);
  void Update() override;
};

class NBomb_Bullet : public KindBullet {
  ENG_COMPONENT(NBomb_Bullet)

 public:
  eng::Vec3 startPos{}, endPos_1{}, endPos_2{};
  float moveSpeed = 0;
  float moveA = 2;
  float scale = 1, scaleSpeed = 0.1f;
  int moveState = 0;  // 0 rising, 1 falling, 2 done
  float curScale = 1;
  int shareNum = 2;
  float end_ColliderSize = 1, colliderSizeSpeed = 5;
  float colliderSize = 0;

  void OnLaunch(eng::Vec3 _startPos, eng::GameObject* parent);
  void Update() override;
  void OnDestroyBullet() override;

 private:
  void OnDestroyAnim();
};
