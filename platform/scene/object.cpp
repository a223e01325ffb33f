#include "platform/scene/object.h"

#include <algorithm>

namespace eng {
namespace {
thread_local CloneContext* t_clone = nullptr;
}

RefBase::RefBase(const RefBase& o) : p_(o.p_), life_(o.life_) {
  if (t_clone && p_) t_clone->pending_.push_back(this);
}

RefBase& RefBase::operator=(const RefBase& o) {
  p_ = o.p_;
  life_ = o.life_;
  if (t_clone && p_) t_clone->pending_.push_back(this);
  return *this;
}

RefBase::~RefBase() {
  if (t_clone) t_clone->Forget(this);
}

CloneContext::CloneContext() : outer_(t_clone) { t_clone = this; }
CloneContext::~CloneContext() { t_clone = outer_; }
CloneContext* CloneContext::Current() { return t_clone; }

void CloneContext::Forget(const RefBase* r) {
  // A temporary Ref made during the copy went away again: drop it from the list.
  for (auto& p : pending_)
    if (p == r) p = nullptr;
}

void CloneContext::Resolve() {
  std::sort(map_.begin(), map_.end());
  for (RefBase* r : pending_) {
    if (!r) continue;
    auto it = std::lower_bound(map_.begin(), map_.end(), r->p_,
                               [](const std::pair<const Object*, Object*>& e, const Object* k) { return e.first < k; });
    if (it != map_.end() && it->first == r->p_) {
      r->p_ = it->second;
      r->life_ = it->second->Life();
    }
  }
  pending_.clear();
}

}  // namespace eng
