/*
 * Scans a rectangle of a texture pixel by pixel and turns its visible pixels into block spots, for
 * one tile or the whole picture. Whether a level holds a key is decided separately, without the
 * picture.
 */
#include "game/level_builder.h"

#include "platform/core/random.h"
#include "progress/user_data.h"

namespace {

void Collect(const eng::Texture& pic, int x0, int y0, int w, int h, float pitch, float centreY,
             std::vector<BlockSpot>& out) {
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col) {
      eng::Color c = pic.GetPixel(x0 + col, y0 + row);
      if (c.a <= 0) continue;
      // With w = 4 and pitch 1 the columns land at x = -2, -1, 0 and 1.
      out.push_back({{pitch * (w * -0.5f) + pitch * col, centreY + pitch * (h * -0.5f) + pitch * row, 0}, c});
    }
}

}  // namespace

std::vector<BlockSpot> TileBlocks(const eng::Texture& picture, int rowSum, int colSum, int tileRow, int tileCol,
                                  float pitch, float centreY) {
  std::vector<BlockSpot> out;
  // Must come before the divisions below, which a zero count would break.
  if (rowSum <= 0 || colSum <= 0) return out;
  int tileH = picture.height / rowSum;
  int tileW = picture.width / colSum;
  if (tileRow < 0 || tileRow >= rowSum || tileCol < 0 || tileCol >= colSum) return out;
  out.reserve(static_cast<size_t>(tileW) * tileH);
  Collect(picture, tileCol * tileW, tileRow * tileH, tileW, tileH, pitch, centreY, out);
  return out;
}

std::vector<BlockSpot> PictureBlocks(const eng::Texture& picture, float pitch, float centreY) {
  std::vector<BlockSpot> out;
  out.reserve(static_cast<size_t>(picture.width) * picture.height);
  Collect(picture, 0, 0, picture.width, picture.height, pitch, centreY, out);
  return out;
}

bool LevelHoldsKey(int mode, int level, int awardKeyOdds) {
  if (mode == UserData::kModeChallenge) return false;
  if (level < 3) return true;
  // A higher value makes keys rarer: 3000 lets 7000 of the 10000 draws pass.
  return eng::Random::Range(0, 10000) >= awardKeyOdds;
}
