/*
 * Puts the game on screen and gives the driver a player's hands. WindowPresenter opens a window or
 * an offscreen surface, adds the start screen, pause overlay and turn card to the frame renderer
 * as passes, and draws when Render is called and a picture is due. The verbs added by Install turn
 * their arguments into screen points and inject them into the input state, and tap and click also
 * run frames through the callback they are given. Open comes first, since the passes need the
 * renderer it attaches, and Close undoes it all.
 */
#include "app/presenter.h"

#include <SDL.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include "app/start_screen.h"
#include "app/turn_card.h"
#include "config/texts.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/process_clock.h"
#include "platform/device/haptics.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/frame.h"
#include "platform/render/text.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/style_kit.h"
#include "platform/window/app_events.h"
#include "platform/window/frame_pacer.h"
#include "platform/window/screen.h"
#include "platform/window/window.h"

namespace app {
namespace {
using eng::DriverArgs;
using eng::DriverError;
using nlohmann::json;

// ----------------------------------------------------------------------------------- presenter

// Set PIXELSHOT_FIRST_FRAME_REPORT=1 to have the run say how long after the process started its first
// frame was on screen (start-up time), and when its home screen was; a headless run then draws that
// one frame too.
constexpr const char* kFirstFrameReportVar = "PIXELSHOT_FIRST_FRAME_REPORT";

// A pass handle of 0 means the pass is not installed. The start pass captures `this`, so it has to
// be removed before the presenter is destroyed; Close sees to that through EndStartScreen.
class WindowPresenter : public Presenter {
 public:
  explicit WindowPresenter(App& app) : app_(app) {}

  // Returns false only when a windowed run gets no window. A headless run without video still
  // succeeds with no renderer attached, which later code finds out from Graphics::ready().
  bool Open(bool headless) override {
    headless_ = headless;
    eng::Input::Reset();
    eng::GamePause::Reset();
    eng::WindowConfig cfg;
    cfg.headless = headless;
    if (eng::Window::Open(cfg)) {
      eng::Graphics::Attach(eng::Window::sdlRenderer());
    } else if (headless) {
      // No offscreen video here: the run goes on with input, interface and sound, only unseen.
      eng::Log::Write("Presenter: nothing can be drawn in this run; screenshots are refused");
    } else {
      return false;
    }
    const char* report = std::getenv(kFirstFrameReportVar);
    // Unset, empty and "0" leave both reports off; "1" or other text arms them. Each flag is
    // cleared by its own report.
    reportFirstFrame_ = reportHome_ = report && *report && std::string(report) != "0";
    return true;
  }

  // The style kit loads first because StartScreen::Prepare takes its pictures from it. Without a
  // renderer no pass is added, startPass_ stays 0 and ShowStartScreen answers false.
  void PrepareStartScreen() override {
    eng::StyleKit::Load();
    if (!eng::Graphics::ready()) return;
    startScreen_.Prepare();
    // Above the interface, which has nothing to show yet, and below the pause overlay.
    startPass_ = eng::FrameRenderer::AddPass(900, [this] { startScreen_.Draw(startFill_, startSeconds_); });
  }

  // The turn card's order of 1100 puts it over the pause overlay's 1000. The verbs' callback runs
  // one whole App::Frame of 1/60 s, so a tap moves the game on by two of them.
  void Install() override {
    eng::Audio::Open(!headless_);  // a headless run is silent
    eng::UISystem::Install(app_.scene());
    overlay_ = eng::FrameRenderer::AddPass(1000, [] { DrawPauseOverlay(); });
    turnCard_ = eng::FrameRenderer::AddPass(1100, [] { DrawTurnCard(); });
    AddPresentationVerbs(app_.driver(), [this] { app_.Frame(1.f / 60); });
  }

  // The fill and the seconds are stored before Draw because the start pass reads them from the
  // members while it runs. A headless run draws here only until the first-frame report is made;
  // after that the answer is false.
  bool ShowStartScreen(float fill, double seconds) override {
    if (!startPass_ || (headless_ && !reportFirstFrame_)) return false;
    startFill_ = fill;
    startSeconds_ = seconds;
    eng::FrameRenderer::Draw();
    eng::FrameRenderer::Present();
    if (reportFirstFrame_) Report(reportFirstFrame_, "first frame presented");
    return true;
  }

  // Close calls this too, so the handle is zeroed and a second call removes nothing.
  void EndStartScreen() override {
    if (startPass_) eng::FrameRenderer::RemovePass(startPass_);
    startPass_ = 0;
    startScreen_ = {};
  }

  bool PumpEvents() override { return eng::Window::PumpEvents(); }

  void Render() override {
    // A headless run draws only when a picture is asked for (the screenshot verb), or its first frame
    // when start-up is being timed.
    if (headless_) {
      if (!reportFirstFrame_) return;
      eng::FrameRenderer::Draw();
      eng::FrameRenderer::Present();
      Report(reportFirstFrame_, "first frame presented");
      return;
    }
    // A window shows the last picture until a new one is presented: a frame that would draw the
    // same picture again (an idle menu) is neither drawn nor presented.
    bool force = eng::Window::TakeRedrawRequest() || reportFirstFrame_;
    // The redraw request stands left of the || so that it is taken even while a pending report
    // forces the draw; the other way round it would stay behind and force a later frame.
    if (eng::FrameRenderer::DrawIfChanged(force)) eng::FrameRenderer::Present();
    if (reportFirstFrame_) Report(reportFirstFrame_, "first frame presented");
    // Pacing also runs after a skipped frame, when nothing was presented.
    pacer_.AfterFrame(eng::Window::refreshRate());
  }

  void HomeShown() override {
    if (reportHome_) Report(reportHome_, "home screen ready");
  }

  // The passes go first, as they draw through what is closed below. The window goes last, because
  // the renderer given to Graphics::Attach belongs to it.
  void Close() override {
    EndStartScreen();
    for (int* pass : {&overlay_, &turnCard_}) {
      if (*pass) eng::FrameRenderer::RemovePass(*pass);
      *pass = 0;
    }
    eng::Audio::Close();
    eng::Graphics::Detach();
    eng::TextEngine::Shutdown();
    eng::Window::Close();
  }

 private:
  // Says once (clearing `pending`) how long after the process started `what` happened: when the
  // picture is really finished, which a one-pixel read-back waits for.
  void Report(bool& pending, const char* what) {
    pending = false;
    // Without a renderer there is no picture to wait for, and the time is logged all the same.
    if (SDL_Renderer* r = eng::Graphics::renderer()) {
      SDL_Rect one{0, 0, 1, 1};
      uint32_t px = 0;
      SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA32, &px, 4);
    }
    double ms = eng::MillisSinceProcessStart();
    char line[160];
    // An empty renderer name reads "(no renderer)". The buffer cuts a line after 159 characters.
    std::snprintf(line, sizeof line, "%s %.0f ms after the process started (%s renderer)", what, ms,
                  eng::Window::rendererName().empty() ? "no" : eng::Window::rendererName().c_str());
    eng::Log::Write(line);
  }

  App& app_;
  bool headless_ = false;
  bool reportFirstFrame_ = false, reportHome_ = false;
  int overlay_ = 0, turnCard_ = 0, startPass_ = 0;
  StartScreen startScreen_;
  float startFill_ = 0;
  double startSeconds_ = 0;
  eng::FramePacer pacer_;
};

// --------------------------------------------------------------------------------- driver verbs

eng::Vec2 WorldArg(const DriverArgs& a) {
  if (a.size() != 2) throw DriverError("two world coordinates X Y expected");
  eng::Camera* cam = eng::Camera::main();
  if (!cam) throw DriverError("there is no camera to place world points with");
  // The point lies at z 0 and goes through the main camera, so the same X Y gives another screen
  // point once the camera has moved.
  eng::Vec3 s = cam->WorldToScreenPoint({float(eng::DriverNumber(a[0])), float(eng::DriverNumber(a[1])), 0});
  return s.xy();
}

// Both edges belong to the range: 0 0 and 1080 1920 are accepted, 1080.5 0 is refused.
eng::Vec2 ReferenceArg(const DriverArgs& a) {
  if (a.size() != 2) throw DriverError("two reference-pixel coordinates X Y expected");
  double x = eng::DriverNumber(a[0]), y = eng::DriverNumber(a[1]);
  if (x < 0 || x > eng::Canvas::kReferenceWidth || y < 0 || y > eng::Canvas::kReferenceHeight)
    throw DriverError("a point on the 1080 x 1920 reference screen expected");
  return eng::UISpace::ReferenceToScreen({float(x), float(y)});
}

// Keeps one decimal: 12.34 becomes 123.4, rounds to 123 and comes back as 12.3.
double Round1(double v) { return std::round(v * 10.0) / 10.0; }

// Answers in reference pixels, the unit the tap verb reads.
json RefRect(const eng::Rect& screen) {
  eng::Rect r = eng::UISpace::ScreenRectToReference(screen);
  return {{"x", Round1(r.x)}, {"y", Round1(r.y)}, {"w", Round1(r.w)}, {"h", Round1(r.h)}};
}

// Press and release at a screen point, one frame each, so the game sees a real tap.
json Tap(eng::Vec2 screen, const std::function<void()>& frame) {
  // The raycast comes before the press, so it finds what lay under the point before the game
  // reacted. With nothing there the tap is still sent and "hit" is null.
  auto hits = eng::EventSystem::RaycastAll(screen);
  eng::Input::InjectPress(screen);
  frame();
  eng::Input::InjectRelease();
  frame();
  return {{"hit", hits.empty() ? json(nullptr) : json(hits.front().gameObject->Path())}};
}

// One enabled click handler is enough. A Selectable that is not interactable is passed over, but
// the search goes on to the object's other components.
bool Clickable(eng::GameObject* o) {
  for (auto& c : o->components()) {
    if (!c->isActiveAndEnabled() || !dynamic_cast<eng::IPointerClickHandler*>(c.get())) continue;
    if (auto* s = dynamic_cast<eng::Selectable*>(c.get()); s && !s->interactable()) continue;
    return true;
  }
  return false;
}

// Lists a parent before its children. An inactive object drops its whole subtree, while a
// clickable one without a RectTransform is left out and its children are still visited. Testing
// activeSelf is enough because the ui verb starts from canvases active in the hierarchy.
void CollectClickable(eng::GameObject* o, json& out) {
  if (!o->activeSelf()) return;
  if (Clickable(o))
    if (auto* rt = o->GetComponent<eng::RectTransform>()) {
      json e = RefRect(rt->ScreenRect());
      e["path"] = o->Path();
      out.push_back(e);
    }
  for (int i = 0; i < o->childCount(); ++i) CollectClickable(o->GetChild(i), out);
}
}  // namespace

// Only registers a factory. The presenter it makes keeps a reference to its App and must not
// outlive it.
void InstallPresenter() {
  App::SetPresenterFactory([](App& a) -> std::unique_ptr<Presenter> { return std::make_unique<WindowPresenter>(a); });
}

// Only tap and click keep a copy of `frame` and advance the game; after press, move or release the
// caller has to run frames before the game can react. A refusal is thrown as DriverError.
void AddPresentationVerbs(eng::Driver& d, std::function<void()> frame) {
  d.AddVerb("press", "press X Y", [](const DriverArgs& a) -> json {
    eng::Vec2 s = WorldArg(a);
    if (eng::Input::IsPressed()) throw DriverError("the pointer is already down (release first)");
    eng::Input::InjectPress(s);
    return nullptr;
  });
  d.AddVerb("move", "move X Y", [](const DriverArgs& a) -> json {
    // Accepted with the pointer up as well as down.
    eng::Input::InjectMove(WorldArg(a));
    return nullptr;
  });
  d.AddVerb("release", "release", [](const DriverArgs& a) -> json {
    if (!a.empty()) throw DriverError("release takes no arguments");
    if (!eng::Input::IsPressed()) throw DriverError("the pointer is not down");
    eng::Input::InjectRelease();
    return nullptr;
  });
  // Takes reference pixels, unlike press and move, which take world coordinates.
  d.AddVerb("tap", "tap X Y", [frame](const DriverArgs& a) -> json {
    eng::Vec2 s = ReferenceArg(a);
    if (eng::Input::IsPressed()) throw DriverError("the pointer is already down (release first)");
    return Tap(s, frame);
  });
  d.AddVerb("click", "click PATH", [frame](const DriverArgs& a) -> json {
    if (a.size() != 1) throw DriverError("one object path expected");
    eng::Scene* scene = eng::Scene::Current();
    eng::GameObject* o = scene ? scene->FindByPath(a[0].text) : nullptr;
    if (!o || !o->activeInHierarchy()) throw DriverError("no active object at " + a[0].text);
    auto* rt = o->GetComponent<eng::RectTransform>();
    if (!rt) throw DriverError(a[0].text + " is not an interface element");
    if (eng::Input::IsPressed()) throw DriverError("the pointer is already down (release first)");
    // The rectangle is read right below, so the layout must be current, or an element that has
    // moved would be tapped at its old place.
    eng::Canvas::RefreshAll();
    // The tap goes through the element's centre like any other, so something lying over it can
    // take it; "hit" tells which object was found there.
    return Tap(rt->ScreenRect().center(), frame);
  });
  d.AddVerb("ui", "ui", [](const DriverArgs& a) -> json {
    if (!a.empty()) throw DriverError("ui takes no arguments");
    eng::Canvas::RefreshAll();
    json out = json::array();
    for (eng::Canvas* c : eng::Canvas::Roots())
      if (c->gameObject()->activeInHierarchy()) CollectClickable(c->gameObject(), out);
    return {{"elements", out}};
  });
  d.AddVerb("screenshot", "screenshot FILE.png", [](const DriverArgs& a) -> json {
    if (a.size() != 1) throw DriverError("one file name expected");
    const std::string& f = a[0].text;
    // At least one character must precede the extension: ".png" has four characters and is
    // refused, "a.png" has five and passes.
    if (f.size() < 5 || f.substr(f.size() - 4) != ".png") throw DriverError("the file name must end in .png");
    // A NUL byte would end the name early ("progress.db\0.png" is progress.db to the system).
    for (char c : f)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
        throw DriverError("the file name holds a control character");
    std::string err;
    if (!eng::FrameRenderer::Screenshot(f, &err)) throw DriverError(err);
    eng::Vec2 size = eng::Screen::drawableSize();
    return {{"file", f}, {"w", int(size.x)}, {"h", int(size.y)}};
  });
  d.AddVerb("screen", "screen W H [DENSITY]", [](const DriverArgs& a) -> json {
    // A headless run pictured on the screen of another device: the play area keeps its 9:16 in the
    // middle, and the pictures show what that screen would (the backgrounds out to its edges).
    if (a.size() != 2 && a.size() != 3) throw DriverError("a width and a height in pixels expected, and a density");
    if (!eng::Window::IsHeadless()) throw DriverError("only a headless run takes another screen; resize the window");
    double w = eng::DriverNumber(a[0]), h = eng::DriverNumber(a[1]);
    double density = a.size() == 3 ? eng::DriverNumber(a[2]) : 1.0;
    // Comparing with the floor refuses fractions (100.5 against 100) and also NaN, which is
    // unequal even to itself.
    if (w < 90 || h < 90 || w > 8192 || h > 8192 || w != std::floor(w) || h != std::floor(h))
      throw DriverError("whole pixels from 90 to 8192 expected");
    // Written as a negated range so that NaN, which fails both comparisons, is refused.
    if (!(density >= 0.5 && density <= 8)) throw DriverError("a density from 0.5 to 8 expected");
    // The surface is changed before the screen size, so a refusal throws with the old size still
    // set. Without a renderer only the size and the layout change.
    if (eng::Graphics::ready() && !eng::Graphics::UseOffscreenSurface(int(w), int(h)))
      throw DriverError(std::string("no offscreen surface of that size: ") + SDL_GetError());
    eng::Screen::SetDrawableSize(float(w), float(h), float(density));
    eng::Canvas::RefreshAll();
    eng::Rect g = eng::Screen::gameRect();
    return {{"w", int(w)}, {"h", int(h)}, {"play", {{"x", g.x}, {"y", g.y}, {"w", g.w}, {"h", g.h}}}};
  });
  d.AddVerb("pause", "pause", [](const DriverArgs&) -> json {
    eng::Window::SimulateFocusLost();
    return {{"paused", eng::GamePause::IsPaused()}};
  });
  d.AddVerb("resume", "resume", [](const DriverArgs&) -> json {
    eng::GamePause::Resume();
    return {{"paused", eng::GamePause::IsPaused()}};
  });
  d.AddVerb("back", "back", [](const DriverArgs&) -> json { return {{"handled", eng::BackHandlers::HandleBack()}}; });
}

// The header's extern declaration gives these constants external linkage; a namespace-scope const
// would otherwise be visible here alone.
const char* const kPauseTitleKey = "txt_pause_title";
const char* const kPauseTapKey = "txt_pause_tap";

// The dimming covers the whole surface, margins included; the symbol and the words are placed in
// reference pixels inside the play area.
void DrawPauseOverlay() {
  if (!eng::GamePause::ShowsOverlay()) return;  // not paused, or the game's own pause panel shows
  const eng::Rect game = eng::Screen::gameRect(), surface = eng::Screen::drawableRect();
  eng::Graphics::SetClip(&surface);
  eng::Graphics::FillRect(surface, {0.05f, 0.07f, 0.12f, 0.72f});
  const float s = eng::Canvas::scaleFactor();
  // Scales by s, then shifts to the play area's corner: with s 0.5 and game.x 100, reference x 540
  // lands at 370.
  eng::Affine2 toDrawable{s, 0, 0, s, game.x, game.y};
  auto line = [&](const std::string& text, std::shared_ptr<eng::Font> font, float size, float top, eng::Color c) {
    eng::TextSettings ts;
    ts.font = std::move(font);
    ts.size = size;
    ts.alignment = eng::TextAnchor::UpperCenter;
    ts.pixelScale = s;
    auto layout = eng::TextEngine::Layout(text, ts, {eng::Canvas::kReferenceWidth, 0});
    eng::Affine2 m = toDrawable * eng::Affine2{1, 0, 0, 1, 0, top};
    eng::TextEngine::Draw(layout, m, c);
  };
  // A play symbol in a ring, the word and a hint.
  if (auto circle = eng::StyleKit::Circle()) {
    // Without the circle or its texture only the symbol is left out; the words are still drawn.
    if (SDL_Texture* tex = eng::Graphics::TextureFor(circle->texture)) {
      // The ring is centred across the 1080 width and spans y 640 to 880, which keeps it clear of
      // the title at 920.
      float cx = 540, cy = 760, r = 120;
      eng::Vec2 p[4] = {toDrawable.Apply({cx - r, cy - r}), toDrawable.Apply({cx + r, cy - r}),
                        toDrawable.Apply({cx + r, cy + r}), toDrawable.Apply({cx - r, cy + r})};
      eng::Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      eng::Graphics::Quad(tex, p, uv, eng::Graphics::ToSDL(eng::palette::Green));
      SDL_Vertex tri[3] = {{{0, 0}, {255, 255, 255, 255}, {0, 0}},
                           {{0, 0}, {255, 255, 255, 255}, {0, 0}},
                           {{0, 0}, {255, 255, 255, 255}, {0, 0}}};
      // The triangle reaches 40 left and 64 right of the ring's centre, so its centroid is (-40 -
      // 40 + 64) / 3, about 5 to the left; an even 52 each way would put it about 17 off.
      eng::Vec2 a = toDrawable.Apply({cx - 40, cy - 60}), b = toDrawable.Apply({cx - 40, cy + 60}),
                c = toDrawable.Apply({cx + 64, cy});
      tri[0].position = {a.x, a.y};
      tri[1].position = {b.x, b.y};
      tri[2].position = {c.x, c.y};
      int idx[3] = {0, 1, 2};
      eng::Graphics::Triangles(nullptr, tri, 3, idx, 3);
    }
  }
  // In the player's language (nothing before the language is read, early in the start).
  line(Texts::GetTxt(kPauseTitleKey), eng::StyleKit::DisplayFont(), 110, 920, eng::palette::White);
  line(Texts::GetTxt(kPauseTapKey), eng::StyleKit::TextFont(), 52, 1070, {1, 1, 1, 0.85f});
  // Queued drawing goes out while the clip still holds.
  eng::Graphics::Flush();
  eng::Graphics::SetClip(nullptr);
}

}  // namespace app
