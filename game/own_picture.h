#pragma once
// A player's own picture as a level: a PNG or JPEG the player brings (or a share code a friend sent,
// or the picture of the day) turned into a small block picture that is built and played like a map
// tile.
//
// The way a file becomes a level, each step a pure function on pixel buffers (no window, no scene,
// the same input always gives the same bytes out):
//
//   bytes --ReadHeader--> format and size, refused before any pixel is decoded when too large
//         --Decode------> Image (RGBA, top row first, the JPEG's orientation applied)
//         --MakeBlockPicture--> BlockPicture: fitted to at most 40 x 40 blocks (area average in linear
//                               light on premultiplied alpha), background removed, at most 24 colours
//                               chosen by k-means in OKLab
//         --LevelBlocks-> the same BlockSpot list the level builder makes of a map tile
//
// A BlockPicture travels as a share code (EncodeShareCode / DecodeShareCode) and is what the album keeps.
// The picture of the day is a tile of the shipped maps (DailyTile, then TilePixels, then
// MakeBlockPicture).
//
// Nothing here throws: every failure is a Status with an error code, the language key of the message
// the player sees, and a detail line for the log.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_records.h"
#include "game/level_builder.h"
#include "platform/resources/resources.h"

namespace own_picture {

// Limits. The play area is always 9 x 16 (taller screens get bars), so at play size (camera
// half-height 6.5) the field is 7.3 world units wide: 48 blocks of the 0.15 pitch, of which 40 leave
// room at the sides for the walls and bouncing shots. 40 rows centred on y = 1.8 run from -1.2 to 4.8,
// clear of the weapon (y = -3.2) and of the top (6.5). So a picture is at most 40 x 40 blocks.
inline constexpr int kMaxBlocks = 40;
inline constexpr int kMaxColours = 24;
inline constexpr int kMaxFileSide = 8192;              // a file wider or taller is refused from its header
inline constexpr int64_t kMaxFilePixels = 40'000'000;  // so is one with more pixels than this
inline constexpr size_t kMaxShareCodeLength = 2000;    // characters
inline constexpr uint8_t kShareCodeVersion = 1;        // the first byte of every share code
inline constexpr float kBackgroundTolerance = 0.08f;   // OKLab distance still counted as the background

enum class Error {
  None,
  Empty,             // no bytes at all
  NotAPicture,       // neither PNG nor JPEG by its content
  TooLarge,          // over kMaxFileSide on a side or kMaxFilePixels in all, by its header
  Unreadable,        // says PNG or JPEG but cannot be decoded (cut short, damaged)
  FullyTransparent,  // every pixel is transparent
  NothingLeft,       // nothing remains once the background is removed (a blank picture)
  CodeUnreadable,    // not a share code: wrong characters, too short or too long
  CodeNewer,         // a share code made by a newer version of the game
  CodeDamaged,       // a share code whose checksum or contents do not hold: mistyped or tampered with
};

// The language key of the message the player is shown for `e` ("" for None). Every key is in all
// seven language files.
const char* MessageKey(Error e);

struct Status {
  Error error = Error::None;
  std::string detail;  // for the log: exactly what was wrong; never shown to the player
  bool ok() const { return error == Error::None; }
};

// An RGBA picture, 4 bytes a pixel, top row first (as files store it).
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  bool operator==(const Image&) const = default;
};

// ---------------------------------------------------------------- reading a file

enum class Format { Png, Jpeg };

struct Header {
  Format format = Format::Png;
  int width = 0, height = 0;  // as stored, before the orientation is applied
  int orientation = 1;        // JPEG's Exif orientation, 1 to 8 (1: as stored)
};

// Sniffs the format from the content (never the name) and reads the size from the header. Refuses an
// empty file, anything but PNG or JPEG, a header it cannot read, and a picture over the size limits.
Status ReadHeader(std::span<const uint8_t> bytes, Header* out);

// ReadHeader, then the decode (only when the header passed), then the Exif orientation. Refuses a
// picture whose every pixel is transparent.
Status Decode(std::span<const uint8_t> bytes, Image* out);

// `in` turned the way an Exif orientation (1 to 8) says it is meant to be seen; other values change
// nothing.
Image Oriented(const Image& in, int orientation);

// ---------------------------------------------------------------- colour

struct Oklab {
  float L = 0, a = 0, b = 0;
};
// OKLab of an sRGB colour given as bytes.
Oklab OklabFromSrgb8(uint8_t r, uint8_t g, uint8_t b);
// OKLab of a colour in linear light (0 to 1 a channel).
Oklab OklabFromLinear(float r, float g, float b);
float Distance(const Oklab& x, const Oklab& y);

// ---------------------------------------------------------------- fitting

// A picture averaged down to the block grid: one cell a block, top row first.
struct Grid {
  struct Cell {
    float r = 0, g = 0, b = 0;  // straight (not premultiplied) colour in linear light
    float a = 0;                // covered share of the cell, 0 to 1
    Oklab lab;
    bool kept = false;  // becomes a block
  };
  int width = 0, height = 0;
  std::vector<Cell> cells;
  const Cell& at(int x, int y) const { return cells[static_cast<size_t>(y) * width + x]; }
};

// The grid size for a picture of w x h: the longer side becomes min(40, its pixels), the shorter keeps
// the aspect (at least 1). A picture is never enlarged.
void GridSize(int w, int h, int* gw, int* gh);

// Area-averages the rectangle (x, y, w, h) of `in` (top-left origin) onto a GridSize grid, in linear
// light on premultiplied alpha, so a transparent pixel's colour never bleeds into its neighbours. A
// cell is kept when at least half of it is covered.
Grid Fit(const Image& in, int x, int y, int w, int h);

// The flat background of a picture without transparency: the colour that most of the grid's border
// shares (within kBackgroundTolerance), when at least 60 % of the border does. Cells of that colour
// reached from the border by a 4-connected flood fill stop being kept; a subject that touches the
// border but differs from the background stays. Returns whether a background was found.
bool RemoveBackground(Grid& grid);
// The same fill with a background colour already known.
void RemoveBackground(Grid& grid, const Oklab& background);

// ---------------------------------------------------------------- the block picture

struct Rgb8 {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb8&) const = default;
};

struct BlockPicture {
  int width = 0, height = 0;
  std::vector<Rgb8> palette;   // 1 to 24 colours, in the order the cells first use them
  std::vector<uint8_t> cells;  // width x height, top row first: 0 transparent, i + 1 is palette[i]
  bool operator==(const BlockPicture&) const = default;
  int Blocks() const;  // cells that become blocks
};

// The kept cells of `grid` reduced to at most 24 colours: the exact colours when there are no more
// than that, otherwise k-means in OKLab from a k-means++ start drawn with a fixed seed. Every cell
// takes the palette colour nearest to its own; unused colours are dropped.
BlockPicture ReducePalette(const Grid& grid);

// The whole way from a decoded picture to its blocks: margins that are fully transparent trimmed,
// fitted, the background taken away, specks of fewer than 3 cells dropped when something larger
// remains, rows and columns without a block cut away, and the palette reduced. A picture with any
// transparency of its own keeps it and nothing else is taken away; an opaque one has its flat
// background (if any) found and flooded by RemoveBackground on a grid four times finer than the
// blocks, and the rest, the subject alone, is fitted to the block grid.
Status MakeBlockPicture(const Image& in, BlockPicture* out);

// The grid of `in` that MakeBlockPicture reduced (after trimming, fitting and background removal),
// for measuring how far the block picture is from the picture.
Grid FittedGrid(const Image& in);

// Mean OKLab distance over the kept cells of `grid` to the colours `pic` gives them (both of one size);
// a kept cell that `pic` leaves transparent counts as 1, far beyond any colour error.
float MeanDistance(const BlockPicture& pic, const Grid& grid);

// The block picture as pixels: palette colours opaque, the rest fully transparent.
Image ToImage(const BlockPicture& pic);
// The same as a texture, rows bottom-up as the level builder reads them.
eng::Texture ToTexture(const BlockPicture& pic);

// The level's blocks: the level builder's whole-picture layout of ToTexture(pic), so an own picture
// is built through the same path as a map (one block a kept cell, rows from the bottom up, centred
// half a pitch left of x = 0 and half a pitch below centreY).
std::vector<BlockSpot> LevelBlocks(const BlockPicture& pic, float pitch, float centreY);

// ---------------------------------------------------------------- share codes

// A code of at most 2000 characters (base64url, no padding) holding: the version byte, width, height,
// palette size n, n colours of 3 bytes, the cells packed most significant bit first at
// ceil(log2(n + 1)) bits each (0 transparent), zero bits to the byte, and a CRC-32 of all of that.
std::string EncodeShareCode(const BlockPicture& pic);
// Reads a code (or a link ending in "#p=CODE"; blanks around it are ignored) and checks everything:
// characters, length, the checksum, version, sizes 1 to 40, palette 1 to 24, every index in range,
// every colour used (so there is at least one block), the unused bits zero. `out` is left alone on
// failure.
Status DecodeShareCode(std::string_view text, BlockPicture* out);

// ---------------------------------------------------------------- the picture of the day

struct CivilDate {
  int year = 1970, month = 1, day = 1;
  bool operator==(const CivilDate&) const = default;
};
// The UTC calendar date of a moment given in seconds since 1970-01-01 00:00 UTC.
CivilDate UtcDate(int64_t unixSeconds);

struct TileRef {
  int mapId = -1;     // -1 when there is no map to draw from
  int tileIndex = 0;  // tile row (from the bottom) x colSum + tile column, as the level builder cuts
  bool operator==(const TileRef&) const = default;
};
// The day's tile, the same for every player: a stable hash of the date picks one of all the tiles of
// the normal-level maps (group 0), taken in the order of the map file.
TileRef DailyTile(CivilDate date, const std::vector<MapData>& maps);

// The pixels of one tile of a map picture (fully transparent where the tile has no block), cut the way
// the level builder cuts it.
Image TilePixels(const eng::Texture& picture, const MapData& map, int tileIndex);

}  // namespace own_picture
