// The weapons and their projectiles as templates. Each weapon shows its icon as the gun (turned so
// that its muzzle points along the aim) and a muzzle flash of its own; each projectile carries its
// kind, its collider, its picture and its end: how it bursts, what it sounds like, what it leaves.
#include "content/weapons/weapon_templates.h"

#include <functional>
#include <memory>

#include "config/game_config.h"
#include "content/weapons/weapon_visuals.h"
#include "game/play_links.h"
#include "platform/physics/physics.h"
#include "platform/resources/resources.h"
#include "platform/scene/scene.h"
#include "weapons/bullet_kinds.h"
#include "weapons/destroy_bullet.h"
#include "weapons/launch_bullet.h"
#include "weapons/weapon_effects.h"
#include "weapons/weapon_view.h"
#include "weapons/weapon_controller.h"

using eng::Color;
using eng::GameObject;
using eng::Scene;
using eng::Vec2;
using eng::Vec3;

namespace content {
namespace {

// Drawing order: projectiles above the blocks, blasts above projectiles, the gun on top. The black
// hole's vortex sits between the blocks (0) and the copies of captured blocks (2).
constexpr int kOrderVortex = 1;
constexpr int kOrderString = 20;
constexpr int kOrderShot = 22;
constexpr int kOrderBlast = 26;
constexpr int kOrderGun = 30;
constexpr int kOrderMuzzle = 31;

GameObject* Load(const std::string& name) { return Scene::Current() ? Scene::Current()->LoadTemplate(name) : nullptr; }

GameObject* Child(GameObject* parent, const std::string& name, Vec3 at = {}) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform().SetLocalPosition(at);
  return o;
}

// A picture `size` world units across (its larger side), turned by `degrees`.
GameObject* Picture(GameObject* parent, const std::string& name, const std::string& sprite, float size,
                    Color color = Color::White(), int order = kOrderShot, float degrees = 0) {
  GameObject* o = Child(parent, name);
  auto sp = eng::Resources::LoadSprite(sprite);
  float native = sp ? std::max(sp->WorldSize().x, sp->WorldSize().y) : 1.f;
  o->transform().SetLocalScale(native > 0 ? size / native : 1.f);
  o->transform().SetLocalEulerAngles({0, 0, degrees});
  weapon_view::AddPicture(o, sp, color, order);
  return o;
}

Color Rgba(unsigned rgba) { return Color::FromRGBA8(rgba); }

// ---------------------------------------------------------------------------------------- weapons

enum class Muzzle { None, Fire, Puff, Spark, Note };

struct WeaponLook {
  const char* name;  // Prefabs/Weapons/<name>
  int id;            // the record that names it (for the launch point)
  const char* icon;
  float degrees;  // turns the icon so that its muzzle points up
  float size;
  Muzzle muzzle;
  Color muzzleColor;
  bool twoGuns;
};

const std::vector<WeaponLook>& Weapons() {
  static const std::vector<WeaponLook> w = {
      {"Pistol", 0, "Icons/weapon_pistol", -90, 0.9f, Muzzle::Fire, Rgba(0xffd54aff), false},
      {"Bouncer", 4, "Icons/weapon_bouncer", 0, 0.8f, Muzzle::Puff, Rgba(0xffffffd0), false},
      {"GrenadeLauncher", 1, "Icons/weapon_grenade", 0, 0.85f, Muzzle::Puff, Rgba(0xb0b0b0e0), false},
      {"Longbow", 5, "Icons/weapon_bow", 45, 1.0f, Muzzle::None, Color::White(), false},
      {"TwinBlasters", 6, "Icons/weapon_pistol", -90, 0.65f, Muzzle::None, Color::White(), true},
      {"Shuriken", 7, "Icons/weapon_shuriken", 0, 0.8f, Muzzle::Spark, Rgba(0xe8f4ffff), false},
      {"YoYo", 8, "Icons/weapon_yoyo", 0, 0.8f, Muzzle::None, Color::White(), false},
      {"Fireball", 9, "Icons/weapon_fireball", 0, 0.85f, Muzzle::Fire, Rgba(0xff8a30ff), false},
      {"LightningRod", 10, "Icons/weapon_lightning", 0, 0.9f, Muzzle::Spark, Rgba(0xbfe6ffff), false},
      {"Melody", 11, "Icons/weapon_melody", 0, 0.8f, Muzzle::Note, Rgba(0xff8fe0ff), false},
      {"TennisSmash", 12, "Icons/weapon_tennis_smash", 0, 0.95f, Muzzle::Puff, Rgba(0xeaff90e0), false},
      {"Hammer", 3, "Icons/weapon_hammer", 0, 0.9f, Muzzle::None, Color::White(), false},
      {"BlackHole", 13, "Icons/weapon_black_hole", 0, 0.85f, Muzzle::Spark, Rgba(0xb070ffff), false},
      {"Firecracker", 14, "Icons/weapon_firecracker", 0, 0.85f, Muzzle::Puff, Rgba(0xffc080e0), false},
      {"StarBlades", 15, "Icons/weapon_star_blades", 0, 0.85f, Muzzle::Spark, Rgba(0xfff0a0ff), false},
      {"AirStrike", 2, "Icons/weapon_air_strike", 0, 0.9f, Muzzle::None, Color::White(), false},
      {"MeteorShower", 16, "Icons/weapon_meteor_shower", 0, 0.9f, Muzzle::None, Color::White(), false},
      {"Nuke", 17, "Icons/weapon_nuke", 0, 0.85f, Muzzle::None, Color::White(), false},
      {"CrossbowVolley", 18, "Icons/weapon_crossbow_volley", 45, 1.0f, Muzzle::None, Color::White(), false},
      {"Laser", 19, "Icons/weapon_laser", 45, 0.9f, Muzzle::None, Color::White(), false},
      {"GoldenHammer", 20, "Icons/weapon_golden_hammer", 0, 0.95f, Muzzle::None, Color::White(), false},
      {"GoldenGatling", 21, "Icons/weapon_golden_gatling", -90, 0.95f, Muzzle::Fire, Rgba(0xfff070ff), false},
  };
  return w;
}

// The record's launch point above the weapon (the muzzle flash sits there).
Vec3 LaunchOffset(int id) {
  const WeaponData* d = ConfigTables::GetWeaponData(id);
  auto read = [](const std::vector<std::string>& v, size_t i, float dflt) {
    if (i >= v.size()) return dflt;
    char* end = nullptr;
    float f = std::strtof(v[i].c_str(), &end);
    return end && end != v[i].c_str() ? f : dflt;
  };
  return d ? Vec3{read(d->launchPos, 0, 0), read(d->launchPos, 1, 0.55f), 0} : Vec3{0, 0.55f, 0};
}

GameObject* BuildMuzzle(GameObject* weapon, const WeaponLook& look, Vec3 at) {
  GameObject* m = Child(weapon, "Muzzle", at);
  auto* timer = m->AddComponent<Muzzle_Anim_Time>();
  switch (look.muzzle) {
    case Muzzle::Fire:
      timer->ShowTime = 0.06f;
      Picture(m, "Flash", "Sprites/blast", 0.32f, look.muzzleColor, kOrderMuzzle);
      break;
    case Muzzle::Puff:
      timer->ShowTime = 0.1f;
      Picture(m, "Puff", "Sprites/blast", 0.4f, look.muzzleColor, kOrderMuzzle);
      break;
    case Muzzle::Spark:
      timer->ShowTime = 0.12f;
      Picture(m, "Spark", "Sprites/spark", 0.35f, look.muzzleColor, kOrderMuzzle);
      break;
    case Muzzle::Note:
      timer->ShowTime = 0.1f;
      Picture(m, "Spark", "Sprites/spark", 0.3f, look.muzzleColor, kOrderMuzzle);
      break;
    case Muzzle::None: break;
  }
  return m;
}

GameObject* BuildWeapon(const WeaponLook& look) {
  GameObject* w = GameObject::Create(look.name);
  auto* ctl = w->AddComponent<WeaponController>();
  w->AddComponent<LaunchBullet>();
  if (look.twoGuns) {
    // Right gun first: the controller takes child 0 as the right gun and child 1 as the left.
    GameObject* right = Picture(w, "Gun_Right", look.icon, look.size, Rgba(0x9fe8ffff), kOrderGun, look.degrees);
    right->transform().SetLocalPosition({0.35f, 0, 0});
    GameObject* left = Picture(w, "Gun_Left", look.icon, look.size, Rgba(0xffb0e8ff), kOrderGun, look.degrees);
    left->transform().SetLocalPosition({-0.35f, 0, 0});
    ctl->isTwoGuns = true;
    ctl->m_Weapon_Sprite_Obj_Right = right;
    ctl->m_Weapon_Sprite_Obj_Left = left;
  } else {
    ctl->m_Weapon_Sprite_Obj_Right = Picture(w, "Gun", look.icon, look.size, Color::White(), kOrderGun, look.degrees);
  }
  if (look.muzzle != Muzzle::None) ctl->m_Muzzle_Anim_Obj = BuildMuzzle(w, look, LaunchOffset(look.id));
  return w;
}

// ------------------------------------------------------------------------------------ projectiles

struct Shot {
  GameObject* root = nullptr;
  GameObject* picture = nullptr;
  GameObject* collider = nullptr;
};

// A projectile's body: dynamic, no gravity, no turning by contacts; a straight shot's push of one
// step (0.02 s) on a mass of 0.02 gives it its speed in units per second.
GameObject* Body(const std::string& name) {
  GameObject* o = GameObject::Create(name);
  auto* rb = o->AddComponent<eng::Rigidbody2D>();
  rb->SetBodyType(eng::BodyType::Dynamic);
  rb->SetGravityScale(0);
  rb->SetFixedRotation(true);
  rb->SetMass(0.02f);
  return o;
}

eng::CircleCollider2D* Circle(GameObject* o, float r, bool trigger = true) {
  auto* c = o->AddComponent<eng::CircleCollider2D>();
  c->SetRadius(r);
  c->SetIsTrigger(trigger);
  return c;
}

eng::BoxCollider2D* Box(GameObject* o, Vec2 size) {
  auto* c = o->AddComponent<eng::BoxCollider2D>();
  c->SetSize(size);
  c->SetIsTrigger(true);
  return c;
}

template <class Kind>
Kind* Attach(Shot& s, GameObject* colliderObj) {
  Kind* k = s.root->AddComponent<Kind>();
  k->m_SpriteRenderer_Obj = s.picture;
  if (colliderObj && colliderObj != s.root) k->m_Collider_Obj = colliderObj;
  return k;
}

// A blast effect: a picture that pops and fades, hidden until the blast. With `radius` above 0 it
// also carries a trigger collider that strikes what it covers.
GameObject* Blast(GameObject* parent, const std::string& sprite, float size, Color color, float hold, float fade,
                  float radius = 0) {
  GameObject* fx = Child(parent, "Blast");
  GameObject* pic = Picture(fx, "Picture", sprite, size, color, kOrderBlast);
  (void)pic;
  auto* pop = fx->AddComponent<PopAnim>();
  pop->fromScale = 0.25f;
  pop->toScale = 1.f;
  pop->growTime = 0.15f;
  pop->holdTime = hold;
  pop->fadeTime = fade;
  if (radius > 0) Circle(fx, radius);
  fx->SetActive(false);
  return fx;
}

DestroyBullet* End(GameObject* root, DestroyType type, float delay = 0) {
  auto* d = root->AddComponent<DestroyBullet>();
  d->destroyType = type;
  d->delayTime = delay;
  return d;
}

void Sound(DestroyBullet* d, const std::string& path, float volume) {
  d->m_Blast_Effect_AudioClip = eng::Resources::LoadSound(path);
  d->m_Blast_Effect_AudioClip_SoundValue = volume;
}

// Straight shots.
GameObject* BuildBullet() {
  Shot s{Body("Bullet")};
  s.picture = Picture(s.root, "Sprite", "Sprites/bullet", 0.24f);
  Circle(s.root, 0.06f);
  Attach<Firearm_Bullet>(s, nullptr);
  End(s.root, DestroyType::None);
  return s.root;
}

GameObject* BuildArrow() {
  Shot s{Body("Arrow")};
  s.picture = Picture(s.root, "Sprite", "Sprites/arrow", 0.45f);
  Box(s.root, {0.08f, 0.4f});
  Attach<BowArrow_Bullet>(s, nullptr);
  End(s.root, DestroyType::None);
  return s.root;
}

GameObject* BuildNote() {
  Shot s{Body("Note")};
  s.picture = Picture(s.root, "Sprite", "Sprites/note_1", 0.3f);
  Circle(s.root, 0.1f);
  auto* k = Attach<Note_Bullet>(s, nullptr);
  for (const char* n : {"Sprites/note_1", "Sprites/note_2", "Sprites/note_3"})
    if (auto sp = eng::Resources::LoadSprite(n)) k->m_Sprites.push_back(sp);
  End(s.root, DestroyType::None);
  return s.root;
}

// Firecracker sparks: tiny lobbed pops scattered around the burst.
GameObject* BuildSpark() {
  Shot s{Body("Spark")};
  s.picture = Picture(s.root, "Sprite", "Sprites/spark", 0.28f);
  s.collider = Child(s.root, "Collider");
  Circle(s.collider, 0.2f);
  auto* k = Attach<Cannon_Bullet>(s, s.collider);
  k->rotateSpeed = 720;
  k->moveA = -3;
  auto* d = End(s.root, DestroyType::Blast);
  d->m_Blast_Effect_Obj = Blast(s.root, "Sprites/blast", 0.45f, Rgba(0xffe070ff), 0.05f, 0.2f);
  d->blastEffectTime = 0.35f;
  Sound(d, "SFX/block_break", 0.6f);
  return s.root;
}

// Bouncing shots.
template <class Kind>
GameObject* BuildBouncing(const std::string& name, const std::string& sprite, float radius, float spin) {
  Shot s{Body(name)};
  // The picture a little larger than the collider, so that the ball reads at a glance.
  s.picture = Picture(s.root, "Sprite", sprite, radius * 2.8f);
  Circle(s.root, radius, false);
  auto* k = Attach<Kind>(s, nullptr);
  k->rotateSpeed = spin;
  k->m_CollisionEnemy_Sound = eng::Resources::LoadSound("SFX/block_hit");
  k->m_CollisionWall_Sound = eng::Resources::LoadSound("SFX/wall_bounce");
  End(s.root, DestroyType::None);
  return s.root;
}

// Lobbed shots: the collider sits on a child, so that it can grow after landing.
GameObject* BuildGrenade(const std::string& name, const std::string& sprite, float radius, bool sparks) {
  Shot s{Body(name)};
  s.picture = Picture(s.root, "Sprite", sprite, sparks ? 0.5f : 0.45f);
  s.collider = Child(s.root, "Collider");
  Circle(s.collider, radius);
  auto* k = Attach<Cannon_Bullet>(s, s.collider);
  k->rotateSpeed = sparks ? 540 : 300;
  auto* d = End(s.root, DestroyType::Blast);
  if (sparks) {
    d->m_Blast_Effect_Obj = Blast(s.root, "Sprites/blast", radius * 2.2f, Rgba(0xff6a4aff), 0.1f, 0.3f);
    d->blastEffectTime = 0.5f;
    d->isCreateDebris = true;
    d->isRandomCreate = true;
    d->debrisType = WeaponType::Cannon;
    d->debrisShapeStyle = ShapeStyle::Circle;
    d->minCreateNum = 3;
    d->maxCreateNum = 5;
    d->debrisMinAttack = 3;
    d->debrisMaxAttack = 6;
    d->debrisSpeed = 4;
    d->debrisMoveScope = 1.1f;
    if (GameObject* spark = Load("Prefabs/Bullets/Spark")) d->debrisObjs.push_back(spark);
    s.root->AddComponent<LaunchBullet>();
    Sound(d, "SFX/blast", 0.6f);
  } else {
    d->m_Blast_Effect_Obj = Blast(s.root, "Sprites/blast", radius * 2.4f, Color::White(), 0.15f, 0.35f);
    // The blast sound plays to its end: the grenade stays until then.
    d->blastEffectTime = 1.3f;
    Sound(d, "SFX/blast", 0.8f);
  }
  return s.root;
}

GameObject* BuildHammer(const std::string& name, const std::string& sprite, float side) {
  Shot s{Body(name)};
  s.picture = Picture(s.root, "Sprite", sprite, side * 1.3f);
  s.collider = Child(s.root, "Collider");
  Box(s.collider, {side, side});
  auto* k = Attach<Hammer_Bullet>(s, s.collider);
  k->rotateSpeed = 540;
  auto* d = End(s.root, DestroyType::Blast);
  // A dust ring where it lands; the hammer itself stays in view for the moment.
  d->m_Blast_Effect_Obj = Blast(s.root, "Sprites/blast", side * 1.8f, Rgba(0xe8e0d0c0), 0.05f, 0.25f);
  d->blastEffectTime = 0.4f;
  Sound(d, "SFX/block_break", 1.f);
  return s.root;
}

GameObject* BuildYoYo() {
  Shot s{Body("YoYo")};
  s.picture = Picture(s.root, "Sprite", "Sprites/yoyo", 0.42f);
  s.collider = Child(s.root, "Collider");
  Circle(s.collider, 0.3f);
  auto* k = Attach<YoYo_Bullet>(s, s.collider);
  k->rotateSpeed = 900;
  k->standingTime = 1.5f;
  k->start_ColliderSize = 1;
  k->m_LineRenderer = weapon_view::AddLine(s.root, 0.03f, kOrderString);
  End(s.root, DestroyType::None);
  return s.root;
}

GameObject* BuildFireball() {
  Shot s{Body("Fireball")};
  s.picture = Picture(s.root, "Sprite", "Sprites/fireball", 0.55f);
  s.picture->AddComponent<FlickerAnim>();
  s.collider = Child(s.root, "Collider");
  Circle(s.collider, 0.55f);
  Attach<Flame_Bullet>(s, s.collider);
  auto* d = End(s.root, DestroyType::Blast);
  // It burns a moment where it lands.
  GameObject* fx = Blast(s.root, "Sprites/fireball", 1.3f, Color::White(), 0.35f, 0.25f);
  fx->GetChild(0)->AddComponent<FlickerAnim>()->rate = 12;
  d->m_Blast_Effect_Obj = fx;
  d->blastEffectTime = 0.7f;
  Sound(d, "SFX/blast", 0.45f);
  return s.root;
}

GameObject* BuildLightning() {
  Shot s{Body("Lightning")};
  auto* poly = s.root->AddComponent<BoltCollider2D>();
  poly->SetIsTrigger(true);
  auto* k = s.root->AddComponent<Flash_Bullet>();
  k->NumberOfSegments = 14;
  k->Randomness = 0.22f;
  k->FrameRate = 20;
  k->colliderWidth = 0.15f;
  k->StartColor = Rgba(0xf4fbffff);
  k->EndColor = Rgba(0x8fd0ffe0);
  k->lineRenderer = weapon_view::AddLine(s.root, 0.07f, kOrderBlast);
  End(s.root, DestroyType::Time, 0.35f);
  return s.root;
}

GameObject* BuildBlackHole() {
  Shot s{Body("BlackHole")};
  s.picture = Picture(s.root, "Sprite", "Sprites/black_hole", 0.55f);
  s.collider = Child(s.root, "Collider");
  Circle(s.collider, 0.5f);
  auto* k = Attach<BlackHole_Bullet>(s, s.collider);
  k->rotateSpeed = -360;
  k->start_ColliderSize = 0.2f;
  k->end_ColliderSize = 1.6f;
  k->colliderSizeSpeed = 4;
  auto* d = End(s.root, DestroyType::Blast);
  // The vortex that the captured blocks spiral into: it opens, turns, and closes again. It lies just
  // above the blocks and below the copies that the captured blocks send spiralling into it.
  GameObject* fx = Child(s.root, "Vortex");
  GameObject* outer = Picture(fx, "Outer", "Sprites/black_hole", 1.7f, Rgba(0xd0a0ffd0), kOrderVortex);
  outer->AddComponent<SpinAnim>()->speed = -220;
  GameObject* inner = Picture(fx, "Inner", "Sprites/black_hole", 1.1f, Color::White(), kOrderVortex);
  inner->AddComponent<SpinAnim>()->speed = 400;
  auto* pop = fx->AddComponent<PopAnim>();
  pop->fromScale = 0.3f;
  pop->growTime = 0.35f;
  pop->holdTime = 1.1f;
  pop->fadeTime = 0.3f;
  fx->SetActive(false);
  d->m_Blast_Effect_Obj = fx;
  d->blastEffectTime = 1.8f;
  Sound(d, "SFX/launch_black_hole", 0.5f);
  return s.root;
}

GameObject* BuildPlane() {
  GameObject* root = GameObject::Create("Plane");
  // The drawing's nose points 35 degrees below the right: turned so that it flies level, nose first.
  Picture(root, "Plane", "Sprites/plane", 1.4f, Color::White(), kOrderGun, 35);
  auto* fly = root->AddComponent<PlaneFlyBy>();
  fly->y = 5.0f;
  fly->duration = 0.9f;
  return root;
}

GameObject* BuildAirBomb() {
  Shot s{Body("AirBomb")};
  s.picture = Picture(s.root, "Sprite", "Sprites/bomb", 0.6f);
  s.collider = Child(s.root, "Collider");
  Circle(s.collider, 0.5f);
  auto* k = Attach<AirSupport_Bullet>(s, s.collider);
  k->delay = 0.4f;
  k->m_PlaneAnim_Obj = Load(kPlane);
  auto* d = End(s.root, DestroyType::Blast);
  d->m_Blast_Effect_Obj = Blast(s.root, "Sprites/blast", 1.2f, Color::White(), 0.15f, 0.35f);
  d->blastEffectTime = 1.0f;
  Sound(d, "SFX/blast", 0.9f);
  return s.root;
}

GameObject* BuildMeteor() {
  Shot s{Body("Meteor")};
  // The comet's head points down-left in the picture: turned so that it falls head first.
  s.picture = Picture(s.root, "Sprite", "Sprites/meteor", 0.9f, Color::White(), kOrderShot, 50);
  // On the body itself: the meteor keeps the size its collider object has at launch.
  Circle(s.root, 0.35f);
  Attach<Aerolite_Bullet>(s, nullptr);
  auto* d = End(s.root, DestroyType::Blast);
  d->m_Blast_Effect_Obj = Blast(s.root, "Sprites/blast", 1.1f, Rgba(0xff9a50ff), 0.1f, 0.3f, 0.5f);
  d->blastEffectTime = 0.8f;
  Sound(d, "SFX/blast", 0.7f);
  return s.root;
}

GameObject* BuildNuke() {
  Shot s{Body("Nuke")};
  // The picture object turns 180 degrees while the bomb rises; the drawing inside it is turned once
  // more, so that the nose leads on the way up and on the way down.
  s.picture = Child(s.root, "Sprite");
  Picture(s.picture, "Drawing", "Sprites/nuke_bomb", 0.9f, Color::White(), kOrderShot, 180);
  s.collider = Child(s.root, "Collider");
  Circle(s.collider, 1.0f);
  s.collider->transform().SetLocalScale(0.f);
  auto* k = Attach<NBomb_Bullet>(s, s.collider);
  k->end_ColliderSize = 4.5f;
  k->colliderSizeSpeed = 6;
  k->shareNum = 2;
  auto* d = End(s.root, DestroyType::Blast);
  // A flash that swells over the whole picture and fades while the blocks burst behind it.
  GameObject* fx = Child(s.root, "Blast");
  GameObject* ring = Picture(fx, "Flash", "Sprites/blast", 6.5f, Rgba(0xffe8b0d8), kOrderBlast);
  ring->AddComponent<SpinAnim>()->speed = 25;
  Picture(fx, "Core", "Sprites/blast", 3.2f, Rgba(0xffffffe8), kOrderBlast + 1)->AddComponent<SpinAnim>()->speed = -40;
  auto* pop = fx->AddComponent<PopAnim>();
  pop->fromScale = 0.1f;
  pop->growTime = 0.5f;
  pop->holdTime = 0.3f;
  pop->fadeTime = 0.9f;
  fx->SetActive(false);
  d->m_Blast_Effect_Obj = fx;
  d->blastEffectTime = 2.6f;
  Sound(d, "SFX/big_blast", 1.f);
  return s.root;
}

GameObject* BuildLaser() {
  GameObject* o = GameObject::Create("Laser");
  o->AddComponent<Lottomr_Bullet>();
  return o;
}

struct BulletEntry {
  const char* name;
  std::function<GameObject*()> build;
};

const std::vector<BulletEntry>& Bullets() {
  static const std::vector<BulletEntry> b = {
      {"Bullet", BuildBullet},
      {"Arrow", BuildArrow},
      {"Note", BuildNote},
      {"VolleyBall", [] { return BuildBouncing<Rebound_Bullet>("VolleyBall", "Sprites/ball_volley", 0.12f, 360); }},
      {"TennisBall", [] { return BuildBouncing<Rebound_Bullet>("TennisBall", "Sprites/ball_tennis", 0.09f, 540); }},
      {"Shuriken", [] { return BuildBouncing<Shuriken_Bullet>("Shuriken", "Sprites/shuriken", 0.12f, 720); }},
      {"StarBlade", [] { return BuildBouncing<Shuriken_Bullet>("StarBlade", "Sprites/star_blade", 0.1f, 900); }},
      {"Grenade", [] { return BuildGrenade("Grenade", "Sprites/grenade", 0.45f, false); }},
      {"Firecracker", [] { return BuildGrenade("Firecracker", "Sprites/firecracker", 0.3f, true); }},
      {"Spark", BuildSpark},
      {"Hammer", [] { return BuildHammer("Hammer", "Sprites/hammer", 0.5f); }},
      {"GoldenHammer", [] { return BuildHammer("GoldenHammer", "Sprites/golden_hammer", 0.6f); }},
      {"YoYo", BuildYoYo},
      {"Fireball", BuildFireball},
      {"Lightning", BuildLightning},
      {"BlackHole", BuildBlackHole},
      {"AirBomb", BuildAirBomb},
      {"Meteor", BuildMeteor},
      {"Nuke", BuildNuke},
      {"Laser", BuildLaser},
  };
  return b;
}

}  // namespace

std::vector<std::string> WeaponTemplateNames() {
  std::vector<std::string> out;
  for (auto& w : Weapons()) out.push_back(std::string("Prefabs/Weapons/") + w.name);
  return out;
}

std::vector<std::string> BulletTemplateNames() {
  std::vector<std::string> out;
  for (auto& b : Bullets()) out.push_back(std::string("Prefabs/Bullets/") + b.name);
  return out;
}

void RegisterWeaponTemplates() {
  for (const WeaponLook& w : Weapons()) {
    const WeaponLook* look = &w;
    Scene::RegisterTemplate(std::string("Prefabs/Weapons/") + w.name, [look] { return BuildWeapon(*look); });
  }
  for (const BulletEntry& b : Bullets()) Scene::RegisterTemplate(std::string("Prefabs/Bullets/") + b.name, b.build);
  Scene::RegisterTemplate(kPlane, BuildPlane);
  // The play field hands every weapon it equips to the weapon's controller.
  PlayLinks::Get().InitWeapon = [](GameObject* weapon, const WeaponData& data) {
    if (WeaponController* w = weapon ? weapon->GetComponent<WeaponController>() : nullptr) w->Init(data);
  };
}

}  // namespace content
