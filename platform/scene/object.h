#pragma once
// Identity shared by scene objects and components, and Ref<T>: a reference that reads as empty once
// its target has been destroyed. Refs held by components are remapped when a tree is cloned, so a
// copy's references into its own tree point at the copy's parts.
#include <memory>
#include <unordered_map>
#include <vector>

namespace eng {

class CloneContext;
class RefBase;
namespace clone_detail {
// The copy being made on this thread, if any.
extern constinit thread_local CloneContext* current;
}  // namespace clone_detail

struct LifeToken {
  bool alive = true;
};

class Object {
 public:
  Object() : life_(std::make_shared<LifeToken>()) {}
  // A copy is a new identity.
  Object(const Object&) : life_(std::make_shared<LifeToken>()) {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() { life_->alive = false; }
  const std::shared_ptr<LifeToken>& Life() const { return life_; }

 protected:
  void MarkDead() { life_->alive = false; }

 private:
  std::shared_ptr<LifeToken> life_;
};

class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(const Object* o) { Set(o); }
  RefBase(const RefBase& o);
  RefBase& operator=(const RefBase& o);
  RefBase(RefBase&&) noexcept = default;
  RefBase& operator=(RefBase&&) noexcept = default;
  inline ~RefBase();
  Object* raw() const { return life_ && life_->alive ? const_cast<Object*>(p_) : nullptr; }
  void Set(const Object* o) {
    p_ = o;
    life_ = o ? o->Life() : nullptr;
  }
  void Reset() { Set(nullptr); }
  bool operator==(const RefBase& o) const { return raw() == o.raw(); }

 private:
  friend class CloneContext;
  const Object* p_ = nullptr;
  std::shared_ptr<LifeToken> life_;
};

template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(T* p) : RefBase(p) {}  // NOLINT: assigning a plain pointer is the common case
  Ref& operator=(T* p) {
    Set(p);
    return *this;
  }
  T* get() const { return static_cast<T*>(raw()); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return raw() != nullptr; }
  operator T*() const { return get(); }  // NOLINT
};

// Active while a tree is being cloned: every Ref copied meanwhile is noted, and once the copy is
// complete each noted Ref whose target lies in the source tree is pointed at the matching copy.
class CloneContext {
 public:
  CloneContext();
  ~CloneContext();
  CloneContext(const CloneContext&) = delete;
  CloneContext& operator=(const CloneContext&) = delete;
  void Map(const Object* from, Object* to) { map_.emplace_back(from, to); }
  void Forget(const RefBase* r);
  void Resolve();
  static CloneContext* Current();

 private:
  friend class RefBase;
  // Source → copy, in the order copied; trees are small, so a sorted look-up table is built only once
  // the copy is complete.
  std::vector<std::pair<const Object*, Object*>> map_;
  std::vector<RefBase*> pending_;
  CloneContext* outer_;
};

// Inline: references come and go by the thousand in a physics step, and only a copy in progress
// needs to hear of it.
inline RefBase::~RefBase() {
  if (clone_detail::current) clone_detail::current->Forget(this);
}

}  // namespace eng
