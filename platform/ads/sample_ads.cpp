/*
 * Stands in for an advertising SDK, with placeholder adverts run by a simulated clock. Each handle
 * given to the game shares a slot with the core; requests on the handle change the slot and queue
 * events with a due time. Tick advances the clock, runs the rewarded countdown and then fires what
 * is due, so handlers are called from there and not from inside a request. The core also works
 * without a scene; the view is built when needed, and its component calls Tick. Handles, buttons
 * and view hold the core weakly, so they may outlive the provider.
 */
#include "platform/ads/sample_ads.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/time.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/style_kit.h"
#include "platform/ui/ui_text.h"
#include "platform/window/app_events.h"

namespace eng::ads {

namespace {

enum class Kind { Banner, Interstitial, Rewarded };
enum class Event { Loaded, FailedToLoad, Opening, Closed, FailedToShow, Reward, Call };

// One advert the provider made. The handle the game holds points at it; once the handle is
// destroyed the slot is dead and nothing more is raised for it.
struct Slot {
  Kind kind = Kind::Banner;
  AdEvents* handle = nullptr;
  // A load goes from Loading to Loaded or Failed. A show needs Loaded and passes through Showing
  // to Used, after which only another load makes the advert showable again.
  enum class State { Idle, Loading, Loaded, Failed, Showing, Used } state = State::Idle;
  bool dead = false;
  int generation = 0;  // bumped by each load, so a superseded load reports nothing
};

// An event waiting for its time. It shares the slot, so the slot stays valid after the handle is
// gone and Fire can still see that it is dead.
struct Pending {
  double due = 0;
  std::shared_ptr<Slot> slot;
  Event event = Event::Call;
  std::string message;
  // The slot's generation when the event was queued; Fire drops the event if the two differ by
  // then.
  int generation = 0;
  std::function<void()> call;  // Event::Call
};

constexpr int kCanvasOrder = 30000;  // above every screen
constexpr float kBannerHeight = 160.f;
// The least a button measures both ways (44 CSS pixels on a phone 360 pixels wide).
constexpr float kFingerSide = 132.f;
constexpr Color kBackdrop{0.06f, 0.08f, 0.13f, 1.f};  // full-screen adverts hide the game entirely

}  // namespace

// ------------------------------------------------------------------------------------ the core

struct SampleAdProvider::Core : std::enable_shared_from_this<SampleAdProvider::Core> {
  Mode mode = Mode::Fill;
  Timing timing;
  Counters counters;
  // The sum of the positive times given to Tick; due times are measured on this clock.
  double now = 0;
  std::vector<Pending> pending;
  bool initStarted = false, initialised = false;
  // Completion callbacks that arrived before the provider was ready, in the order of the calls.
  std::vector<std::function<void()>> initWaiting;

  Showing showing = Showing::None;
  bool autoClose = false;
  float shownFor = 0;                // unscaled seconds on the screen (after paying, for a rewarded video)
  std::shared_ptr<Slot> shownSlot;   // the full-screen advert on the screen
  std::shared_ptr<Slot> bannerSlot;  // the banner on the screen
  float videoLeft = 0;
  bool videoPaid = false;

  // These are empty before the view is built, so the code tests them before use; an empty root
  // makes EnsureView build again.
  Ref<GameObject> root, banner, interstitial, rewarded, bannerPage;
  int backHandler = 0;  // while something covers the screen, "back" closes it and goes no further

  // Registers at most one handler, however often it is called. The handler holds the core weakly,
  // so the registration does not keep the provider alive.
  void HoldBack() {
    if (backHandler) return;
    std::weak_ptr<Core> weak = weak_from_this();
    backHandler = BackHandlers::Push([weak] {
      auto c = weak.lock();
      if (!c || c->showing == Showing::None) return false;
      c->CloseShowing();
      return true;
    });
  }
  void ReleaseBack() {
    if (backHandler) BackHandlers::Remove(backHandler);
    // Zero means no handler is registered, which makes a second release harmless and lets HoldBack
    // register again.
    backHandler = 0;
  }
  Ref<Text> countdown, rewardInfo, rewardClose;
  Ref<Slider> progress;

  void Schedule(double delay, std::shared_ptr<Slot> slot, Event e, std::string message = "") {
    Pending p;
    p.due = now + delay;
    // Read before the slot is moved from on the next line.
    p.generation = slot ? slot->generation : 0;
    p.slot = std::move(slot);
    p.event = e;
    p.message = std::move(message);
    pending.push_back(std::move(p));
  }
  void ScheduleCall(double delay, std::function<void()> fn) {
    Pending p;
    p.due = now + delay;
    p.event = Event::Call;
    p.call = std::move(fn);
    pending.push_back(std::move(p));
  }

  // Starts or restarts loading; the result comes later through Fire. FailShow loads just as Fill
  // does and differs only in Show. Before initialisation the full initSeconds is added, whatever
  // part of it has passed: with the default timing the advert loads after 0.1 + 0.3 = 0.4 seconds,
  // and after 0.3 once ready.
  void Load(const std::shared_ptr<Slot>& slot) {
    if (slot->dead) return;
    EnsureView();
    ++slot->generation;  // a load in flight is superseded by this one
    slot->state = Slot::State::Loading;
    ++counters.loadsRequested;
    // Before the SDK is ready a load waits for it, as the real ones do.
    double wait = initialised ? 0 : std::max(0.0, double(timing.initSeconds));
    switch (mode) {
      case Mode::FailLoad:
        Schedule(wait + timing.loadSeconds, slot, Event::FailedToLoad,
                 "No fill: the sample provider is set to fail loading");
        break;
      case Mode::Slow: Schedule(wait + timing.slowLoadSeconds, slot, Event::Loaded); break;
      default: Schedule(wait + timing.loadSeconds, slot, Event::Loaded); break;
    }
  }

  // Puts a loaded advert on the screen, or queues a failure. A refusal because something else
  // covers the screen leaves the slot Loaded, so the same advert can be shown later.
  void Show(const std::shared_ptr<Slot>& slot) {
    if (slot->dead) return;
    if (slot->state != Slot::State::Loaded) {
      Schedule(timing.showFailSeconds, slot, Event::FailedToShow, "The advert is not loaded");
      return;
    }
    // A tapped banner's page counts as covering the screen too.
    if (showing != Showing::None) {
      Schedule(timing.showFailSeconds, slot, Event::FailedToShow, "Another advert is on the screen");
      return;
    }
    // Set ahead of the mode check, so a show that fails through FailShow also uses the advert up
    // and a new load is needed.
    slot->state = Slot::State::Used;
    if (mode == Mode::FailShow) {
      Schedule(timing.showFailSeconds, slot, Event::FailedToShow,
               "Show failed: the sample provider is set to fail showing");
      return;
    }
    ++counters.shows;
    shownFor = 0;
    slot->state = Slot::State::Showing;
    shownSlot = slot;
    // The view must exist before anything is switched on, since SetShown does nothing with an
    // empty reference.
    EnsureView();
    HoldBack();
    if (slot->kind == Kind::Rewarded) {
      showing = Showing::Rewarded;
      videoLeft = timing.videoSeconds;
      videoPaid = false;
      // Refreshed before it becomes visible, so the panel does not appear with the previous
      // video's texts.
      RefreshVideo();
      SetShown(rewarded, true);
    } else {
      showing = Showing::Interstitial;
      SetShown(interstitial, true);
    }
    // A zero delay still waits for Tick, which keeps OnAdOpening out of the caller's Show.
    Schedule(0, slot, Event::Opening);
  }

  // The handle is gone: nothing more for this advert, and it leaves the screen.
  void Forget(const std::shared_ptr<Slot>& slot) {
    slot->dead = true;
    // The handle may be in its destructor, while queued events can keep the slot alive longer; the
    // pointer must not survive it.
    slot->handle = nullptr;
    // A banner that was replaced by a later one no longer owns the strip, so forgetting it leaves
    // the strip alone.
    if (bannerSlot == slot) {
      bannerSlot.reset();
      SetShown(banner, false);
      if (showing == Showing::BannerPage) {
        showing = Showing::None;
        ReleaseBack();
        SetShown(bannerPage, false);
      }
    }
    if (shownSlot == slot) {
      shownSlot.reset();
      showing = Showing::None;
      ReleaseBack();
      SetShown(interstitial, false);
      SetShown(rewarded, false);
    }
  }

  // The single way out for the close buttons, the back handler and the automatic close. A rewarded
  // video closed early pays nothing, because Tick pays only while the video is showing.
  void CloseShowing() {
    switch (showing) {
      case Showing::Interstitial:
      case Showing::Rewarded: {
        // Taken out first, so the screen counts as free before the Closed event is queued and a
        // handler can show the next advert.
        auto slot = std::move(shownSlot);
        shownSlot.reset();
        showing = Showing::None;
        ReleaseBack();
        SetShown(interstitial, false);
        SetShown(rewarded, false);
        if (slot) {
          slot->state = Slot::State::Used;
          Schedule(0, slot, Event::Closed);
        }
        break;
      }
      case Showing::BannerPage:
        showing = Showing::None;
        ReleaseBack();
        SetShown(bannerPage, false);
        // The strip itself stays on the screen; only its page closes.
        if (bannerSlot) Schedule(0, bannerSlot, Event::Closed);
        break;
      case Showing::None: break;
    }
  }

  // Ignored without a loaded banner or while something covers the screen, so a page cannot open
  // over a full-screen advert.
  void TapBanner() {
    if (!bannerSlot || showing != Showing::None) return;
    showing = Showing::BannerPage;
    shownFor = 0;
    EnsureView();
    HoldBack();
    SetShown(bannerPage, true);
    Schedule(0, bannerSlot, Event::Opening);
  }

  // Moves the clock, then the automatic close, then the video, then delivers events. Zero or
  // negative seconds leave the clock and the countdown alone but still deliver what is due.
  void Tick(float seconds) {
    if (seconds > 0) now += seconds;
    // A rewarded video counts here only after it has paid. As this runs before the countdown, the
    // paying tick is not counted: with one-second ticks and default timing it pays on the fifth
    // and closes on the sixth.
    if (showing != Showing::None && seconds > 0 && (showing != Showing::Rewarded || videoPaid)) {
      shownFor += seconds;
      if (autoClose && shownFor >= timing.autoCloseSeconds) CloseShowing();
    }
    if (showing == Showing::Rewarded && !videoPaid && seconds > 0) {
      videoLeft = std::max(0.f, videoLeft - seconds);
      if (videoLeft <= 0) {
        // Stops the countdown branch from running again, so one showing pays once.
        videoPaid = true;
        ++counters.rewardsPaid;
        // Queued ahead of the collection below, so the reward is delivered in this same tick.
        Schedule(0, shownSlot, Event::Reward);
      }
      RefreshVideo();
    }
    // The events due now, in the order they were scheduled; those a handler schedules wait for the
    // next tick.
    std::vector<Pending> due;
    // Earlier due times go first; the stable sort keeps equal times in queueing order, so an
    // Opening comes before a Closed queued at the same moment.
    std::stable_sort(pending.begin(), pending.end(), [](const Pending& a, const Pending& b) { return a.due < b.due; });
    // The small margin absorbs rounding in the summed clock, which could otherwise hold an event
    // back for one more tick.
    auto split = std::find_if(pending.begin(), pending.end(), [&](const Pending& p) { return p.due > now + 1e-9; });
    // The due events leave the queue before any handler runs, because a handler may queue new ones
    // and so reallocate the vector.
    due.assign(std::make_move_iterator(pending.begin()), std::make_move_iterator(split));
    pending.erase(pending.begin(), split);
    auto self = shared_from_this();  // a handler may release the provider
    for (Pending& p : due) Fire(p);
  }

  // Delivers one event. The checks are made here and not at queueing, since a handler earlier in
  // the same batch may have destroyed the advert or requested another load.
  void Fire(Pending& p) {
    if (p.event == Event::Call) {
      if (p.call) p.call();
      return;
    }
    Slot* s = p.slot.get();
    if (!s || s->dead || !s->handle || p.generation != s->generation) return;
    AdEvents* h = s->handle;
    switch (p.event) {
      case Event::Loaded:
        // Set before the handler is called, so IsLoaded is already true there and the handler may
        // call Show at once.
        s->state = Slot::State::Loaded;
        // A banner has no show step: loading puts it on the screen. There is one strip, so the
        // banner loaded last takes it over.
        if (s->kind == Kind::Banner) {
          bannerSlot = p.slot;
          EnsureView();
          SetShown(banner, true);
        }
        // The handler may destroy the advert, so neither the handle nor its slot is touched after
        // this call.
        h->EmitLoaded();
        break;
      case Event::FailedToLoad:
        s->state = Slot::State::Failed;
        h->EmitFailedToLoad(p.message);
        break;
      case Event::Opening: h->EmitOpening(); break;
      case Event::Closed: h->EmitClosed(); break;
      case Event::FailedToShow:
        // This event belongs to the full-screen formats, not to the common base; the cast gives
        // null for a handle without it.
        if (auto* f = dynamic_cast<FullScreenAd*>(h)) f->EmitFailedToShow(p.message);
        break;
      case Event::Reward:
        if (auto* r = dynamic_cast<RewardedAd*>(h)) r->EmitUserEarnedReward({"sample", 1});
        break;
      case Event::Call: break;
    }
  }

  // ------------------------------------------------------------------------------------ the view

  static void SetShown(const Ref<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
  }

  // Brings the video panel in line with videoLeft and videoPaid. It may run before the view
  // exists, hence the test on each widget.
  void RefreshVideo() {
    // Rounds up, so 3.2 seconds left shows 4. The small subtraction keeps a rounding error from
    // adding a second: 3.00005 still shows 3.
    if (countdown) countdown->text = videoPaid ? "0" : std::to_string(int(std::ceil(videoLeft - 1e-4f)));
    if (progress) {
      // Keeps the division valid when videoSeconds is zero. With 3 of 5 seconds left the bar
      // stands at 1 - 3/5 = 0.4.
      float total = std::max(0.001f, timing.videoSeconds);
      progress->SetValueWithoutNotify(videoPaid ? 1.f : std::clamp(1.f - videoLeft / total, 0.f, 1.f));
    }
    if (rewardInfo)
      rewardInfo->text = videoPaid ? "Reward earned! Close the video to collect it."
                                   : "Watch to the end to earn the reward. Closing early gives nothing.";
    if (rewardClose) rewardClose->text = videoPaid ? "Close" : "Skip (no reward)";
  }

  // Defined further down because it needs SampleAdsView, which in turn needs the complete Core.
  void EnsureView();
};

// Drives the core from the scene, frame by frame. Its weak reference keeps a scene object from
// extending the provider's life.
class SampleAdsView : public Component {
  ENG_COMPONENT(SampleAdsView)
 public:
  std::weak_ptr<SampleAdProvider::Core> core;
  void Update() override {
    // Skipping the tick halts everything on the provider's clock, including loads and
    // initialisation, not just the video.
    if (GamePause::IsPaused()) return;
    if (auto c = core.lock()) c->Tick(Time::unscaledDeltaTime());
  }
};

namespace {

// The base of the three covers: a stretched background that the card is then placed on.
GameObject* FullScreen(GameObject* parent, const char* name, Color shade) {
  GameObject* o = CreateUIObject(name, parent);
  o->GetComponent<RectTransform>()->Stretch();
  auto* img = o->AddComponent<Image>();
  img->color = shade;  // catches the pointer: nothing below can be touched while it shows
  img->bleed = Bleed::Edges;
  return o;
}

// A plain coloured rectangle.
Image* Plain(GameObject* parent, const char* name, Color color, Vec2 size, Vec2 pos, Vec2 anchor) {
  GameObject* o = CreateUIObject(name, parent);
  o->GetComponent<RectTransform>()->Place(anchor, anchor, size, pos);
  auto* img = o->AddComponent<Image>();
  img->color = color;
  // Decoration must not take the pointer; the banner's edge, for example, lies over the strip's
  // button.
  img->raycastTarget = false;
  return img;
}

// The orange "AD" badge every placeholder carries.
void Badge(GameObject* parent, Vec2 pos, Vec2 anchor, float scale = 1.f) {
  GameObject* b = StyleKit::MakePanel(parent, "AdBadge", {120 * scale, 70 * scale}, pos, anchor);
  if (auto* img = b->GetComponent<Image>()) img->color = palette::Orange;
  StyleKit::MakeText(b, "Text", "AD", 44 * scale, palette::White, {120 * scale, 70 * scale}, {}, {0.5f, 0.5f},
                     TextAnchor::MiddleCenter, true);
}

// A centred line placed from the parent's top edge, so lower lines have a more negative y: the
// titles sit at -190, the interstitial's kind at -290. Long text shrinks to fit its box, down to
// size 16.
Text* Line(GameObject* parent, const char* name, const std::string& text, float size, Color color, Vec2 box, float y,
           bool display = false) {
  Text* t =
      StyleKit::MakeText(parent, name, text, size, color, box, {0, y}, {0.5f, 1.f}, TextAnchor::MiddleCenter, display);
  t->bestFit = true;
  t->minSize = 16;
  return t;
}

}  // namespace

// Builds the whole view hidden, once per scene. While root is set it returns at once, so callers
// can use it freely before touching the screen; without a scene it builds nothing and the core
// carries on.
void SampleAdProvider::Core::EnsureView() {
  if (root) return;
  if (!Scene::Current()) return;
  std::weak_ptr<Core> weak = weak_from_this();
  // Turns a Core method into a click listener. Locking the weak pointer makes a click after the
  // provider's end do nothing, and keeps the core alive during the call.
  auto onClick = [weak](void (Core::*fn)()) {
    return [weak, fn] {
      if (auto c = weak.lock()) ((*c).*fn)();
    };
  };

  Canvas* canvas = Canvas::Create("SampleAds", nullptr, kCanvasOrder);
  GameObject* r = canvas->gameObject();
  // From here on the scene supplies the ticks.
  r->AddComponent<SampleAdsView>()->core = weak;
  root = r;

  // Banner: a strip along the bottom, the width of the screen.
  {
    GameObject* b = CreateUIObject("Banner", r);
    b->GetComponent<RectTransform>()->Place({0.5f, 0.f}, {0.5f, 0.f}, {Canvas::kReferenceWidth, kBannerHeight});
    auto* paper = b->AddComponent<Image>();
    paper->color = palette::Paper;
    paper->bleed = Bleed::Edges;  // down to the bottom of the window and out to its sides
    auto* btn = b->AddComponent<Button>();
    btn->onClick.AddListener(onClick(&Core::TapBanner));
    Plain(b, "Edge", palette::Orange, {Canvas::kReferenceWidth, 6}, {0, 0}, {0.5f, 1.f})->bleed = Bleed::Edges;
    Badge(b, {30, 0}, {0.f, 0.5f});
    StyleKit::MakeText(b, "Title", "Sample banner advert", 46, palette::Ink, {860, 64}, {180, 22}, {0.f, 0.5f},
                       TextAnchor::MiddleLeft, true);
    Text* info = StyleKit::MakeText(b, "Info", "Placeholder from the game's sample advert provider, not a real advert",
                                    30, palette::Gray, {860, 48}, {180, -34}, {0.f, 0.5f}, TextAnchor::MiddleLeft);
    info->bestFit = true;
    info->wrap = false;
    info->minSize = 16;
    // Hidden until Fire delivers the banner's Loaded event.
    b->SetActive(false);
    banner = b;
  }

  // Interstitial: full screen, closed by its button.
  {
    GameObject* o = FullScreen(r, "Interstitial", kBackdrop);
    GameObject* card = StyleKit::MakePanel(o, "Card", {920, 1180});
    Badge(card, {40, -40}, {0.f, 1.f});
    auto* close = StyleKit::MakeButton(card, "Close_Btn", "Close", StyleKit::ButtonColor::Gray, {240, kFingerSide},
                                       {-36, -25}, {1.f, 1.f});
    // Closing goes through the core and not straight to the panel, so the state, the back handler
    // and the Closed event stay in step.
    close->onClick.AddListener(onClick(&Core::CloseShowing));
    Line(card, "Title", "SAMPLE ADVERT", 88, palette::Ink, {820, 110}, -190, true);
    Line(card, "Kind", "Interstitial placeholder", 44, palette::Gray, {820, 60}, -290);
    GameObject* art = Plain(card, "Art", palette::Blue, {780, 440}, {0, -360}, {0.5f, 1.f})->gameObject();
    StyleKit::MakeText(art, "Text", "Your advert here", 72, palette::White, {700, 200}, {}, {0.5f, 0.5f},
                       TextAnchor::MiddleCenter, true);
    Line(card, "Info",
         "This full-screen placeholder comes from the game's sample advert provider. It is not a real advert and "
         "nothing is tracked.",
         36, palette::Ink, {800, 180}, -850);
    o->SetActive(false);
    interstitial = o;
  }

  // Rewarded video: full screen, a countdown that pays at zero, closable at any moment.
  {
    GameObject* o = FullScreen(r, "Rewarded", kBackdrop);
    GameObject* card = StyleKit::MakePanel(o, "Card", {920, 1260});
    Badge(card, {40, -40}, {0.f, 1.f});
    auto* close = StyleKit::MakeButton(card, "Close_Btn", "Skip (no reward)", StyleKit::ButtonColor::Gray,
                                       {340, kFingerSide}, {-36, -25}, {1.f, 1.f});
    close->onClick.AddListener(onClick(&Core::CloseShowing));
    // Kept because RefreshVideo rewrites this label once the reward is paid.
    if (GameObject* label = close->gameObject()->Find("Text")) rewardClose = label->GetComponent<Text>();
    Line(card, "Title", "SAMPLE REWARDED VIDEO", 76, palette::Ink, {840, 110}, -190, true);
    Line(card, "Kind", "Rewarded video placeholder", 44, palette::Gray, {820, 60}, -290);
    GameObject* art = Plain(card, "Art", palette::Purple, {780, 460}, {0, -360}, {0.5f, 1.f})->gameObject();
    StyleKit::MakeText(art, "Caption", "seconds left", 44, palette::White, {600, 60}, {0, -150}, {0.5f, 0.5f},
                       TextAnchor::MiddleCenter);
    countdown = StyleKit::MakeText(card, "Countdown", "5", 220, palette::White, {500, 280}, {0, -400}, {0.5f, 1.f},
                                   TextAnchor::MiddleCenter, true);
    progress = StyleKit::MakeBar(card, "Progress", {780, 44}, {0, -860}, {0.5f, 1.f}, palette::Gold);
    rewardInfo = Line(card, "Info", "", 38, palette::Ink, {800, 160}, -960);
    // Must follow the assignments above, as it writes through those references; it also replaces
    // the countdown's initial text.
    RefreshVideo();
    o->SetActive(false);
    rewarded = o;
  }

  // The page a tapped banner opens.
  {
    GameObject* o = FullScreen(r, "BannerPage", kBackdrop);
    GameObject* card = StyleKit::MakePanel(o, "Card", {920, 760});
    Badge(card, {40, -40}, {0.f, 1.f});
    Line(card, "Title", "You tapped the sample banner", 60, palette::Ink, {820, 100}, -190, true);
    Line(card, "Info", "A real advert would open its page here. Nothing was opened and nothing is tracked.", 38,
         palette::Ink, {800, 200}, -300);
    auto* back = StyleKit::MakeButton(card, "Back_Btn", "Back to the game", StyleKit::ButtonColor::Green,
                                      {520, kFingerSide}, {0, 59}, {0.5f, 0.f});
    // The same method as the other close buttons; the current showing selects the banner page's
    // branch.
    back->onClick.AddListener(onClick(&Core::CloseShowing));
    o->SetActive(false);
    bannerPage = o;
  }
  // Whatever already was on the screen when the view was (re)built.
  SetShown(banner, bannerSlot != nullptr);
}

// --------------------------------------------------------------------------------- the handles

namespace {

// What the game owns: a weak link to the core and a shared slot. The core can end first, leaving a
// handle that does nothing, or the handle can go first, leaving a dead slot.
template <class Base>
class SampleHandle : public Base {
 public:
  SampleHandle(std::weak_ptr<SampleAdProvider::Core> core, Kind kind)
      : core_(std::move(core)), slot_(std::make_shared<Slot>()) {
    slot_->kind = kind;
    // A raw pointer back to this object, so the handle must stay at its address until Release
    // clears it.
    slot_->handle = this;
  }
  ~SampleHandle() override { Release(); }

  void LoadAd(const AdRequest&) override {
    // Once the provider is gone a load is dropped without any event.
    if (auto c = core_.lock()) c->Load(slot_);
  }
  void Destroy() override { Release(); }

 protected:
  // Shared by Destroy and the destructor; the dead flag makes the second call do nothing. Without
  // a core there is no screen to tidy, so the slot is marked here.
  void Release() {
    if (slot_->dead) return;
    if (auto c = core_.lock())
      c->Forget(slot_);
    else {
      slot_->dead = true;
      slot_->handle = nullptr;
    }
  }
  std::weak_ptr<SampleAdProvider::Core> core_;
  std::shared_ptr<Slot> slot_;
};

template <class Base>
class SampleFullScreen : public SampleHandle<Base> {
 public:
  using SampleHandle<Base>::SampleHandle;
  // False again as soon as the advert is shown, since its state then leaves Loaded. The explicit
  // this is required to reach members of a base that depends on the template parameter.
  bool IsLoaded() const override { return !this->slot_->dead && this->slot_->state == Slot::State::Loaded; }
  void Show() override {
    if (auto c = this->core_.lock()) c->Show(this->slot_);
  }
};

}  // namespace

// ------------------------------------------------------------------------------------ provider

SampleAdProvider::SampleAdProvider() : core_(std::make_shared<Core>()) {}
// The back handler and the view are registered outside the core and would outlast it, so both are
// removed here. Events still queued vanish with the core.
SampleAdProvider::~SampleAdProvider() {
  core_->ReleaseBack();
  if (core_->root) GameObject::Destroy(core_->root.get());
}

// Events already queued keep their due time when a delay changes; autoCloseSeconds is read at
// every tick that counts towards closing.
SampleAdProvider::Timing& SampleAdProvider::timing() { return core_->timing; }
// Read when a load or show is requested. An advert loaded under Fill therefore fails to show if
// FailShow is set before Show.
void SampleAdProvider::SetMode(Mode mode) { core_->mode = mode; }
void SampleAdProvider::SetAutoClose(bool on) { core_->autoClose = on; }
bool SampleAdProvider::autoClose() const { return core_->autoClose; }
SampleAdProvider::Mode SampleAdProvider::mode() const { return core_->mode; }

// ParseMode compares against these same words, so a new mode needs a case here and an entry in the
// list there.
const char* SampleAdProvider::ModeName(Mode mode) {
  switch (mode) {
    case Mode::Fill: return "fill";
    case Mode::FailLoad: return "fail";
    case Mode::FailShow: return "noshow";
    case Mode::Slow: return "slow";
  }
  return "";
}

// The match is exact, including case; on failure the output keeps its earlier value.
bool SampleAdProvider::ParseMode(const std::string& text, Mode& out) {
  for (Mode m : {Mode::Fill, Mode::FailLoad, Mode::FailShow, Mode::Slow})
    if (text == ModeName(m)) {
      out = m;
      return true;
    }
  return false;
}

// Completes once after initSeconds, however many calls are made; each callback given runs once. A
// call after completion gets its callback from a later delivery, not from inside Initialize.
void SampleAdProvider::Initialize(std::function<void()> onComplete) {
  Core& c = *core_;
  c.EnsureView();
  if (c.initialised) {
    if (onComplete) c.ScheduleCall(0, std::move(onComplete));
    return;
  }
  if (onComplete) c.initWaiting.push_back(std::move(onComplete));
  // The delayed call is already queued and will also run the callback just added.
  if (c.initStarted) return;
  c.initStarted = true;
  std::weak_ptr<Core> weak = core_;
  c.ScheduleCall(c.timing.initSeconds, [weak] {
    auto core = weak.lock();
    if (!core) return;
    // Set before the callbacks run, so a load requested in one of them no longer adds the
    // initialisation wait.
    core->initialised = true;
    // Moved into a local list, so a callback that calls Initialize again cannot disturb the loop.
    auto waiting = std::move(core->initWaiting);
    core->initWaiting.clear();
    for (auto& fn : waiting) fn();
  });
}

std::unique_ptr<BannerView> SampleAdProvider::CreateBanner(const std::string&, AdSize, AdPosition) {
  // Any unit is served, named or not: the provider never reads, logs or shows the identifier. The
  // strip is always the full width at the bottom, as the game asks for.
  return std::make_unique<SampleHandle<BannerView>>(core_, Kind::Banner);
}

// May be called before Initialize: the handle starts idle, and nothing is queued until its first
// LoadAd.
std::unique_ptr<InterstitialAd> SampleAdProvider::CreateInterstitial(const std::string&) {
  return std::make_unique<SampleFullScreen<InterstitialAd>>(core_, Kind::Interstitial);
}

std::unique_ptr<RewardedAd> SampleAdProvider::CreateRewarded(const std::string&) {
  return std::make_unique<SampleFullScreen<RewardedAd>>(core_, Kind::Rewarded);
}

void SampleAdProvider::Tick(float seconds) { core_->Tick(seconds); }
SampleAdProvider::Showing SampleAdProvider::showing() const { return core_->showing; }
// Follows the core's state and not the scene object, so it also answers without a view.
bool SampleAdProvider::bannerVisible() const { return core_->bannerSlot != nullptr; }
float SampleAdProvider::videoSecondsLeft() const {
  // The test is needed because videoLeft keeps its last value after an early close.
  return core_->showing == Showing::Rewarded && !core_->videoPaid ? core_->videoLeft : 0.f;
}
void SampleAdProvider::CloseShowing() { core_->CloseShowing(); }
void SampleAdProvider::TapBanner() { core_->TapBanner(); }
const SampleAdProvider::Counters& SampleAdProvider::counters() const { return core_->counters; }
// Null until a request has built the view in a scene.
GameObject* SampleAdProvider::view() const { return core_->root.get(); }

}  // namespace eng::ads
