// Laying texts out: runs per face (emoji in the colour font), line breaks, alignment, best fit.
#include "platform/render/text.h"
#include "platform/ui/style_kit.h"
#include "presentation_util.h"

using namespace eng;

namespace {

class TextLayoutTest : public ptest::PresentationTest {
 protected:
  void SetUp() override {
    PresentationTest::SetUp();
    font = StyleKit::TextFont();
    if (!font) GTEST_SKIP() << "no text font";
    s.font = font;
    s.size = 40;
  }
  std::vector<std::string> Lines(const TextLayout& l) {
    std::map<int, std::string> byY;
    for (auto& r : l.runs) byY[int(std::lround(r.y))] += r.text;
    std::vector<std::string> out;
    for (auto& [y, t] : byY) out.push_back(t);
    return out;
  }
  std::shared_ptr<Font> font;
  TextSettings s;
};

TEST_F(TextLayoutTest, EmojiGetTheirOwnRuns) {
  if (!Font::Emoji()) GTEST_SKIP() << "no colour emoji font";
  TextLayout l = TextEngine::Layout("Gold \xF0\x9F\x92\xB0 x3", s, {1000, 200});
  ASSERT_EQ(l.runs.size(), 3u);
  EXPECT_EQ(l.runs[0].text, "Gold ");
  EXPECT_TRUE(l.runs[1].emoji);
  EXPECT_EQ(l.runs[1].text, "\xF0\x9F\x92\xB0");
  EXPECT_EQ(l.runs[2].text, " x3");
  EXPECT_FALSE(l.runs[2].emoji);
  // Side by side, about as tall as the text.
  EXPECT_NEAR(l.runs[1].x, l.runs[0].x + l.runs[0].w, 0.01f);
  EXPECT_NEAR(l.runs[2].x, l.runs[1].x + l.runs[1].w, 0.01f);
  EXPECT_GT(l.runs[1].h, 30.f);
  EXPECT_LT(l.runs[1].h, 70.f);
  // A joined sequence (family) and a flag pair stay whole.
  TextLayout seq = TextEngine::Layout("\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7 \xF0\x9F\x87\xAF\xF0\x9F\x87\xB5",
                                      s, {1000, 200});
  ASSERT_GE(seq.runs.size(), 1u);
  for (auto& r : seq.runs) EXPECT_TRUE(r.emoji || r.text == " ");
}

TEST_F(TextLayoutTest, LinesBreakAtSpacesAndNewlines) {
  Vec2 one = TextEngine::Measure("alpha", s);
  // Room for two words, not three.
  float box = std::max(TextEngine::Measure("alpha beta", s).x, TextEngine::Measure("gamma delta", s).x) + 1;
  ASSERT_LT(box, TextEngine::Measure("alpha beta gamma", s).x);
  TextLayout l = TextEngine::Layout("alpha beta gamma delta", s, {box, 500});
  EXPECT_EQ(Lines(l), (std::vector<std::string>{"alpha beta", "gamma delta"}));
  EXPECT_EQ(l.lines, 2);
  l = TextEngine::Layout("alpha\nbeta", s, {2000, 500});
  EXPECT_EQ(Lines(l), (std::vector<std::string>{"alpha", "beta"}));
  // A word longer than the line is cut inside.
  l = TextEngine::Layout("abcdefghijklmnopqrstuvwxyz", s, {one.x, 500});
  EXPECT_GT(l.lines, 2);
  for (auto& r : l.runs) EXPECT_LE(r.w, one.x + 0.5f);
  // Without wrapping the width does not matter.
  s.wrap = false;
  EXPECT_EQ(TextEngine::Layout("alpha beta gamma delta", s, {box, 500}).lines, 1);
  // Truncating drops the lines below the box, keeping the first.
  s.wrap = true;
  s.truncate = true;
  EXPECT_EQ(TextEngine::Layout("a\nb\nc\nd", s, {500, 100}).lines, 1);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInTheBox) {
  Vec2 box{600, 300};
  Vec2 size = TextEngine::Measure("Play", s);
  struct Case {
    TextAnchor a;
    float x, y;  // where the text's top-left should be
  };
  std::vector<Case> cases = {
      {TextAnchor::UpperLeft, 0, 0},
      {TextAnchor::MiddleCenter, (box.x - size.x) / 2, (box.y - size.y) / 2},
      {TextAnchor::LowerRight, box.x - size.x, box.y - size.y},
  };
  for (auto& c : cases) {
    s.alignment = c.a;
    TextLayout l = TextEngine::Layout("Play", s, box);
    ASSERT_EQ(l.runs.size(), 1u);
    EXPECT_NEAR(l.runs[0].x, c.x, 0.01f) << int(c.a);
    EXPECT_NEAR(l.runs[0].y, c.y, 1.5f) << int(c.a);
  }
}

TEST_F(TextLayoutTest, BestFitShrinksUntilTheTextFits) {
  Vec2 box{300, 60};
  float fit = TextEngine::BestFitSize("A rather long label", s, box, 10, 60);
  EXPECT_LT(fit, 40.f);
  EXPECT_GE(fit, 10.f);
  s.size = fit;
  TextLayout l = TextEngine::Layout("A rather long label", s, box);
  EXPECT_LE(l.height, box.y + 0.01f);
  EXPECT_LE(l.width, box.x + 0.01f);
  s.size = fit + 1;
  TextLayout bigger = TextEngine::Layout("A rather long label", s, box);
  EXPECT_TRUE(bigger.height > box.y || bigger.width > box.x) << bigger.width << " x " << bigger.height;
  // A short text keeps the largest size.
  EXPECT_EQ(TextEngine::BestFitSize("OK", s, box, 10, 40), 40.f);
}

}  // namespace
