// Recorded frames on the offscreen renderer: a frame exactly like the last one sent is not drawn
// again, any change (place, colour, texture, a picture's pixels) is, a forced frame always is, and a
// texture that goes while a frame is being put together never leaves a command pointing at it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/render/frame.h"
#include "platform/render/graphics.h"
#include "platform/window/screen.h"
#include "platform/window/window.h"

using namespace eng;

namespace {

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Rgb& c) { return o << "(" << c.r << "," << c.g << "," << c.b << ")"; }

constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0};
constexpr Rgb kMagenta{255, 0, 255};  // painted straight through SDL: shows what was not redrawn

// A w x h picture of one colour.
std::shared_ptr<Texture> Solid(Rgb c, int w = 4, int h = 4) {
  auto t = std::make_shared<Texture>();
  t->width = w;
  t->height = h;
  t->name = "record-test";
  for (int i = 0; i < w * h; ++i) t->rgba.insert(t->rgba.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), 255});
  return t;
}

// A GPU texture made outside the picture cache, as the text engine makes its runs.
SDL_Texture* RawTexture(Rgb c) {
  SDL_Texture* t = SDL_CreateTexture(Graphics::renderer(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
  if (!t) return nullptr;
  uint8_t px[4] = {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), 255};
  SDL_UpdateTexture(t, nullptr, px, 4);
  Graphics::NoteTextureMade();
  return t;
}

// A 40 x 40 square at (x, y), drawable pixels.
void Square(SDL_Texture* tex, float x, float y, SDL_Color tint = {255, 255, 255, 255}) {
  Vec2 p[4] = {{x, y}, {x + 40, y}, {x + 40, y + 40}, {x, y + 40}};
  Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  Graphics::Quad(tex, p, uv, tint);
}

class FrameRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Window::IsOpen()) {
      WindowConfig cfg;
      cfg.headless = true;
      if (!Window::Open(cfg)) GTEST_SKIP() << "no offscreen video on this machine";
    }
    Graphics::Attach(Window::sdlRenderer());
    Screen::SetDrawableSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    pass_ = FrameRenderer::AddPass(100, [this] {
      if (draw) draw();
    });
  }
  void TearDown() override {
    if (pass_) FrameRenderer::RemovePass(pass_);
    for (SDL_Texture* t : raw_) Graphics::ReleaseTexture(t);
    // The window and the renderer stay for the other drawing tests of this process.
  }

  SDL_Texture* Raw(Rgb c) {
    SDL_Texture* t = RawTexture(c);
    if (t) raw_.push_back(t);
    return t;
  }
  // A raw texture the test released itself, so TearDown does not free it twice.
  void Forget(SDL_Texture* t) { std::erase(raw_, t); }

  static Rgb At(int x, int y) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (!Graphics::ReadPixels(px, w, h) || x >= w || y >= h) return {-1, -1, -1};
    size_t i = (size_t(y) * w + x) * 4;
    return {px[i], px[i + 1], px[i + 2]};
  }
  // Paints over the whole surface behind the recorder's back.
  static void Scribble() {
    SDL_Renderer* r = Graphics::renderer();
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawColor(r, kMagenta.r, kMagenta.g, kMagenta.b, 255);
    SDL_RenderFillRect(r, nullptr);
  }

  std::function<void()> draw;  // the pass: what the frame holds above the empty world

 private:
  int pass_ = 0;
  std::vector<SDL_Texture*> raw_;
};

// After a frame is sent, the surface is painted over by hand; the next frame either leaves that
// paint (not drawn) or shows the square again (drawn).
TEST_F(FrameRecordTest, OnlyAChangedOrForcedFrameIsDrawnAgain) {
  struct Scene {
    std::shared_ptr<Texture> picture;
    float x = 100, y = 100;
    SDL_Color tint{255, 255, 255, 255};
  };
  struct Case {
    const char* what;
    std::function<void(Scene&)> change;
    bool force, drawn;
    Rgb seen;  // at the square's centre afterwards (or where it moved to)
  } cases[] = {
      {"nothing changed", [](Scene&) {}, false, false, kMagenta},
      {"nothing changed, forced (window exposed)", [](Scene&) {}, true, true, kRed},
      {"moved by one pixel", [](Scene& s) { s.x += 1; }, false, true, kRed},
      {"tinted",
       [](Scene& s) {
         s.tint = {0, 255, 255, 255};
       },
       false,
       true,
       {0, 0, 0}},
      {"another picture", [](Scene& s) { s.picture = Solid(kGreen); }, false, true, kGreen},
      {"the picture's pixels changed in place",
       [](Scene& s) {
         auto fresh = Solid(kBlue);
         s.picture->rgba = fresh->rgba;
         Graphics::Invalidate(s.picture.get());
       },
       false, true, kBlue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    s.picture = Solid(kRed);
    draw = [&s] { Square(Graphics::TextureFor(s.picture), s.x, s.y, s.tint); };
    ASSERT_TRUE(FrameRenderer::DrawIfChanged(true));
    ASSERT_EQ(At(120, 120), kRed);
    EXPECT_FALSE(FrameRenderer::DrawIfChanged(false)) << "the same frame twice";
    Scribble();
    c.change(s);
    EXPECT_EQ(FrameRenderer::DrawIfChanged(c.force), c.drawn);
    EXPECT_EQ(At(int(s.x) + 20, int(s.y) + 20), c.seen);
    if (c.drawn) {
      EXPECT_NE(At(300, 300), kMagenta) << "a drawn frame is drawn whole";
    }
    EXPECT_FALSE(FrameRenderer::DrawIfChanged(false)) << "and then it is the last frame sent";
  }
  draw = nullptr;
}

// A texture made outside the cache (a text run) released while the frame is recorded: what was
// recorded with it is drawn before it goes, and the rest of the frame after.
TEST_F(FrameRecordTest, ATextureReleasedMidFrameIsDrawnBeforeItGoes) {
  for (bool flushedFirst : {true, false}) {
    SCOPED_TRACE(flushedFirst ? "its quads already flushed" : "its quads still in the open batch");
    SDL_Texture* green = Raw(kGreen);
    SDL_Texture* blue = Raw(kBlue);
    ASSERT_TRUE(green && blue);
    bool released = false;
    draw = [&] {
      if (!released) {
        Square(green, 100, 100);
        if (flushedFirst) Graphics::Flush();
        Graphics::ReleaseTexture(green);
        released = true;
        Forget(green);
      }
      Square(blue, 300, 100);
    };
    Scribble();
    EXPECT_TRUE(FrameRenderer::DrawIfChanged(false));
    EXPECT_EQ(At(120, 120), kGreen) << "the released texture's square";
    EXPECT_EQ(At(320, 120), kBlue) << "what came after the release";
    // The next frames no longer hold the released texture: one is drawn, then nothing changes.
    EXPECT_TRUE(FrameRenderer::DrawIfChanged(false));
    EXPECT_NE(At(120, 120), kGreen);
    EXPECT_EQ(At(320, 120), kBlue);
    EXPECT_FALSE(FrameRenderer::DrawIfChanged(false));
  }
  draw = nullptr;
}

// A picture dies mid-frame after it was drawn, and a new one is made at the very same address (the
// allocator reuses freed memory): the stale GPU copy is dropped, but only after the quads already
// batched with it were sent, recorded or not.
TEST_F(FrameRecordTest, APictureReplacedAtTheSameAddressMidFrameKeepsWhatWasDrawnWithIt) {
  alignas(Texture) unsigned char storage[sizeof(Texture)];
  auto at = [&storage](Rgb c) {
    auto fresh = Solid(c);
    Texture* t = new (storage) Texture(*fresh);
    return std::shared_ptr<Texture>(t, [](Texture* p) { p->~Texture(); });
  };
  for (bool recorded : {true, false}) {
    SCOPED_TRACE(recorded ? "recorded frame" : "frame sent as it is drawn");
    draw = [&] {
      std::shared_ptr<Texture> first = at(kYellow);
      Square(Graphics::TextureFor(first), 100, 100);
      first.reset();
      std::shared_ptr<Texture> second = at(kBlue);
      ASSERT_EQ(static_cast<void*>(second.get()), static_cast<void*>(storage));
      Square(Graphics::TextureFor(second), 300, 100);
    };
    Scribble();
    if (recorded) {
      EXPECT_TRUE(FrameRenderer::DrawIfChanged(false));
    } else {
      FrameRenderer::Draw();
    }
    EXPECT_EQ(At(120, 120), kYellow) << "the first picture's square";
    EXPECT_EQ(At(320, 120), kBlue) << "the second picture's square";
  }
  draw = nullptr;
}

}  // namespace
