// The picture of the day: one tile of the shipped maps per UTC calendar day, the same for everyone.
#include <algorithm>
#include <cmath>

#include "game/own_picture.h"

namespace own_picture {

namespace {

// A 64-bit mix (SplitMix64's finaliser): every bit of the date stirs every bit of the result, on
// every platform alike.
uint64_t Mix(uint64_t z) {
  z += 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

CivilDate UtcDate(int64_t unixSeconds) {
  int64_t z = (unixSeconds >= 0 ? unixSeconds : unixSeconds - 86399) / 86400;  // whole days, rounded down
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

TileRef DailyTile(CivilDate date, const std::vector<MapData>& maps) {
  int64_t total = 0;
  for (const MapData& m : maps)
    if (m.mapType == 0 && m.rowSum > 0 && m.colSum > 0) total += int64_t(m.rowSum) * m.colSum;
  if (total == 0) return {};
  // The date as the number YYYYMMDD, mixed.
  const uint64_t key = static_cast<uint64_t>(int64_t(date.year) * 10000 + date.month * 100 + date.day);
  int64_t pick = static_cast<int64_t>(Mix(key) % static_cast<uint64_t>(total));
  for (const MapData& m : maps) {
    if (m.mapType != 0 || m.rowSum <= 0 || m.colSum <= 0) continue;
    int64_t tiles = int64_t(m.rowSum) * m.colSum;
    if (pick < tiles) return {m.id, static_cast<int>(pick)};
    pick -= tiles;
  }
  return {};
}

Image TilePixels(const eng::Texture& picture, const MapData& map, int tileIndex) {
  Image img;
  if (map.rowSum <= 0 || map.colSum <= 0 || tileIndex < 0 || tileIndex >= map.rowSum * map.colSum) return img;
  img.width = picture.width / map.colSum;
  img.height = picture.height / map.rowSum;
  img.rgba.assign(size_t(img.width) * img.height * 4, 0);
  // The level builder's own cut, laid out one pixel a pitch: block (col, row) sits at
  // x = col - width / 2, y = row - height / 2, rows counted from the bottom.
  auto spots = TileBlocks(picture, map.rowSum, map.colSum, tileIndex / map.colSum, tileIndex % map.colSum, 1.f, 0.f);
  for (const BlockSpot& s : spots) {
    int col = static_cast<int>(std::lround(s.localPos.x + img.width * 0.5f));
    int row = static_cast<int>(std::lround(s.localPos.y + img.height * 0.5f));
    if (col < 0 || row < 0 || col >= img.width || row >= img.height) continue;
    uint8_t* p = &img.rgba[(size_t(img.height - 1 - row) * img.width + col) * 4];
    const eng::Color& c = s.color;
    p[0] = static_cast<uint8_t>(std::lround(c.r * 255));
    p[1] = static_cast<uint8_t>(std::lround(c.g * 255));
    p[2] = static_cast<uint8_t>(std::lround(c.b * 255));
    p[3] = static_cast<uint8_t>(std::lround(c.a * 255));
  }
  return img;
}

}  // namespace own_picture
