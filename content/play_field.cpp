#include "content/play_field.h"

#include "config/static_data.h"
#include "config/text_node.h"
#include "game/obj_pool.h"
#include "game/block.h"
#include "game/play_field.h"
#include "platform/physics/physics.h"
#include "platform/pool/pool.h"
#include "platform/render/renderer2d.h"
#include "platform/render/world_text.h"
#include "platform/resources/resources.h"
#include "platform/scene/scene.h"
#include "platform/tween/tween.h"
#include "platform/ui/style_kit.h"

using eng::GameObject;
using eng::Scene;
using eng::Vec3;

namespace content {
namespace {

GameObject* Child(GameObject* parent, const std::string& name, Vec3 at = {}) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform().SetLocalPosition(at);
  return o;
}

GameObject* Load(const std::string& name) { return Scene::Current() ? Scene::Current()->LoadTemplate(name) : nullptr; }

// A picture shown `worldSize` units wide (its height follows its proportions).
std::shared_ptr<eng::Sprite> Picture(const std::string& path, float worldSize) {
  auto base = eng::Resources::LoadSprite(path);
  if (!base || base->w <= 0) return base;
  auto s = std::make_shared<eng::Sprite>(*base);
  s->pixelsPerUnit = base->w / worldSize;
  return s;
}

eng::SpriteRenderer* Look(GameObject* o, const std::shared_ptr<eng::Sprite>& sprite, int order,
                          eng::Color color = eng::Color::White()) {
  auto* r = o->AddComponent<eng::SpriteRenderer>();
  r->sprite = sprite;
  r->sortingOrder = order;
  r->color = color;
  return r;
}

// Sorting orders on the play field, back to front.
constexpr int kBlockOrder = 0, kHighlightOrder = 1, kDebrisOrder = 2, kGoldOrder = 3, kMarkOrder = 5, kKeyOrder = 10,
              kBannerOrder = 20;

GameObject* BuildRoot() {
  GameObject* root = GameObject::Create("GameRoot");
  for (const char* n : {"Player", "Enemy", "Effect", "Other", "Buttle", "DestroyEnemy"}) Child(root, n);
  return root;
}

// Three walls of unit size (left, right, top) fitted to the screen by the controller, and a bottom
// wall under the weapon through which bouncing shots fall out.
GameObject* BuildWalls() {
  GameObject* walls = GameObject::Create("Walls");
  int wallLayer = eng::Layers::NameToLayer(StaticData::Wall);
  for (const char* n : {"Wall_Left", "Wall_Right", "Wall_Top", "Wall_Bottom"}) {
    GameObject* w = Child(walls, n);
    w->SetTag(StaticData::Wall);
    w->SetLayer(wallLayer);
    w->AddComponent<eng::BoxCollider2D>()->SetSize({1, 1});
  }
  GameObject* bottom = walls->Find("Wall_Bottom");
  bottom->transform().SetLocalPosition({0, -7.5f, 0});
  bottom->transform().SetLocalScale({12, 1, 1});
  return walls;
}

GameObject* BuildBlock() {
  // One block is one pitch (0.15) square; its picture and collider have that size at scale 1.
  GameObject* b = GameObject::Create("Enemy");
  b->SetActive(false);
  auto* rb = b->AddComponent<eng::Rigidbody2D>();
  rb->SetBodyType(eng::BodyType::Static);
  b->AddComponent<eng::BoxCollider2D>()->SetSize({0.15f, 0.15f});
  auto* e = b->AddComponent<Block>();
  e->endSprite = Picture("Sprites/block_bevel", 0.15f);
  e->startSprite = Picture("Sprites/block", 0.15f);
  Look(b, e->endSprite, kBlockOrder);
  // First child: the prompt highlight, a bright frame that pulses over the block.
  GameObject* prompt = Child(b, "Prompt");
  prompt->SetActive(false);
  prompt->transform().SetLocalScale(1.25f);
  auto* pulse = prompt->AddComponent<BlockHighlightPulse>();
  pulse->color = {1.f, 0.95f, 0.55f, 1.f};
  Look(prompt, Picture("Sprites/block", 0.15f), kHighlightOrder, pulse->color);
  // The debris burst and the gold piece become children when the block first needs them.
  e->m_DestroyAnim_Tmpl = Load(kBlockBreak);
  e->m_GoldAnim_Tmpl = Load(kGold);
  e->blackHoleAnim_Tmpl = Load(kBlackHoleCopy);
  return b;
}

// The debris burst, whose first child is the template of one debris piece.
GameObject* BuildBlockBreak() {
  GameObject* debris = GameObject::Create("EnemyDestroyAnim");
  debris->AddComponent<EnemyDestroyAnim>();
  GameObject* piece = Child(debris, "Piece");
  piece->transform().SetLocalScale(0.5f);
  piece->AddComponent<eng::Rigidbody2D>()->SetGravityScale(1.5f);
  Look(piece, Picture("Sprites/block", 0.15f), kDebrisOrder);
  return debris;
}

// The gold piece flies up on its own body; its second child is its glint.
GameObject* BuildGold() {
  GameObject* gold = GameObject::Create("Gold");
  gold->AddComponent<eng::Rigidbody2D>()->SetGravityScale(1.2f);
  gold->AddComponent<GoldPickup>();
  Look(Child(gold, "Coin"), Picture("Sprites/gold_piece", 0.5f), kGoldOrder);
  GameObject* glint = Child(gold, "Glint", {0.12f, 0.12f, 0});
  Look(glint, Picture("Sprites/spark", 0.25f), kGoldOrder + 1);
  return gold;
}

GameObject* BuildBlackHoleCopy() {
  GameObject* c = GameObject::Create("BlackHoleAnim");
  Look(c, Picture("Sprites/block", 0.15f), kDebrisOrder);
  return c;
}

GameObject* BuildKey() {
  GameObject* k = GameObject::Create("Key");
  Look(Child(k, "Glow"), Picture("Style/circle", 1.6f), kKeyOrder, {1.f, 0.86f, 0.3f, 0.45f});
  Look(Child(k, "Rays"), Picture("Sprites/spark", 2.2f), kKeyOrder + 1, {1.f, 1.f, 0.8f, 0.8f});
  Look(Child(k, "Picture"), Picture("Sprites/key_pickup", 1.1f), kKeyOrder + 2);
  k->AddComponent<KeyPickup>();
  return k;
}

GameObject* BuildSubline() {
  GameObject* s = GameObject::Create("Subline");
  GameObject* base = Child(s, "Base");
  base->transform().SetLocalScale(0.45f);
  Look(base, Picture("Sprites/aim_dot", 0.5f), kMarkOrder, {1, 1, 1, 0.85f});
  // The aim line is found by its object name when a touch begins on it.
  auto* c = s->AddComponent<eng::BoxCollider2D>();
  c->SetSize({7.5f, 1.6f});
  c->SetIsTrigger(true);
  return s;
}

GameObject* BuildBulletSlider() {
  GameObject* bar = GameObject::Create("BulletSlider");
  GameObject* holder = Child(bar, "Holder", {0, -0.55f, 0});
  Child(holder, "Slider");
  return bar;
}

eng::WorldText* Label(GameObject* o, float size, eng::Color color, int order) {
  auto* t = o->AddComponent<eng::WorldText>();
  t->font = eng::StyleKit::DisplayFont();
  t->size = size;
  t->color = color;
  t->outline = {0, 0, 0, 0.6f};
  t->sortingOrder = order;
  return t;
}

// The "+00:20" badge of a relive: a glow, a clock icon and its text on the third child.
GameObject* BuildTimeAdd() {
  GameObject* t = GameObject::Create("TimeAdd");
  Look(Child(t, "Back"), Picture("Style/circle", 2.4f), kKeyOrder, {0.2f, 0.75f, 1.f, 0.5f});
  Look(Child(t, "Clock", {0, 0.55f, 0}), Picture("Sprites/spark", 0.8f), kKeyOrder + 1);
  Label(Child(t, "Text", {0, -0.1f, 0}), 0.6f, eng::Color::White(), kKeyOrder + 2);
  return t;
}

// The remaining time of a try-out weapon, over the weapon: a dark pill (child 0) whose child 0 is
// the text the weapon writes.
GameObject* BuildWeaponUseTime() {
  GameObject* t = GameObject::Create("WeaponUseTime");
  GameObject* back = Child(t, "Back");
  back->transform().SetLocalScale({1.f, 0.36f, 1.f});
  Look(back, Picture("Style/circle", 1.5f), kMarkOrder + 1, {0.08f, 0.1f, 0.16f, 0.7f});
  // The text keeps its own proportions under the squashed pill.
  GameObject* text = Child(back, "Text");
  text->transform().SetLocalScale({1.f, 1.f / 0.36f, 1.f});
  Label(text, 0.3f, {1.f, 0.9f, 0.45f, 1.f}, kMarkOrder + 2)->box = {1.5f, 0.4f};
  return t;
}

// The win banner: the style kit's ribbon in three pieces (its folded ends keep their shape, the middle
// stretches) with the win text on it. The controller slides it in from its start position.
GameObject* BuildWinBanner(Vec3 at) {
  GameObject* banner = GameObject::Create("m_Win_Img_Obj");
  banner->transform().SetLocalPosition(at);
  const float height = 0.8f, width = 4.6f;
  if (auto ribbon = eng::StyleKit::Ribbon().sprite) {
    const eng::Image::Border edge = eng::StyleKit::Ribbon().border;
    const float ppu = ribbon->h / height;
    auto piece = [&](int x, int w) {
      auto s = std::make_shared<eng::Sprite>(*ribbon);
      s->x = ribbon->x + x;
      s->w = w;
      s->pixelsPerUnit = ppu;
      return s;
    };
    const int left = static_cast<int>(edge.left), right = static_cast<int>(edge.right);
    const float leftW = left / ppu, rightW = right / ppu, middleW = width - leftW - rightW;
    Look(Child(banner, "Left", {-width / 2 + leftW / 2, 0, 0}), piece(0, left), kBannerOrder);
    Look(Child(banner, "Right", {width / 2 - rightW / 2, 0, 0}), piece(ribbon->w - right, right), kBannerOrder);
    GameObject* middle = Child(banner, "Middle", {(leftW - rightW) / 2, 0, 0});
    const int mw = ribbon->w - left - right;
    middle->transform().SetLocalScale({middleW / (mw / ppu), 1, 1});
    Look(middle, piece(left, mw), kBannerOrder);
  }
  GameObject* text = Child(banner, "Text", {0, 0.07f, 0});
  eng::WorldText* t = Label(text, 0.44f, eng::Color::White(), kBannerOrder + 1);
  t->box = {width - 1.2f, height * 0.8f};
  t->outline = {0.35f, 0.05f, 0.05f, 0.55f};
  text->AddComponent<WorldTextKey>()->key = "txt_win";
  return banner;
}

// The win prompt under the banner's resting place: praise that pops up as it shows.
GameObject* BuildWinPrompt(Vec3 at) {
  GameObject* prompt = GameObject::Create("m_WinPrompt_Obj");
  prompt->transform().SetLocalPosition(at);
  eng::WorldText* t = Label(prompt, 0.36f, eng::Color::White(), kBannerOrder + 1);
  t->box = {5.f, 0.6f};
  prompt->AddComponent<WorldTextKey>()->key = "txt_win_prompt";
  prompt->AddComponent<PopIn>();
  return prompt;
}

GameObject* BuildController() {
  GameObject* o = GameObject::Create("ZK_Game");
  o->SetActive(false);
  auto* g = o->AddComponent<PlayField>();
  g->gameTra_Tmpl = Load(kGameRoot);
  g->walls_Tmpl = Load(kWalls);
  g->gunsight_Tmpl = Load(kGunsight);
  g->subline_Tmpl = Load(kSubline);
  g->bullet_Slider_Tmpl = Load(kBulletSlider);
  g->weaponEffect_Tmpl = Load(kWeaponEffect);
  g->weaponUseTime_Tmpl = Load(kWeaponUseTime);
  g->key_Tmpl = Load(kKey);
  g->timeAdd_Tmpl = Load(kTimeAdd);
  GameObject* banner = BuildWinBanner(g->winImg_StartPos);
  banner->SetParent(o, false);
  g->m_Win_Img_Obj = banner;
  GameObject* prompt = BuildWinPrompt({0, g->winImg_EndPos.y - 0.95f, 0});
  prompt->SetParent(o, false);
  g->m_WinPrompt_Obj = prompt;
  return o;
}

GameObject* BuildPools() {
  GameObject* o = GameObject::Create("ObjPool");
  auto* group = o->AddComponent<eng::SpawnPool>();
  auto* pool = o->AddComponent<ObjPool>();
  pool->spawnPool = group;
  pool->enemyTra = Load(kBlock);
  pool->enemyDestroyAnimTra = Load(kBlockBreak);
  pool->goldTra = Load(kGold);
  return o;
}

}  // namespace

void WorldTextKey::OnEnable() {
  if (auto* t = GetComponent<eng::WorldText>()) t->text = TextNode::Localised(key);
}

void PopIn::OnEnable() {
  eng::Transform& t = transform();
  eng::Tweens::Kill(&t);
  t.SetLocalScale(from);
  eng::Tweens::DOScale(t, 1.f, seconds).SetEase(eng::Ease::OutBack).SetLink(*gameObject());
}

void RegisterPlayFieldTemplates() {
  // Blocks are on "Enemy", falling ones on "DieEnemy", projectiles on "Bullet"; falling blocks touch
  // nothing but the walls.
  int enemy = eng::Layers::NameToLayer(StaticData::Enemy);
  int die = eng::Layers::NameToLayer(StaticData::DieEnemy);
  int bullet = eng::Layers::NameToLayer(StaticData::Bullet);
  int wall = eng::Layers::NameToLayer(StaticData::Wall);
  eng::Layers::SetCollision(enemy, enemy, false);
  eng::Layers::SetCollision(die, enemy, false);
  eng::Layers::SetCollision(die, bullet, false);
  eng::Layers::SetCollision(die, die, false);
  eng::Layers::SetCollision(enemy, wall, false);
  eng::Layers::SetCollision(wall, wall, false);

  Scene::RegisterTemplate(kGameRoot, BuildRoot);
  Scene::RegisterTemplate(kWalls, BuildWalls);
  Scene::RegisterTemplate(kGunsight, [] {
    GameObject* g = GameObject::Create("Gunsight");
    Look(g, Picture("Sprites/gunsight", 0.9f), kMarkOrder);
    return g;
  });
  Scene::RegisterTemplate(kSubline, BuildSubline);
  Scene::RegisterTemplate(kBulletSlider, BuildBulletSlider);
  Scene::RegisterTemplate(kWeaponEffect, [] {
    // The glow under the weapon in a challenge level.
    GameObject* g = GameObject::Create("WeaponEffect");
    Look(g, Picture("Style/circle", 2.2f), -1, {1.f, 0.75f, 0.2f, 0.35f});
    return g;
  });
  Scene::RegisterTemplate(kWeaponUseTime, BuildWeaponUseTime);
  Scene::RegisterTemplate(kKey, BuildKey);
  Scene::RegisterTemplate(kTimeAdd, BuildTimeAdd);
  Scene::RegisterTemplate(kBlackHoleCopy, BuildBlackHoleCopy);
  Scene::RegisterTemplate(kBlock, BuildBlock);
  Scene::RegisterTemplate(kBlockBreak, BuildBlockBreak);
  Scene::RegisterTemplate(kGold, BuildGold);
  Scene::RegisterTemplate(kGameController, BuildController);
  Scene::RegisterTemplate(kPools, BuildPools);
}

}  // namespace content
