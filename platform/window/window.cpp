/*
 * Opens the SDL window and its renderer, keeps Screen and TurnedPhone informed of the size, and
 * turns SDL events into input, pauses, back keys and dropped files. PumpEvents drains the queue
 * through HandleEvent, where an event meets the sideways-phone card first, then the pause overlay,
 * and only then the game's input. RefreshDrawable carries each size change onward and needs both
 * window and renderer. Close also cleans up after an Open that failed halfway, and the state is
 * shared by all the methods as globals.
 */
#include "platform/window/window.h"

#include <SDL.h>

#include <dlfcn.h>
#ifndef __EMSCRIPTEN__
#include <link.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/core/log.h"
#include "platform/device/haptics.h"
#include "platform/device/share.h"
#include "platform/input/input.h"
#include "platform/resources/resources.h"
#include "platform/store/settings_store.h"
#include "platform/window/app_events.h"
#include "platform/window/page_screen.h"
#include "platform/window/screen.h"
#include "platform/window/turned_phone.h"

namespace eng {
namespace {
SDL_Window* g_window = nullptr;
SDL_Renderer* g_renderer = nullptr;
std::string g_rendererName;
bool g_headless = false;
bool g_fullscreen = false;
bool g_iconSet = false;
// Kept apart from g_window because Open can fail after video has started, and Close must then
// still shut the subsystems down.
bool g_videoInit = false;
bool g_redraw = true;
// Coming back to a window that a game's pause panel holds, the click that gives the window its focus
// back is not meant for the panel (it would land on whatever button lies there): a press this soon after
// the focus returns is dropped, with its release.
constexpr Uint32 kRefocusClickMs = 250;
Uint32 g_focusBackAt = 0;
// The first is set when focus returns over a panel and is used up by the next left press; the
// second remembers that this press was dropped until its release arrives.
bool g_refocusArmed = false, g_dropRelease = false;

bool IsFullscreenKey(const SDL_Keysym& key) {
  bool alt = (key.mod & KMOD_ALT) != 0;
  return key.sym == SDLK_F11 || ((key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && alt);
}

bool IsInputEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: return true;
    default: return false;
  }
}

bool IsRefocusClick(Uint32 at) {
  // Unsigned subtraction stays right when SDL's millisecond counter wraps. With focus back at
  // 1000, a press at 1200 is dropped and one at 1300 goes through.
  bool drop = g_refocusArmed && GamePause::IsPaused() && at - g_focusBackAt <= kRefocusClickMs;
  // Disarmed whatever the answer, so only the first press after the focus returns can be dropped.
  g_refocusArmed = false;
  return drop;
}

// The GL driver's libraries stay loaded once used: Mesa frees nothing when they are unloaded, which
// leak checkers then report at exit; keeping them costs nothing, the process is ending anyway.
void PinGraphicsLibraries() {
#ifndef __EMSCRIPTEN__  // a browser's WebGL has no libraries to keep
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) -> int {
        const char* name = info->dlpi_name;
        // The main program is listed with an empty name and is not a library to pin.
        if (!name || !*name) return 0;
        for (const char* part : {"libGL", "libEGL", "libGLX", "_dri.so", "libgallium", "libglapi", "libLLVM"})
          if (std::strstr(name, part)) {
            // RTLD_NOLOAD makes this find only what is already loaded, and RTLD_NODELETE keeps it
            // mapped even when SDL closes its own handle.
            dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);  // pins it; the handle is never closed
            break;
          }
        // Any other value would end the walk before the remaining libraries are seen.
        return 0;
      },
      nullptr);
#endif
}

SDL_Renderer* MakeRenderer(SDL_Window* w, bool vsync) {
  // OpenGL first (Mesa's software GL is several times faster than SDL's own software renderer),
  // then whatever SDL offers, then the software renderer.
  Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  for (const char* driver : {"opengl", "opengles2"}) {
    // SDL reads the hint when it creates a renderer, so it is set anew before each attempt.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
    if (SDL_Renderer* r = SDL_CreateRenderer(w, -1, flags)) return r;
  }
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
  if (SDL_Renderer* r = SDL_CreateRenderer(w, -1, flags)) return r;
  // The last attempt also drops the wish for vsync, so frames may come back without waiting for
  // the display.
  return SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
}
}  // namespace

// A remembered size wins if both numbers are stored as integers and lie within the limits;
// otherwise the configured size is used, shrunk to the display. Headless runs ignore both the
// preferences and the display, so their size depends on the config alone.
Vec2 Window::ChooseSize(const WindowConfig& config, int displayW, int displayH) {
  float w = static_cast<float>(config.width), h = static_cast<float>(config.height);
  if (!config.headless && Prefs::TypeOf(kPrefWidth) == PrefType::Int && Prefs::TypeOf(kPrefHeight) == PrefType::Int) {
    int pw = Prefs::GetInt(kPrefWidth), ph = Prefs::GetInt(kPrefHeight);
    // A display width of 0 means its size is unknown, and the remembered size is then not held
    // against it.
    bool fits = displayW <= 0 || (pw <= displayW && ph <= displayH);
    if (pw >= kMinWidth && ph >= kMinHeight && pw <= 16384 && ph <= 16384 && fits) return {float(pw), float(ph)};
  }
  if (!config.headless && displayW > 0 && displayH > 0) {
    // Keep the default inside 90 % of the usable area, still 9:16.
    float maxH = displayH * 0.9f, maxW = displayW * 0.9f;
    // The 1 stops the window from growing beyond its configured size. For 540x960 on a usable area
    // of 1280x720, the height limit is 648 and s is 0.675, giving 364x648 before the minimums
    // apply.
    float s = std::min({1.f, maxH / h, maxW / w});
    // The minimums come last and win over the 90 % limit, and over the exact shape where they
    // apply.
    w = std::max<float>(kMinWidth, std::floor(w * s));
    h = std::max<float>(kMinHeight, std::floor(h * s));
  }
  return {w, h};
}

bool Window::Open(const WindowConfig& config) {
  // A second Open changes nothing, and its config is ignored.
  if (g_window) return true;
  g_headless = config.headless;
  if (config.headless) {
    // No display needed: SDL's offscreen driver still gives an OpenGL context (through EGL).
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  }
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  // Otherwise SDL may report mouse clicks as finger events too, and one press would arrive twice.
  // The opposite case, mouse events made from touches, is filtered in HandleEvent.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::string why = SDL_GetError();
    if (config.headless) {
      // Where the offscreen driver cannot start, the dummy driver is tried. Both reasons are
      // collected for the log, and an empty `why` means that video is running.
      SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        why += std::string("; dummy: ") + SDL_GetError();
      else
        why.clear();
    }
    if (!why.empty()) {
      Log::Write("Window: no video (" + why + ")");
      return false;
    }
  }
  // Set before anything else can fail, so that the Close calls below shut video down again.
  g_videoInit = true;
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // rumble; harmless when there is none

  int dw = 0, dh = 0;
  SDL_Rect usable;
  // If the bounds cannot be read, dw and dh stay 0 and ChooseSize leaves the display out of its
  // sums.
  if (!config.headless && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    dw = usable.w;
    dh = usable.h;
  }
  Vec2 size = ChooseSize(config, dw, dh);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.headless) flags |= SDL_WINDOW_HIDDEN;
  g_fullscreen = !config.headless && Prefs::GetInt(kPrefFullscreen, 0) == 1;
  if (g_fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  g_window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              static_cast<int>(size.x), static_cast<int>(size.y), flags);
  if (!g_window) {
    Log::Write(std::string("Window: cannot open a window: ") + SDL_GetError());
    Close();
    return false;
  }
  SDL_SetWindowMinimumSize(g_window, kMinWidth, kMinHeight);
  SetIcon(kIconResource);
  // A hidden window has no display to wait for, so headless runs never ask for vsync.
  g_renderer = MakeRenderer(g_window, config.vsync && !config.headless);
  if (!g_renderer) {
    Log::Write(std::string("Window: no renderer: ") + SDL_GetError());
    Close();
    return false;
  }
  // Must follow the renderer's creation: only libraries already loaded can be pinned.
  PinGraphicsLibraries();
  SDL_RendererInfo info;
  g_rendererName = SDL_GetRendererInfo(g_renderer, &info) == 0 ? info.name : "unknown";
  // SDL's default for fills and lines is no blending, which would ignore their alpha.
  SDL_SetRenderDrawBlendMode(g_renderer, SDL_BLENDMODE_BLEND);
  RefreshDrawable();
  g_redraw = true;
  Log::Write(std::string("Window: ") + (config.headless ? "offscreen " : "") + std::to_string(int(size.x)) + "x" +
             std::to_string(int(size.y)) + ", " + SDL_GetCurrentVideoDriver() + " video, " + g_rendererName +
             " renderer");
  return true;
}

void Window::Close() {
  // The renderer draws into the window, so it is destroyed first.
  if (g_renderer) SDL_DestroyRenderer(g_renderer);
  if (g_window) SDL_DestroyWindow(g_window);
  g_renderer = nullptr;
  g_window = nullptr;
  g_iconSet = false;
  g_rendererName.clear();
  if (g_videoInit) {
    // Controllers are closed while their subsystem is still running.
    Haptics::CloseControllers();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  g_videoInit = false;
  // With no window, windowSize answers from Screen, so the defaults go back in here.
  Screen::SetDrawableSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
  TurnedPhone::Reset();
}

bool Window::IsOpen() { return g_window != nullptr; }
bool Window::IsHeadless() { return g_headless; }
SDL_Window* Window::sdlWindow() { return g_window; }
SDL_Renderer* Window::sdlRenderer() { return g_renderer; }
const std::string& Window::rendererName() { return g_rendererName; }

int Window::refreshRate() {
  if (!g_window) return 0;
  int display = SDL_GetWindowDisplayIndex(g_window);
  SDL_DisplayMode mode;
  // 0 stands for unknown, which FramePacer::AfterFrame takes as 60 Hz.
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

Vec2 Window::windowSize() {
  if (!g_window) return Screen::drawableSize();
  int w = 0, h = 0;
  SDL_GetWindowSize(g_window, &w, &h);
  return {float(w), float(h)};
}

void Window::RefreshDrawable() {
  if (!g_window || !g_renderer) return;
  int pw = 0, ph = 0, ww = 0, wh = 0;
  // The window's size in points stands in when the renderer cannot tell its output size, which
  // makes the density 1.
  if (SDL_GetRendererOutputSize(g_renderer, &pw, &ph) != 0 || pw <= 0 || ph <= 0) SDL_GetWindowSize(g_window, &pw, &ph);
  SDL_GetWindowSize(g_window, &ww, &wh);
  // Pixels per point: 1170 pixels over 390 points gives 3, and a safe-area inset of 47 points then
  // becomes 141 pixels.
  float density = ww > 0 ? float(pw) / float(ww) : 1.f;
  Insets safe = page_screen::SafeAreaInPoints();
  Screen::SetDrawableSize(float(pw), float(ph), density,
                          {safe.left * density, safe.top * density, safe.right * density, safe.bottom * density});
  // Passes points, not pixels, because the phone limit is in points: a dense phone screen may have
  // well over 600 pixels on its short side.
  TurnedPhone::Update({float(ww), float(wh)}, page_screen::TouchScreen());
}

void Window::RememberSize() {
  if (!g_window || g_headless || g_fullscreen) return;
  // A maximised or minimised size is not one the player chose for the plain window, so the earlier
  // size stays remembered.
  if (SDL_GetWindowFlags(g_window) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(g_window, &w, &h);
  if (w < kMinWidth || h < kMinHeight) return;
  // Writes only a changed value, since resize events can come in long runs.
  if (Prefs::GetInt(kPrefWidth, 0) != w) Prefs::SetInt(kPrefWidth, w);
  if (Prefs::GetInt(kPrefHeight, 0) != h) Prefs::SetInt(kPrefHeight, h);
}

void Window::ToggleFullscreen() {
  if (!g_window || g_headless) return;
  bool on = !g_fullscreen;
  if (SDL_SetWindowFullscreen(g_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Write(std::string("Window: fullscreen refused: ") + SDL_GetError());
    return;
  }
  // Flag and preference change only after SDL has agreed, so a refusal leaves both matching the
  // real window.
  g_fullscreen = on;
  Prefs::SetInt(kPrefFullscreen, on ? 1 : 0);
  RefreshDrawable();
}

bool Window::IsFullscreen() { return g_fullscreen; }

bool Window::SetIcon(const std::string& resource) {
  if (!g_window) return false;
  std::shared_ptr<Texture> t = Resources::LoadTexture(resource);
  // SDL will read width x height x 4 bytes from this buffer, so a shorter one is refused. The
  // size_t cast comes first so that the product is not computed in int.
  if (!t || t->width <= 0 || t->height <= 0 || t->rgba.size() < size_t(t->width) * t->height * 4) return false;
  // The pixels are top row first, R G B A bytes: what SDL's ABGR8888 reads on a little-endian machine
  // and RGBA32 names on any.
  SDL_Surface* icon =
      SDL_CreateRGBSurfaceWithFormatFrom(t->rgba.data(), t->width, t->height, 32, t->width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!icon) return false;
  // The surface only borrows the texture's pixels, so `t` must live until here. SDL keeps its own
  // copy of the icon, which is why the surface can be freed right after.
  SDL_SetWindowIcon(g_window, icon);
  SDL_FreeSurface(icon);
  g_iconSet = true;
  return true;
}

bool Window::HasIcon() { return g_window && g_iconSet; }

void Window::SimulateFocusLost() {
  Input::CancelAll();
  GamePause::Pause("focus lost");
}

// Returns false only when the window should close; every other event, handled or ignored, returns
// true.
bool Window::HandleEvent(const SDL_Event& e) {
  auto toScreen = [](float wx, float wy) { return Screen::WindowToScreen({wx, wy}); };
  // A phone on its side shows the card over the paused game: touches and keys reach nothing until it
  // is upright again (only going fullscreen still works).
  if (TurnedPhone::Showing() && IsInputEvent(e)) {
    if (e.type == SDL_KEYDOWN && IsFullscreenKey(e.key.keysym) && !e.key.repeat) ToggleFullscreen();
    return true;
  }
  // Under the window's own overlay input only resumes; under a game's pause panel it reaches the panel.
  bool paused = GamePause::ShowsOverlay();
  // `paused` was read before the switch, so a press that resumes the game is not also passed on to
  // it as input.
  switch (e.type) {
    case SDL_QUIT: return false;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: g_redraw = true; break;
    case SDL_WINDOWEVENT:
      g_redraw = true;  // exposed, shown, resized, moved to another display: draw the next frame in full
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: return false;
        // SIZE_CHANGED also follows changes the program makes itself, while RESIZED reports those
        // from the player or the system; so only the latter stores the size.
        case SDL_WINDOWEVENT_SIZE_CHANGED: RefreshDrawable(); break;
        case SDL_WINDOWEVENT_RESIZED:
          RefreshDrawable();
          RememberSize();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // The release of a held finger or button may never arrive once focus is gone, so
          // pointers are cancelled before the pause.
          Input::CancelAll();
          GamePause::Pause("focus lost");
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          // Armed only when a panel holds the pause. Under the overlay the returning click is
          // welcome, as it resumes the game.
          g_refocusArmed = GamePause::IsPaused() && !GamePause::ShowsOverlay();
          g_focusBackAt = e.window.timestamp;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          Input::CancelAll();
          GamePause::Pause("minimised");
          break;
        default: break;
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      Input::CancelAll();
      GamePause::Pause("in the background");
      break;
    case SDL_KEYDOWN: {
      SDL_Keycode k = e.key.keysym.sym;
      if (IsFullscreenKey(e.key.keysym)) {
        if (!e.key.repeat) ToggleFullscreen();
      } else if (paused) {
        // Repeats are skipped, so a key held down since before the pause does not end it.
        if (!e.key.repeat) GamePause::Resume();
      } else if ((k == SDLK_ESCAPE || k == SDLK_AC_BACK) && !e.key.repeat) {
        BackHandlers::HandleBack();
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
      // SDL also makes mouse events from touches; they are dropped here and below because the
      // finger events already carry them.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      if (paused)
        GamePause::Resume();
      else if (IsRefocusClick(e.button.timestamp))
        g_dropRelease = true;
      else
        Input::PointerDown(toScreen(float(e.button.x), float(e.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || paused) break;
      Input::PointerMove(toScreen(float(e.motion.x), float(e.motion.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || paused) break;
      // Swallows the release whose press was dropped, so Input never sees a release without its
      // press.
      if (g_dropRelease) {
        g_dropRelease = false;
        break;
      }
      Input::PointerUp(toScreen(float(e.button.x), float(e.button.y)));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives finger positions as fractions of the window, so 0.5 across 400 points is 200;
      // toScreen then applies the density.
      Vec2 ws = windowSize();
      Vec2 p = toScreen(e.tfinger.x * ws.x, e.tfinger.y * ws.y);
      if (paused) {
        // Only a new touch resumes; a finger moving or lifting under the overlay does nothing.
        if (e.type == SDL_FINGERDOWN) GamePause::Resume();
        break;
      }
      if (e.type == SDL_FINGERDOWN)
        Input::PointerDown(p, static_cast<int64_t>(e.tfinger.fingerId));
      else if (e.type == SDL_FINGERMOTION)
        Input::PointerMove(p, static_cast<int64_t>(e.tfinger.fingerId));
      else
        Input::PointerUp(p, static_cast<int64_t>(e.tfinger.fingerId));
      break;
    }
    case SDL_DROPFILE:
      if (e.drop.file) {
        std::string path = e.drop.file;
        // The event's receiver owns this string, so it is copied and then freed with SDL's own
        // function.
        SDL_free(e.drop.file);
        DroppedFiles::Deliver(path);
      }
      break;
    // SDL gives a device index in `which` when a controller is added but an instance id when one
    // is removed; the two are not interchangeable.
    case SDL_CONTROLLERDEVICEADDED: Haptics::OpenController(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: Haptics::ControllerRemoved(e.cdevice.which); break;
    default: break;
  }
  return true;
}

bool Window::TakeRedrawRequest() {
  // Reading the request clears it, so each request is seen by one caller only.
  bool r = g_redraw;
  g_redraw = false;
  return r;
}

bool Window::PumpEvents() {
  if (AppEvents::QuitRequested()) return false;  // the game asked to end: as if the window was closed
  // A run without video has no events to read and is not treated as closed.
  if (!g_videoInit) return true;
  SDL_Event e;
  bool open = true;
  // The queue is drained even after a close event, so what was queued behind it is still handled.
  while (SDL_PollEvent(&e))
    if (!HandleEvent(e)) open = false;
  return open;
}

}  // namespace eng
