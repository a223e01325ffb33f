/*
 * Carries a picture block from its first hit to its removal, with the debris, coin and key effects
 * that follow. Contacts pass through OnHit to OnSubBlood, which adds up harm until it reaches
 * blood; OnDestroyAnim then ends the block, directly or after a copy has spiralled into a black
 * hole. OnDestroyAnim sets isDie and OnEnable clears it, so a block pays and counts once per life.
 * Gold and the success check go to PlayField::instance, whose isJudged flag switches both off.
 * Effect parts are copied from templates on first need, and the burst reads its colour and sprite
 * when activated, so those must be set beforehand.
 */
#include "game/block.h"

#include "config/static_data.h"
#include "config/game_config.h"
#include "game/play_links.h"
#include "game/play_field.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/render/renderer2d.h"
#include "platform/tween/tween.h"
#include "progress/user_data.h"
#include "weapons/bullet.h"

using eng::GameObject;
using eng::Vec3;

namespace {
// The hooks in here may be unset, so each use below tests the hook before calling it.
PlayLinks& L() { return PlayLinks::Get(); }
void Show(const eng::Ref<GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}
void Tint(eng::SpriteRenderer* r, eng::Color c) {
  if (r) r->color = c;
}
void Tint(GameObject* o, eng::Color c) {
  if (auto* r = o ? o->GetComponent<eng::SpriteRenderer>() : nullptr) r->color = c;
}
// A null sprite leaves the current picture in place instead of blanking it.
void Picture(GameObject* o, const std::shared_ptr<eng::Sprite>& s) {
  if (auto* r = o ? o->GetComponent<eng::SpriteRenderer>() : nullptr; r && s) r->sprite = s;
}
}  // namespace

// ------------------------------------------------------------------------------------------ block

eng::BoxCollider2D* Block::Box() const {
  if (!collider_Obj) return nullptr;
  // The cached box is valid only while collider_Obj is the block itself; for another object the
  // component is looked up on each call.
  if (collider_Obj.get() == gameObject() && box_) return box_;
  return collider_Obj->GetComponent<eng::BoxCollider2D>();
}

void Block::ShowRenderer(bool on) {
  if (renderer_) renderer_->SetEnabled(on);
}

void Block::Awake() {
  isBlackHoleAnim = false;
  collider_Obj = gameObject();
  body_ = GetComponent<eng::Rigidbody2D>();
  box_ = GetComponent<eng::BoxCollider2D>();
  renderer_ = GetComponent<eng::SpriteRenderer>();
  gameObject()->SetTag(StaticData::Enemy);
  gameObject()->SetLayer(eng::Layers::NameToLayer(StaticData::Enemy));
}

void Block::OnEnable() {
  isHasKey = isFall = isDie = false;
  harm = 0;
  if (body_) body_->SetBodyType(eng::BodyType::Static);
  ShowRenderer(true);
  if (auto* b = Box()) b->SetEnabled(true);
  Show(m_DestroyAnim_Obj, false);
  Show(m_GoldAnim_Obj, false);
  Close_PromptAnim();
}

// Clears isHasKey, so a key has to be given to the block after this call.
void Block::Init(Vec3 localPos, eng::Color color) {
  transform().SetLocalPosition(localPos);
  if (renderer_ && endSprite) renderer_->sprite = endSprite;
  SetColor(color);
  isHasKey = false;
  if (auto* b = Box()) b->SetEnabled(true);
}

// endColor outlives the visible block: the debris takes its colour from it once the renderer is
// off.
void Block::SetColor(eng::Color color) {
  endColor = color;
  Tint(renderer_, color);
}

// Solid and trigger contacts share one path, so switching the box to a trigger does not change how
// hits count.
void Block::OnCollisionEnter2D(const eng::Collision2D& c) { OnHit(c.gameObject); }
void Block::OnTriggerEnter2D(eng::Collider2D* other) { OnHit(other ? other->gameObject() : nullptr); }

void Block::OnHit(GameObject* other) {
  if (isDie || !other || other->tag() != StaticData::Bullet) return;
  Bullet* bullet = other->GetComponent<Bullet>();
  // The collider that touched may sit on a child of the shot, so the parent is tried as well.
  if (!bullet && other->parent()) bullet = other->parent()->GetComponent<Bullet>();
  if (!bullet || bullet->GetAttack() <= 0) return;
  GameObject* shot = bullet->gameObject();
  OnSubBlood(bullet->GetWeaponType(), bullet->GetAttack(), shot);
  bullet->SubAttack(blood);
}

void Block::OnSubBlood(WeaponType type, int h, GameObject* obj) {
  if (isDie || isFall) return;
  // Damage adds up across hits: with blood 3, a hit of 1 leaves harm at 1 and the block stands; a
  // further hit of 2 makes 3 and breaks it.
  harm += h;
  if (harm < blood) return;
  if (type == WeaponType::BlackHole)
    OnBlackHoleAnimInit(obj);
  else
    OnDestroyAnim();
}

void Block::OnBlackHoleAnimInit(GameObject* obj) {
  if (isBlackHoleAnim) return;  // already on its way into a hole
  blackHole_AngleSpeed = eng::Random::Range(blackHole_MinAngleSpeed, blackHole_MaxAngleSpeed);
  blackHole_ValueSpeed = eng::Random::Range(blackHole_MinValueSpeed, blackHole_MaxValueSpeed);
  // isDie stays false during the flight, so the collider goes off now to keep further shots from
  // touching the block.
  OnEnabledCollider2D_False();
  // Without a hole object the centre is the block's own position; the distance is then 0 and the
  // flight ends on its first update.
  blackHole_Pos = obj ? obj->transform().position() : transform().position();
  blackHole_Distance = Vec3::Distance(transform().position(), blackHole_Pos);
  blackHole_Value = 1;
  PlayField* game = PlayField::instance;
  if (blackHoleAnim_Tmpl) {
    GameObject* parent = game && game->m_Effect_Tra ? game->m_Effect_Tra.get() : nullptr;
    GameObject* copy = GameObject::Instantiate(blackHoleAnim_Tmpl.get(), transform().position(), Vec3{}, parent);
    copy->SetActive(true);
    Picture(copy, startSprite);
    Tint(copy, eng::Color::White());
    blackHoleAnimObj = copy;
  }
  isBlackHoleAnim = true;
  if (!blackHoleAnimObj) {
    // Without a copy to fly there is nothing to wait for.
    isBlackHoleAnim = false;
    OnDestroyAnim();
  }
}

void Block::OnUpdate_BlackHoleAnim() {
  if (!isBlackHoleAnim || !blackHoleAnimObj) return;
  float dt = eng::Time::fixedDeltaTime();
  eng::Transform& t = blackHoleAnimObj->transform();
  // blackHole_ValueSpeed is in percent per second: at 50 with a 0.02 s step the value drops 0.01 a
  // call, so the radius goes from full to zero in about 100 calls.
  blackHole_Value -= blackHole_ValueSpeed * dt / 100.f;
  float radius = eng::Lerp(0, blackHole_Distance, eng::Clamp01(blackHole_Value));
  Vec3 from = t.position() - blackHole_Pos;
  // The angle is taken from the copy's current position and advanced by blackHole_AngleSpeed
  // degrees per call, not per second, so the turning rate depends on the fixed step.
  float a = eng::det::Atan2(from.y, from.x) + blackHole_AngleSpeed * eng::kDeg2Rad;
  if (from.x == 0 && from.y == 0) a = 0;
  t.SetPosition(
      {blackHole_Pos.x + eng::det::Cos(a) * radius, blackHole_Pos.y + eng::det::Sin(a) * radius, blackHole_Pos.z});
  Vec3 s = t.localScale();
  // Shrinking stops once the x scale is under 0.06; the flight itself goes on until the radius
  // runs out.
  if (s.x >= 0.06f) {
    float d = blackHole_ScaleSpeed * dt / 100.f;
    t.SetLocalScale({s.x - d, s.y - d, 1});
  }
  if (Vec3::Distance(t.position(), blackHole_Pos) <= 1e-5f || radius <= 0) {
    // Only the copy moved, so the burst that follows plays where the block stood.
    GameObject::Destroy(blackHoleAnimObj.get());
    blackHoleAnimObj = nullptr;
    OnDestroyAnim();
  }
}

// Can be called repeatedly: a part that exists is kept, and one without a template stays null,
// which callers must check.
void Block::EnsureParts() {
  auto make = [this](eng::Ref<GameObject>& part, const eng::Ref<GameObject>& tmpl) {
    if (part || !tmpl || !gameObject()->scene()) return;
    // Copied inside the inactive storage so that nothing in it wakes before it is shown.
    GameObject* c = GameObject::Instantiate(tmpl.get(), gameObject()->scene()->Storage());
    // Switched off before leaving the storage; under an active block the burst would otherwise
    // scatter before its colour and sprite are set.
    c->SetActive(false);
    c->SetParent(gameObject(), false);
    part = c;
  };
  make(m_DestroyAnim_Obj, m_DestroyAnim_Tmpl);
  make(m_GoldAnim_Obj, m_GoldAnim_Tmpl);
}

void Block::OnDestroyAnim() {
  if (isDie) return;
  EnsureParts();
  isBlackHoleAnim = false;
  // Both parts go off first so that switching them on below is a real change and runs their
  // OnEnable again.
  Show(m_DestroyAnim_Obj, false);
  Show(m_GoldAnim_Obj, false);
  isDie = true;
  PlayField* game = PlayField::instance;
  // Once the level is judged a late break (a shot still in flight) still bursts, but it is not
  // counted, pays nothing and asks for no judgement.
  const bool counts = !game || !game->isJudged;
  if (counts && GameConfig::Instance) ++GameConfig::Instance->stageCache.fallNums;
  if (counts && L().OnShow_GameProgress) L().OnShow_GameProgress();
  Close_PromptAnim();
  // Only the collider and renderer go off, not the object: the burst and coin are its children,
  // and IDestroy still has to run on it.
  OnEnabledCollider2D_False();
  ShowRenderer(false);
  if (game && game->m_DestroyEnemy_Tra) gameObject()->SetParent(game->m_DestroyEnemy_Tra.get(), true);
  if (m_DestroyAnim_Obj) {
    m_DestroyAnim_Obj->transform().SetLocalPosition({0, 0, 0});
    m_DestroyAnim_Obj->transform().SetLocalScale(1.f);
    if (auto* burst = m_DestroyAnim_Obj->GetComponent<EnemyDestroyAnim>()) {
      burst->pieceColor = endColor;
      burst->pieceSprite = startSprite;
    }
    m_DestroyAnim_Obj->SetActive(true);
  }
  if (!counts) {
    // Nothing to pay.
  } else if (isHasKey) {
    // A key replaces the gold: a block with a key pays none, even when the field has no key
    // template.
    if (game && game->key_Tmpl) {
      GameObject* parent = game->m_Effect_Tra ? game->m_Effect_Tra.get() : nullptr;
      GameObject* key = GameObject::Instantiate(game->key_Tmpl.get(), transform().position(), Vec3{}, parent);
      key->SetActive(true);
    }
  } else if (m_GoldAnim_Obj) {
    m_GoldAnim_Obj->transform().SetLocalPosition({0, 0, 0});
    m_GoldAnim_Obj->SetActive(true);
    // The coin makes the payment itself; the direct AddGold below is for blocks without a coin
    // part, so gold is paid once either way.
    if (auto* gold = m_GoldAnim_Obj->GetComponent<GoldPickup>()) gold->IsAddGold(true);
  } else if (game) {
    game->AddGold();
  }
  // Comes after the count, the payment and the move to the new parent, so the field judges with
  // this block already accounted for.
  if (counts && game) game->OnIsSuccess();
  StartCoroutine(IDestroy());
}

eng::Co Block::IDestroy() {
  // As long as the coin's dieTime; destroying the block sooner would cut its child effects short.
  co_await eng::Wait(2.5);
  GameObject::Destroy(gameObject());
}

void Block::OnDieFall() {
  // From here OnSubBlood ignores hits, so a falling block can no longer be broken by damage.
  isFall = true;
  gameObject()->SetTag(StaticData::DieEnemy);
  gameObject()->SetLayer(eng::Layers::NameToLayer(StaticData::DieEnemy));
  if (PlayField::instance && PlayField::instance->m_Enemy_Tra)
    gameObject()->SetParent(PlayField::instance->m_Enemy_Tra.get(), true);
  if (auto* rb = GetComponent<eng::Rigidbody2D>()) {
    rb->SetBodyType(eng::BodyType::Dynamic);
    rb->SetGravityScale(1);
  }
}

// Shows the burst and coin without a kill: isDie stays false, nothing is counted or paid, and no
// destruction is scheduled. The debris uses endSprite here, where a broken block uses startSprite.
void Block::OnDespawn() {
  EnsureParts();
  ShowRenderer(false);
  OnEnabledCollider2D_False();
  if (m_DestroyAnim_Obj) {
    if (auto* burst = m_DestroyAnim_Obj->GetComponent<EnemyDestroyAnim>()) {
      burst->pieceColor = endColor;
      burst->pieceSprite = endSprite;
    }
    m_DestroyAnim_Obj->SetActive(true);
  }
  if (m_GoldAnim_Obj) {
    m_GoldAnim_Obj->SetActive(true);
    if (auto* gold = m_GoldAnim_Obj->GetComponent<GoldPickup>()) gold->IsAddGold(false);
  }
}

void Block::OnIsTriggerPolygonCollider2D_True() {
  if (auto* b = Box()) b->SetIsTrigger(true);
}
void Block::OnIsTriggerPolygonCollider2D_False() {
  if (auto* b = Box()) b->SetIsTrigger(false);
}
void Block::OnEnabledCollider2D_True() {
  if (auto* b = Box()) b->SetEnabled(true);
}
void Block::OnEnabledCollider2D_False() {
  if (auto* b = Box()) b->SetEnabled(false);
}

void Block::Open_PromptAnim() {
  // The prompt is found by position, so it must remain the first child; parts added later have to
  // come after it.
  if (GameObject* h = gameObject()->GetChild(0)) h->SetActive(true);
}
void Block::Close_PromptAnim() {
  if (GameObject* h = gameObject()->GetChild(0)) h->SetActive(false);
}

// ------------------------------------------------------------------------------------------ pulse

void BlockHighlightPulse::OnEnable() {
  state = 0;
  isAnim = true;
  curA = 1;
}

// Alpha runs back and forth between 1 and endA. With speed 0.5 and endA 0.5 each way takes one
// second, and clamping at both ends keeps a large step from overshooting.
void BlockHighlightPulse::FixedUpdate() {
  if (!isAnim) return;
  float dt = eng::Time::fixedDeltaTime();
  if (state == 0) {
    curA -= speed * dt;
    if (curA <= endA) {
      curA = endA;
      state = 1;
    }
  } else {
    curA += speed * dt;
    if (curA >= 1) {
      curA = 1;
      state = 0;
    }
  }
  Tint(gameObject(), {color.r, color.g, color.b, curA});
}

// ------------------------------------------------------------------------------------------ debris

void EnemyDestroyAnim::OnEnable() {
  // Child 0 is the pattern for the debris. It stays hidden, and without it neither pieces nor the
  // countdown start.
  GameObject* piece = gameObject()->GetChild(0);
  if (!piece) return;
  piece->SetActive(false);
  int count = eng::Random::Range(minNum, maxNum);
  for (int i = 0; i < count; ++i) {
    GameObject* p = GameObject::Instantiate(piece, gameObject());
    p->transform().SetLocalPosition({0, 0, 0});
    p->transform().SetLocalScale(eng::Random::Range(0.8f, 1.2f) * piece->transform().localScale().x);
    p->SetActive(true);
    Picture(p, pieceSprite);
    Tint(p, pieceColor);
    if (auto* rb = p->GetComponent<eng::Rigidbody2D>()) {
      // A random direction and speed become a velocity: angle pi/2 at speed 3 gives roughly (0,
      // 3).
      float a = eng::Random::Range(0.f, 2 * eng::kPi);
      float v = eng::Random::Range(minSpeed, maxSpeed);
      rb->SetVelocity({eng::det::Cos(a) * v, eng::det::Sin(a) * v});
    }
    // The pieces go with the burst.
    GameObject::Destroy(p, destroyTime + 0.05f);
  }
  isStart = true;
  left_ = destroyTime;
}

void EnemyDestroyAnim::Update() {
  if (!isStart) return;
  left_ -= eng::Time::deltaTime();
  if (left_ <= 0) {
    isStart = false;
    // Hidden rather than destroyed, so activating it again throws a new burst.
    gameObject()->SetActive(false);
  }
}

// ------------------------------------------------------------------------------------------ gold

void GoldPickup::Init() {
  // Cleared while the values are reset, since OnAnim and OnDieTime do nothing until it is set
  // again.
  isStart = false;
  if (GameObject* second = gameObject()->GetChild(1)) second->SetActive(false);
  scale = 0;
  transform().SetLocalScale(0.f);
  // A factor of velocity, not a speed: x_Speed 0.5 with velocity 4 gives a sideways speed between
  // -2 and 2, and 4 upwards.
  float f = eng::Random::Range(-x_Speed, x_Speed);
  if (auto* rb = GetComponent<eng::Rigidbody2D>()) rb->SetVelocity({f * velocity, velocity});
  dieTime = 2.5f;
  isStart = true;
}

// The gold is added at once, whatever the coin does afterwards.
void GoldPickup::IsAddGold(bool add) {
  isAdd = add;
  if (add && PlayField::instance) PlayField::instance->AddGold();
}

void GoldPickup::OnDestroyObj() { gameObject()->SetActive(false); }

void GoldPickup::OnAnim() {
  if (!isStart) return;
  // The cap acts on the following call, so one step may pass it: 0.49 can become 0.51 and then
  // settles at 0.5.
  if (scale >= 0.5f)
    scale = 0.5f;
  else
    scale += eng::Time::fixedDeltaTime() * scaleSpeed;
  transform().SetLocalScale(scale);
}

void GoldPickup::OnDieTime() {
  if (!isStart) return;
  if (dieTime > 0) dieTime -= eng::Time::fixedDeltaTime();
  if (dieTime <= 0) gameObject()->SetActive(false);
}

// ------------------------------------------------------------------------------------------ key

void KeyPickup::Init() {
  Show(gameObject()->GetChild(0), false);
  Show(gameObject()->GetChild(1), false);
  if (GameObject* pic = gameObject()->GetChild(2)) pic->transform().SetLocalScale(0.f);
  StartCoroutine(IAnim());
}

eng::Co KeyPickup::IAnim() {
  GameObject* pic = gameObject()->GetChild(2);
  eng::Tweens::DOMove(transform(), {0, 0, 0}, 1.f);
  if (pic) eng::Tweens::DOScale(pic->transform(), 1.f, 1.f);
  co_await eng::Wait(1.0);
  Show(gameObject()->GetChild(0), true);
  Show(gameObject()->GetChild(1), true);
  co_await eng::Wait(1.5);
  Show(gameObject()->GetChild(0), false);
  Show(gameObject()->GetChild(1), false);
  // Without the hook the key flies to a point straight above the origin, at ScreenHeight.
  Vec3 target = L().KeyIconWorldPos ? L().KeyIconWorldPos() : Vec3{0, GameConfig::ScreenHeight, 0};
  target.z = 0;
  eng::Tweens::DOMove(transform(), target, 1.5f);
  if (pic) eng::Tweens::DOScale(pic->transform(), 0.15f, 1.5f);
  co_await eng::Wait(1.5);
  // Credited only after the flight, and before the hook below, so the key list is shown with the
  // new key already added.
  UserData::AddKey(1);
  if (L().OnShow_KeyList_True) L().OnShow_KeyList_True();
  GameObject::Destroy(gameObject());
}
