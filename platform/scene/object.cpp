#include "platform/scene/object.h"

#include <algorithm>
#include <mutex>

namespace eng {
namespace clone_detail {
constinit thread_local CloneContext* current = nullptr;
}

namespace life_detail {
namespace {
struct FreeBlock {
  FreeBlock* next;
};
constinit thread_local FreeBlock* freeBlocks = nullptr;
constexpr std::size_t kBlocksPerChunk = 1024;
// Every chunk ever taken, so that the blocks stay reachable (and are not reported as lost) for the
// life of the process.
std::mutex chunksMutex;
std::vector<std::unique_ptr<unsigned char[]>>* chunks = nullptr;
}  // namespace

void* TakeBlock(std::size_t) {
  if (!freeBlocks) {
    auto* chunk = new unsigned char[kBlockSize * kBlocksPerChunk];
    {
      std::lock_guard<std::mutex> lock(chunksMutex);
      if (!chunks) chunks = new std::vector<std::unique_ptr<unsigned char[]>>();
      chunks->emplace_back(chunk);
    }
    for (std::size_t i = kBlocksPerChunk; i-- > 0;) {
      auto* b = reinterpret_cast<FreeBlock*>(chunk + i * kBlockSize);
      b->next = freeBlocks;
      freeBlocks = b;
    }
  }
  FreeBlock* b = freeBlocks;
  freeBlocks = b->next;
  return b;
}

void GiveBlock(void* p, std::size_t) {
  auto* b = static_cast<FreeBlock*>(p);
  b->next = freeBlocks;
  freeBlocks = b;
}
}  // namespace life_detail

RefBase::RefBase(const RefBase& o) : p_(o.p_), life_(o.life_) {
  if (clone_detail::current && p_) clone_detail::current->pending_.push_back(this);
}

RefBase& RefBase::operator=(const RefBase& o) {
  p_ = o.p_;
  life_ = o.life_;
  if (clone_detail::current && p_) clone_detail::current->pending_.push_back(this);
  return *this;
}

namespace {
// The lists of finished copies, kept for their room: a level's blocks are copied by the thousand.
// Copies nest (a component's Awake may copy another tree), so each takes a pair of its own.
struct SpareLists {
  std::vector<std::pair<const Object*, Object*>> map;
  std::vector<RefBase*> pending;
};
std::vector<SpareLists>& Spares() {
  static thread_local auto* spares = new std::vector<SpareLists>();
  return *spares;
}
}  // namespace

CloneContext::CloneContext() : outer_(clone_detail::current) {
  clone_detail::current = this;
  auto& spares = Spares();
  if (!spares.empty()) {
    map_ = std::move(spares.back().map);
    pending_ = std::move(spares.back().pending);
    spares.pop_back();
  }
}

CloneContext::~CloneContext() {
  clone_detail::current = outer_;
  auto& spares = Spares();
  if (spares.size() < 8) {
    map_.clear();
    pending_.clear();
    spares.push_back({std::move(map_), std::move(pending_)});
  }
}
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
