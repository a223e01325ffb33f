// Physics: contacts begin and end once, arrive after the step, survive toggling, and never tunnel.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene.h"

using namespace eng;

namespace {

struct Watcher : Component {
  ENG_COMPONENT(Watcher)
 public:
  std::vector<std::string> events;
  std::vector<Collision2D> collisions;
  bool duringStep = false;
  void OnTriggerEnter2D(Collider2D* o) override {
    duringStep = duringStep || Time::inFixedStep();
    events.push_back("enter:" + o->gameObject()->name());
  }
  void OnTriggerExit2D(Collider2D* o) override { events.push_back("exit:" + o->gameObject()->name()); }
  void OnCollisionEnter2D(const Collision2D& c) override {
    events.push_back("hit:" + c.gameObject->name());
    collisions.push_back(c);
  }
  void OnCollisionExit2D(const Collision2D& c) override { events.push_back("unhit:" + c.gameObject->name()); }
  int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
};

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Layers::ResetCollisions();
    scene.physics().SetGravity({0, 0});
  }
  GameObject* Block(const std::string& name, Vec2 at, float size = 0.15f) {
    GameObject* b = GameObject::Create(name);
    b->transform().SetPosition(at);
    b->AddComponent<BoxCollider2D>()->SetSize({size, size});
    return b;
  }
  GameObject* Shot(Vec2 at, bool trigger, float radius = 0.05f) {
    GameObject* s = GameObject::Create("Shot");
    s->transform().SetPosition(at);
    auto* rb = s->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    auto* c = s->AddComponent<CircleCollider2D>();
    c->SetRadius(radius);
    c->SetIsTrigger(trigger);
    s->AddComponent<Watcher>();
    return s;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) scene.Frame(Time::kFixedDeltaTime);
  }
  Scene scene;
};

TEST_F(PhysicsTest, TriggerEntersAndExitsOnceAfterTheStep) {
  GameObject* b = Block("B", {0, 0});
  auto* bw = b->AddComponent<Watcher>();
  GameObject* s = Shot({-1, 0}, true);
  s->GetComponent<Rigidbody2D>()->SetVelocity({5, 0});
  Steps(50);
  auto* sw = s->GetComponent<Watcher>();
  EXPECT_EQ(sw->Count("enter:B"), 1);
  EXPECT_EQ(sw->Count("exit:B"), 1);
  EXPECT_EQ(bw->Count("enter:Shot"), 1) << "both sides hear of it";
  EXPECT_EQ(bw->Count("exit:Shot"), 1);
  EXPECT_FALSE(sw->duringStep) << "delivered after the step, not inside it";
}

TEST_F(PhysicsTest, FastTriggersNeverSkipBlocks) {
  // One shot up a column of 32 blocks at speeds up to 60 blocks per step, moved by velocity and
  // by setting its place each frame, and one flying diagonally.
  struct Case {
    const char* how;
    float speed;
    bool byTransform;
  };
  for (Case c : {Case{"velocity", 5.f, false}, Case{"velocity", 20.f, false}, Case{"velocity", 49.f, false},
                 Case{"transform", 20.f, true}, Case{"transform", 400.f, true}}) {
    Scene local;
    local.physics().SetGravity({0, 0});
    Time::Reset();
    for (int i = 0; i < 32; ++i) Block("B" + std::to_string(i), {0, i * 0.15f});
    GameObject* s = Shot({0, -0.5f}, true, 0.02f);
    auto* rb = s->GetComponent<Rigidbody2D>();
    if (!c.byTransform) rb->SetVelocity({0, c.speed});
    local.Frame(Time::kFixedDeltaTime);  // where it appears is not swept; from there on it is
    for (int f = 0; f < 200; ++f) {
      if (c.byTransform) s->transform().Translate({0, c.speed * Time::kFixedDeltaTime, 0});
      local.Frame(Time::kFixedDeltaTime);
    }
    auto* w = s->GetComponent<Watcher>();
    int enters = 0;
    for (int i = 0; i < 32; ++i) enters += w->Count("enter:B" + std::to_string(i)) == 1;
    EXPECT_EQ(enters, 32) << c.how << " at " << c.speed;
  }
}

TEST_F(PhysicsTest, ToggledColliderReportsAfresh) {
  GameObject* b = Block("B", {0, 0});
  GameObject* s = Shot({0, 0}, true);
  auto* w = s->GetComponent<Watcher>();
  Steps(2);
  EXPECT_EQ(w->Count("enter:B"), 1);
  Steps(2);
  EXPECT_EQ(w->Count("enter:B"), 1) << "staying inside reports nothing new";
  // Off and on again within one frame: the overlap ends and begins again.
  auto* bc = b->GetComponent<BoxCollider2D>();
  bc->SetEnabled(false);
  bc->SetEnabled(true);
  Steps(1);
  EXPECT_EQ(w->Count("exit:B"), 1);
  EXPECT_EQ(w->Count("enter:B"), 2);
  // The same for the projectile's own collider, and for turning it solid and back.
  auto* sc = s->GetComponent<CircleCollider2D>();
  sc->SetEnabled(false);
  Steps(1);
  sc->SetEnabled(true);
  Steps(1);
  EXPECT_EQ(w->Count("enter:B"), 3);
  // Growing a collider is not a new contact.
  sc->SetRadius(0.07f);
  Steps(1);
  EXPECT_EQ(w->Count("enter:B"), 3);
}

TEST_F(PhysicsTest, SolidContactsCarryPointsAndNormal) {
  GameObject* wall = Block("Wall", {1, 0}, 0.5f);
  (void)wall;
  GameObject* s = Shot({0, 0}, false, 0.1f);
  s->GetComponent<Rigidbody2D>()->SetVelocity({4, 0});
  Steps(30);
  auto* w = s->GetComponent<Watcher>();
  ASSERT_EQ(w->Count("hit:Wall"), 1);
  const Collision2D& c = w->collisions.front();
  ASSERT_FALSE(c.contacts.empty());
  EXPECT_NEAR(c.contacts[0].normal.x, -1, 1e-3) << "the normal points from the wall towards the shot";
  EXPECT_NEAR(c.contacts[0].point.x, 0.75f, 0.02f);
  EXPECT_LT(s->transform().position().x, 0.7f) << "a solid shot stops at the wall";
}

TEST_F(PhysicsTest, LayersDecideWhoTouches) {
  int a = Layers::NameToLayer("TestA"), b = Layers::NameToLayer("TestB");
  Layers::SetCollision(a, b, false);
  GameObject* blk = Block("B", {0, 0});
  blk->SetLayer(b);
  GameObject* s = Shot({0, 0}, true);
  s->SetLayer(a);
  Steps(2);
  EXPECT_EQ(s->GetComponent<Watcher>()->Count("enter:B"), 0);
  Layers::SetCollision(a, b, true);
  Steps(1);
  EXPECT_EQ(s->GetComponent<Watcher>()->Count("enter:B"), 1);
}

TEST_F(PhysicsTest, BlocksMovedToAnotherLayerAfterTheirBuild) {
  // Blocks already built and standing: one moved to a layer the shot ignores is crossed unseen, one
  // moved back is met again.
  int a = Layers::NameToLayer("TestA"), b = Layers::NameToLayer("TestB");
  Layers::SetCollision(a, b, false);
  GameObject* left = Block("Left", {0, 0});
  GameObject* right = Block("Right", {1, 0});
  right->SetLayer(b);
  Steps(1);
  left->SetLayer(b);
  right->SetLayer(0);
  GameObject* s = Shot({-1, 0}, true);
  s->SetLayer(a);
  s->GetComponent<Rigidbody2D>()->SetVelocity({10, 0});
  Steps(30);
  EXPECT_EQ(s->GetComponent<Watcher>()->events, (std::vector<std::string>{"enter:Right", "exit:Right"}));
}

TEST_F(PhysicsTest, MovingTriggersMeetEachOther) {
  GameObject* a = Shot({0, 0}, true);
  a->SetName("A");
  GameObject* b = Shot({0.05f, 0}, true);
  b->SetName("B");
  Steps(1);
  EXPECT_EQ(a->GetComponent<Watcher>()->Count("enter:B"), 1);
  EXPECT_EQ(b->GetComponent<Watcher>()->Count("enter:A"), 1);
}

TEST_F(PhysicsTest, PointQueryAndScaleFollow) {
  GameObject* b = Block("B", {1, 1}, 1.f);
  EXPECT_EQ(scene.physics().OverlapPoint({1.4f, 1}), b->GetComponent<Collider2D>());
  EXPECT_EQ(scene.physics().OverlapPoint({1.6f, 1}), nullptr);
  b->transform().SetLocalScale({2, 2, 1});
  EXPECT_EQ(scene.physics().OverlapPoint({1.6f, 1}), b->GetComponent<Collider2D>())
      << "the collider grows with the object's scale";
  GameObject* s = Shot({-1, -1}, true, 0.2f);
  EXPECT_NE(scene.physics().OverlapPoint({-1.1f, -1}), nullptr) << "moving triggers answer too";
  (void)s;
}

TEST_F(PhysicsTest, ForceActsForOneStepAndGravityScale) {
  scene.physics().SetGravity({0, -10});
  GameObject* s = Shot({0, 0}, true);
  auto* rb = s->GetComponent<Rigidbody2D>();
  rb->SetMass(1);
  rb->AddForce({0, 100});  // one step of 100 N on 1 kg: +2 units/s
  Steps(1);
  EXPECT_NEAR(rb->velocity().y, 2, 1e-3);
  Steps(5);
  EXPECT_NEAR(rb->velocity().y, 2, 1e-3) << "gravity scale 0";
  rb->SetGravityScale(1);
  Steps(5);
  EXPECT_NEAR(rb->velocity().y, 2 - 10 * 0.1f, 1e-3);
}

TEST_F(PhysicsTest, ConcavePolygonIsTriangulated) {
  std::vector<Vec2> l = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  auto tris = Triangulate(l);
  EXPECT_EQ(tris.size(), 12u);
  GameObject* o = GameObject::Create("L");
  o->AddComponent<PolygonCollider2D>()->SetPoints(l);
  EXPECT_NE(scene.physics().OverlapPoint({0.5f, 1.5f}), nullptr);
  EXPECT_EQ(scene.physics().OverlapPoint({1.5f, 1.5f}), nullptr) << "the notch is empty";
}

// One step of a trigger's sweep against unrotated blocks: grazes, corners and tangents, and the order
// of the enters and exits when a step crosses several blocks. Blocks 0.25 across, shots of radius
// 0.125 (and a box shot 0.25 across), on values a float holds exactly, so that a tangent is one.
TEST_F(PhysicsTest, SweepGrazesCornersAndTangentsInOrder) {
  const float r = 0.125f, nudge = 1.f / 1024;
  const float corner = 0.125f + r * 0.70710678f;  // where a diagonal way passes the corner at distance r
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, Vec2>> blocks;
    bool boxShot;
    Vec2 from, to;
    std::vector<std::string> expected;
  };
  const std::vector<std::pair<const char*, Vec2>> one{{"B", {0, 0}}};
  const std::vector<std::pair<const char*, Vec2>> row{{"A", {-0.5f, 0}}, {"B", {0, 0}}, {"C", {0.5f, 0}}};
  const std::vector<Case> cases = {
      {"straight through", one, false, {-1, 0}, {1, 0}, {"enter:B", "exit:B"}},
      {"along the top face, touching it", one, false, {-1, 0.25f}, {1, 0.25f}, {"enter:B", "exit:B"}},
      {"along the top face, just clear of it", one, false, {-1, 0.25f + nudge}, {1, 0.25f + nudge}, {}},
      {"along the side face, touching it", one, false, {0.25f, -1}, {0.25f, 1}, {"enter:B", "exit:B"}},
      {"diagonally past the corner, within the radius",
       one,
       false,
       {corner - 1.f + 0.01f, 1.f + corner - 0.01f},
       {corner + 1.f + 0.01f, corner - 1.f - 0.01f},
       {"enter:B", "exit:B"}},
      // The box grown by the radius holds this way at its corner; the rounded corner does not.
      {"diagonally past the corner, beyond the radius",
       one,
       false,
       {corner - 1.f + 0.03f, 1.f + corner + 0.03f},
       {corner + 1.f + 0.03f, corner - 1.f + 0.03f},
       {}},
      {"ending on the corner", one, false, {1, 1}, {0.125f + r * 0.6f, 0.125f + r * 0.6f}, {"enter:B"}},
      {"ending a hair short of the corner", one, false, {1, 1}, {0.125f + r * 0.71f, 0.125f + r * 0.71f}, {}},
      {"leftwards across a row, ending in the last",
       row,
       false,
       {1, 0},
       {-0.5f, 0},
       {"enter:C", "exit:C", "enter:B", "exit:B", "enter:A"}},
      {"rightwards across a row, ending past it",
       row,
       false,
       {-1, 0},
       {1, 0},
       {"enter:A", "exit:A", "enter:B", "exit:B", "enter:C", "exit:C"}},
      {"a box shot along the top face, touching it", one, true, {-1, 0.25f}, {1, 0.25f}, {"enter:B", "exit:B"}},
      {"a box shot along the top face, just clear", one, true, {-1, 0.25f + nudge}, {1, 0.25f + nudge}, {}},
      {"a box shot corner to corner", one, true, {-0.5f, -0.5f}, {0.5f, 0.5f}, {"enter:B", "exit:B"}},
      {"a box shot past the corner", one, true, {-0.25f - nudge, 1}, {1, -0.25f - nudge}, {}},
  };
  for (const Case& c : cases) {
    Scene local;
    local.physics().SetGravity({0, 0});
    Time::Reset();
    for (auto& [name, at] : c.blocks) Block(name, at, 0.25f);
    GameObject* s = GameObject::Create("Shot");
    s->transform().SetPosition({c.from.x, c.from.y, 0});
    s->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    Collider2D* col;
    if (c.boxShot) {
      auto* b = s->AddComponent<BoxCollider2D>();
      b->SetSize({0.25f, 0.25f});
      col = b;
    } else {
      auto* ci = s->AddComponent<CircleCollider2D>();
      ci->SetRadius(r);
      col = ci;
    }
    col->SetIsTrigger(true);
    auto* w = s->AddComponent<Watcher>();
    local.Frame(Time::kFixedDeltaTime);  // its first place is not swept
    ASSERT_TRUE(w->events.empty()) << c.what;
    s->transform().SetPosition({c.to.x, c.to.y, 0});
    local.Frame(Time::kFixedDeltaTime);
    EXPECT_EQ(w->events, c.expected) << c.what;
  }
}

TEST_F(PhysicsTest, SweepLeavesWhatItStartedIn) {
  // In a block from the first step, then out of it, through the next and into a third, then a jump
  // away that is not swept: each block entered once, and the exits as the shot leaves.
  for (auto& [name, at] : std::vector<std::pair<const char*, Vec2>>{{"A", {0, 0}}, {"B", {0.5f, 0}}, {"C", {1, 0}}})
    Block(name, at, 0.25f);
  GameObject* s = Shot({0, 0}, true, 0.125f);
  auto* w = s->GetComponent<Watcher>();
  Steps(1);
  EXPECT_EQ(w->events, (std::vector<std::string>{"enter:A"}));
  s->transform().SetPosition({1, 0, 0});
  Steps(1);
  EXPECT_EQ(w->events, (std::vector<std::string>{"enter:A", "exit:A", "enter:B", "exit:B", "enter:C"}));
  s->transform().SetPosition({-1, 0, 0});
  s->GetComponent<Rigidbody2D>()->ResetSweep();
  Steps(1);
  EXPECT_EQ(w->events, (std::vector<std::string>{"enter:A", "exit:A", "enter:B", "exit:B", "enter:C", "exit:C"}));
}

// Components that take only some contact calls, and one below a type that takes them without
// declaring its own: each hears exactly what it has.
struct ExitsOnly : Component {
  ENG_COMPONENT(ExitsOnly)
 public:
  std::vector<std::string> events;
  void OnTriggerExit2D(Collider2D* o) override { events.push_back("exit:" + o->gameObject()->name()); }
};
struct HitsOnly : Component {
  ENG_COMPONENT(HitsOnly)
 public:
  std::vector<std::string> events;
  void OnCollisionEnter2D(const Collision2D& c) override { events.push_back("hit:" + c.gameObject->name()); }
  void OnCollisionExit2D(const Collision2D& c) override { events.push_back("unhit:" + c.gameObject->name()); }
};
struct WatcherBelow : Watcher {};  // no ENG_COMPONENT of its own

TEST_F(PhysicsTest, ContactsReachTheCallsEachComponentHas) {
  // A trigger shot and a solid one cross a block each; the blocks carry listeners of several kinds,
  // and a collider on a child of the shot's body object tells the body's object.
  GameObject* tb = Block("TB", {0, 0}, 0.3f);
  auto* tbExits = tb->AddComponent<ExitsOnly>();
  auto* tbHits = tb->AddComponent<HitsOnly>();
  auto* tbBelow = tb->AddComponent<WatcherBelow>();
  GameObject* sb = Block("SB", {0, 3}, 0.3f);
  auto* sbExits = sb->AddComponent<ExitsOnly>();
  auto* sbHits = sb->AddComponent<HitsOnly>();
  GameObject* t = GameObject::Create("T");
  t->transform().SetPosition({-1, 0, 0});
  auto* trb = t->AddComponent<Rigidbody2D>();
  trb->SetGravityScale(0);
  auto* tw = t->AddComponent<Watcher>();
  GameObject* tip = GameObject::Create("Tip", t);  // the collider on a child with no listener
  auto* tc = tip->AddComponent<CircleCollider2D>();
  tc->SetRadius(0.05f);
  tc->SetIsTrigger(true);
  GameObject* s = Shot({-1, 3}, false);
  auto* sw = s->GetComponent<Watcher>();
  trb->SetVelocity({5, 0});
  s->GetComponent<Rigidbody2D>()->SetVelocity({5, 0});
  Steps(40);
  s->transform().SetPosition({-3, 3, 0});  // the solid shot stopped at its block: taken off it
  Steps(2);
  struct Row {
    const char* who;
    std::vector<std::string> got, expected;
  };
  for (const Row& r : std::vector<Row>{
           {"trigger block, exits only", tbExits->events, {"exit:Tip"}},
           {"trigger block, solid calls only", tbHits->events, {}},
           {"trigger block, a type without its own declaration", tbBelow->events, {"enter:Tip", "exit:Tip"}},
           {"trigger shot's body object", tw->events, {"enter:TB", "exit:TB"}},
           {"solid block, exits only", sbExits->events, {}},
           {"solid block, solid calls only", sbHits->events, {"hit:Shot", "unhit:Shot"}},
           {"solid shot", sw->events, {"hit:SB", "unhit:SB"}},
       })
    EXPECT_EQ(r.got, r.expected) << r.who;
}

TEST_F(PhysicsTest, DestroyedCollidersAreNotReported) {
  // The shot stands in A; A is destroyed and C put in its place before the next step. The exit
  // queued as A went is not delivered (A is gone), C is entered, and a later exit names C.
  GameObject* a = Block("A", {0, 0});
  GameObject* s = Shot({0, 0}, true);
  auto* w = s->GetComponent<Watcher>();
  Steps(1);
  ASSERT_EQ(w->events, (std::vector<std::string>{"enter:A"}));
  for (int round = 0; round < 3; ++round) {
    GameObject::Destroy(a);
    Steps(1);  // A goes at the frame's end
    a = Block("C" + std::to_string(round), {0, 0});
    Steps(1);
  }
  s->transform().SetPosition({2, 0, 0});
  s->GetComponent<Rigidbody2D>()->ResetSweep();
  Steps(1);
  EXPECT_EQ(w->events, (std::vector<std::string>{"enter:A", "enter:C0", "enter:C1", "enter:C2", "exit:C2"}));
}

}  // namespace

namespace {

// Placements and layer changes the physics hears of only through the scene: a parent moved, an object
// put under another, a layer changed after the build. Each time, a shot crossing where the block now
// stands meets it, and one crossing where it stood does not.
TEST_F(PhysicsTest, PlacementsReachThePhysicsThroughTheScene) {
  struct Case {
    const char* what;
    std::function<void(GameObject* holder, GameObject* block, GameObject* other)> change;
    float newY;  // where the block stands afterwards
  };
  const std::vector<Case> cases = {
      {"its parent moved",
       [](GameObject* holder, GameObject*, GameObject*) {
         holder->transform().SetPosition({0, 2, 0});
       },
       2},
      {"put under a parent that stands elsewhere",
       [](GameObject*, GameObject* block, GameObject* other) { block->SetParent(other, false); }, 3},
      {"its grandparent moved",
       [](GameObject* holder, GameObject*, GameObject*) {
         holder->parent()->transform().SetPosition({0, -1.5f, 0});
       },
       -1.5f},
  };
  for (const Case& c : cases) {
    Scene local;
    local.physics().SetGravity({0, 0});
    Time::Reset();
    GameObject* top = GameObject::Create("Top");
    GameObject* holder = GameObject::Create("Holder", top);
    GameObject* other = GameObject::Create("Other");
    other->transform().SetPosition({0, 3, 0});
    GameObject* block = GameObject::Create("B", holder);
    block->AddComponent<BoxCollider2D>()->SetSize({0.3f, 0.3f});
    local.Frame(Time::kFixedDeltaTime);  // built where it stood
    c.change(holder, block, other);
    auto cross = [&](float y) {
      GameObject* s = Shot({-1, y}, true);
      s->GetComponent<Rigidbody2D>()->SetVelocity({10, 0});
      for (int i = 0; i < 12; ++i) local.Frame(Time::kFixedDeltaTime);
      std::vector<std::string> got = s->GetComponent<Watcher>()->events;
      GameObject::Destroy(s);
      local.Frame(Time::kFixedDeltaTime);
      return got;
    };
    EXPECT_EQ(cross(c.newY), (std::vector<std::string>{"enter:B", "exit:B"})) << c.what << ": where it stands";
    EXPECT_EQ(cross(0), (std::vector<std::string>{})) << c.what << ": where it stood";
  }
}

// A box shot landing on a row of blocks, and a circle switched on over a patch of them, meet several
// blocks at the same moment: those come in the order of the sweep's grid (cell by cell, rows upwards,
// each row from the left; blocks sharing a cell in the order they were put there), whatever order the
// blocks were made in and wherever the way lies within the cells.
TEST_F(PhysicsTest, ContactsAtTheSameMomentComeInTheGridsOrder) {
  struct Case {
    const char* what;
    bool box;  // a box shot falling onto the row; else a circle switched on over the patch
    float offsetX;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"a box shot onto the row", true, 0, {"enter:B0", "enter:B2", "enter:B1", "enter:B3", "enter:B4"}},
      {"a box shot onto the row, a block's width to the right",
       true,
       0.15f,
       {"enter:B2", "enter:B1", "enter:B3", "enter:B4", "enter:B5"}},
      {"a circle switched on over the patch", false, 0, {"enter:B2", "enter:B1", "enter:B3", "enter:U1", "enter:U3"}},
  };
  for (const Case& c : cases) {
    Scene local;
    local.physics().SetGravity({0, 0});
    Time::Reset();
    // A row of blocks made out of order, and a second row above it for the patch.
    for (int i : {2, 0, 3, 1, 4, 5}) Block("B" + std::to_string(i), {-0.3f + 0.15f * float(i), 0});
    for (int i : {3, 1, 4}) Block("U" + std::to_string(i), {-0.3f + 0.15f * float(i), 0.15f});
    GameObject* s = GameObject::Create("Shot");
    s->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    auto* w = s->AddComponent<Watcher>();
    if (c.box) {
      s->transform().SetPosition({c.offsetX, -0.4f, 0});
      auto* b = s->AddComponent<BoxCollider2D>();
      b->SetSize({0.6f, 0.1f});
      b->SetIsTrigger(true);
      local.Frame(Time::kFixedDeltaTime);
      s->transform().SetPosition({c.offsetX, -0.1f, 0});  // its top edge reaches the row's bottom
      local.Frame(Time::kFixedDeltaTime);
    } else {
      s->transform().SetPosition({0, 0.05f, 0});
      auto* ci = s->AddComponent<CircleCollider2D>();
      ci->SetRadius(0.2f);
      ci->SetIsTrigger(true);
      local.Frame(Time::kFixedDeltaTime);
    }
    EXPECT_EQ(w->events, c.expected) << c.what;
  }
}

// Blocks crowded into one cell of the sweep's grid, some of them taken out and one put back: a circle
// switched on over them all meets those left and the new one, in the order they came (they share
// a cell), and a shot along a row meets its blocks in the order it reaches them.
TEST_F(PhysicsTest, ACrowdedCellKeepsItsBlocksAsSomeGo) {
  std::vector<GameObject*> blocks;
  for (int i = 0; i < 25; ++i)
    blocks.push_back(
        Block("B" + std::to_string(i), {0.05f + 0.05f * float(i % 5), 0.05f + 0.05f * float(i / 5)}, 0.04f));
  Steps(1);
  const std::vector<int> gone{0, 3, 7, 12, 24};
  for (int i : gone) GameObject::Destroy(blocks[size_t(i)]);
  Steps(1);
  Block("N", {0.15f, 0.15f}, 0.04f);  // where B12 stood
  Steps(1);
  GameObject* over = Shot({0.15f, 0.15f}, true, 0.2f);
  Steps(1);
  std::vector<std::string> expected;
  for (int i = 0; i < 25; ++i)
    if (std::find(gone.begin(), gone.end(), i) == gone.end()) expected.push_back("enter:B" + std::to_string(i));
  expected.push_back("enter:N");
  EXPECT_EQ(over->GetComponent<Watcher>()->events, expected) << "switched on over them all";
  GameObject::Destroy(over);
  GameObject* along = Shot({-0.2f, 0.15f}, true, 0.002f);
  along->GetComponent<Rigidbody2D>()->SetVelocity({2, 0});
  Steps(20);
  EXPECT_EQ(along->GetComponent<Watcher>()->events,
            (std::vector<std::string>{"enter:B10", "exit:B10", "enter:B11", "exit:B11", "enter:N", "exit:N",
                                      "enter:B13", "exit:B13", "enter:B14", "exit:B14"}))
      << "along the middle row";
  GameObject::Destroy(along);
  // A circle touching more of them at once than a sweep keeps in its row of what was touched, moving
  // slowly across: each is entered once and left once.
  GameObject* wide = Shot({-0.3f, 0.15f}, true, 0.2f);
  wide->GetComponent<Rigidbody2D>()->SetVelocity({1, 0});
  Steps(60);
  auto* w = wide->GetComponent<Watcher>();
  for (const std::string& name : expected) {
    const std::string block = name.substr(6);
    EXPECT_EQ(w->Count("enter:" + block), 1) << block;
    EXPECT_EQ(w->Count("exit:" + block), 1) << block;
  }
}

// A component that takes contact calls, given to a block a shot already stands in, hears of the
// shot leaving; one given to an object that nothing touches changes nothing else.
TEST_F(PhysicsTest, AListenerGivenLaterHearsWhatFollows) {
  GameObject* b = Block("B", {0, 0});
  GameObject* s = Shot({0, 0}, true);
  Steps(2);
  ASSERT_EQ(s->GetComponent<Watcher>()->events, (std::vector<std::string>{"enter:B"}));
  auto* late = b->AddComponent<ExitsOnly>();
  s->GetComponent<Rigidbody2D>()->SetVelocity({10, 0});
  Steps(10);
  EXPECT_EQ(late->events, (std::vector<std::string>{"exit:Shot"}));
  EXPECT_EQ(s->GetComponent<Watcher>()->events, (std::vector<std::string>{"enter:B", "exit:B"}));
}

// A shot that nothing listens to crosses a block unheard; a listener given to it (to its body's
// object when its collider sits on a child) hears the blocks that follow, and nothing of the first.
TEST_F(PhysicsTest, AShotGivenAListenerInFlightHearsTheBlocksAfter) {
  for (bool onChild : {false, true}) {
    SCOPED_TRACE(onChild ? "collider on a child" : "collider on the body's object");
    scene.Clear();
    Block("B0", {0, 0});
    Block("B1", {1, 0});
    GameObject* s = GameObject::Create("Shot");
    s->transform().SetPosition({-0.5f, 0, 0});
    auto* rb = s->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    GameObject* holder = onChild ? GameObject::Create("Tip", s) : s;
    auto* c = holder->AddComponent<CircleCollider2D>();
    c->SetRadius(0.05f);
    c->SetIsTrigger(true);
    rb->SetVelocity({5, 0});
    Steps(10);  // through B0, unheard
    ASSERT_LT(s->transform().position().x, 0.8f);
    auto* w = s->AddComponent<Watcher>();
    Steps(10);  // through B1
    EXPECT_EQ(w->events, (std::vector<std::string>{"enter:B1", "exit:B1"}));
  }
}

// A shot's circle grown, or moved on its body, in flight is swept as it is now: flying above a block
// it would pass, it meets the block.
TEST_F(PhysicsTest, AShotsCircleChangedInFlightIsSweptAsItIsNow) {
  struct Case {
    const char* name;
    void (*change)(CircleCollider2D*);
  };
  const Case cases[] = {
      {"grown", [](CircleCollider2D* c) { c->SetRadius(0.3f); }},
      {"moved down onto the block's row",
       [](CircleCollider2D* c) {
         c->SetOffset({0, -0.3f});
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    scene.Clear();
    Block("B", {0, 0});
    GameObject* s = Shot({-1, 0.3f}, true);
    s->GetComponent<Rigidbody2D>()->SetVelocity({5, 0});
    Steps(3);  // in flight, far from the block
    k.change(s->GetComponent<CircleCollider2D>());
    Steps(20);
    EXPECT_EQ(s->GetComponent<Watcher>()->events, (std::vector<std::string>{"enter:B", "exit:B"}));
  }
}

// The components of a shot that take its enters change as it flies: one given by another's call
// hears the enter that call was made for, one taken away (with another taken away before it in the
// object's list) hears nothing more, and the others go on hearing.
TEST_F(PhysicsTest, TheCallsFollowTheComponentsAnObjectHasNow) {
  static std::vector<std::string> log;
  log.clear();
  struct Hears : Component {
    ENG_COMPONENT(Hears)
   public:
    std::string name;
    bool givesOne = false;
    void OnTriggerEnter2D(Collider2D* o) override {
      log.push_back(name + " " + o->gameObject()->name());
      if (givesOne) {
        givesOne = false;
        gameObject()->AddComponent<Hears>()->name = "given";
      }
    }
  };
  struct Silent : Component {
    ENG_COMPONENT(Silent)
  };
  for (int i = 0; i < 3; ++i) Block("B" + std::to_string(i), {0.5f * float(i), 0});
  GameObject* s = GameObject::Create("Shot");
  s->transform().SetPosition({-0.5f, 0, 0});
  auto* rb = s->AddComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  auto* c = s->AddComponent<CircleCollider2D>();
  c->SetRadius(0.05f);
  c->SetIsTrigger(true);
  auto* silent = s->AddComponent<Silent>();
  auto* first = s->AddComponent<Hears>();
  first->name = "first";
  first->givesOne = true;
  s->AddComponent<Hears>()->name = "second";
  rb->SetVelocity({5, 0});
  Steps(10);  // through B0 and B1
  ASSERT_EQ(log, (std::vector<std::string>{"first B0", "second B0", "given B0", "first B1", "second B1", "given B1"}));
  Component::Destroy(silent);
  Component::Destroy(first);
  Steps(5);  // through B2
  EXPECT_EQ(log, (std::vector<std::string>{"first B0", "second B0", "given B0", "first B1", "second B1", "given B1",
                                           "second B2", "given B2"}));
}

// A contact call that clears the whole scene ends the delivery: the contacts still queued name
// colliders that are gone, and none is called.
struct Clearer : Component {
  ENG_COMPONENT(Clearer)
 public:
  static inline int calls = 0;
  void OnTriggerEnter2D(Collider2D*) override {
    ++calls;
    gameObject()->scene()->Clear();
  }
};

TEST_F(PhysicsTest, ACallThatClearsTheSceneEndsTheDelivery) {
  Clearer::calls = 0;
  for (int i = 0; i < 4; ++i) Block("B" + std::to_string(i), {0.3f * float(i), 0}, 0.25f);
  GameObject* s = GameObject::Create("Shot");
  s->transform().SetPosition({-0.5f, 0, 0});
  s->AddComponent<Rigidbody2D>()->SetGravityScale(0);
  auto* c = s->AddComponent<CircleCollider2D>();
  c->SetRadius(0.1f);
  c->SetIsTrigger(true);
  s->AddComponent<Clearer>();
  s->AddComponent<Clearer>();
  Steps(1);
  s->transform().SetPosition({1.5f, 0, 0});  // across all four in one step
  Steps(1);
  EXPECT_EQ(Clearer::calls, 1);
  EXPECT_TRUE(scene.Roots().empty());
  Steps(2);
}

}  // namespace

namespace {

// Two moving triggers that meet: the one made first finds the meeting in its sweep and hears of it
// first, however the memory of the two came to lie (the second is made in the place of a collider
// just freed, which lies below the first).
TEST_F(PhysicsTest, TheFirstOfTwoTriggersMadeHearsOfTheirMeetingFirst) {
  static std::vector<std::string> log;
  struct Logger : Component {
    ENG_COMPONENT(Logger)
   public:
    void OnTriggerEnter2D(Collider2D* o) override {
      log.push_back(gameObject()->name() + " meets " + o->gameObject()->name());
    }
  };
  for (bool freedBefore : {false, true}) {
    log.clear();
    Scene local;
    local.physics().SetGravity({0, 0});
    Time::Reset();
    auto make = [](const std::string& name, Vec2 at) {
      GameObject* o = GameObject::Create(name);
      o->transform().SetPosition({at.x, at.y, 0});
      o->AddComponent<Rigidbody2D>()->SetGravityScale(0);
      auto* c = o->AddComponent<CircleCollider2D>();
      c->SetRadius(0.1f);
      c->SetIsTrigger(true);
      o->AddComponent<Logger>();
      return o;
    };
    GameObject* spare = freedBefore ? make("Spare", {5, 5}) : nullptr;
    GameObject* first = make("First", {0, 0});
    (void)first;
    if (spare) {
      GameObject::Destroy(spare);
      local.Frame(Time::kFixedDeltaTime);
    }
    make("Second", {0.15f, 0});
    local.Frame(Time::kFixedDeltaTime);
    EXPECT_EQ(log, (std::vector<std::string>{"First meets Second", "Second meets First"}))
        << (freedBefore ? "the second made where a freed one lay" : "made one after the other");
  }
}

}  // namespace
