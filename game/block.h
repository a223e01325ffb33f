#pragma once
// One block of the picture, its prompt pulse, its debris burst, and the gold and key it drops.
#include <memory>

#include "config/game_types.h"
#include "platform/core/math.h"
#include "platform/physics/physics.h"
#include "platform/render/renderer2d.h"
#include "platform/resources/resources.h"
#include "platform/scene/scene.h"

class Block : public eng::Component {
  ENG_COMPONENT(Block)

 public:
  int blood = 1;
  int harm = 0;
  std::shared_ptr<eng::Sprite> startSprite, endSprite;
  // The debris effect and the gold piece, children of the block made the first time they are needed
  // (a picture builds a thousand blocks at once; only the broken ones need them).
  eng::Ref<eng::GameObject> m_DestroyAnim_Obj, m_GoldAnim_Obj;
  eng::Ref<eng::GameObject> m_DestroyAnim_Tmpl, m_GoldAnim_Tmpl;
  eng::Color endColor = eng::Color::White();
  eng::Ref<eng::GameObject> collider_Obj;
  bool isFall = false, isDie = false, isHasKey = false;
  float blackHole_MinAngleSpeed = 1, blackHole_MaxAngleSpeed = 3;
  float blackHole_MinValueSpeed = 80, blackHole_MaxValueSpeed = 120;
  float blackHole_ScaleSpeed = 80;
  float blackHole_AngleSpeed = 2, blackHole_ValueSpeed = 100;
  float blackHole_Value = 1;
  float blackHole_Distance = 0;
  eng::Vec3 blackHole_Pos{};
  bool isBlackHoleAnim = false;
  eng::Ref<eng::GameObject> blackHoleAnim_Tmpl;
  eng::Ref<eng::GameObject> blackHoleAnimObj;

  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override { OnUpdate_BlackHoleAnim(); }
  void OnCollisionEnter2D(const eng::Collision2D& c) override;
  void OnTriggerEnter2D(eng::Collider2D* other) override;

  void Init(eng::Vec3 localPos, eng::Color color);
  void SetHasKey(bool isHas) { isHasKey = isHas; }
  void SetColor(eng::Color color);
  void OnSubBlood(WeaponType type, int harm, eng::GameObject* obj);
  void OnBlackHoleAnimInit(eng::GameObject* obj);
  void OnUpdate_BlackHoleAnim();
  void OnDestroyAnim();
  void OnDieFall();
  void OnDespawn();
  void OnIsTriggerPolygonCollider2D_True();
  void OnIsTriggerPolygonCollider2D_False();
  void OnEnabledCollider2D_True();
  void OnEnabledCollider2D_False();
  void Open_PromptAnim();
  void Close_PromptAnim();
  eng::Co IDestroy();

 private:
  void OnHit(eng::GameObject* other);
  void EnsureParts();
  // Its own parts, found once when it first wakes (a picture wakes a thousand blocks at once).
  eng::Rigidbody2D* body_ = nullptr;
  eng::BoxCollider2D* box_ = nullptr;
  eng::SpriteRenderer* renderer_ = nullptr;
  void ShowRenderer(bool on);
  eng::BoxCollider2D* Box() const;
};

// The prompt highlight's pulse: alpha swings between 1 and endA.
class BlockHighlightPulse : public eng::Component {
  ENG_COMPONENT(BlockHighlightPulse)

 public:
  float speed = 2, endA = 0.5f, curA = 1;
  int state = 0;
  bool isAnim = false;
  eng::Color color = eng::Color::White();  // the highlight's own colour, from its template

  void OnEnable() override;
  void FixedUpdate() override;
};

// The debris burst of a broken block; its first child is the piece template.
class EnemyDestroyAnim : public eng::Component {
  ENG_COMPONENT(EnemyDestroyAnim)

 public:
  int minNum = 3, maxNum = 6;
  float minSpeed = 0.5f, maxSpeed = 2;
  float destroyTime = 0.3f;
  bool isStart = false;
  std::shared_ptr<eng::Sprite> pieceSprite;
  eng::Color pieceColor = eng::Color::White();

  void OnEnable() override;
  void Update() override;

 private:
  float left_ = 0;
};

// The gold piece that pops out of a broken block.
class GoldPickup : public eng::Component {
  ENG_COMPONENT(GoldPickup)

 public:
  float scaleSpeed = 5, velocity = 5, x_Speed = 0.4f;
  float scale = 0, dieTime = 0;
  bool isStart = false, isAdd = true;

  void OnEnable() override { Init(); }
  void FixedUpdate() override {
    OnAnim();
    OnDieTime();
  }
  void Init();
  void IsAddGold(bool add);
  void OnDestroyObj();
  void OnAnim();
  void OnDieTime();
};

// The key pickup's show: to the middle of the field, presented, then into the wallet bar.
class KeyPickup : public eng::Component {
  ENG_COMPONENT(KeyPickup)

 public:
  void OnEnable() override { Init(); }
  void Init();
  eng::Co IAnim();
};
