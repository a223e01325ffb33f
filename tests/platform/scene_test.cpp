// The scene graph: lifecycle order, activation, deferred destruction, cloning, transforms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/time.h"
#include "platform/scene/scene.h"

using namespace eng;

namespace {

std::vector<std::string> g_log;

struct Recorder : Component {
  ENG_COMPONENT(Recorder)
 public:
  std::string id;
  explicit Recorder(std::string i = "") : id(std::move(i)) {}
  void Awake() override { g_log.push_back(id + ".Awake"); }
  void OnEnable() override { g_log.push_back(id + ".OnEnable"); }
  void Start() override { g_log.push_back(id + ".Start"); }
  void Update() override { g_log.push_back(id + ".Update"); }
  void FixedUpdate() override { g_log.push_back(id + ".FixedUpdate"); }
  void LateUpdate() override { g_log.push_back(id + ".LateUpdate"); }
  void OnDisable() override { g_log.push_back(id + ".OnDisable"); }
  void OnDestroy() override { g_log.push_back(id + ".OnDestroy"); }
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    g_log.clear();
  }
  std::vector<std::string> Take() {
    auto out = g_log;
    g_log.clear();
    return out;
  }
  Scene scene;
};

using Lines = std::vector<std::string>;

TEST_F(SceneTest, LifecycleRunsInTheDocumentedOrder) {
  GameObject* o = GameObject::Create("A");
  o->AddComponent<Recorder>("a");
  EXPECT_EQ(Take(), (Lines{"a.Awake", "a.OnEnable"}));
  // 0.02 s: one physics step before the updates; Start comes before everything else.
  scene.Frame(0.02f);
  EXPECT_EQ(Take(), (Lines{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  // A short frame runs no physics step.
  scene.Frame(0.01f);
  EXPECT_EQ(Take(), (Lines{"a.Update", "a.LateUpdate"}));
  GameObject::Destroy(o);
  EXPECT_TRUE(Take().empty()) << "destruction waits for the end of the frame";
  scene.Frame(0.005f);
  EXPECT_EQ(Take(), (Lines{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}))
      << "an object destroyed outside the frame is gone at the end of the next one";
}

TEST_F(SceneTest, InactiveObjectsWakeOnFirstActivation) {
  GameObject* o = GameObject::Create("A");
  o->SetActive(false);
  o->AddComponent<Recorder>("a");
  scene.Frame(0.02f);
  EXPECT_TRUE(Take().empty());
  o->SetActive(true);
  EXPECT_EQ(Take(), (Lines{"a.Awake", "a.OnEnable"}));
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_EQ(Take(), (Lines{"a.OnDisable", "a.OnEnable"})) << "Awake runs once";
  scene.Frame(0.005f);
  EXPECT_EQ(Take(), (Lines{"a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(SceneTest, ActivationFollowsTheHierarchy) {
  GameObject* parent = GameObject::Create("P");
  GameObject* child = GameObject::Create("C", parent);
  child->AddComponent<Recorder>("c");
  Take();
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_EQ(Take(), (Lines{"c.OnDisable"}));
  child->SetActive(false);
  parent->SetActive(true);
  EXPECT_TRUE(Take().empty()) << "a child switched off itself stays off";
  child->SetActive(true);
  EXPECT_EQ(Take(), (Lines{"c.OnEnable"}));
}

struct Spawner : Component {
  ENG_COMPONENT(Spawner)
 public:
  int frames = 0;
  Recorder* made = nullptr;
  Component* victim = nullptr;
  void Update() override {
    g_log.push_back("s.Update");
    if (frames++ == 0) {
      made = gameObject()->AddComponent<Recorder>("new");
      if (victim) {
        victim->SetEnabled(false);
      }
    }
  }
};

TEST_F(SceneTest, ComponentsAddedOrDisabledDuringAnUpdate) {
  GameObject* o = GameObject::Create("A");
  auto* sp = o->AddComponent<Spawner>();
  auto* later = o->AddComponent<Recorder>("later");
  sp->victim = later;
  Take();
  // The spawner adds "new" (awake and enabled at once) and disables "later" before its turn, so
  // "later" is skipped; "new" starts on the next frame.
  scene.Frame(0.005f);
  EXPECT_EQ(Take(), (Lines{"later.Start", "s.Update", "new.Awake", "new.OnEnable", "later.OnDisable"}));
  scene.Frame(0.005f);
  EXPECT_EQ(Take(), (Lines{"new.Start", "s.Update", "new.Update", "new.LateUpdate"}));
}

TEST_F(SceneTest, ComponentDestroyedMidFrameGetsNoMoreCallsThatFrame) {
  struct Killer : Component {
    ENG_COMPONENT(Killer)
   public:
    Component* target = nullptr;
    void Update() override {
      if (target) Component::Destroy(target);
      target = nullptr;
    }
  };
  GameObject* o = GameObject::Create("A");
  auto* k = o->AddComponent<Killer>();
  auto* r = o->AddComponent<Recorder>("r");
  scene.Frame(0.005f);
  Take();
  k->target = r;
  scene.Frame(0.005f);
  EXPECT_EQ(Take(), (Lines{"r.OnDisable", "r.OnDestroy"}));
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
}

TEST_F(SceneTest, DestroyIsDeferredAndRefsGoEmpty) {
  GameObject* o = GameObject::Create("A");
  GameObject* c = GameObject::Create("B", o);
  Ref<GameObject> ro(o), rc(c);
  GameObject::Destroy(o);
  EXPECT_TRUE(ro) << "still there until the frame ends";
  EXPECT_EQ(scene.FindByPath("A"), nullptr) << "but no longer found";
  scene.Frame(0.005f);
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rc);
  EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(SceneTest, DelayedDestroyWaitsGameTime) {
  GameObject* o = GameObject::Create("A");
  Ref<GameObject> r(o);
  GameObject::Destroy(o, 2.5f);
  for (int i = 0; i < 149; ++i) scene.Frame(1.f / 60);
  EXPECT_TRUE(r) << "149 frames are 2.483 s";
  scene.Frame(1.f / 60);
  EXPECT_FALSE(r);
}

TEST_F(SceneTest, FindByPathAndSiblingOrder) {
  GameObject* root = GameObject::Create("Canvas");
  GameObject* a = GameObject::Create("Panel", root);
  GameObject* b = GameObject::Create("Start_Btn", a);
  GameObject* c = GameObject::Create("Other", root);
  EXPECT_EQ(scene.FindByPath("Canvas/Panel/Start_Btn"), b);
  EXPECT_EQ(root->Find("Panel/Start_Btn"), b);
  EXPECT_EQ(root->Find("Panel/Missing"), nullptr);
  EXPECT_EQ(b->Path(), "Canvas/Panel/Start_Btn");
  EXPECT_EQ(root->GetChild(0), a);
  a->SetAsLastSibling();
  EXPECT_EQ(root->GetChild(0), c);
  EXPECT_EQ(a->GetSiblingIndex(), 1);
  a->SetSiblingIndex(0);
  EXPECT_EQ(root->GetChild(0), a);
}

TEST_F(SceneTest, WorldAndLocalPlacement) {
  GameObject* p = GameObject::Create("P");
  p->transform().SetLocalPosition({1, 2, 0});
  p->transform().SetLocalEulerAngles({0, 0, 90});
  p->transform().SetLocalScale({2, 2, 1});
  GameObject* c = GameObject::Create("C", p);
  c->transform().SetLocalPosition({1, 0, 0});
  Vec3 w = c->transform().position();
  EXPECT_NEAR(w.x, 1, 1e-5);
  EXPECT_NEAR(w.y, 4, 1e-5);
  EXPECT_NEAR(c->transform().eulerAngles().z, 90, 1e-4);
  EXPECT_NEAR(c->transform().up().x, -1, 1e-5);
  c->transform().SetPosition({5, 2, 0});
  EXPECT_NEAR(c->transform().localPosition().x, 0, 1e-5);
  EXPECT_NEAR(c->transform().localPosition().y, -2, 1e-5);
  // Re-parenting keeps the world placement unless told otherwise.
  c->SetParent(nullptr, true);
  EXPECT_NEAR(c->transform().position().x, 5, 1e-5);
  EXPECT_NEAR(c->transform().lossyScale().x, 2, 1e-5);
  c->SetParent(p, false);
  EXPECT_NEAR(c->transform().localPosition().x, 5, 1e-5);
  // Mirroring about y flips the x axis.
  GameObject* m = GameObject::Create("M");
  m->transform().SetLocalEulerAngles({0, 180, 0});
  EXPECT_NEAR(m->transform().TransformPoint({1, 0, 0}).x, -1, 1e-5);
}

struct Holder : Component {
  ENG_COMPONENT(Holder)
 public:
  Ref<GameObject> inner;
  Ref<GameObject> outside;
  Ref<Holder> sibling;
  std::vector<Ref<GameObject>> list;
};

TEST_F(SceneTest, CloneRemapsReferencesIntoItsOwnTree) {
  GameObject* outside = GameObject::Create("World");
  GameObject* proto = GameObject::Create("Bullet");
  GameObject* pic = GameObject::Create("Picture", proto);
  GameObject* child = GameObject::Create("Child", proto);
  auto* h = proto->AddComponent<Holder>();
  auto* h2 = child->AddComponent<Holder>();
  h->inner = pic;
  h->outside = outside;
  h->sibling = h2;
  h->list = {pic, outside};
  proto->SetTag("Bullet");
  proto->SetLayer(3);
  proto->transform().SetLocalPosition({1, 1, 0});

  GameObject* copy = GameObject::Instantiate(proto);
  auto* ch = copy->GetComponent<Holder>();
  ASSERT_NE(ch, nullptr);
  EXPECT_NE(ch, h);
  EXPECT_EQ(ch->inner.get(), copy->Find("Picture"));
  EXPECT_EQ(ch->outside.get(), outside) << "references outside the tree stay";
  EXPECT_EQ(ch->sibling.get(), copy->Find("Child")->GetComponent<Holder>());
  EXPECT_EQ(ch->list[0].get(), copy->Find("Picture"));
  EXPECT_EQ(ch->list[1].get(), outside);
  EXPECT_EQ(copy->tag(), "Bullet");
  EXPECT_EQ(copy->layer(), 3);
  EXPECT_EQ(copy->transform().localPosition(), (Vec3{1, 1, 0}));
  // The original is untouched.
  EXPECT_EQ(h->inner.get(), pic);
}

TEST_F(SceneTest, TemplatesBuildAsleepAndCloneAwake) {
  Scene::RegisterTemplate("Prefabs/Test", [] {
    GameObject* o = GameObject::Create("Test");
    o->AddComponent<Recorder>("t");
    return o;
  });
  GameObject* proto = scene.LoadTemplate("Prefabs/Test");
  ASSERT_NE(proto, nullptr);
  EXPECT_FALSE(proto->activeInHierarchy());
  EXPECT_TRUE(Take().empty()) << "a template's prototype never wakes";
  EXPECT_EQ(scene.LoadTemplate("Prefabs/Test"), proto) << "built once";
  GameObject* a = GameObject::Instantiate(proto);
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_EQ(Take(), (Lines{"t.Awake", "t.OnEnable"}));
  EXPECT_EQ(scene.LoadTemplate("Prefabs/Missing"), nullptr);
}

// A component that switches others on and off from its Update, and one type with only an Update and
// one below it without the component macro that adds a LateUpdate.
struct Switcher : Component {
  ENG_COMPONENT(Switcher)
 public:
  std::vector<std::pair<Component*, bool>> plan;  // set each of these on or off in the next Update
  void Update() override {
    g_log.push_back("s.Update");
    for (auto& [c, on] : plan) c->SetEnabled(on);
    plan.clear();
  }
};
struct OnlyUpdate : Component {
  ENG_COMPONENT(OnlyUpdate)
 public:
  std::string id;
  explicit OnlyUpdate(std::string i = "") : id(std::move(i)) {}
  void Update() override { g_log.push_back(id + ".Update"); }
};
struct WithLate : OnlyUpdate {
  using OnlyUpdate::OnlyUpdate;
  void LateUpdate() override { g_log.push_back(id + ".LateUpdate"); }
};

TEST_F(SceneTest, FrameCallsFollowRegistrationOrderThroughSwitching) {
  // Components a, s, b, c in that order; s switches the others in its Update. Whatever was switched
  // off and on, and when, each frame calls them in the order they were registered, and one switched
  // back on during the walk after the switcher is called in that same walk.
  struct Case {
    const char* what;
    std::vector<std::pair<char, bool>> before;  // switched before the frame
    std::vector<std::pair<char, bool>> during;  // switched by s during the frame's updates
    Lines expected;
  };
  const std::vector<Case> cases = {
      {"all on", {}, {}, {"a.Update", "s.Update", "b.Update", "c.Update"}},
      {"b off since the frame before", {{'b', false}}, {}, {"a.Update", "s.Update", "c.Update"}},
      {"b switched off during the walk", {}, {{'b', false}}, {"a.Update", "s.Update", "c.Update"}},
      {"b back on during the walk, after s",
       {{'b', false}},
       {{'b', true}},
       {"a.Update", "s.Update", "b.Update", "c.Update"}},
      {"a back on during the walk, before s", {{'a', false}}, {{'a', true}}, {"s.Update", "b.Update", "c.Update"}},
      {"c and b back on in the walk, in reverse",
       {{'c', false}, {'b', false}},
       {{'c', true}, {'b', true}},
       {"a.Update", "s.Update", "b.Update", "c.Update"}},
  };
  for (const Case& k : cases) {
    Scene local;
    Time::Reset();
    GameObject* o = GameObject::Create("O");
    auto* a = o->AddComponent<OnlyUpdate>("a");
    auto* sw = o->AddComponent<Switcher>();
    auto* b = o->AddComponent<OnlyUpdate>("b");
    auto* c = o->AddComponent<OnlyUpdate>("c");
    auto pick = [&](char n) -> Component* { return n == 'a' ? a : n == 'b' ? b : c; };
    local.Frame(0.01f);  // starts; every one in the lists
    // Switched a frame ahead, so that the lists have dropped what went off.
    for (auto& [n, on] : k.before) pick(n)->SetEnabled(on);
    local.Frame(0.01f);
    for (auto& [n, on] : k.during) sw->plan.push_back({pick(n), on});
    g_log.clear();
    local.Frame(0.01f);
    EXPECT_EQ(Take(), k.expected) << k.what;
    // The frame after: every one that is on, in order.
    Lines on;
    for (auto [n, comp] : std::vector<std::pair<std::string, Component*>>{{"a", a}, {"s", sw}, {"b", b}, {"c", c}})
      if (comp->enabled()) on.push_back(n + ".Update");
    local.Frame(0.01f);
    EXPECT_EQ(Take(), on) << k.what;
  }
}

TEST_F(SceneTest, TypesGetOnlyTheCallsTheyHave) {
  // A type below another without the component macro still gets the calls it adds.
  GameObject* o = GameObject::Create("O");
  o->AddComponent<OnlyUpdate>("u");
  o->AddComponent<WithLate>("w");
  scene.Frame(0.02f);
  EXPECT_EQ(Take(), (Lines{"u.Update", "w.Update", "w.LateUpdate"}));
  // Switched off and on, in another object, under a parent switched off and on: still in order.
  GameObject* p = GameObject::Create("P");
  GameObject* q = GameObject::Create("Q", p);
  q->AddComponent<Recorder>("r");
  scene.Frame(0.01f);
  Take();
  p->SetActive(false);
  o->SetActive(false);
  scene.Frame(0.01f);
  EXPECT_EQ(Take(), (Lines{"r.OnDisable"}));
  p->SetActive(true);
  o->SetActive(true);
  scene.Frame(0.01f);
  EXPECT_EQ(Take(), (Lines{"r.OnEnable", "u.Update", "w.Update", "r.Update", "w.LateUpdate", "r.LateUpdate"}));
}

// Looked up by their own type and by a base: a type passed over in one look-up is still found by
// another that it is, and a type met for the first time is still cast.
struct Part : Component {
  ENG_COMPONENT(Part)
};
struct Wheel : Part {
  ENG_COMPONENT(Wheel)
};
struct Engine : Part {
  ENG_COMPONENT(Engine)
};
struct Horn : Component {
  ENG_COMPONENT(Horn)
};

TEST_F(SceneTest, ComponentLookUpsByTypeAndBase) {
  GameObject* car = GameObject::Create("Car");
  auto* horn = car->AddComponent<Horn>();
  auto* wheel = car->AddComponent<Wheel>();
  auto* engine = car->AddComponent<Engine>();
  GameObject* cart = GameObject::Create("Cart");
  auto* cartEngine = cart->AddComponent<Engine>();
  auto* cartWheel = cart->AddComponent<Wheel>();
  // Each look-up in turn, the same ones twice, so that what the first pass learnt is used.
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(car->GetComponent<Engine>(), engine) << pass;
    EXPECT_EQ(car->GetComponent<Wheel>(), wheel) << pass;
    EXPECT_EQ(car->GetComponent<Part>(), wheel) << "the first that is a Part, pass " << pass;
    EXPECT_EQ(car->GetComponent<Horn>(), horn) << pass;
    EXPECT_EQ(cart->GetComponent<Part>(), cartEngine) << pass;
    EXPECT_EQ(cart->GetComponent<Wheel>(), cartWheel) << pass;
    EXPECT_EQ(cart->GetComponent<Horn>(), nullptr) << pass;
    EXPECT_EQ(car->GetComponents<Part>(), (std::vector<Part*>{wheel, engine})) << pass;
    EXPECT_EQ(cart->GetComponentInChildren<Component>(), cartEngine) << pass;
  }
}

}  // namespace
