#pragma once
// The scene graph: objects with transforms, ordered children and components, the component
// lifecycle, deferred destruction, templates and cloning. docs/architecture.md gives the frame order.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/object.h"
#include "platform/scene/sequence.h"

namespace eng {

class GameObject;
class Component;
class Scene;
class Collider2D;
class PhysicsWorld;
class Rigidbody2D;

// Local placement of an object and its world values, derived through its parents. Rotation is held as
// Euler degrees; the z angle turns the object in the picture plane, an x or y angle of 180 mirrors it.
class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return owner_; }
  Transform* parent() const;
  int childCount() const;
  Transform* GetChild(int index) const;
  Transform* Find(std::string_view path) const;

  Vec3 localPosition() const { return localPos_; }
  void SetLocalPosition(Vec3 p);
  Vec3 localEulerAngles() const { return localEuler_; }
  void SetLocalEulerAngles(Vec3 e);
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);
  void SetLocalScale(float s) { SetLocalScale(Vec3{s, s, s}); }

  Vec3 position() const;
  // The world z alone, the same as position().z, without working out the rest of the placement.
  float positionZ() const;
  void SetPosition(Vec3 p);
  Vec3 eulerAngles() const;
  void SetEulerAngles(Vec3 e);
  Vec3 lossyScale() const;

  // The object's own axes in world space (unit length).
  Vec3 up() const;
  Vec3 right() const;
  // Sets the rotation so that the object's up axis points along `dir`.
  void SetUp(Vec3 dir);
  void Translate(Vec3 delta, bool inOwnAxes = true);
  void Rotate(Vec3 eulerDelta);
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  const Affine2& WorldMatrix() const;
  // Bumped whenever the world placement of this object changes (its own or a parent's).
  uint32_t version() const { return version_; }

 private:
  friend class GameObject;
  void Invalidate();
  GameObject* owner_;
  Vec3 localPos_{}, localEuler_{}, localScale_{1, 1, 1};
  mutable Affine2 world_{};
  mutable float worldZ_ = 0;
  mutable bool dirty_ = true;
  uint32_t version_ = 1;
};

class GameObject : public Object {
 public:
  // A new, active object under `parent` (the scene's top level when null).
  static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
  // Deferred: the object and its subtree are destroyed at the end of the frame.
  static void Destroy(GameObject* obj);
  static void Destroy(GameObject* obj, float delaySeconds);
  // An independent copy of `source` and its subtree, under `parent`, keeping local placement.
  static GameObject* Instantiate(const GameObject* source, GameObject* parent = nullptr);
  static GameObject* Instantiate(const GameObject* source, Vec3 position, Vec3 euler, GameObject* parent = nullptr);

  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void SetLayer(int layer);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool destroyed() const { return destroyRequested_; }
  Scene* scene() const { return scene_; }

  GameObject* parent() const { return parent_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  GameObject* GetChild(int index) const;
  // Re-parents under `parent` (null: top level), appended as the last child.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  // A descendant by "/"-separated names ("Panel/Start_Btn"); null when there is none.
  GameObject* Find(std::string_view path) const;
  // "Root/Panel/Start_Btn" from the top level down.
  std::string Path() const;
  bool IsChildOf(const GameObject* ancestor) const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Whether any component it has had takes a contact call: contacts skip the objects without one.
  bool hasContactCalls() const { return contactCallMask_ != 0; }
  // Which contact calls (kContactCall... bits) the components it has had take, together.
  uint8_t contactCallMask() const { return contactCallMask_; }
  // Moves on whenever an object that may already have met something gets a component that takes
  // contact calls, and when an object with such components loses one: what the physics noted of who
  // listens, and where those components stand in their objects' lists, is to be read again.
  static uint32_t listenerEpoch() { return listenerEpoch_; }

 private:
  friend class Scene;
  friend class Component;
  friend class Transform;
  friend class PhysicsWorld;
  explicit GameObject(std::string name);
  void Attach(std::unique_ptr<Component> c);
  void UpdateHierarchyActive(bool parentActive);
  void CollectSubtree(std::vector<GameObject*>& out);
  GameObject* CloneTree(CloneContext& ctx) const;

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyRequested_ = false;
  uint8_t contactCallMask_ = 0;
  // Colliders and bodies of it registered with the physics, which hear when it is placed or moves
  // to another layer.
  uint16_t physicsParts_ = 0;
  static inline uint32_t listenerEpoch_ = 0;
  Scene* scene_ = nullptr;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_{this};
};

struct ContactPoint2D {
  Vec2 point;
  Vec2 normal;
};

struct Collision2D {
  Collider2D* collider = nullptr;       // the other object's collider
  Collider2D* otherCollider = nullptr;  // this object's collider
  GameObject* gameObject = nullptr;     // the other object
  std::vector<ContactPoint2D> contacts;
  Vec2 relativeVelocity;
};

// Every component type declares its copy for cloning with this macro in its class body.
// It also tells the scene which of FixedUpdate, Update and LateUpdate the type has, so that a frame
// calls only those, and the physics which contact calls it has, so that a contact skips the objects
// and components without them (a type below it without the macro is taken to have them all).
#define ENG_COMPONENT(Type)                                                                                    \
 public:                                                                                                       \
  std::unique_ptr<::eng::Component> CloneComponent() const override { return std::make_unique<Type>(*this); }  \
  const char* TypeName() const override { return #Type; }                                                      \
  uint8_t FrameCalls() const override {                                                                        \
    return &typeid(*this) == &typeid(Type) ? ::eng::FrameCallsOf<Type>() : uint8_t{::eng::kFrameCallsAll};     \
  }                                                                                                            \
  uint8_t ContactCalls() const override {                                                                      \
    return &typeid(*this) == &typeid(Type) ? ::eng::ContactCallsOf<Type>() : uint8_t{::eng::kContactCallsAll}; \
  }                                                                                                            \
                                                                                                               \
 private:

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& o);
  Component& operator=(const Component&) = delete;
  ~Component() override;

  GameObject* gameObject() const { return owner_; }
  Transform& transform() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const { return owner_ && owner_->activeInHierarchy() && enabled_ && !destroyRequested_; }
  bool destroyed() const { return destroyRequested_; }

  template <class T>
  T* GetComponent() const {
    return owner_->GetComponent<T>();
  }

  // Lifecycle (docs/architecture.md). Awake once, when the object is first active in the hierarchy;
  // OnEnable each time it becomes active and enabled; Start once before its first update; Update
  // every frame; FixedUpdate every physics step; LateUpdate after the frame's updates, sequences and
  // tweens; OnDisable when it stops being active and enabled; OnDestroy at the end of the frame in
  // which it (or its object) was destroyed.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Contacts, delivered after the physics step to the components of both objects involved.
  virtual void OnCollisionEnter2D(const Collision2D&) {}
  virtual void OnCollisionExit2D(const Collision2D&) {}
  virtual void OnTriggerEnter2D(Collider2D*) {}
  virtual void OnTriggerExit2D(Collider2D*) {}

  SequenceHandle StartCoroutine(Co sequence);
  void StopAllCoroutines();
  static void Destroy(Component* c);

  virtual std::unique_ptr<Component> CloneComponent() const = 0;
  virtual const char* TypeName() const = 0;
  // Which per-frame calls the type has (kFrameCalls... bits).
  virtual uint8_t FrameCalls() const;
  // Which contact calls the type has (kContactCall... bits).
  virtual uint8_t ContactCalls() const;
  // The contact calls it has, noted when it was added to its object.
  uint8_t contactCalls() const { return contactCalls_; }
  // The physics looks its parts up among an object's components often: without a cast.
  virtual Rigidbody2D* AsRigidbody2D() { return nullptr; }
  virtual Collider2D* AsCollider2D() { return nullptr; }

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
  bool destroyRequested_ = false;
  bool registered_ = false;
  int32_t sceneIndex_ = -1;         // slot in the scene's list of components
  int32_t startIndex_ = -1;         // slot in the list waiting for Start
  uint32_t order_ = 0;              // registration order, the order of every per-frame call
  uint8_t calls_ = 0;               // the per-frame calls it has
  uint8_t contactCalls_ = 0;        // the contact calls it has
  int32_t live_[3] = {-1, -1, -1};  // slots in the scene's lists of live components, per call
};

enum : uint8_t { kFrameCallFixed = 1, kFrameCallUpdate = 2, kFrameCallLate = 4, kFrameCallsAll = 7 };
enum : uint8_t {
  kContactCallTriggerEnter = 1,
  kContactCallTriggerExit = 2,
  kContactCallCollisionEnter = 4,
  kContactCallCollisionExit = 8,
  kContactCallsAll = 15
};

// Which of the per-frame calls T declares or inherits from a class other than Component.
template <class T>
constexpr uint8_t FrameCallsOf() {
  using Plain = void (Component::*)();
  return (std::is_same_v<decltype(&T::FixedUpdate), Plain> ? 0 : kFrameCallFixed) |
         (std::is_same_v<decltype(&T::Update), Plain> ? 0 : kFrameCallUpdate) |
         (std::is_same_v<decltype(&T::LateUpdate), Plain> ? 0 : kFrameCallLate);
}

// Which of the contact calls T declares or inherits from a class other than Component.
template <class T>
constexpr uint8_t ContactCallsOf() {
  using Trigger = void (Component::*)(Collider2D*);
  using Solid = void (Component::*)(const Collision2D&);
  return (std::is_same_v<decltype(&T::OnTriggerEnter2D), Trigger> ? 0 : kContactCallTriggerEnter) |
         (std::is_same_v<decltype(&T::OnTriggerExit2D), Trigger> ? 0 : kContactCallTriggerExit) |
         (std::is_same_v<decltype(&T::OnCollisionEnter2D), Solid> ? 0 : kContactCallCollisionEnter) |
         (std::is_same_v<decltype(&T::OnCollisionExit2D), Solid> ? 0 : kContactCallCollisionExit);
}

namespace component_detail {
// Per type looked up: the component types known not to be one, so that a look-up passes over the
// other components of an object without a dynamic cast each time (blocks look their parts up by the
// thousand as a level is built). Whether a cast succeeds depends on the two types alone.
template <class T>
struct NotA {
  static constexpr int kSlots = 16;
  static constinit inline thread_local const std::type_info* types[kSlots] = {};
  static constinit inline thread_local int count = 0;
};
template <class T>
T* As(Component* c) {
  const std::type_info* type = &typeid(*c);
  for (int i = 0; i < NotA<T>::count; ++i)
    if (NotA<T>::types[i] == type) return nullptr;
  T* t = dynamic_cast<T*>(c);
  if (!t && NotA<T>::count < NotA<T>::kSlots) NotA<T>::types[NotA<T>::count++] = type;
  return t;
}
}  // namespace component_detail

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_)
    if (auto* t = component_detail::As<T>(c.get()); t && !c->destroyed()) return t;
  return nullptr;
}
template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (auto* t = component_detail::As<T>(c.get()); t && !c->destroyed()) out.push_back(t);
  return out;
}
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (auto& ch : children_)
    if (auto* t = ch->template GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}
template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (auto* t : GetComponents<T>()) out.push_back(t);
  for (auto& ch : children_) ch->template GetComponentsInChildren<T>(out, includeInactive);
}
template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (auto* t = o->GetComponent<T>()) return t;
  return nullptr;
}

// Owns every object, runs the frame, keeps the templates. One scene is current at a time.
class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  static Scene* Current();

  // One frame of `dt` seconds of real time (scaled by the time scale for game time).
  void Frame(float dt);
  // Destroys everything now (the scene's end).
  void Clear();

  const std::vector<GameObject*> Roots() const;
  // An object by path from the top level ("Canvas/UI_Main/Start_Btn"), active or not.
  GameObject* FindByPath(std::string_view path) const;
  std::vector<GameObject*> FindObjectsWithTag(std::string_view tag) const;

  // Templates: named factories ("Prefabs/Block") that build a fresh object tree. The first load
  // builds the template's prototype, kept inactive outside the play; Instantiate copies it.
  using TemplateFactory = std::function<GameObject*()>;
  static void RegisterTemplate(const std::string& name, TemplateFactory factory);
  static bool HasTemplate(const std::string& name);
  GameObject* LoadTemplate(const std::string& name);
  // An inactive holder for prototypes and other parked objects.
  GameObject* Storage();

  PhysicsWorld& physics() { return *physics_; }

  // Systems run once per frame after the sequences (tweens, pools) and before LateUpdate.
  using FrameHook = std::function<void(float dt)>;
  int AddFrameHook(FrameHook hook);
  void RemoveFrameHook(int id);
  // Runs right before the scene is cleared.
  void AddClearHook(std::function<void()> hook);

  size_t ObjectCount() const { return objectCount_; }
  size_t ComponentCount() const;

 private:
  friend class GameObject;
  friend class Component;
  friend struct SequenceState;
  friend struct Wait;
  friend struct NextFrame;
  friend struct WaitUntil;
  friend class SequenceHandle;

  void Register(Component* c);
  void Unregister(Component* c);
  void RunStarts();
  void ResumeSequences();
  void ProcessDestroyQueue();
  void DestroyNow(GameObject* obj);
  void StopSequencesOf(const Component* c);
  void DeactivateTree(GameObject* obj);
  SequenceHandle StartSequence(Component* owner, Co co);

  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Component*> components_;  // creation order; null where destroyed
  // Per call (FixedUpdate, Update, LateUpdate): the components that may take it, those active and
  // enabled with the call among others that stopped since the last walk, in registration order.
  struct LiveList {
    std::vector<Component*> items;
    size_t holes = 0;
    bool unsorted = false;
    bool walking = false;
    size_t walkAt = 0, walkEnd = 0;  // the walk's place and end, while walking
    uint32_t walkOrderLimit = 0;     // components registered from here on wait for the next walk
    uint32_t maxOrder = 0;           // the latest registered in the list since it was last sorted
  };
  LiveList live_[3];
  uint32_t nextOrder_ = 0;
  void GoLive(Component* c);
  void LeaveLive(Component* c);
  void PrepareLive(LiveList& list, int k);
  template <class F>
  void WalkLive(int k, F&& call);
  std::vector<Component*> startList_, startKeep_;  // RunStarts' lists, kept for their room
  std::vector<Component*> pendingStart_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  struct Delayed {
    double at;
    Ref<GameObject> obj;
  };
  std::vector<Delayed> delayedDestroys_;
  std::vector<std::shared_ptr<SequenceState>> sequences_;
  std::vector<std::pair<int, FrameHook>> hooks_;
  std::vector<std::function<void()>> clearHooks_;
  int nextHook_ = 1;
  size_t objectCount_ = 0;
  GameObject* storage_ = nullptr;
  GameObject* buildParent_ = nullptr;
  std::vector<std::pair<std::string, GameObject*>> prototypes_;
  std::unique_ptr<PhysicsWorld> physics_;
  Scene* previous_;
  bool clearing_ = false;
};

}  // namespace eng
