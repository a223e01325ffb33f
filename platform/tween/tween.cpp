/*
 * Drives every tween and sequence from one list of shared nodes; the handles given to callers only
 * refer to those nodes weakly. Tweens::Update walks the list, checks each node's link, counts down
 * its delay, captures the start value and then steps it, which writes values through the binding
 * and fires callbacks. A sequence moves its children itself, from its own timeline position, so
 * nodes placed in one are skipped by Update and dropped from the list. Callbacks may kill or
 * create tweens at any moment, so a kill of a node being stepped is deferred, and dead nodes leave
 * the list only when nothing is walking it.
 */
#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/process_state.h"

namespace eng {
namespace tween_detail {

// One entry of a sequence's timeline. It owns the child, while the child points back weakly
// through `parent`, so the two do not keep each other alive.
struct Item {
  float at = 0;
  std::shared_ptr<Node> tween;     // a child tween, or
  std::function<void()> callback;  // a callback
  float span = 0;                  // the child's slot: delay + duration * loops
  float last = -1;                 // the child's local time last applied (-1: before its slot)
};

// The state behind a handle, for a tween and a sequence alike: a tween has a binding and no items,
// a sequence has items and no binding.
struct Node {
  bool isSequence = false;
  // Set up
  float duration = 0;
  float delay = 0;
  int loops = 1;  // -1 endless
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::Unset;
  float overshoot = 0, period = 0;
  bool relative = false;
  const void* target = nullptr;
  // Says which of `life` and `owner` counts; SetLink clears the other one.
  enum class LinkKind { None, Life, Owner } linkKind = LinkKind::None;
  std::weak_ptr<LifeToken> life;
  std::weak_ptr<void> owner;
  std::function<void()> onStart, onUpdate, onComplete;
  std::unique_ptr<TweenBinding> binding;
  // Sequence timeline (sorted by `at`, in insertion order at equal times)
  std::vector<Item> items;
  // Where Join puts the next tween: the start time of whatever was added last.
  float lastAddedAt = 0;
  std::weak_ptr<Node> parent;  // the sequence driving this tween
  bool inSequence = false;

  // Run state
  bool started = false;
  bool dead = false;  // completed or killed
  bool paused = false;
  bool busy = false;    // being stepped; a kill meanwhile is deferred
  // The order of the values matters: KillNode keeps the larger one, so a completing kill outranks
  // a silent one asked for in the same step.
  int killRequest = 0;  // deferred: 1 kill, 2 complete
  float delayDone = 0;
  // Counts up from 0 to the duration in every pass, also in a Yoyo pass that plays backwards.
  float pos = 0;  // seconds into the current pass
  long long completed = 0;
  // Sequence pass state
  float head = 0;         // timeline position last played
  bool passFresh = true;  // the current pass has not played yet
  // Set when a Restart pass ends but carried out when the next one begins, so the end values stay
  // in place if the time ran out exactly there.
  bool needsRewind = false;
};

using NodePtr = std::shared_ptr<Node>;

}  // namespace tween_detail

using tween_detail::Item;
using tween_detail::Node;
using tween_detail::NodePtr;

namespace {

struct Manager {
  std::vector<NodePtr> nodes;
  bool updating = false;
  // A count and not a flag, because a callback inside Update may call Tweens::Kill, which walks
  // the list too.
  int walking = 0;  // loops over `nodes` under way: entries are only removed when none is
};

Manager& M() {
  static Manager m;
  return m;
}

// A Life link needs the token to exist and its `alive` to be true; an Owner link only needs the
// object to exist. Linking to an empty pointer therefore counts as dead, and the tween ends
// without callbacks when it is next stepped.
bool LinkAlive(const Node& n) {
  switch (n.linkKind) {
    case Node::LinkKind::None: return true;
    case Node::LinkKind::Owner: return !n.owner.expired();
    case Node::LinkKind::Life: {
      auto l = n.life.lock();
      return l && l->alive;
    }
  }
  return true;
}

void Fire(const std::function<void()>& fn) {
  if (fn) {
    auto copy = fn;  // the callback may replace itself
    copy();
  }
}

// Marks a node and (for a sequence) its children as finished.
void MarkDead(Node& n) {
  // Silent: no callback fires and no value is written here.
  n.dead = true;
  for (auto& it : n.items)
    if (it.tween) it.tween->dead = true;
}

// Progress from 0 to 1 before easing. With a duration of 2 s, pos 0.5 gives 0.25, or 0.75 in the
// second pass of a Yoyo. A zero duration counts as being at the end, which also avoids the
// division.
float PassFraction(const Node& n, long long pass, float pos) {
  float t = n.duration > 0 ? pos / n.duration : 1.f;
  if (n.loopType == LoopType::Yoyo && pass % 2 == 1) t = 1 - t;
  return t;
}

// The ease is applied after a Yoyo pass has turned t round, so the way back retraces the same
// curve in reverse. Does nothing for a sequence, which has no binding.
void ApplyT(Node& n, float t) {
  if (n.binding) n.binding->Apply(EaseValue(n.ease, t, n.overshoot, n.period));
}

// The value after the last pass (endless tweens: the end of a forward pass).
void ApplyFinal(Node& n) {
  // Yoyo with 2 loops ends back at the start value, with 3 loops at the end value.
  bool back = n.loopType == LoopType::Yoyo && n.loops > 0 && n.loops % 2 == 0;
  ApplyT(n, back ? 0.f : 1.f);
}

// The start value is read here, after the delay, and not when the tween was made. `started` is set
// first, so onStart already sees a started tween and a kill from it does not start it again.
// onStart may kill the node, so callers check for that before going on.
void Start(Node& n) {
  n.started = true;
  if (n.binding) n.binding->Capture(n.relative);
  Fire(n.onStart);
}

// Dead before onComplete runs, so the callback finds the handle inactive and a Kill from it does
// nothing.
void Complete(Node& n) {
  MarkDead(n);
  Fire(n.onComplete);
}

// Playing stops at once when the node ends or is killed; a completing kill asked for meanwhile lets
// the step finish and then plays on to the end.
bool Stop(const Node& n) { return n.dead || n.killRequest == 1; }

// ---- child tweens inside a sequence ----

// Puts a child at local time lt of its slot (-1: before it). Forward play never writes a child
// before its start; going back past its start restores the start value once.
void ChildGoTo(Item& it, float lt) {
  // The new time is stored before the early returns, so a dead child is not visited again for the
  // same time.
  float prev = it.last;
  it.last = lt;
  Node& c = *it.tween;
  if (c.dead) return;
  if (!LinkAlive(c)) {
    c.dead = true;
    return;
  }
  float local = lt - c.delay;
  if (local < 0) {
    // Only a child that had been at or past its start is put back. With a delay of 0.5, going from
    // 0.8 to 0.2 restores the start value; going from 0.3 to 0.2 writes nothing.
    if (c.started && prev >= c.delay) {
      ApplyT(c, 0.f);
      Fire(c.onUpdate);
    }
    return;
  }
  // The start value is captured when the timeline first reaches the child, so a child following
  // another on the same value begins where that one left it. `started` stays set, so later passes
  // reuse the same start value.
  if (!c.started) {
    Start(c);
    if (c.dead) return;
  }
  int loops = std::max(c.loops, 1);
  float total = c.duration * static_cast<float>(loops);
  // With a zero duration the total is 0 and this is true at once, so the division below is never
  // reached with 0.
  bool atEnd = local >= total;
  if (atEnd) {
    c.completed = loops;
    c.pos = c.duration;
    ApplyFinal(c);
  } else {
    long long k = static_cast<long long>(std::floor(local / c.duration));
    // Rounding in the division could give k equal to the loop count just before the end. Example:
    // duration 0.5, 3 loops, local 1.2 gives k = 2 and pos 0.2.
    k = std::clamp<long long>(k, 0, loops - 1);
    c.completed = k;
    c.pos = std::clamp(local - static_cast<float>(k) * c.duration, 0.f, c.duration);
    ApplyT(c, PassFraction(c, k, c.pos));
  }
  // The setter or a callback may have killed the child through KillChild, which acts at once,
  // hence the check after each of them.
  if (c.dead) return;
  Fire(c.onUpdate);
  if (c.dead) return;
  // Fires only when moving forward, and again in each forward pass of a looping sequence. The
  // child is not marked dead here, since a later pass may play it again.
  if (atEnd && prev < lt) Fire(c.onComplete);
}

// Puts every child back to its start value, latest first, so that earlier children win.
void Rewind(Node& s) {
  // Example: A takes a value from 0 to 1, then B takes it from 1 to 2. B is reset first and writes
  // 1, then A writes 0, which is where the pass began. Children the pass never reached (last is
  // -1) are left out.
  for (size_t i = s.items.size(); i-- > 0;) {
    Item& it = s.items[i];
    if (it.tween && it.last != -1) ChildGoTo(it, -1);
  }
}

// For an item at 2 with a span of 3: head 1 gives -1, head 4 gives 2 and head 10 gives 3. Because
// of the cap a finished child keeps the same local time, and Seek then skips it instead of writing
// its end value on every step.
float LocalTime(const Item& it, float head) {
  float lt = head - it.at;
  if (lt < 0) return -1;
  return std::min(lt, it.span);
}

// Plays the timeline from s.head to `head` in the pass's direction. `fresh`: callbacks right at
// the pass's starting point fire too.
void Seek(Node& s, float head, bool forward, bool fresh) {
  // Callbacks fire for times after `prev` up to and including `head`. Steps from 1.0 to 1.5 and
  // from 1.5 to 2.0 thus fire a callback at 1.5 once, in the first step. A fresh pass includes its
  // starting point as well, or a callback at 0 would be missed.
  float prev = s.head;
  if (forward) {
    for (size_t i = 0; i < s.items.size(); ++i) {
      Item& it = s.items[i];
      if (it.tween) {
        float lt = LocalTime(it, head);
        if (lt != it.last) ChildGoTo(it, lt);
      } else if ((fresh ? it.at >= prev : it.at > prev) && it.at <= head) {
        Fire(it.callback);
      }
      if (Stop(s)) break;
    }
  } else {
    // Going back, items are visited latest first, so callbacks fire in reverse order and, of
    // children on the same value, the earlier one has the last word.
    for (size_t i = s.items.size(); i-- > 0;) {
      Item& it = s.items[i];
      if (it.tween) {
        float lt = LocalTime(it, head);
        if (lt != it.last) ChildGoTo(it, lt);
      } else if ((fresh ? it.at <= prev : it.at < prev) && it.at >= head) {
        Fire(it.callback);
      }
      if (Stop(s)) break;
    }
  }
  s.head = head;
}

float SequenceLength(const Node& s) { return s.duration; }

// Plays a sequence on by dt seconds; toEnd plays to the end of the last pass (an endless sequence:
// of the current pass) whatever dt says.
void StepSequence(Node& s, float dt, bool toEnd) {
  // Each turn of the loop plays up to the end of dt or of the pass, whichever comes first. With a
  // length of 1, pos 0.8 and dt 0.5, it plays to 1.0, then begins the next pass and plays it to
  // 0.3.
  const float d = SequenceLength(s);
  int passes = 0;
  for (;;) {
    bool forward = s.loopType == LoopType::Restart || s.completed % 2 == 0;
    if (s.passFresh) {
      if (s.needsRewind) {
        s.needsRewind = false;
        Rewind(s);
        if (Stop(s)) return;
      }
      // A backward pass begins with the head at the end of the timeline.
      s.head = forward ? 0.f : d;
    }
    float room = d - s.pos;
    if (toEnd || dt >= room) {
      dt = toEnd ? 0.f : dt - room;
      s.pos = d;
    } else {
      s.pos += dt;
      dt = 0;
    }
    // A Yoyo turn point was crossed as the previous pass ended; its callbacks fire only then.
    bool fresh = s.passFresh && (s.loopType == LoopType::Restart || s.completed == 0);
    s.passFresh = false;
    Seek(s, forward ? s.pos : d - s.pos, forward, fresh);
    if (Stop(s)) return;
    if (s.pos < d) break;
    // The pass is over.
    ++s.completed;
    if (s.loops >= 0 && s.completed >= s.loops) {
      // onUpdate comes before onComplete, and a kill from it prevents the completion.
      Fire(s.onUpdate);
      if (!Stop(s)) Complete(s);
      return;
    }
    s.pos = 0;
    s.passFresh = true;
    s.needsRewind = s.loopType == LoopType::Restart;
    ++passes;
    if (toEnd && s.loops < 0) {
      Fire(s.onUpdate);
      if (!Stop(s)) Complete(s);
      return;
    }
    // Completing a finite sequence plays all its remaining passes in full, so their callbacks fire
    // too; the cap on passes below does not apply.
    if (toEnd) continue;
    bool more = d > 0 ? dt > 0 : s.loops >= 0;  // an empty endless sequence: one pass per Update
    // Time left over when the cap is reached is dropped, not carried to the next Update, so a very
    // short endless sequence cannot hold up the frame after a long dt.
    if (!more || passes >= Tweens::kMaxPassesPerUpdate) break;
  }
  // Once per call, however many passes were played.
  Fire(s.onUpdate);
}

void StepTween(Node& n, float dt) {
  const float d = n.duration;
  // Without a duration there is no pass to measure. An endless tween writes its end value on every
  // Update until killed; a finite one completes in its first step.
  if (d <= 0) {
    if (n.loops < 0) {
      ++n.completed;
      ApplyT(n, 1.f);
      if (!Stop(n)) Fire(n.onUpdate);
      return;
    }
    n.completed = n.loops;
    ApplyFinal(n);
    if (Stop(n)) return;
    Fire(n.onUpdate);
    if (!Stop(n)) Complete(n);
    return;
  }
  n.pos += dt;
  if (n.pos >= d) {
    // Whole passes are skipped by arithmetic, not played one by one as in a sequence. Duration
    // 0.5, pos 0.4 and dt 0.9 give 1.3: two passes done and 0.3 into the next.
    double passes = std::floor(static_cast<double>(n.pos) / d);
    double rem = static_cast<double>(n.pos) - passes * d;
    // Rounding may put the pass count one off at a boundary; these two lines bring rem back to the
    // range from 0 to below d.
    if (rem < 0) rem += d, passes -= 1;
    if (rem >= d) rem -= d, passes += 1;
    if (n.loops >= 0 && static_cast<double>(n.completed) + passes >= n.loops) {
      n.completed = n.loops;
      // The time past the end is discarded, and Elapsed then reports a full pass.
      n.pos = d;
      ApplyFinal(n);
      if (Stop(n)) return;
      Fire(n.onUpdate);
      if (!Stop(n)) Complete(n);
      return;
    }
    n.completed += static_cast<long long>(passes);
    n.pos = static_cast<float>(rem);
  }
  ApplyT(n, PassFraction(n, n.completed, n.pos));
  if (!Stop(n)) Fire(n.onUpdate);
}

// One Update of a free-running node.
void Step(Node& n, float dt) {
  if (!n.started) {
    if (n.delayDone < n.delay) {
      n.delayDone += dt;
      if (n.delayDone < n.delay) return;
      // The part of dt beyond the delay goes into playing. With a delay of 1, 0.9 already waited
      // and dt 0.3, the tween starts 0.2 s in.
      dt = n.delayDone - n.delay;
      n.delayDone = n.delay;
    }
    Start(n);
    if (Stop(n)) return;
  }
  if (n.isSequence)
    StepSequence(n, dt, false);
  else
    StepTween(n, dt);
}

void KillNode(Node& n, bool complete);

// Called once `busy` is cleared; before that KillNode would merely note the request again. If the
// node ended during the step, the request is dropped.
void RunDeferredKill(Node& n) {
  if (n.killRequest && !n.dead) {
    bool complete = n.killRequest == 2;
    n.killRequest = 0;
    KillNode(n, complete);
  }
  n.killRequest = 0;
}

void KillNode(Node& n, bool complete) {
  if (n.dead) return;
  if (n.busy) {
    n.killRequest = std::max(n.killRequest, complete ? 2 : 1);
    return;
  }
  // A completing kill turns silent when the link is dead, because the final value would be written
  // to something that has ended.
  if (!complete || !LinkAlive(n)) {
    MarkDead(n);
    return;
  }
  // Callbacks fired while completing may call Kill on this same node; `busy` turns that into a
  // request instead of a nested completion.
  n.busy = true;
  // Completing a tween that is still waiting skips the rest of its delay, but still captures its
  // start value and fires onStart.
  if (!n.started) Start(n);
  if (!Stop(n)) {
    if (n.isSequence) {
      StepSequence(n, 0, true);
    } else {
      if (n.loops >= 0) n.completed = n.loops;
      // A tween jumps straight to its final value without an onUpdate, whereas a sequence above
      // plays through the rest of its timeline.
      n.pos = n.duration;
      ApplyFinal(n);
      if (!Stop(n)) Complete(n);
    }
  }
  n.busy = false;
  // A silent kill from a callback while completing wins; otherwise the completion stands.
  bool silenced = n.killRequest == 1;
  n.killRequest = 0;
  if (!n.dead) {
    if (silenced)
      MarkDead(n);
    else
      Complete(n);
  }
}

// Kill of a child inside a sequence: silences it; completing puts it at its final value first.
void KillChild(Node& c, bool complete) {
  // Not deferred, unlike KillNode: ChildGoTo checks `dead` after everything that can call out. The
  // item stays on the timeline, so the slot keeps its length and later items do not move.
  if (c.dead) return;
  if (complete && LinkAlive(c)) {
    if (!c.started) Start(c);
    if (!c.dead) {
      c.completed = std::max(c.loops, 1);
      c.pos = c.duration;
      ApplyFinal(c);
    }
    c.dead = true;
    Fire(c.onComplete);
    return;
  }
  c.dead = true;
}

NodePtr Lock(const std::weak_ptr<Node>& w) { return w.lock(); }

void Register(const NodePtr& n) { M().nodes.push_back(n); }

// Letting go of a dead node frees it unless something else holds it. A node placed in a sequence
// lives on through its item there.
void Compact() {
  if (M().walking > 0) return;
  auto& v = M().nodes;
  v.erase(std::remove_if(v.begin(), v.end(), [](const NodePtr& n) { return n->dead || n->inSequence; }), v.end());
}

class FloatBinding : public TweenBinding {
 public:
  FloatBinding(std::function<float()> g, std::function<void(float)> s, float end)
      : get_(std::move(g)), set_(std::move(s)), end_(end), to_(end) {}
  // With a start value of 3 and an end of 2, the tween goes to 5 when relative and to 2 otherwise.
  // end_ is kept as given, and to_ is worked out from it.
  void Capture(bool relative) override {
    from_ = get_();
    to_ = relative ? from_ + end_ : end_;
  }
  // Written this way, f = 0 gives from_ and f = 1 gives to_ without a rounding error. f may exceed
  // 1 with an overshooting ease.
  void Apply(float f) override { set_((1 - f) * from_ + f * to_); }

 private:
  std::function<float()> get_;
  std::function<void(float)> set_;
  float end_, from_ = 0, to_;
};

class Vec3Binding : public TweenBinding {
 public:
  Vec3Binding(std::function<Vec3()> g, std::function<void(Vec3)> s, Vec3 end)
      : get_(std::move(g)), set_(std::move(s)), end_(end), to_(end) {}
  void Capture(bool relative) override {
    from_ = get_();
    to_ = relative ? from_ + end_ : end_;
  }
  void Apply(float f) override { set_(from_ * (1 - f) + to_ * f); }

 private:
  std::function<Vec3()> get_;
  std::function<void(Vec3)> set_;
  Vec3 end_, from_, to_;
};

}  // namespace

// ---- TweenControl ----

template <class Self>
Self& TweenControl<Self>::SetLoops(int loops, LoopType type) {
  // Like the other setters, this does nothing on an empty handle or a tween that has ended.
  if (auto n = Lock(node_); n && !n->dead) {
    if (loops < -1) {
      Log::Write("Tweens: SetLoops(" + std::to_string(loops) + ") refused; use -1 for endless");
    } else if (n->inSequence) {
      // Place has already worked out the child's slot and the sequence's length from the loop
      // count, so a change now would no longer fit them.
      Log::Write("Tweens: SetLoops on a tween inside a sequence is ignored; set it before placing it");
    } else {
      n->loops = loops == 0 ? 1 : loops;
      n->loopType = type;
    }
  }
  return self();
}

template <class Self>
Self& TweenControl<Self>::SetDelay(float seconds) {
  if (auto n = Lock(node_); n && !n->dead) {
    // Negating the comparison also refuses NaN, for which every comparison is false.
    if (!(seconds >= 0) || !std::isfinite(seconds))
      Log::Write("Tweens: SetDelay(" + std::to_string(seconds) + ") refused");
    else if (n->inSequence)
      Log::Write("Tweens: SetDelay on a tween inside a sequence is ignored; set it before placing it");
    else if (n->started)
      Log::Write("Tweens: SetDelay after the start is ignored");
    else
      n->delay = seconds;
  }
  return self();
}

template <class Self>
Self& TweenControl<Self>::OnStart(std::function<void()> fn) {
  // There is one callback of each kind; setting it again replaces the earlier one.
  if (auto n = Lock(node_); n && !n->dead) n->onStart = std::move(fn);
  return self();
}

template <class Self>
Self& TweenControl<Self>::OnUpdate(std::function<void()> fn) {
  if (auto n = Lock(node_); n && !n->dead) n->onUpdate = std::move(fn);
  return self();
}

template <class Self>
Self& TweenControl<Self>::OnComplete(std::function<void()> fn) {
  if (auto n = Lock(node_); n && !n->dead) n->onComplete = std::move(fn);
  return self();
}

template <class Self>
Self& TweenControl<Self>::SetTarget(const void* target) {
  // Compared by address in Tweens::Kill and never dereferenced, so it need not point to a live
  // object.
  if (auto n = Lock(node_); n && !n->dead) n->target = target;
  return self();
}

template <class Self>
Self& TweenControl<Self>::SetLink(const std::shared_ptr<LifeToken>& life) {
  // Without this overload a shared_ptr<LifeToken> would convert equally well to both weak_ptr
  // parameters, and the call would be ambiguous.
  return SetLink(std::weak_ptr<LifeToken>(life));
}

template <class Self>
Self& TweenControl<Self>::SetLink(std::weak_ptr<LifeToken> life) {
  if (auto n = Lock(node_); n && !n->dead) {
    n->linkKind = Node::LinkKind::Life;
    n->life = std::move(life);
    n->owner.reset();
  }
  return self();
}

template <class Self>
Self& TweenControl<Self>::SetLink(std::weak_ptr<void> owner) {
  if (auto n = Lock(node_); n && !n->dead) {
    n->linkKind = Node::LinkKind::Owner;
    n->owner = std::move(owner);
    n->life.reset();
  }
  return self();
}

template <class Self>
Self& TweenControl<Self>::Pause() {
  // A child has no clock of its own, so pausing it alone is ignored; pause the sequence instead.
  if (auto n = Lock(node_); n && !n->dead && !n->inSequence) n->paused = true;
  return self();
}

template <class Self>
Self& TweenControl<Self>::Play() {
  if (auto n = Lock(node_); n && !n->dead && !n->inSequence) n->paused = false;
  return self();
}

template <class Self>
void TweenControl<Self>::Kill(bool complete) {
  auto n = Lock(node_);
  if (!n || n->dead) return;
  if (n->inSequence)
    KillChild(*n, complete);
  else
    KillNode(*n, complete);
}

template <class Self>
bool TweenControl<Self>::IsActive() const {
  auto n = Lock(node_);
  return n && !n->dead;
}

template <class Self>
bool TweenControl<Self>::IsPlaying() const {
  auto n = Lock(node_);
  if (!n || n->dead) return false;
  // A child counts as playing whenever its sequence runs, even before its slot begins or after it
  // has ended.
  if (n->inSequence) {
    auto p = n->parent.lock();
    return p && !p->dead && !p->paused;
  }
  return !n->paused;
}

template <class Self>
bool TweenControl<Self>::IsStarted() const {
  auto n = Lock(node_);
  return n && n->started;
}

template <class Self>
float TweenControl<Self>::Duration() const {
  auto n = Lock(node_);
  // The length of one pass, without delay or loops; for a sequence, its timeline.
  return n ? n->duration : 0.f;
}

template <class Self>
float TweenControl<Self>::Delay() const {
  auto n = Lock(node_);
  return n ? n->delay : 0.f;
}

template <class Self>
int TweenControl<Self>::Loops() const {
  auto n = Lock(node_);
  return n ? n->loops : 0;
}

template <class Self>
float TweenControl<Self>::Elapsed() const {
  auto n = Lock(node_);
  return n ? n->pos : 0.f;
}

template <class Self>
int TweenControl<Self>::CompletedLoops() const {
  auto n = Lock(node_);
  // The count is wider than int, and an endless tween may outgrow it; the result stops at the
  // largest value instead of wrapping.
  return n ? static_cast<int>(std::min<long long>(n->completed, 0x7fffffff)) : 0;
}

template <class Self>
const void* TweenControl<Self>::target() const {
  auto n = Lock(node_);
  return n ? n->target : nullptr;
}

// The member templates are defined in this source file, so other source files can link to them
// only for the two types instantiated here.
template class TweenControl<Tween>;
template class TweenControl<Sequence>;

// ---- Tween ----

Tween& Tween::SetEase(Ease e) { return SetEase(e, DefaultOvershoot(e), 0); }

Tween& Tween::SetEase(Ease e, float overshoot, float period) {
  if (auto n = Lock(node_); n && !n->dead) {
    n->ease = e;
    n->overshoot = overshoot;
    n->period = period;
  }
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (auto n = Lock(node_); n && !n->dead) {
    // By then Capture has already used the flag to fix the end value.
    if (n->started)
      Log::Write("Tweens: SetRelative after the start is ignored");
    else
      n->relative = relative;
  }
  return *this;
}

Ease Tween::ease() const {
  auto n = Lock(node_);
  return n ? n->ease : Ease::Unset;
}

// ---- Sequence ----

bool Sequence::Place(float at, Tween& t, const char* op) {
  // Moves a waiting tween from the manager's care into this sequence. When false is returned the
  // tween is left as it was, so a live one that is not in a sequence keeps running on its own.
  auto s = Lock(node_);
  auto c = Lock(t.node_);
  std::string what = std::string("Tweens: Sequence::") + op + ": ";
  if (!s || s->dead) {
    Log::Write(what + "the sequence is no longer active; the tween runs on its own");
    return false;
  }
  if (s->started) {
    Log::Write(what + "the sequence has started; the tween runs on its own");
    return false;
  }
  if (!c || c->dead) {
    Log::Write(what + "the tween is no longer active; nothing placed");
    return false;
  }
  if (c->inSequence) {
    Log::Write(what + "the tween is already in a sequence; nothing placed");
    return false;
  }
  if (c->started) {
    Log::Write(what + "the tween is already running; it runs on its own");
    return false;
  }
  if (!(at >= 0) || !std::isfinite(at)) {
    Log::Write(what + "time " + std::to_string(at) + " refused; the tween runs on its own");
    return false;
  }
  if (c->loops < 0) {
    Log::Write(what + "an endless tween cannot be placed in a sequence; it plays once there");
    c->loops = 1;
  }
  Item it;
  it.at = at;
  it.tween = c;
  it.span = c->delay + c->duration * static_cast<float>(c->loops);
  // upper_bound lands after the items with the same time, which keeps them in insertion order.
  auto pos = std::upper_bound(s->items.begin(), s->items.end(), at, [](float v, const Item& i) { return v < i.at; });
  s->items.insert(pos, std::move(it));
  // The sequence only ever grows. With a length of 5, a 2 s tween with a 0.5 s delay inserted at 1
  // ends at 3.5, and the length stays 5.
  s->duration = std::max(s->duration, at + c->delay + c->duration * static_cast<float>(c->loops));
  s->lastAddedAt = at;
  // From here on Update skips the child, and the next Compact drops it from the list.
  c->inSequence = true;
  c->parent = s;
  c->paused = false;
  return true;
}

Sequence& Sequence::Append(Tween t) {
  auto s = Lock(node_);
  Place(s ? s->duration : 0.f, t, "Append");
  return *this;
}

Sequence& Sequence::Join(Tween t) {
  auto s = Lock(node_);
  // After a 2 s tween and then a 3 s tween are appended, the joined one starts at 2, together with
  // the second.
  Place(s ? s->lastAddedAt : 0.f, t, "Join");
  return *this;
}

Sequence& Sequence::Insert(float atTime, Tween t) {
  Place(atTime, t, "Insert");
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  auto s = Lock(node_);
  if (!s || s->dead) return *this;
  if (s->started) {
    Log::Write("Tweens: Sequence::AppendInterval: the sequence has started; ignored");
  } else if (!(seconds >= 0) || !std::isfinite(seconds)) {
    Log::Write("Tweens: Sequence::AppendInterval(" + std::to_string(seconds) + ") refused");
  } else {
    // A Join after the interval starts together with the gap, an Append after it. With a length of
    // 2 and an interval of 1, these are 2 and 3.
    s->lastAddedAt = s->duration;
    s->duration += seconds;
  }
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  auto s = Lock(node_);
  return InsertCallback(s ? s->duration : 0.f, std::move(fn));
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
  auto s = Lock(node_);
  if (!s || s->dead) return *this;
  if (s->started) {
    Log::Write("Tweens: Sequence: a callback added after the start is ignored");
  } else if (!(atTime >= 0) || !std::isfinite(atTime)) {
    Log::Write("Tweens: Sequence: callback time " + std::to_string(atTime) + " refused");
  } else if (!fn) {
    Log::Write("Tweens: Sequence: empty callback ignored");
  } else {
    Item it;
    it.at = atTime;
    it.callback = std::move(fn);
    auto pos =
        std::upper_bound(s->items.begin(), s->items.end(), atTime, [](float v, const Item& i) { return v < i.at; });
    s->items.insert(pos, std::move(it));
    // A callback placed past the end makes the sequence longer, so the timeline reaches it.
    s->duration = std::max(s->duration, atTime);
    s->lastAddedAt = atTime;
  }
  return *this;
}

// ---- Tweens ----

void Tweens::Update(float dt) {
  auto& m = M();
  if (m.updating) {
    Log::Write("Tweens::Update called from inside a tween callback; ignored");
    return;
  }
  if (!(dt >= 0) || !std::isfinite(dt)) {
    Log::Write("Tweens::Update(" + std::to_string(dt) + ") refused");
    return;
  }
  m.updating = true;
  ++m.walking;
  // Taken before the loop, so tweens created by callbacks get their first step in the next Update.
  const size_t count = m.nodes.size();
  for (size_t i = 0; i < count; ++i) {
    // Callbacks may grow the list (moving the pointers, not the nodes); nothing leaves it before
    // the end of the Update.
    Node* n = m.nodes[i].get();
    if (n->dead || n->inSequence || n->paused) continue;
    if (!LinkAlive(*n)) {
      MarkDead(*n);
      continue;
    }
    n->busy = true;
    Step(*n, dt);
    n->busy = false;
    RunDeferredKill(*n);
  }
  // Must come before Compact, which does nothing while a walk is under way.
  --m.walking;
  m.updating = false;
  Compact();
}

void Tweens::KillAll() {
  auto& m = M();
  // Values stay where they are and no callback fires, so the list cannot change during this loop.
  // Called from a callback, it leaves the removal to the walk under way.
  for (auto& n : m.nodes) MarkDead(*n);
  Compact();
}

int Tweens::Kill(const void* target, bool complete) {
  // Tweens without a target hold null, so a null argument would otherwise match all of them.
  if (!target) return 0;
  auto& m = M();
  int killed = 0;
  ++m.walking;
  const size_t count = m.nodes.size();
  for (size_t i = 0; i < count; ++i) {
    // A copy of the pointer, because callbacks run by the kill may grow the list and move its
    // elements.
    NodePtr n = m.nodes[i];
    if (n->dead || n->inSequence) continue;
    if (n->isSequence) {
      // Children go before their sequence: killing the sequence first would mark them dead, and
      // they would be neither completed nor counted.
      for (size_t j = 0; j < n->items.size(); ++j) {
        NodePtr c = n->items[j].tween;
        if (c && !c->dead && c->target == target) {
          KillChild(*c, complete);
          ++killed;
        }
      }
    }
    if (!n->dead && n->target == target) {
      KillNode(*n, complete);
      ++killed;
    }
  }
  --m.walking;
  Compact();
  return killed;
}

int Tweens::ActiveCount() {
  int c = 0;
  // Paused and waiting nodes count too, and a sequence counts as one whatever it holds.
  for (auto& n : M().nodes)
    if (!n->dead && !n->inSequence) ++c;
  return c;
}

Tween Tweens::Make(std::unique_ptr<TweenBinding> binding, float duration) {
  if (!binding) {
    Log::Write("Tweens::Make: no binding; nothing tweened");
    return Tween();
  }
  if (!(duration >= 0) || !std::isfinite(duration)) {
    Log::Write("Tweens: duration " + std::to_string(duration) + " refused; the tween takes 0 s");
    duration = 0;
  }
  auto n = std::make_shared<Node>();
  n->binding = std::move(binding);
  n->duration = duration;
  // The tween now runs without a further call. Its first step comes in a later Update, which
  // leaves time to chain SetDelay, SetEase and the like.
  Register(n);
  return Tween(n);
}

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
  if (!getter || !setter) {
    Log::Write("Tweens::To: missing getter or setter; nothing tweened");
    return Tween();
  }
  return Make(std::make_unique<FloatBinding>(std::move(getter), std::move(setter), end), duration);
}

Tween Tweens::To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end, float duration) {
  if (!getter || !setter) {
    Log::Write("Tweens::To: missing getter or setter; nothing tweened");
    return Tween();
  }
  return Make(std::make_unique<Vec3Binding>(std::move(getter), std::move(setter), end), duration);
}

eng::Sequence Tweens::Sequence() {
  auto n = std::make_shared<Node>();
  n->isSequence = true;
  // Fill it before the next Update: with no delay, an empty sequence completes there, and a
  // started one accepts no more items.
  Register(n);
  return eng::Sequence(n);
}

}  // namespace eng

ENG_RESETS("m", [] { eng::Tweens::KillAll(); });
