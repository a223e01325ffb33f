#include "platform/scene/object.h"

#include <algorithm>

namespace eng {
namespace clone_detail {
constinit thread_local CloneContext* current = nullptr;
}

RefBase::RefBase(const RefBase& o) : p_(o.p_), life_(o.life_) {
  if (clone_detail::current && p_) clone_detail::current->pending_.push_back(this);
}

RefBase& RefBase::operator=(const RefBase& o) {
  p_ = o.p_;
  life_ = o.life_;
  if (clone_detail::current && p_) clone_detail::current->pending_.push_back(this);
  return *this;
}

CloneContext::CloneContext() : outer_(clone_detail::current) { clone_detail::current = this; }
CloneContext::~CloneContext() { clone_detail::current = outer_; }
CloneContext* CloneContext::Current() { return clone_detail::current; }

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
