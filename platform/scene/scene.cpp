/*
 * Runs the object tree a scene owns: cached world transforms, waking and calling components,
 * copying trees and freeing them. Ownership goes down from the scene's roots through children and
 * components, while the scene's component lists and destroy queues hold raw pointers that must be
 * cleared before their targets are freed. A component is registered when its object is first
 * active, joins the live lists when enabled, is started by RunStarts and is then called from
 * Frame. Destroy requests are marked and queued, and ProcessDestroyQueue carries them out at the
 * frame's end. Callbacks may change the tree, so state flags are set before them.
 */
#include "platform/scene/scene.h"

#include <algorithm>
#include <map>
#include <typeinfo>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/scene/sequence_state.h"

namespace eng {
namespace {
// Set by the newest scene's constructor and again at the start of each Frame; the destructor hands
// it back to the scene that was current before.
Scene* g_current = nullptr;
// A function-local static is built on first use, so templates can be registered from static
// initialisers of other files, whatever order those run in.
std::map<std::string, Scene::TemplateFactory>& TemplateTable() {
  static std::map<std::string, Scene::TemplateFactory> table;
  return table;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Transform

Transform* Transform::parent() const { return owner_->parent_ ? &owner_->parent_->transform_ : nullptr; }
int Transform::childCount() const { return owner_->childCount(); }
Transform* Transform::GetChild(int index) const {
  GameObject* c = owner_->GetChild(index);
  return c ? &c->transform_ : nullptr;
}
Transform* Transform::Find(std::string_view path) const {
  GameObject* o = owner_->Find(path);
  return o ? &o->transform_ : nullptr;
}

// Marks the whole subtree, because each world matrix is built from its parent's. It does not stop
// at a node that is already dirty, so version_ rises and physics is told on every call.
void Transform::Invalidate() {
  dirty_ = true;
  ++version_;
  if (owner_->physicsParts_) PhysicsWorld::NotePlaced(owner_);
  for (auto& c : owner_->children_) c->transform_.Invalidate();
}

void Transform::SetLocalPosition(Vec3 p) {
  // An unchanged value returns before Invalidate, which saves the walk over the subtree and leaves
  // version_ as it was.
  if (p == localPos_) return;
  localPos_ = p;
  Invalidate();
}
void Transform::SetLocalEulerAngles(Vec3 e) {
  if (e == localEuler_) return;
  localEuler_ = e;
  Invalidate();
}
void Transform::SetLocalScale(Vec3 s) {
  if (s == localScale_) return;
  localScale_ = s;
  Invalidate();
}

// Computed on demand and kept until Invalidate. A read climbs through dirty ancestors and
// refreshes them on the way, so several local changes in a row cost one rebuild at the next read.
// With a local scale x of 1, a y turn of 60 gives 0.5 and one of 180 gives -1.
const Affine2& Transform::WorldMatrix() const {
  if (dirty_) {
    // An x or y turn is seen edge-on in the picture plane: it shortens (and at 180 mirrors) the
    // axis it turns about the other.
    Vec2 s{localScale_.x * eng::det::Cos(localEuler_.y * kDeg2Rad),
           localScale_.y * eng::det::Cos(localEuler_.x * kDeg2Rad)};
    Affine2 local = Affine2::TRS(localPos_.xy(), localEuler_.z, s);
    if (Transform* p = parent()) {
      // This call also brings the parent's worldZ_ up to date, so it has to come before the next
      // line reads it.
      world_ = p->WorldMatrix() * local;
      // Depth is a plain sum along the parents, untouched by their scale or turn: local z 2 under
      // a parent at 5 gives 7.
      worldZ_ = p->worldZ_ + localPos_.z;
    } else {
      world_ = local;
      worldZ_ = localPos_.z;
    }
    dirty_ = false;
  }
  return world_;
}

Vec3 Transform::position() const {
  const Affine2& m = WorldMatrix();
  return {m.tx, m.ty, worldZ_};
}

// Gets the depth without building a matrix: it climbs just as far as the nearest clean ancestor
// and adds the local depths on the way back. It stores nothing, so dirty_ stays set for
// WorldMatrix.
float Transform::positionZ() const {
  if (!dirty_) return worldZ_;
  Transform* p = parent();
  return p ? p->positionZ() + localPos_.z : localPos_.z;
}

void Transform::SetPosition(Vec3 p) {
  if (Transform* par = parent()) {
    const Affine2& pm = par->WorldMatrix();
    // The world point is taken back through the parent's matrix. With a parent at x 10 and scale
    // 2, a world x of 14 becomes a local x of 2. Depth is subtracted instead, as it is not scaled.
    Vec2 l = pm.Inverse().Apply(p.xy());
    SetLocalPosition({l.x, l.y, p.z - par->position().z});
  } else {
    SetLocalPosition(p);
  }
}

// Angles are added up along the parents, axis by axis. fmod keeps the sign, so 350 under 20 reads
// as 10, while a sum of -370 reads as -10, not 350.
Vec3 Transform::eulerAngles() const {
  Vec3 e = localEuler_;
  for (Transform* p = parent(); p; p = p->parent()) e += p->localEuler_;
  return {std::fmod(e.x, 360.f), std::fmod(e.y, 360.f), std::fmod(e.z, 360.f)};
}

// Takes the parents' sum off, the reverse of eulerAngles: asking for 90 under a parent at 30
// stores a local 60. The stored value is not wrapped.
void Transform::SetEulerAngles(Vec3 e) {
  Vec3 pe{};
  for (Transform* p = parent(); p; p = p->parent()) pe += p->localEuler_;
  SetLocalEulerAngles(e - pe);
}

// Multiplies the local scales alone. The shortening that WorldMatrix applies for x and y turns is
// not in it, so it can differ from the lengths of the matrix axes.
Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (Transform* p = parent(); p; p = p->parent()) {
    s.x *= p->localScale_.x;
    s.y *= p->localScale_.y;
    s.z *= p->localScale_.z;
  }
  return s;
}

// Goes through the matrix, so mirroring counts: a negative y scale on an unturned object makes
// this point down.
Vec3 Transform::up() const {
  Vec2 v = WorldMatrix().ApplyVector({0, 1}).Normalized();
  return {v.x, v.y, 0};
}
Vec3 Transform::right() const {
  Vec2 v = WorldMatrix().ApplyVector({1, 0}).Normalized();
  return {v.x, v.y, 0};
}

void Transform::SetUp(Vec3 dir) {
  if (dir.x == 0 && dir.y == 0) return;
  // Measured from straight up, counter-clockwise: (0, 1) gives 0, (1, 0) gives -90 and (-1, 0)
  // gives 90. The x and y angles are read back and kept. A direction without x or y has no angle
  // and was turned away above.
  float angle = eng::det::Atan2(-dir.x, dir.y) * kRad2Deg;
  Vec3 e = eulerAngles();
  SetEulerAngles({e.x, e.y, angle});
}

void Transform::Translate(Vec3 delta, bool inOwnAxes) {
  if (inOwnAxes) {
    // Along the object's own (unit, unscaled) axes.
    Vec2 u = up().xy(), r = right().xy();
    Vec2 move = r * delta.x + u * delta.y;
    SetPosition(position() + Vec3{move.x, move.y, delta.z});
  } else {
    SetPosition(position() + delta);
  }
}

// Adds to the local angles, so the turn is relative to the parent. The sum is stored unwrapped.
void Transform::Rotate(Vec3 eulerDelta) { SetLocalEulerAngles(localEuler_ + eulerDelta); }

Vec3 Transform::TransformPoint(Vec3 local) const {
  // Must come before worldZ_ is read below, since WorldMatrix is what refreshes it.
  Vec2 p = WorldMatrix().Apply(local.xy());
  return {p.x, p.y, worldZ_ + local.z};
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Vec2 p = WorldMatrix().Inverse().Apply(world.xy());
  return {p.x, p.y, world.z - position().z};
}

// ---------------------------------------------------------------------------------------------
// GameObject

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
  // Done first so that Refs to this object already read as empty while its children and components
  // are being freed; the base destructor would mark it only after that.
  MarkDead();
  // Children and components go first, while this object still stands.
  children_.clear();
  components_.clear();
  if (scene_) --scene_->objectCount_;
}

// The new object is owned by its parent or by the scene's roots, and the returned pointer is just
// a view of it. It takes the parent's active state directly, without any wake-up pass, since it
// has no components yet. With neither parent nor scene nobody could own it, so it is dropped and
// null comes back.
GameObject* GameObject::Create(std::string name, GameObject* parent) {
  Scene* scene = parent ? parent->scene_ : Scene::Current();
  // While a template builds, its top-level objects go to the inactive storage.
  if (!parent && scene && scene->buildParent_) parent = scene->buildParent_;
  auto obj = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* raw = obj.get();
  raw->scene_ = scene;
  if (scene) ++scene->objectCount_;
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(obj));
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
  } else if (scene) {
    scene->roots_.push_back(std::move(obj));
    raw->activeInHierarchy_ = true;
  } else {
    Log::Write("GameObject::Create: no scene, object dropped");
    return nullptr;
  }
  return raw;
}

// Marks and queues; the object stays in the tree until ProcessDestroyQueue. The mark keeps a
// second request from queueing the same pointer twice, and Find and FindByPath pass over marked
// objects.
void GameObject::Destroy(GameObject* obj) {
  if (!obj || obj->destroyRequested_) return;
  obj->destroyRequested_ = true;
  if (obj->scene_) obj->scene_->destroyQueue_.push_back(obj);
}

void GameObject::Destroy(GameObject* obj, float delaySeconds) {
  if (!obj) return;
  if (delaySeconds <= 0 || !obj->scene_) return Destroy(obj);
  // Held as a Ref, not queued as a pointer: if the object goes before its time, the entry reads as
  // empty and Frame drops it. Until the time is reached the object is not marked and can still be
  // found.
  obj->scene_->delayedDestroys_.push_back({Time::time() + delaySeconds, Ref<GameObject>(obj)});
}

void GameObject::SetLayer(int layer) {
  layer = std::clamp(layer, 0, 31);
  if (layer == layer_) return;
  layer_ = layer;
  if (physicsParts_) PhysicsWorld::NotePlaced(this);
}

GameObject* GameObject::GetChild(int index) const {
  if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
  return children_[index].get();
}

// Searches the owning list, so the cost grows with the number of siblings. An object without a
// parent is looked up in the scene's roots and therefore needs a scene.
int GameObject::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

void GameObject::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  int cur = GetSiblingIndex();
  if (cur < 0) return;
  // The index is the place in the finished list, because the object is taken out before it is put
  // back. Moving A to 2 in A B C D first leaves B C D and then gives B C A D.
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  auto self = std::move(list[cur]);
  list.erase(list.begin() + cur);
  list.insert(list.begin() + index, std::move(self));
}

void GameObject::SetAsLastSibling() {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  SetSiblingIndex(static_cast<int>(list.size()) - 1);
}

// An object counts as its own descendant. SetParent relies on that to refuse an object as its own
// parent, and DestroyNow to catch the destroyed object itself.
bool GameObject::IsChildOf(const GameObject* ancestor) const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) {
    SetAsLastSibling();
    return;
  }
  // Such a move would make the subtree own itself and cut it off from the roots.
  if (parent && parent->IsChildOf(this)) {
    Log::Write("SetParent: cannot put " + name_ + " under its own descendant " + parent->name_);
    return;
  }
  // World values have to be read before the parent changes, as they are worked out through the
  // parent chain.
  Vec3 wp = transform_.position();
  Vec3 we = transform_.eulerAngles();
  Vec3 ws = transform_.lossyScale();
  auto& from = parent_ ? parent_->children_ : scene_->roots_;
  std::unique_ptr<GameObject> self;
  for (auto it = from.begin(); it != from.end(); ++it)
    if (it->get() == this) {
      self = std::move(*it);
      from.erase(it);
      break;
    }
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(std::move(self));
  } else {
    scene_->roots_.push_back(std::move(self));
  }
  // The local values now mean something else in the world. This must come before SetPosition
  // below, which may find the local value unchanged and return without marking anything.
  transform_.Invalidate();
  if (worldPositionStays) {
    transform_.SetPosition(wp);
    transform_.SetEulerAngles(we);
    Vec3 ps = parent ? parent->transform_.lossyScale() : Vec3{1, 1, 1};
    // Divides the old world scale by the new parent's: 6 under a parent of 2 becomes 3. A parent
    // scale of zero has no inverse, so the world value is stored as it is.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    transform_.SetLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
  }
  // Comes last, so that components woken by the move see the object in its final place.
  UpdateHierarchyActive(parent ? parent->activeInHierarchy_ : true);
}

// An empty path gives this object, and empty parts are skipped, so "a//b" works like "a/b". At
// each level the first child of that name not marked for destruction is taken, with no way back:
// if it lacks the rest of the path the result is null, even when a later sibling of the same name
// has it.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const GameObject* next = nullptr;
    for (auto& c : cur->children_)
      if (c->name_ == part && !c->destroyRequested_) {
        next = c.get();
        break;
      }
    cur = next;
  }
  return const_cast<GameObject*>(cur);
}

std::string GameObject::Path() const {
  std::string p = name_;
  for (const GameObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
  return p;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  UpdateHierarchyActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::UpdateHierarchyActive(bool parentActive) {
  bool now = parentActive && activeSelf_;
  // A child's state depends on this flag and its own activeSelf_, so when the flag stays the same
  // nothing below can change and the subtree is skipped.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (now) {
    // Parent first: awake every component not yet awoken, then enable.
    for (size_t i = 0; i < components_.size(); ++i) {
      // Fetched by index on each round, because Awake or OnEnable may attach components and move
      // the vector's storage. Attach wakes those itself, and the flags below keep them from being
      // woken twice.
      Component* c = components_[i].get();
      if (c->destroyRequested_) continue;
      if (!c->awoken_) {
        c->awoken_ = true;
        if (scene_ && !c->registered_) scene_->Register(c);
        c->Awake();
      }
      // Awake may have disabled the component or switched the object off, so both are looked at
      // again here.
      if (c->enabled_ && !c->enabledCalled_ && activeInHierarchy_) {
        c->enabledCalled_ = true;
        if (scene_ && c->registered_) scene_->GoLive(c);
        c->OnEnable();
      }
    }
    // Passes the present flag, not true: if a component above switched the object off again, the
    // children must not wake.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateHierarchyActive(activeInHierarchy_);
  } else {
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
      // Runs for disabled components too. SetEnabled(false) does not stop a component's sequences,
      // but an inactive object does.
      if (scene_) scene_->StopSequencesOf(c);
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateHierarchyActive(false);
  }
}

// Takes ownership. On an inactive object the component just waits, and UpdateHierarchyActive wakes
// it when the object first becomes active; on an active one Awake and OnEnable run before this
// returns.
void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  raw->contactCalls_ = raw->ContactCalls();
  contactCallMask_ |= raw->contactCalls_;
  // Tells the physics that what it noted about components taking contact calls is out of date.
  if (raw->contactCalls_) ++listenerEpoch_;
  components_.push_back(std::move(c));
  if (activeInHierarchy_) {
    raw->awoken_ = true;
    if (scene_) scene_->Register(raw);
    raw->Awake();
    if (raw->enabled_ && !raw->destroyRequested_ && activeInHierarchy_ && !raw->enabledCalled_) {
      raw->enabledCalled_ = true;
      if (scene_ && raw->registered_) scene_->GoLive(raw);
      raw->OnEnable();
    }
  }
}

// Appends parents before their children and siblings in order, without clearing the list first.
// Clear and DestroyNow make their callbacks in this order.
void GameObject::CollectSubtree(std::vector<GameObject*>& out) {
  out.push_back(this);
  for (auto& c : children_) c->CollectSubtree(out);
}

// Copies the objects alone, without components, scene or active state, and enters each pair in the
// context for the later remapping of Refs. Children marked for destruction are left out with
// everything below them. The caller owns the result.
GameObject* GameObject::CloneTree(CloneContext& ctx) const {
  auto copy = std::unique_ptr<GameObject>(new GameObject(name_));
  GameObject* raw = copy.get();
  raw->tag_ = tag_;
  raw->layer_ = layer_;
  raw->activeSelf_ = activeSelf_;
  raw->transform_.localPos_ = transform_.localPos_;
  raw->transform_.localEuler_ = transform_.localEuler_;
  raw->transform_.localScale_ = transform_.localScale_;
  ctx.Map(this, raw);
  for (auto& ch : children_) {
    if (ch->destroyRequested_) continue;
    GameObject* c = ch->CloneTree(ctx);
    c->parent_ = raw;
    raw->children_.emplace_back(c);
  }
  copy.release();
  return raw;
}

namespace {
// A list of objects for walking a tree, kept for its room from one use to the next: a level's blocks
// are copied and destroyed by the thousand. Walks nest (a component's Awake may copy another tree),
// so each takes one of its own.
class ObjectList {
 public:
  ObjectList() {
    auto& spares = Spares();
    if (!spares.empty()) {
      list_ = std::move(spares.back());
      spares.pop_back();
    }
  }
  ~ObjectList() {
    auto& spares = Spares();
    // At most eight spare lists are kept for each thread; beyond that a list is freed with its
    // owner.
    if (spares.size() < 8) {
      list_.clear();
      spares.push_back(std::move(list_));
    }
  }
  ObjectList(const ObjectList&) = delete;
  ObjectList& operator=(const ObjectList&) = delete;
  std::vector<GameObject*>& operator*() { return list_; }

 private:
  static std::vector<std::vector<GameObject*>>& Spares() {
    static thread_local auto* spares = new std::vector<std::vector<GameObject*>>();
    return *spares;
  }
  std::vector<GameObject*> list_;
};
}  // namespace

GameObject* GameObject::Instantiate(const GameObject* source, GameObject* parent) {
  if (!source) return nullptr;
  // The parent's scene comes first, then the source's, and the current one only for a source that
  // belongs to none.
  Scene* scene = parent ? parent->scene_ : (source->scene_ ? source->scene_ : Scene::Current());
  GameObject* root;
  {
    // Lives just for this block. While it is active each copied Ref is noted, so it must be gone
    // before the copy wakes below, or Refs copied in Awake would be noted as well.
    CloneContext ctx;
    root = source->CloneTree(ctx);
    // Components second, so that their references can find every copied object and component.
    ObjectList srcList, dstList;
    std::vector<GameObject*>& srcs = *srcList;
    const_cast<GameObject*>(source)->CollectSubtree(srcs);
    std::vector<GameObject*>& dsts = *dstList;
    root->CollectSubtree(dsts);
    size_t j = 0;
    for (GameObject* s : srcs) {
      if (s->destroyRequested_ && s != source) continue;
      GameObject* d = dsts[j++];
      d->scene_ = scene;
      if (scene) ++scene->objectCount_;
      for (auto& comp : s->components_) {
        if (comp->destroyRequested_) continue;
        std::unique_ptr<Component> cc = comp->CloneComponent();
        // Guards against a component class that inherits CloneComponent from its base: the result
        // would then be a bare base object without the derived part. Such a copy is logged and
        // left out. Comparing the addresses first avoids the slower type comparison in the usual
        // case.
        const Component* copied = cc.get();
        const Component& original = *comp;
        if (!copied || (&typeid(*copied) != &typeid(original) && typeid(*copied) != typeid(original))) {
          Log::Write(std::string("Instantiate: component ") + comp->TypeName() + " of " + s->name_ +
                     " cannot be copied");
          continue;
        }
        // Components are mapped like objects, so a Ref to a component inside the source tree also
        // ends up at its copy.
        ctx.Map(comp.get(), cc.get());
        cc->owner_ = d;
        cc->contactCalls_ = cc->ContactCalls();
        d->contactCallMask_ |= cc->contactCalls_;
        d->components_.push_back(std::move(cc));
      }
    }
    // Has to wait until every component is mapped, because a Ref may point to one that is copied
    // later in the walk.
    ctx.Resolve();
  }
  // Place the copy, then bring it to life if it lands in the active hierarchy.
  root->activeInHierarchy_ = false;
  {
    ObjectList all;
    root->CollectSubtree(*all);
    for (GameObject* o : *all) o->activeInHierarchy_ = false;
  }
  if (parent) {
    root->parent_ = parent;
    parent->children_.emplace_back(root);
  } else {
    scene->roots_.emplace_back(root);
  }
  // CloneTree wrote the local values directly, and the root has just been given its place, so the
  // whole copy is marked for rebuilding.
  root->transform_.Invalidate();
  bool parentActive = parent ? parent->activeInHierarchy_ : true;
  if (root->activeSelf_ && parentActive) {
    root->activeSelf_ = false;  // so that SetActive walks the new tree
    root->SetActive(true);
  }
  return root;
}

GameObject* GameObject::Instantiate(const GameObject* source, Vec3 position, Vec3 euler, GameObject* parent) {
  if (!source) return nullptr;
  // Place before activation so that bodies and colliders start where they belong.
  bool wasActive = source->activeSelf_;
  // The copy takes over activeSelf_, so clearing it on the source for the length of the call keeps
  // the inner Instantiate from waking the copy. Only the flag changes and no update follows, so
  // the source's own components get no callbacks. A source that was off yields a copy that stays
  // off.
  const_cast<GameObject*>(source)->activeSelf_ = false;
  GameObject* obj = Instantiate(source, parent);
  const_cast<GameObject*>(source)->activeSelf_ = wasActive;
  if (!obj) return nullptr;
  obj->transform_.SetPosition(position);
  obj->transform_.SetEulerAngles(euler);
  if (wasActive) obj->SetActive(true);
  return obj;
}

// ---------------------------------------------------------------------------------------------
// Component

Component::Component(const Component& o) : Object(o), enabled_(o.enabled_) {}

Component::~Component() { MarkDead(); }

Transform& Component::transform() const { return owner_->transform(); }

// Bits 0, 1 and 2 stand for FixedUpdate, Update and LateUpdate, the order of the scene's live
// lists. Register reads the mask once and keeps it, so a later change of the answer has no effect.
uint8_t Component::FrameCalls() const { return kFrameCallsAll; }
uint8_t Component::ContactCalls() const { return kContactCallsAll; }

// On an inactive object the wish is merely stored, and UpdateHierarchyActive acts on it later.
// enabledCalled_ pairs the callbacks: OnDisable follows only an OnEnable that took place.
// Disabling leaves the live lists alone, as WalkLive drops the component when it next meets it.
void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (!owner_ || !owner_->activeInHierarchy_ || destroyRequested_) return;
  if (on && !enabledCalled_) {
    enabledCalled_ = true;
    if (owner_->scene_ && registered_) owner_->scene_->GoLive(this);
    OnEnable();
  } else if (!on && enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

// Needs an active object, but not an enabled component. On refusal the sequence is dropped and an
// empty handle returned.
SequenceHandle Component::StartCoroutine(Co sequence) {
  if (!owner_ || !owner_->scene_ || !owner_->activeInHierarchy_ || destroyRequested_) {
    Log::Write(std::string("StartCoroutine: ") + TypeName() + " on an inactive object, not started");
    return {};
  }
  return owner_->scene_->StartSequence(this, std::move(sequence));
}

void Component::StopAllCoroutines() {
  if (owner_ && owner_->scene_) owner_->scene_->StopSequencesOf(this);
}

// The component stays attached until ProcessDestroyQueue takes it off, or goes with its object if
// that is destroyed too.
void Component::Destroy(Component* c) {
  if (!c || c->destroyRequested_) return;
  c->destroyRequested_ = true;
  if (c->owner_ && c->owner_->scene_) c->owner_->scene_->componentDestroyQueue_.push_back(c);
}

// ---------------------------------------------------------------------------------------------
// Scene

Scene::Scene() : previous_(g_current) {
  // Set before the physics world is made, so Scene::Current() already gives this scene during its
  // construction.
  g_current = this;
  physics_ = std::make_unique<PhysicsWorld>(this);
}

Scene::~Scene() {
  // The physics world must outlast the components and objects, which may still need it in their
  // callbacks and destructors.
  Clear();
  physics_.reset();
  if (g_current == this) g_current = previous_;
}

Scene* Scene::Current() { return g_current; }

void Scene::Clear() {
  clearing_ = true;
  // Hooks run first, while the whole tree still stands. They are not removed afterwards, so they
  // run at every Clear, including the destructor's.
  for (auto& h : clearHooks_) h();
  for (auto& s : sequences_) s->Destroy();
  sequences_.clear();
  // Disable and destroy in hierarchy order, then free.
  std::vector<GameObject*> all;
  for (auto& r : roots_) r->CollectSubtree(all);
  for (GameObject* o : all)
    for (auto& c : o->components_)
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
  for (GameObject* o : all)
    for (auto& c : o->components_)
      if (c->awoken_) c->OnDestroy();
  // These lists hold pointers into the tree, so they are emptied before roots_.clear() frees it.
  components_.clear();
  for (LiveList& l : live_) l = LiveList{};
  pendingStart_.clear();
  destroyQueue_.clear();
  componentDestroyQueue_.clear();
  delayedDestroys_.clear();
  prototypes_.clear();
  storage_ = nullptr;
  roots_.clear();
  clearing_ = false;
}

// Gives the component its place in the call order: order_ counts up with each registration and is
// what the live lists are sorted by. Registering does not yet make it called; that takes GoLive
// and a finished Start.
void Scene::Register(Component* c) {
  if (c->registered_) return;
  c->registered_ = true;
  c->order_ = nextOrder_++;
  c->calls_ = c->FrameCalls();
  c->sceneIndex_ = static_cast<int32_t>(components_.size());
  components_.push_back(c);
  c->startIndex_ = static_cast<int32_t>(pendingStart_.size());
  pendingStart_.push_back(c);
}

// Adds the component to the list of each call it asks for. One that was disabled and enabled again
// between two walks may still be in its list; its index is then not negative and it is left where
// it is.
void Scene::GoLive(Component* c) {
  for (int k = 0; k < 3; ++k) {
    if (!(c->calls_ & (1u << k)) || c->live_[k] >= 0) continue;
    LiveList& l = live_[k];
    // During the walk of this call, one registered before the walk began and standing after the
    // component being called now is called in this walk too, in its place.
    if (l.walking && c->order_ < l.walkOrderLimit && l.walkAt < l.walkEnd && l.items[l.walkAt] &&
        c->order_ > l.items[l.walkAt]->order_) {
      // With orders 3, 8, 12 in the list and 3 being called, a component of order 10 goes in at
      // index 2. walkEnd grows from 3 to 4 so that 12 is still reached, and the entries from index
      // 2 on get their new positions.
      size_t at = l.walkAt + 1;
      while (at < l.walkEnd && (!l.items[at] || l.items[at]->order_ < c->order_)) ++at;
      l.items.insert(l.items.begin() + static_cast<long>(at), c);
      l.maxOrder = std::max(l.maxOrder, c->order_);
      ++l.walkEnd;
      for (size_t i = at; i < l.items.size(); ++i)
        if (l.items[i]) l.items[i]->live_[k] = static_cast<int32_t>(i);
      continue;
    }
    // Appending is cheap but may break the order: 5 after a highest order of 12 marks the list for
    // sorting before its next walk. An entry appended during a walk lies beyond walkEnd and waits
    // for the next one.
    if (c->order_ < l.maxOrder) l.unsorted = true;
    l.maxOrder = std::max(l.maxOrder, c->order_);
    c->live_[k] = static_cast<int32_t>(l.items.size());
    l.items.push_back(c);
  }
}

void Scene::LeaveLive(Component* c) {
  for (int k = 0; k < 3; ++k) {
    int32_t i = c->live_[k];
    if (i < 0) continue;
    LiveList& l = live_[k];
    if (i < static_cast<int32_t>(l.items.size()) && l.items[i] == c) {
      // Leaves a hole instead of erasing, so the stored indices of the others and a walk in
      // progress stay valid.
      l.items[i] = nullptr;
      ++l.holes;
    }
    c->live_[k] = -1;
  }
}

void Scene::PrepareLive(LiveList& l, int k) {
  // Holes are put up with until they pass a quarter of the list: 25 in 100 stay, 26 are cleared
  // out. A list out of order is always rebuilt.
  if (!l.unsorted && l.holes * 4 <= l.items.size()) return;
  // Holes must go before sorting, as the comparison reads order_ through each pointer.
  std::erase(l.items, nullptr);
  if (l.unsorted)
    std::sort(l.items.begin(), l.items.end(),
              [](const Component* a, const Component* b) { return a->order_ < b->order_; });
  for (size_t i = 0; i < l.items.size(); ++i) l.items[i]->live_[k] = static_cast<int32_t>(i);
  l.holes = 0;
  l.unsorted = false;
  l.maxOrder = l.items.empty() ? 0 : l.items.back()->order_;
}

template <class F>
void Scene::WalkLive(int k, F&& call) {
  LiveList& l = live_[k];
  PrepareLive(l, k);
  l.walking = true;
  // Components registered during the walk get this order or a higher one, which is how GoLive
  // tells them from older ones and leaves them for the next walk.
  l.walkOrderLimit = nextOrder_;
  l.walkEnd = l.items.size();
  for (l.walkAt = 0; l.walkAt < l.walkEnd; ++l.walkAt) {
    // Read by index on each round, since a callback may insert into the list and move its storage.
    Component* c = l.items[l.walkAt];
    if (!c) continue;
    if (!c->isActiveAndEnabled()) {
      // Switched off or inactive: it leaves the list until it is enabled again.
      l.items[l.walkAt] = nullptr;
      c->live_[k] = -1;
      ++l.holes;
      continue;
    }
    // One enabled before its Start has run keeps its place but is not called until RunStarts has
    // dealt with it.
    if (c->started_) call(c);
  }
  l.walking = false;
}

void Scene::Unregister(Component* c) {
  // Entries are blanked, not erased, so other components' indices hold. The lists below are
  // checked for the pointer itself as well as the range, because RunStarts swaps pendingStart_ out
  // and an old index may by then belong to another component.
  LeaveLive(c);
  if (c->sceneIndex_ >= 0 && c->sceneIndex_ < static_cast<int32_t>(components_.size()) &&
      components_[c->sceneIndex_] == c)
    components_[c->sceneIndex_] = nullptr;
  if (c->startIndex_ >= 0 && c->startIndex_ < static_cast<int32_t>(pendingStart_.size()) &&
      pendingStart_[c->startIndex_] == c)
    pendingStart_[c->startIndex_] = nullptr;
  c->sceneIndex_ = c->startIndex_ = -1;
}

size_t Scene::ComponentCount() const {
  size_t n = 0;
  for (Component* c : components_)
    if (c) ++n;
  return n;
}

void Scene::RunStarts() {
  // Components whose object is inactive stay pending until they are first active and enabled.
  if (pendingStart_.empty()) return;
  std::vector<Component*> list;
  list.swap(startList_);
  list.clear();
  // Swapped out so that components registered from within a Start go into a fresh pendingStart_
  // and do not disturb this loop; their turn comes with the next RunStarts.
  list.swap(pendingStart_);
  std::vector<Component*> keep;
  keep.swap(startKeep_);
  keep.clear();
  for (Component*& c : list) {
    if (!c) continue;
    c->startIndex_ = -1;
    if (c->started_ || c->destroyRequested_) continue;
    if (!c->isActiveAndEnabled()) {
      keep.push_back(c);
      continue;
    }
    // Set before the call, so that Start cannot be run a second time.
    c->started_ = true;
    c->Start();
  }
  // Those still waiting come first and the newly registered after them, which keeps registration
  // order. Blanked entries are left out, so the renumbering below meets no null.
  for (Component* c : pendingStart_)
    if (c) keep.push_back(c);
  pendingStart_.swap(keep);
  for (size_t i = 0; i < pendingStart_.size(); ++i) pendingStart_[i]->startIndex_ = static_cast<int32_t>(i);
  // The lists keep their room for the next time.
  keep.clear();
  startKeep_.swap(keep);
  list.clear();
  startList_.swap(list);
}

void Scene::Frame(float dt) {
  g_current = this;
  int steps = Time::BeginFrame(dt);
  WallClock::Advance(Time::unscaledDeltaTime());

  for (int s = 0; s < steps; ++s) {
    // Repeated before each step, so a component that appeared in one step is started before the
    // next step's FixedUpdate.
    RunStarts();
    Time::BeginFixedStep();
    WalkLive(0, [](Component* c) { c->FixedUpdate(); });
    physics_->Step(Time::kFixedDeltaTime);
    Time::EndFixedStep();
    // Contacts are handed out after the step is complete, so their callbacks do not run inside the
    // simulation.
    physics_->DeliverContacts();
  }

  RunStarts();
  WalkLive(1, [](Component* c) { c->Update(); });
  // Sequences continue after Update and before the hooks and LateUpdate, so LateUpdate sees what
  // they changed in this frame.
  ResumeSequences();
  for (size_t i = 0; i < hooks_.size(); ++i) hooks_[i].second(Time::deltaTime());
  WalkLive(2, [](Component* c) { c->LateUpdate(); });

  // Timed destruction, then everything destroyed this frame.
  double now = Time::time();
  // The index moves on only when nothing was erased, because erasing brings the next entry to the
  // same place.
  for (size_t i = 0; i < delayedDestroys_.size();) {
    if (!delayedDestroys_[i].obj) {
      delayedDestroys_.erase(delayedDestroys_.begin() + i);
    } else if (now + 1e-6 >= delayedDestroys_[i].at) {
      GameObject::Destroy(delayedDestroys_[i].obj.get());
      delayedDestroys_.erase(delayedDestroys_.begin() + i);
    } else {
      ++i;
    }
  }
  ProcessDestroyQueue();
}

// Works in rounds, components before objects. After 16 rounds whatever is still queued waits for
// the next call, so objects that keep destroying one another cannot hang the frame.
void Scene::ProcessDestroyQueue() {
  // Destruction can request more destruction (OnDestroy destroying another object): loop.
  for (int guard = 0; guard < 16 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++guard) {
    std::vector<Component*> comps;
    comps.swap(componentDestroyQueue_);
    for (Component* c : comps) {
      GameObject* o = c->owner_;
      if (!o || o->destroyRequested_) continue;  // goes with its object below
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
      StopSequencesOf(c);
      if (c->awoken_) c->OnDestroy();
      // Must come before the erase below, which frees the component the scene's lists still point
      // to.
      Unregister(c);
      auto& list = o->components_;
      for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == c) {
          list.erase(it);
          // What the physics noted of the places of an object's components that take contact calls
          // is to be read again.
          if (o->contactCallMask_) ++GameObject::listenerEpoch_;
          break;
        }
    }
    std::vector<GameObject*> objs;
    objs.swap(destroyQueue_);
    // Skip objects whose ancestor is also going: they go with it.
    for (GameObject* o : objs) {
      bool ancestorGoing = false;
      for (GameObject* p = o->parent_; p; p = p->parent_)
        if (p->destroyRequested_) ancestorGoing = true;
      if (!ancestorGoing) DestroyNow(o);
    }
  }
  // Compact the component list now and then.
  if (components_.size() > 64) {
    size_t nulls = std::count(components_.begin(), components_.end(), nullptr);
    // Compacts a list of more than 64 entries when over half are blank: 51 of 100 will do, 50 will
    // not. sceneIndex_ has to follow, as Unregister finds its entry by it.
    if (nulls * 2 > components_.size()) {
      components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
      for (size_t i = 0; i < components_.size(); ++i) components_[i]->sceneIndex_ = static_cast<int32_t>(i);
    }
  }
}

// Goes over the subtree in separate passes: OnDisable for all, then OnDestroy for all, then
// unregistering, and freeing last. In each callback the rest of the tree therefore still exists.
void Scene::DestroyNow(GameObject* obj) {
  ObjectList allList;
  std::vector<GameObject*>& all = *allList;
  obj->CollectSubtree(all);
  for (GameObject* o : all) {
    // From here on a further Destroy of this object returns at once and does not queue a pointer
    // that is about to be freed.
    o->destroyRequested_ = true;
    for (auto& c : o->components_) {
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
      StopSequencesOf(c.get());
    }
  }
  for (GameObject* o : all)
    for (auto& c : o->components_) {
      if (c->awoken_ && !c->destroyRequested_) {
        c->destroyRequested_ = true;
        c->OnDestroy();
      } else if (c->awoken_) {
        c->OnDestroy();
      }
    }
  for (GameObject* o : all)
    for (auto& c : o->components_) {
      Component* raw = c.get();
      if (raw->registered_) Unregister(raw);
    }
  // Has to happen while the tree still stands, since IsChildOf climbs the parents. A blanked entry
  // makes LoadTemplate build that template afresh, and a blanked storage_ is made again on demand.
  for (auto& e : prototypes_)
    if (e.second && e.second->IsChildOf(obj)) e.second = nullptr;
  if (storage_ && storage_->IsChildOf(obj)) storage_ = nullptr;
  auto& list = obj->parent_ ? obj->parent_->children_ : roots_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == obj) {
      list.erase(it);  // frees the subtree
      break;
    }
}

// A snapshot of plain pointers. It includes the "[Storage]" root once that exists, and roots
// already marked for destruction.
const std::vector<GameObject*> Scene::Roots() const {
  std::vector<GameObject*> out;
  for (auto& r : roots_) out.push_back(r.get());
  return out;
}

// Goes on to the next root of the same name when one lacks the rest of the path: with two roots
// "Level" of which just the second holds "Door", "Level/Door" is found. Below the root, Find's
// rule of the first match applies.
GameObject* Scene::FindByPath(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (auto& r : roots_) {
    if (r->name_ != first || r->destroyRequested_) continue;
    if (slash == std::string_view::npos) return r.get();
    if (GameObject* o = r->Find(path.substr(slash + 1))) return o;
  }
  return nullptr;
}

// Returns active objects alone, so templates kept in the inactive storage do not turn up.
std::vector<GameObject*> Scene::FindObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> all, out;
  for (auto& r : roots_) r->CollectSubtree(all);
  for (GameObject* o : all)
    if (o->tag_ == tag && o->activeInHierarchy_ && !o->destroyRequested_) out.push_back(o);
  return out;
}

// The table is shared by all scenes, and a second registration under a name replaces the first. A
// scene that has already built the template keeps its prototype.
void Scene::RegisterTemplate(const std::string& name, TemplateFactory factory) {
  TemplateTable()[name] = std::move(factory);
}

bool Scene::HasTemplate(const std::string& name) { return TemplateTable().count(name) > 0; }

GameObject* Scene::Storage() {
  if (!storage_) {
    storage_ = GameObject::Create("[Storage]");
    storage_->SetActive(false);
  }
  return storage_;
}

// Builds a template once per scene and then hands out that same prototype, not a copy; changes
// made to it show in later copies. Clear drops it together with the storage.
GameObject* Scene::LoadTemplate(const std::string& name) {
  for (auto& [n, obj] : prototypes_)
    if (n == name && obj) return obj;
  auto it = TemplateTable().find(name);
  if (it == TemplateTable().end()) {
    Log::Write("Resources: no template \"" + name + "\"");
    return nullptr;
  }
  // Built inside the inactive storage so that nothing in it wakes up.
  GameObject* holder = Storage();
  // Kept and put back because a factory may load another template while it is building.
  GameObject* outer = buildParent_;
  buildParent_ = holder;
  GameObject* obj = it->second();
  buildParent_ = outer;
  if (!obj) {
    Log::Write("Resources: template \"" + name + "\" built nothing");
    return nullptr;
  }
  // A top-level object the factory created is already under the holder and just moves to the end.
  // One it returned from elsewhere is brought in with its local values unchanged.
  obj->SetParent(holder, false);
  prototypes_.emplace_back(name, obj);
  return obj;
}

int Scene::AddFrameHook(FrameHook hook) {
  // Ids count up and are not reused, so removing a hook twice cannot hit a newer one. Frame calls
  // the hooks in the order they were added.
  int id = nextHook_++;
  hooks_.emplace_back(id, std::move(hook));
  return id;
}

void Scene::RemoveFrameHook(int id) {
  hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [id](auto& h) { return h.first == id; }), hooks_.end());
}

void Scene::AddClearHook(std::function<void()> hook) { clearHooks_.push_back(std::move(hook)); }

}  // namespace eng
