#pragma once
// Identity shared by scene objects and components, and Ref<T>: a reference that reads as empty once
// its target has been destroyed. Refs held by components are remapped when a tree is cloned, so a
// copy's references into its own tree point at the copy's parts.
#include <cstddef>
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

namespace life_detail {
// Fixed-size blocks for the tokens' shared blocks, kept on a free list per thread: a level's blocks
// are made and dropped by the thousand, each object and component with a token of its own. Blocks
// are never handed back to the system; one freed on another thread joins that thread's list.
void* TakeBlock(std::size_t size);
void GiveBlock(void* p, std::size_t size);
constexpr std::size_t kBlockSize = 32;

template <class T>
struct BlockAllocator {
  using value_type = T;
  BlockAllocator() = default;
  template <class U>
  BlockAllocator(const BlockAllocator<U>&) {}  // NOLINT: rebinding
  T* allocate(std::size_t n) {
    if (n == 1 && sizeof(T) <= kBlockSize && alignof(T) <= alignof(std::max_align_t))
      return static_cast<T*>(TakeBlock(sizeof(T)));
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, std::size_t n) {
    if (n == 1 && sizeof(T) <= kBlockSize && alignof(T) <= alignof(std::max_align_t))
      GiveBlock(p, sizeof(T));
    else
      std::allocator<T>().deallocate(p, n);
  }
  template <class U>
  bool operator==(const BlockAllocator<U>&) const {
    return true;
  }
};

inline std::shared_ptr<LifeToken> NewToken() { return std::allocate_shared<LifeToken>(BlockAllocator<LifeToken>()); }
}  // namespace life_detail

class Object {
 public:
  Object() : life_(life_detail::NewToken()) {}
  // A copy is a new identity.
  Object(const Object&) : life_(life_detail::NewToken()) {}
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
