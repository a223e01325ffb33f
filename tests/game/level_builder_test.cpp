// Cutting map pictures into tiles and tiles into blocks.
#include <gtest/gtest.h>

#include "game/level_builder.h"
#include "platform/core/random.h"

namespace {

// A picture whose pixel (x, y) (bottom-up) has alpha given by `alpha(x, y)` and red = x/255, green = y/255.
template <class F>
eng::Texture Picture(int w, int h, F alpha) {
  eng::Texture t;
  t.width = w;
  t.height = h;
  t.rgba.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      size_t i = (static_cast<size_t>(h - 1 - y) * w + x) * 4;  // files store the top row first
      t.rgba[i] = static_cast<uint8_t>(x);
      t.rgba[i + 1] = static_cast<uint8_t>(y);
      t.rgba[i + 2] = 0;
      t.rgba[i + 3] = alpha(x, y);
    }
  return t;
}

TEST(LevelBuilderTest, TileArithmeticAndExactPositions) {
  auto opaque = Picture(64, 32, [](int, int) { return 255; });
  // 64 wide cut into 5 columns: 12-pixel tiles, columns 60-63 never used; 32 high in 2 rows: 16 rows.
  auto blocks = TileBlocks(opaque, 2, 5, 1, 4, 0.15f, 1.8f);
  ASSERT_EQ(blocks.size(), 12u * 16u);
  // The first block is the tile's bottom-left pixel: x = 48, y = 16 of the picture.
  EXPECT_NEAR(blocks.front().color.r, 48 / 255.f, 1e-6);
  EXPECT_NEAR(blocks.front().color.g, 16 / 255.f, 1e-6);
  EXPECT_NEAR(blocks.front().localPos.x, 0.15f * -6, 1e-5);
  EXPECT_NEAR(blocks.front().localPos.y, 1.8f + 0.15f * -8, 1e-5);
  // Row by row from the bottom up, left to right.
  EXPECT_NEAR(blocks[1].color.r, 49 / 255.f, 1e-6);
  EXPECT_NEAR(blocks[12].color.g, 17 / 255.f, 1e-6);
  EXPECT_NEAR(blocks.back().localPos.x, 0.15f * 5, 1e-5);
  EXPECT_NEAR(blocks.back().localPos.y, 1.8f + 0.15f * 7, 1e-5);
  float maxR = 0;
  for (auto& b : blocks) maxR = std::max(maxR, b.color.r * 255);
  EXPECT_LT(maxR, 60) << "left-over columns are never used";
}

TEST(LevelBuilderTest, SixteenWideTileSpansItsDocumentedRange) {
  auto opaque = Picture(16, 16, [](int, int) { return 255; });
  auto blocks = TileBlocks(opaque, 1, 1, 0, 0, 0.15f, 1.8f);
  float lo = 1e9f, hi = -1e9f;
  for (auto& b : blocks) {
    lo = std::min(lo, b.localPos.x);
    hi = std::max(hi, b.localPos.x);
  }
  EXPECT_NEAR(lo, -1.2f, 1e-5);
  EXPECT_NEAR(hi, 1.05f, 1e-5);
}

TEST(LevelBuilderTest, TransparentAndSemiTransparentPixels) {
  struct Case {
    const char* what;
    uint8_t alpha;
    size_t blocks;
  };
  for (Case c : {Case{"transparent", 0, 0}, Case{"faint", 1, 16}, Case{"half", 128, 16}, Case{"opaque", 255, 16}}) {
    auto pic = Picture(4, 4, [&](int, int) { return c.alpha; });
    auto blocks = TileBlocks(pic, 1, 1, 0, 0, 0.15f, 0);
    ASSERT_EQ(blocks.size(), c.blocks) << c.what;
    if (!blocks.empty()) {
      EXPECT_NEAR(blocks[0].color.a, c.alpha / 255.f, 1e-6) << c.what << ": the alpha stays in the colour";
    }
  }
  auto half = Picture(4, 4, [](int x, int) { return x < 2 ? 255 : 0; });
  EXPECT_EQ(TileBlocks(half, 1, 1, 0, 0, 0.15f, 0).size(), 8u);
  EXPECT_TRUE(TileBlocks(half, 0, 1, 0, 0, 0.15f, 0).empty()) << "a map with no rows builds nothing";
}

TEST(LevelBuilderTest, WholePictureBuild) {
  auto pic = Picture(6, 4, [](int x, int y) { return (x + y) % 2 ? 255 : 0; });
  auto blocks = PictureBlocks(pic, 0.15f, 1.8f);
  EXPECT_EQ(blocks.size(), 12u);
  EXPECT_NEAR(blocks.front().localPos.x, 0.15f * -3 + 0.15f, 1e-5) << "first opaque pixel is (1, 0)";
}

TEST(LevelBuilderTest, KeyRule) {
  struct Case {
    int mode, level, odds;
    int expectKeys;  // out of 200 draws: -1 for "some but not all"
  };
  for (Case c : {Case{2, 10, 0, 0}, Case{1, 1, 10000, 200}, Case{1, 2, 10000, 200}, Case{1, 3, 0, 200},
                 Case{1, 3, 10000, 0}, Case{1, 7, 5000, -1}}) {
    eng::Random::Seed(3);
    int keys = 0;
    for (int i = 0; i < 200; ++i) keys += LevelHoldsKey(c.mode, c.level, c.odds);
    if (c.expectKeys >= 0) {
      EXPECT_EQ(keys, c.expectKeys) << c.mode << "/" << c.level << "/" << c.odds;
    } else {
      EXPECT_GT(keys, 60);
      EXPECT_LT(keys, 140);
    }
  }
}

}  // namespace
