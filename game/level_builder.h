#pragma once
// Turning a map picture into blocks: which pixels of which tile become blocks, and where they stand.
#include <vector>

#include "platform/core/math.h"
#include "platform/resources/resources.h"

struct BlockSpot {
  eng::Vec3 localPos;  // in the live-block container
  eng::Color color;    // the pixel's colour, alpha included
};

// The blocks of tile (tileRow, tileCol) of a picture cut into rowSum x colSum tiles. Tiles are
// whole-pixel divisions (left-over pixels at the right and top edges are never used); rows run from the
// bottom up, each row left to right; every pixel whose alpha is above 0 gives one block, centred on a
// grid of `pitch` with the tile's middle half a pitch left of x = 0 and half a pitch below y = centreY.
std::vector<BlockSpot> TileBlocks(const eng::Texture& picture, int rowSum, int colSum, int tileRow, int tileCol,
                                  float pitch, float centreY);

// The blocks of the whole picture, laid out the same way.
std::vector<BlockSpot> PictureBlocks(const eng::Texture& picture, float pitch, float centreY);

// Whether a level holds a key: never in a challenge level (mode 2), always in a normal level below 3,
// otherwise when a draw from 0 to 9999 is at least `awardKeyOdds`.
bool LevelHoldsKey(int mode, int level, int awardKeyOdds);
