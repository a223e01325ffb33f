// A player's own picture as a level: reading the file, fitting it to the block grid, the background,
// the palette, share codes, the picture of the day and the level's blocks.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <set>

#include "config/config_records.h"
#include "config/static_data.h"
#include "game/own_picture.h"
#include "platform/resources/resources.h"
#include "platform/window/screen.h"
#include "tests/common/picture_bytes.h"

using namespace own_picture;

namespace {

using Bytes = std::vector<uint8_t>;

std::string PicturesDir() { return std::string(PIXELSHOT_SOURCE_ASSETS) + "/../tests/game/pictures/"; }

Bytes ReadFile(const std::string& name) {
  std::ifstream in(PicturesDir() + name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

Image DecodeFile(const std::string& name) {
  Image img;
  Status s = Decode(ReadFile(name), &img);
  EXPECT_TRUE(s.ok()) << name << ": " << s.detail;
  return img;
}

struct Px {
  uint8_t r, g, b, a;
};

Image MakeImage(int w, int h, const std::function<Px(int, int)>& f) {
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.resize(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Px p = f(x, y);
      std::memcpy(&img.rgba[(size_t(y) * w + x) * 4], &p, 4);
    }
  return img;
}

Px PixelAt(const Image& img, int x, int y) {
  Px p;
  std::memcpy(&p, &img.rgba[(size_t(y) * img.width + x) * 4], 4);
  return p;
}

// The picture as a PNG file, written by SDL_image.
using testfiles::EncodePng;

void Put32(Bytes& b, uint32_t v) {
  b.insert(b.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
}
void Put16(Bytes& b, int v) { b.insert(b.end(), {uint8_t(v >> 8), uint8_t(v)}); }

// The start of a PNG: signature and an IHDR chunk of w x h (its CRC left zero), then `tail`.
Bytes PngHead(uint32_t w, uint32_t h, Bytes tail = {}) {
  Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  Put32(b, 13);
  b.insert(b.end(), {'I', 'H', 'D', 'R'});
  Put32(b, w);
  Put32(b, h);
  b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
  b.insert(b.end(), tail.begin(), tail.end());
  return b;
}

// The start of a JPEG: SOI, an APP0 segment, then a baseline frame header of w x h.
Bytes JpegHead(int w, int h) {
  Bytes b = {0xFF, 0xD8, 0xFF, 0xE0};
  Put16(b, 16);
  b.insert(b.end(), {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
  b.insert(b.end(), {0xFF, 0xC0});
  Put16(b, 17);
  b.push_back(8);
  Put16(b, h);
  Put16(b, w);
  b.insert(b.end(), {3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1});
  return b;
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// ---------------------------------------------------------------- reading a file

TEST(OwnPictureHeaderTest, SniffsTheFormatAndRefusesFromTheHeader) {
  Bytes jpegSosFirst = {0xFF, 0xD8, 0xFF, 0xDA, 0, 2};
  Bytes jpegLongSegment = {0xFF, 0xD8, 0xFF, 0xE0, 0x40, 0x00, 'J', 'F'};
  Bytes pngSignature = PngHead(1, 1);
  pngSignature.resize(8);
  Bytes jpegCut = JpegHead(100, 100);
  jpegCut.resize(jpegCut.size() - 14);
  struct Case {
    const char* what;
    Bytes bytes;
    Error error;
    int w = 0, h = 0;
  } cases[] = {
      {"no bytes", {}, Error::Empty},
      {"a text file", Text("hello, this is not a picture"), Error::NotAPicture},
      {"a GIF", Text("GIF89a\x10\x00\x10\x00"), Error::NotAPicture},
      {"a BMP", Text("BM6\x00\x00\x00\x00\x00\x00\x00"), Error::NotAPicture},
      {"a WebP", Text("RIFF\x10\x00\x00\x00WEBPVP8 "), Error::NotAPicture},
      {"PNG signature alone", pngSignature, Error::Unreadable},
      {"PNG of no width", PngHead(0, 10), Error::Unreadable},
      {"PNG 8193 wide", PngHead(8193, 1), Error::TooLarge},
      {"PNG 9000 x 10, garbage after", PngHead(9000, 10, Text("garbage")), Error::TooLarge},
      {"PNG of 4 billion", PngHead(0xFFFFFFFF, 0xFFFFFFFF), Error::TooLarge},
      {"PNG 8192 x 8192: more than 40 million", PngHead(8192, 8192), Error::TooLarge},
      {"PNG 8192 x 4882: just under 40 million", PngHead(8192, 4882), Error::None, 8192, 4882},
      {"JPEG 8193 wide", JpegHead(8193, 100), Error::TooLarge},
      {"JPEG 6000 x 7000", JpegHead(6000, 7000), Error::TooLarge},
      {"JPEG 6000 x 6000", JpegHead(6000, 6000), Error::None, 6000, 6000},
      {"JPEG of no height", JpegHead(100, 0), Error::Unreadable},
      {"JPEG scan before its frame", jpegSosFirst, Error::Unreadable},
      {"JPEG segment running past the end", jpegLongSegment, Error::Unreadable},
      {"JPEG cut inside its frame header", jpegCut, Error::Unreadable},
      {"the scene photo", ReadFile("scene.jpg"), Error::None, 480, 360},
      {"an emoji", ReadFile("emoji_fox.png"), Error::None, 120, 120},
  };
  for (const Case& c : cases) {
    Header h;
    Status s = ReadHeader(c.bytes, &h);
    EXPECT_EQ(s.error, c.error) << c.what << ": " << s.detail;
    if (c.error == Error::None) {
      EXPECT_EQ(h.width, c.w) << c.what;
      EXPECT_EQ(h.height, c.h) << c.what;
    } else {
      EXPECT_FALSE(s.detail.empty()) << c.what << ": the log says why";
    }
  }
}

TEST(OwnPictureHeaderTest, ReadsTheExifOrientation) {
  Header h;
  ASSERT_TRUE(ReadHeader(ReadFile("rotated.jpg"), &h).ok());
  EXPECT_EQ(h.format, Format::Jpeg);
  EXPECT_EQ(h.width, 32);
  EXPECT_EQ(h.height, 16);
  EXPECT_EQ(h.orientation, 6);
  ASSERT_TRUE(ReadHeader(ReadFile("scene.jpg"), &h).ok());
  EXPECT_EQ(h.orientation, 1);
}

TEST(OwnPictureDecodeTest, DecodesTheFormatsItTakes) {
  Image fox = DecodeFile("emoji_fox.png");
  EXPECT_EQ(fox.width, 120);
  EXPECT_EQ(PixelAt(fox, 0, 0).a, 0) << "the emoji keeps its transparency";
  Image scene = DecodeFile("scene.jpg");
  EXPECT_EQ(scene.width, 480);
  EXPECT_EQ(scene.height, 360);
  EXPECT_EQ(PixelAt(scene, 0, 0).a, 255);
  // A palette PNG whose transparency is one palette entry: its two left columns.
  Image keyed = DecodeFile("keyed.png");
  ASSERT_EQ(keyed.width, 8);
  EXPECT_EQ(PixelAt(keyed, 1, 5).a, 0);
  EXPECT_EQ(PixelAt(keyed, 2, 0).r, 200);
  EXPECT_EQ(PixelAt(keyed, 2, 0).a, 255);
  EXPECT_EQ(PixelAt(keyed, 7, 7).b, 200);
}

TEST(OwnPictureDecodeTest, TurnsAPortraitPhotoTheWayItIsMeantToBeSeen) {
  // Stored 32 x 16 with red top left, green top right, blue bottom left, yellow bottom right, and
  // orientation 6 (turn a quarter clockwise): shown 16 x 32 with blue top left, red top right,
  // yellow bottom left and green bottom right.
  Image img = DecodeFile("rotated.jpg");
  ASSERT_EQ(img.width, 16);
  ASSERT_EQ(img.height, 32);
  struct Corner {
    int x, y;
    Px expect;
  } corners[] = {{4, 8, {40, 60, 220, 255}},
                 {12, 8, {220, 40, 40, 255}},
                 {4, 24, {240, 220, 40, 255}},
                 {12, 24, {40, 200, 40, 255}}};
  for (const Corner& c : corners) {
    Px p = PixelAt(img, c.x, c.y);
    EXPECT_NEAR(p.r, c.expect.r, 24) << c.x << "," << c.y;
    EXPECT_NEAR(p.g, c.expect.g, 24) << c.x << "," << c.y;
    EXPECT_NEAR(p.b, c.expect.b, 24) << c.x << "," << c.y;
  }
}

TEST(OwnPictureDecodeTest, BadPicturesGiveAClearError) {
  Bytes fox = ReadFile("emoji_fox.png");
  Bytes cut(fox.begin(), fox.begin() + fox.size() / 2);
  Bytes damaged = fox;
  for (size_t i = 100; i < 140; ++i) damaged[i] ^= 0x5A;  // inside the image data
  Bytes clear = EncodePng(MakeImage(16, 16, [](int, int) { return Px{255, 0, 0, 0}; }));
  struct Case {
    const char* what;
    Bytes bytes;
    Error error;
  } cases[] = {
      {"cut in half", cut, Error::Unreadable},
      {"damaged data", damaged, Error::Unreadable},
      {"fully transparent", clear, Error::FullyTransparent},
      {"too large, refused before decoding", PngHead(9000, 10, Text("garbage")), Error::TooLarge},
      {"not a picture", Text("{\"json\": true}"), Error::NotAPicture},
      {"empty", {}, Error::Empty},
  };
  for (const Case& c : cases) {
    Image out;
    out.width = 7;
    Status s = Decode(c.bytes, &out);
    EXPECT_EQ(s.error, c.error) << c.what << ": " << s.detail;
    EXPECT_EQ(out.width, 7) << c.what << ": nothing is handed out";
  }
}

TEST(OwnPictureDecodeTest, EveryErrorHasAMessageInEveryLanguage) {
  const char* langs[] = {"English", "Chinese", "TraditionalChinese", "Spain", "Portugal", "Russian", "Japanese"};
  std::map<std::string, std::set<std::string>> keys;
  for (const char* lang : langs) {
    std::ifstream in(std::string(PIXELSHOT_SOURCE_ASSETS) + "/Language/" + lang + ".txt");
    for (std::string line; std::getline(in, line);)
      if (auto eq = line.find('='); eq != std::string::npos && eq + 1 < line.size())
        keys[lang].insert(line.substr(0, eq));
  }
  const Error errors[] = {Error::Empty,          Error::NotAPicture,      Error::TooLarge,
                          Error::Unreadable,     Error::FullyTransparent, Error::NothingLeft,
                          Error::CodeUnreadable, Error::CodeNewer,        Error::CodeDamaged};
  std::set<std::string> seen;
  for (Error e : errors) {
    std::string key = MessageKey(e);
    ASSERT_FALSE(key.empty());
    EXPECT_TRUE(seen.insert(key).second) << key << " serves two errors";
    for (const char* lang : langs) EXPECT_TRUE(keys[lang].count(key)) << key << " missing in " << lang;
  }
  EXPECT_STREQ(MessageKey(Error::None), "");
}

TEST(OwnPictureDecodeTest, OrientationsTurnAndMirror) {
  // Stored 3 x 2: "abc" over "def". Each orientation as the rows it shows.
  Image in = MakeImage(3, 2, [](int x, int y) { return Px{uint8_t('a' + y * 3 + x), 0, 0, 255}; });
  auto rows = [](const Image& img) {
    std::string s;
    for (int y = 0; y < img.height; ++y) {
      if (y) s += '/';
      for (int x = 0; x < img.width; ++x) s += char(PixelAt(img, x, y).r);
    }
    return s;
  };
  struct Case {
    int orientation;
    const char* shown;
  } cases[] = {{0, "abc/def"},  {1, "abc/def"},  {2, "cba/fed"},  {3, "fed/cba"},  {4, "def/abc"},
               {5, "ad/be/cf"}, {6, "da/eb/fc"}, {7, "fc/eb/da"}, {8, "cf/be/ad"}, {9, "abc/def"}};
  for (const Case& c : cases) EXPECT_EQ(rows(Oriented(in, c.orientation)), c.shown) << c.orientation;
}

// ---------------------------------------------------------------- fitting

TEST(OwnPictureFitTest, GridKeepsTheAspectWithinFortyBlocks) {
  struct Case {
    int w, h, gw, gh;
  } cases[] = {{100, 50, 40, 20}, {50, 100, 20, 40}, {30, 10, 30, 10},   {1, 1000, 1, 40},   {8192, 1, 40, 1},
               {41, 40, 40, 39},  {40, 40, 40, 40},  {120, 120, 40, 40}, {480, 360, 40, 30}, {3, 1000, 1, 40},
               {1000, 30, 40, 1}, {1000, 40, 40, 2}, {1, 1, 1, 1},       {0, 5, 0, 0}};
  for (const Case& c : cases) {
    int gw = -1, gh = -1;
    GridSize(c.w, c.h, &gw, &gh);
    EXPECT_EQ(gw, c.gw) << c.w << " x " << c.h;
    EXPECT_EQ(gh, c.gh) << c.w << " x " << c.h;
  }
}

TEST(OwnPictureFitTest, FortyBlocksFitTheField) {
  // The largest picture at the block pitch, built where a map is built: inside the 9 x 16 play area
  // at play size less a block at each side for the walls, above the weapon and below the top.
  const float pitch = 0.15f, halfHeight = StaticData::cameraSize_Game;
  const float halfWidth = halfHeight * eng::Screen::kAspect - pitch;
  BlockPicture pic{kMaxBlocks, kMaxBlocks, {{1, 2, 3}}, std::vector<uint8_t>(kMaxBlocks * kMaxBlocks, 1)};
  float lo = 1e9f, hi = -1e9f, top = -1e9f, bottom = 1e9f;
  for (const BlockSpot& s : LevelBlocks(pic, pitch, StaticData::startPos_Map)) {
    lo = std::min(lo, s.localPos.x - pitch / 2);
    hi = std::max(hi, s.localPos.x + pitch / 2);
    top = std::max(top, s.localPos.y + pitch / 2);
    bottom = std::min(bottom, s.localPos.y - pitch / 2);
  }
  EXPECT_GE(lo, -halfWidth);
  EXPECT_LE(hi, halfWidth);
  EXPECT_LT(top, halfHeight);
  EXPECT_GT(bottom, StaticData::startPos_Weapon + 1) << "room to aim above the weapon";
}

TEST(OwnPictureFitTest, AveragesInLinearLightOnPremultipliedAlpha) {
  struct Case {
    const char* what;
    Image in;
    int cell;
    float r, g, a;
    bool kept;
  } cases[] = {
      // Black and white columns, two by two into one cell: half the light, not half the sRGB value.
      {"black and white",
       MakeImage(80, 2,
                 [](int x, int) {
                   return x % 2 ? Px{255, 255, 255, 255} : Px{0, 0, 0, 255};
                 }),
       5, 0.5f, 0.5f, 1.f, true},
      // Opaque red beside transparent green: the green never shows.
      {"red beside clear green",
       MakeImage(80, 2,
                 [](int x, int) {
                   return x % 2 ? Px{255, 0, 0, 255} : Px{0, 255, 0, 0};
                 }),
       7, 1.f, 0.f, 0.5f, true},
      // 60 pixels into 40 cells: cell 0 holds pixel 0 and half of pixel 1, so a white pixel 1 gives a
      // third of the light to cells 0 and 1 each.
      {"a split pixel",
       MakeImage(60, 1,
                 [](int x, int) {
                   return x == 1 ? Px{255, 255, 255, 255} : Px{0, 0, 0, 255};
                 }),
       0, 1 / 3.f, 1 / 3.f, 1.f, true},
      {"the split pixel's other half",
       MakeImage(60, 1,
                 [](int x, int) {
                   return x == 1 ? Px{255, 255, 255, 255} : Px{0, 0, 0, 255};
                 }),
       1, 1 / 3.f, 1 / 3.f, 1.f, true},
      {"just under half covered",
       MakeImage(80, 2,
                 [](int x, int) {
                   return Px{0, 0, 255, uint8_t(x % 2 ? 249 : 0)};
                 }),
       3, 0.f, 0.f, 249 / 510.f, false},
  };
  for (const Case& c : cases) {
    Grid g = Fit(c.in, 0, 0, c.in.width, c.in.height);
    const Grid::Cell& cell = g.cells[c.cell];
    EXPECT_NEAR(cell.r, c.r, 1e-4) << c.what;
    EXPECT_NEAR(cell.g, c.g, 1e-4) << c.what;
    EXPECT_NEAR(cell.a, c.a, 1e-4) << c.what;
    EXPECT_EQ(cell.kept, c.kept) << c.what;
  }
}

TEST(OwnPictureFitTest, KeepsEveryPixelsShareOfAlphaAndLight) {
  // At uneven scales (97 -> 40, 53 -> 22) each source pixel's weight is split between cells; the
  // totals of alpha and of premultiplied light stay what the picture holds.
  std::mt19937 rng(5);
  Image in = MakeImage(97, 53, [&](int, int) {
    return Px{uint8_t(rng() % 256), uint8_t(rng() % 256), uint8_t(rng() % 256), uint8_t(rng() % 256)};
  });
  Grid g = Fit(in, 0, 0, 97, 53);
  ASSERT_EQ(g.width, 40);
  ASSERT_EQ(g.height, 22);
  auto lin = [](uint8_t v) {
    double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  double alpha = 0, red = 0;
  for (size_t i = 0; i < in.rgba.size(); i += 4) {
    alpha += in.rgba[i + 3] / 255.0;
    red += lin(in.rgba[i]) * in.rgba[i + 3] / 255.0;
  }
  double area = (97.0 / 40) * (53.0 / 22), gotAlpha = 0, gotRed = 0;
  for (const Grid::Cell& c : g.cells) {
    gotAlpha += c.a * area;
    gotRed += c.r * c.a * area;
  }
  EXPECT_NEAR(gotAlpha, alpha, alpha * 1e-4);
  EXPECT_NEAR(gotRed, red, red * 1e-4);
}

TEST(OwnPictureFitTest, FitsAPartOfThePicture) {
  // The left half red, the right half blue: fitting only the right half sees only blue.
  Image in = MakeImage(100, 20, [](int x, int) { return x < 50 ? Px{255, 0, 0, 255} : Px{0, 0, 255, 255}; });
  Grid g = Fit(in, 50, 0, 50, 20);
  ASSERT_EQ(g.width, 40);
  ASSERT_EQ(g.height, 16);
  for (const Grid::Cell& c : g.cells) EXPECT_NEAR(c.r, 0, 1e-6);
}

// ---------------------------------------------------------------- background

TEST(OwnPictureBackgroundTest, AFlatBackgroundGoesAndTheSubjectStays) {
  std::mt19937 rng(3);
  auto grain = [&](int v) { return uint8_t(std::clamp(v + int(rng() % 7) - 3, 0, 255)); };
  auto white = [&]() { return Px{grain(250), grain(250), grain(246), 255}; };
  struct Case {
    const char* what;
    std::function<bool(int, int)> subject;  // on a 40 x 40 picture
    Px colour;
    bool found;
  } cases[] = {
      {"a disc in the middle",
       [](int x, int y) { return (x - 20) * (x - 20) + (y - 20) * (y - 20) < 100; },
       {200, 30, 30, 255},
       true},
      {"a block on the left and bottom edges", [](int x, int y) { return x < 15 && y > 22; }, {30, 60, 200, 255}, true},
      {"a light subject, near the background but not within reach",
       [](int x, int y) { return x > 10 && x < 30 && y > 10 && y < 30; },
       {205, 205, 200, 255},
       true},
      {"a subject filling half the border: no flat background",
       [](int x, int) { return x < 20; },
       {30, 30, 30, 255},
       false},
  };
  for (const Case& c : cases) {
    Image in = MakeImage(40, 40, [&](int x, int y) { return c.subject(x, y) ? c.colour : white(); });
    Grid g = Fit(in, 0, 0, 40, 40);
    EXPECT_EQ(RemoveBackground(g), c.found) << c.what;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x)
        EXPECT_EQ(g.at(x, y).kept, c.subject(x, y) || !c.found) << c.what << " at " << x << "," << y;
  }
}

TEST(OwnPictureBackgroundTest, OnlyWhatTheBorderReachesGoes) {
  // A white hole inside a black ring is the picture's own white, not background.
  Image in = MakeImage(30, 30, [](int x, int y) {
    int d = std::max(std::abs(x - 15), std::abs(y - 15));
    return d >= 5 && d < 9 ? Px{0, 0, 0, 255} : Px{255, 255, 255, 255};
  });
  Grid g = Fit(in, 0, 0, 30, 30);
  ASSERT_TRUE(RemoveBackground(g));
  EXPECT_TRUE(g.at(15, 15).kept) << "the hole";
  EXPECT_TRUE(g.at(10, 15).kept) << "the ring";
  EXPECT_FALSE(g.at(2, 2).kept) << "the page";
}

TEST(OwnPictureBackgroundTest, TheWholeWayTakesTransparencyOrTheFlatBackground) {
  auto within = [](int x, int y, int x0, int y0, int x1, int y1) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
  // A white card with a red dot, on a transparent page: the picture's own transparency rules, so the
  // white card stays and the grid is the card (trimmed).
  Image card = MakeImage(60, 60, [&](int x, int y) {
    if (!within(x, y, 10, 10, 50, 50)) return Px{0, 0, 0, 0};
    return within(x, y, 25, 25, 35, 35) ? Px{220, 0, 0, 255} : Px{255, 255, 255, 255};
  });
  BlockPicture pic;
  ASSERT_TRUE(MakeBlockPicture(card, &pic).ok());
  EXPECT_EQ(pic.width, 40);
  EXPECT_EQ(pic.height, 40);
  EXPECT_EQ(pic.Blocks(), 40 * 40);
  // The same card drawn on an opaque white page loses the page and the card's white with it (they
  // touch), keeps the dot, and the dot is fitted again to fill the grid.
  Image page = MakeImage(60, 60, [&](int x, int y) {
    return within(x, y, 25, 25, 35, 35) ? Px{220, 0, 0, 255} : Px{255, 255, 255, 255};
  });
  ASSERT_TRUE(MakeBlockPicture(page, &pic).ok());
  EXPECT_EQ(pic.width, 10) << "the dot's 10 pixels, never enlarged";
  EXPECT_EQ(pic.Blocks(), 100);
  ASSERT_EQ(pic.palette.size(), 1u);
  EXPECT_EQ(pic.palette[0], (Rgb8{220, 0, 0}));
}

TEST(OwnPictureBackgroundTest, ANarrowStripOfPageBetweenTwoPartsGoesToo) {
  // Two blue panels on a white page with a 7-pixel strip of page between them, open at the top: at
  // the block grid's scale every cell of the strip is part panel, so only a finer flood finds the way
  // in. The block picture shows the strip as a column of no blocks from top to bottom.
  Image in = MakeImage(320, 320, [](int x, int y) {
    bool panel = y >= 100 && y < 300 && ((x >= 40 && x < 157) || (x >= 164 && x < 280));
    return panel ? Px{30, 60, 200, 255} : Px{255, 255, 255, 255};
  });
  BlockPicture pic;
  ASSERT_TRUE(MakeBlockPicture(in, &pic).ok());
  bool gap = false;
  for (int x = 1; x + 1 < pic.width && !gap; ++x) {
    bool empty = true;
    for (int y = 0; y < pic.height; ++y) empty = empty && pic.cells[size_t(y) * pic.width + x] == 0;
    gap = empty;
  }
  EXPECT_TRUE(gap) << "the strip between the panels";
}

TEST(OwnPictureBackgroundTest, NothingLeftIsAClearError) {
  struct Case {
    const char* what;
    Image in;
    Error error;
  } cases[] = {
      {"a blank white page",
       MakeImage(50, 50,
                 [](int, int) {
                   return Px{255, 255, 255, 255};
                 }),
       Error::NothingLeft},
      {"a page of one grey with grain",
       MakeImage(50, 50,
                 [](int x, int y) {
                   return Px{uint8_t(120 + (x * 7 + y * 3) % 5), 120, 120, 255};
                 }),
       Error::NothingLeft},
      {"only faint pixels",
       MakeImage(50, 50,
                 [](int x, int) {
                   return Px{0, 0, 0, uint8_t(x % 2 ? 20 : 0)};
                 }),
       Error::NothingLeft},
      {"nothing at all",
       MakeImage(50, 50,
                 [](int, int) {
                   return Px{9, 9, 9, 0};
                 }),
       Error::FullyTransparent},
      {"no pixels", Image{}, Error::Unreadable},
  };
  for (const Case& c : cases) {
    BlockPicture pic;
    pic.width = 3;
    Status s = MakeBlockPicture(c.in, &pic);
    EXPECT_EQ(s.error, c.error) << c.what;
    EXPECT_EQ(pic.width, 3) << c.what << ": nothing is handed out";
  }
}

TEST(OwnPictureBackgroundTest, SpecksAreDroppedWhenSomethingLargerStays) {
  // A 6 x 6 square and two single pixels on a transparent page; alone, a single pixel stays.
  Image in = MakeImage(20, 20, [](int x, int y) {
    bool on = (x >= 5 && x < 11 && y >= 5 && y < 11) || (x == 16 && y == 2) || (x == 2 && y == 17);
    return on ? Px{0, 120, 0, 255} : Px{0, 0, 0, 0};
  });
  BlockPicture pic;
  ASSERT_TRUE(MakeBlockPicture(in, &pic).ok());
  EXPECT_EQ(pic.Blocks(), 36);
  Image one = MakeImage(5, 5, [](int x, int y) { return x == 2 && y == 3 ? Px{0, 120, 0, 255} : Px{0, 0, 0, 0}; });
  ASSERT_TRUE(MakeBlockPicture(one, &pic).ok());
  EXPECT_EQ(pic.Blocks(), 1);
  EXPECT_EQ(pic.width, 1);
}

// ---------------------------------------------------------------- the palette

TEST(OwnPicturePaletteTest, FewColoursAreKeptExactlyInOrderOfFirstUse) {
  const Px colours[5] = {{10, 20, 30, 255}, {200, 0, 0, 255}, {0, 200, 0, 255}, {0, 0, 200, 255}, {90, 90, 90, 255}};
  Image in = MakeImage(25, 10, [&](int x, int) { return colours[(x / 5 + 1) % 5]; });
  BlockPicture pic;
  ASSERT_TRUE(MakeBlockPicture(in, &pic).ok());
  ASSERT_EQ(pic.palette.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    const Px& want = colours[(i + 1) % 5];
    EXPECT_EQ(pic.palette[i], (Rgb8{want.r, want.g, want.b})) << i;
  }
  EXPECT_FLOAT_EQ(MeanDistance(pic, FittedGrid(in)), 0.f);
}

TEST(OwnPicturePaletteTest, AMapTileComesThroughUnchanged) {
  // The shipped pictures have at most 16 colours and hard edges: the block picture is the tile.
  eng::Resources::SetRoot(PIXELSHOT_SOURCE_ASSETS);
  auto tex = eng::Resources::LoadTexture("Maps/theme_fruit");
  ASSERT_TRUE(tex);
  MapData map;
  map.rowSum = 4;
  map.colSum = 4;
  for (int tile : {0, 5, 15}) {
    Image px = TilePixels(*tex, map, tile);
    BlockPicture pic;
    ASSERT_TRUE(MakeBlockPicture(px, &pic).ok()) << tile;
    EXPECT_LE(pic.width, 24);
    int opaque = 0;
    for (size_t i = 3; i < px.rgba.size(); i += 4) opaque += px.rgba[i] > 0;
    EXPECT_EQ(pic.Blocks(), opaque) << tile;
    EXPECT_FLOAT_EQ(MeanDistance(pic, FittedGrid(px)), 0.f) << tile;
  }
}

struct RealPicture {
  const char* file;
  float bound;  // mean OKLab distance the block picture stays within
};
// Each bound is the distance measured on x86-64 (g++ 12) plus about 10 % (docs/own_picture.md lists
// them). For scale: two colours 0.02 apart are about as close as an eye can tell apart; the k-means++
// start alone, without Lloyd's steps, gives 0.0066, 0.0049, 0.0065, 0.0182 and 0.0096 and misses four
// of the five bounds.
const RealPicture kRealPictures[] = {
    {"emoji_fox.png", 0.0070f}, {"emoji_rainbow.png", 0.0047f}, {"emoji_pizza.png", 0.0060f},
    {"scene.jpg", 0.0166f},     {"drawing.png", 0.0092f},
};

TEST(OwnPicturePaletteTest, StaysCloseToThePictureOnRealPictures) {
  for (const RealPicture& r : kRealPictures) {
    Image img = DecodeFile(r.file);
    BlockPicture pic;
    ASSERT_TRUE(MakeBlockPicture(img, &pic).ok()) << r.file;
    Grid grid = FittedGrid(img);
    ASSERT_EQ(grid.width, pic.width);
    EXPECT_LE(pic.palette.size(), size_t(kMaxColours)) << r.file;
    EXPECT_GE(pic.palette.size(), 8u) << r.file << ": a real picture uses its palette";
    float d = MeanDistance(pic, grid);
    std::printf("%-18s %2d x %2d, %4d blocks, %2zu colours, mean OKLab distance %.4f\n", r.file, pic.width, pic.height,
                pic.Blocks(), pic.palette.size(), d);
    EXPECT_LE(d, r.bound) << r.file;
  }
}

TEST(OwnPicturePaletteTest, TheSamePictureGivesTheSameBytes) {
  std::vector<std::string> first;
  for (int round = 0; round < 2; ++round)
    for (const RealPicture& r : kRealPictures) {
      BlockPicture pic;
      ASSERT_TRUE(MakeBlockPicture(DecodeFile(r.file), &pic).ok());
      std::string bytes(reinterpret_cast<const char*>(pic.cells.data()), pic.cells.size());
      for (const Rgb8& c : pic.palette) bytes += {char(c.r), char(c.g), char(c.b)};
      if (round == 0)
        first.push_back(bytes);
      else
        EXPECT_EQ(bytes, first[&r - kRealPictures]) << r.file << " after other pictures were made";
    }
}

TEST(OwnPicturePaletteTest, RealPicturesComeOutAsExpected) {
  struct Case {
    const char* file;
    int longSide;
    bool everyCell;  // no background taken away
  } cases[] = {
      {"scene.jpg", 40, true},       // a photo with no flat background keeps everything, 40 x 30
      {"emoji_fox.png", 39, false},  // the emoji's own transparency; its faint rim is cut away
      {"drawing.png", 40, false},    // the page goes; the house and the sun, fitted again, fill the grid
  };
  for (const Case& c : cases) {
    BlockPicture pic;
    ASSERT_TRUE(MakeBlockPicture(DecodeFile(c.file), &pic).ok());
    EXPECT_EQ(std::max(pic.width, pic.height), c.longSide) << c.file;
    EXPECT_EQ(pic.Blocks() == pic.width * pic.height, c.everyCell) << c.file;
    if (!c.everyCell) {
      EXPECT_EQ(pic.cells[0], 0) << c.file << ": the top left corner is transparent";
    }
  }
}

// ---------------------------------------------------------------- share codes

// An independent writer of the code's format: the bytes as the format describes them, a bitwise
// CRC-32, base64url without padding. Codes already shared must stay readable, so the format is pinned
// here apart from the game's own writer.
uint32_t BitwiseCrc32(const Bytes& b) {
  uint32_t c = 0xFFFFFFFFu;
  for (uint8_t byte : b) {
    c ^= byte;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}

std::string Sealed(Bytes b) {
  Put32(b, BitwiseCrc32(b));
  const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  uint32_t acc = 0;
  int bits = 0;
  for (uint8_t byte : b) {
    acc = (acc << 8) | byte;
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out += abc[(acc >> bits) & 63];
    }
    acc &= (1u << bits) - 1;
  }
  if (bits) out += abc[(acc << (6 - bits)) & 63];
  return out;
}

// A 3 x 2 picture of two colours: "1 0 2" over "0 1 1", 2 bits a cell.
BlockPicture SmallPicture() { return {3, 2, {{255, 0, 0}, {0, 0, 255}}, {1, 0, 2, 0, 1, 1}}; }
Bytes SmallPictureBytes() { return {1, 3, 2, 2, 255, 0, 0, 0, 0, 255, 0b01001000, 0b01010000}; }

TEST(OwnPictureCodeTest, TheFormatIsPinned) {
  EXPECT_EQ(BitwiseCrc32(Text("123456789")), 0xCBF43926u) << "the reference CRC itself";
  EXPECT_EQ(EncodeShareCode(SmallPicture()), Sealed(SmallPictureBytes()));
  BlockPicture back;
  ASSERT_TRUE(DecodeShareCode(Sealed(SmallPictureBytes()), &back).ok());
  EXPECT_EQ(back, SmallPicture());
}

BlockPicture RandomPicture(int w, int h, int colours, unsigned seed) {
  std::mt19937 rng(seed);
  BlockPicture p;
  p.width = w;
  p.height = h;
  for (int i = 0; i < colours; ++i) p.palette.push_back({uint8_t(rng()), uint8_t(rng()), uint8_t(rng())});
  for (int i = 0; i < w * h; ++i) p.cells.push_back(uint8_t(i < colours ? i + 1 : rng() % (colours + 1)));
  return p;
}

TEST(OwnPictureCodeTest, RoundTrips) {
  std::vector<std::pair<std::string, BlockPicture>> cases;
  for (const RealPicture& r : kRealPictures) {
    BlockPicture pic;
    ASSERT_TRUE(MakeBlockPicture(DecodeFile(r.file), &pic).ok());
    cases.emplace_back(r.file, pic);
  }
  // Every width of index: 1 to 5 bits.
  for (int colours : {1, 2, 3, 4, 7, 8, 15, 16, 23, 24})
    cases.emplace_back(std::to_string(colours) + " colours", RandomPicture(37, 29, colours, colours));
  cases.emplace_back("one block", BlockPicture{1, 1, {{1, 2, 3}}, {1}});
  cases.emplace_back("the largest", RandomPicture(40, 40, 24, 99));
  for (const auto& [what, pic] : cases) {
    std::string code = EncodeShareCode(pic);
    EXPECT_LE(code.size(), kMaxShareCodeLength) << what;
    BlockPicture back;
    Status s = DecodeShareCode(code, &back);
    ASSERT_TRUE(s.ok()) << what << ": " << s.detail;
    EXPECT_EQ(back, pic) << what;
    ASSERT_TRUE(DecodeShareCode("  https://example.invalid/index.html#p=" + code + "\n", &back).ok()) << what;
    EXPECT_EQ(back, pic) << what << ", as a pasted link";
  }
}

TEST(OwnPictureCodeTest, BadCodesAreRefused) {
  const std::string good = EncodeShareCode(RandomPicture(20, 15, 6, 7));
  auto changed = [&](size_t at) {
    std::string s = good;
    s[at] = s[at] == 'A' ? 'B' : 'A';
    return s;
  };
  auto with = [](std::function<void(Bytes&)> edit) {
    Bytes b = SmallPictureBytes();
    edit(b);
    return Sealed(b);
  };
  std::string badTail = Sealed(SmallPictureBytes());  // 16 bytes: 22 characters, 4 bits to spare
  ASSERT_EQ(badTail.size() % 4, 2u);
  badTail.back() = badTail.back() == 'A' ? 'B' : char(badTail.back() + 1);
  struct Case {
    const char* what;
    std::string code;
    Error error;
  } cases[] = {
      {"empty", "", Error::CodeUnreadable},
      {"blanks", "  \n ", Error::CodeUnreadable},
      {"a link with no code", "index.html#p=", Error::CodeUnreadable},
      {"too long", std::string(2001, 'A'), Error::CodeUnreadable},
      {"a plus sign (plain base64)", good.substr(0, 10) + "+" + good.substr(11), Error::CodeUnreadable},
      {"padding", good + "==", Error::CodeUnreadable},
      {"a length no bytes give", good + std::string((5 - good.size() % 4) % 4, 'A'), Error::CodeUnreadable},
      {"too short", "AAAAAAAA", Error::CodeUnreadable},
      {"left-over bits set", badTail, Error::CodeUnreadable},
      {"first character changed", changed(0), Error::CodeDamaged},
      {"a middle character changed", changed(good.size() / 2), Error::CodeDamaged},
      {"a character near the end changed", changed(good.size() - 2), Error::CodeDamaged},
      {"cut short", good.substr(0, good.size() - 4 - good.size() % 4), Error::CodeDamaged},
      {"a newer version", with([](Bytes& b) { b[0] = 2; }), Error::CodeNewer},
      {"version 0", with([](Bytes& b) { b[0] = 0; }), Error::CodeDamaged},
      {"width 0", with([](Bytes& b) { b[1] = 0; }), Error::CodeDamaged},
      {"width 41", with([](Bytes& b) { b[1] = 41; }), Error::CodeDamaged},
      {"height 41", with([](Bytes& b) { b[2] = 41; }), Error::CodeDamaged},
      {"no colours", with([](Bytes& b) { b[3] = 0; }), Error::CodeDamaged},
      {"25 colours", with([](Bytes& b) { b[3] = 25; }), Error::CodeDamaged},
      {"a byte too many", with([](Bytes& b) { b.push_back(0); }), Error::CodeDamaged},
      {"a byte too few", with([](Bytes& b) { b.pop_back(); }), Error::CodeDamaged},
      {"a cell of colour 3 of 2", with([](Bytes& b) { b[10] = 0b11001000; }), Error::CodeDamaged},
      {"spare bits set", with([](Bytes& b) { b[11] |= 1; }), Error::CodeDamaged},
      {"a colour never used", with([](Bytes& b) { b[10] = 0b01000100; }), Error::CodeDamaged},
      {"no block at all", with([](Bytes& b) { b = {1, 3, 2, 1, 255, 0, 0, 0}; }), Error::CodeDamaged},
  };
  for (const Case& c : cases) {
    BlockPicture out = SmallPicture();
    Status s = DecodeShareCode(c.code, &out);
    EXPECT_EQ(s.error, c.error) << c.what << ": " << s.detail;
    EXPECT_EQ(out, SmallPicture()) << c.what << ": nothing is changed";
  }
}

// ---------------------------------------------------------------- the picture of the day

TEST(OwnPictureDailyTest, UtcDates) {
  struct Case {
    int64_t seconds;
    CivilDate date;
  } cases[] = {{0, {1970, 1, 1}},          {86399, {1970, 1, 1}},         {86400, {1970, 1, 2}},
               {-1, {1969, 12, 31}},       {-86400, {1969, 12, 31}},      {-86401, {1969, 12, 30}},
               {951782400, {2000, 2, 29}}, {951868799, {2000, 2, 29}},    {1709208000, {2024, 2, 29}},
               {4102444800, {2100, 1, 1}}, {253402300799, {9999, 12, 31}}};
  for (const Case& c : cases) EXPECT_EQ(UtcDate(c.seconds), c.date) << c.seconds;
}

TEST(OwnPictureDailyTest, TheDaysTileIsFixedByTheDate) {
  // Changing the hash would change the picture of the day for everyone, and players on two versions
  // would see two pictures: these days are pinned.
  std::vector<MapData> maps(3);
  maps[0] = {7, 0, 2, 2, "Maps/a", 0};
  maps[1] = {9, 1, 2, 2, "Maps/album", 0};  // album pictures are never the picture of the day
  maps[2] = {3, 0, 1, 3, "Maps/b", 0};
  struct Case {
    CivilDate date;
    TileRef tile;
  } cases[] = {{{2026, 1, 1}, {3, 2}}, {{2026, 1, 2}, {3, 1}}, {{2026, 7, 14}, {3, 2}}, {{2031, 12, 31}, {7, 1}}};
  for (const Case& c : cases) {
    TileRef t = DailyTile(c.date, maps);
    EXPECT_EQ(t.mapId, c.tile.mapId) << c.date.year << "-" << c.date.month << "-" << c.date.day;
    EXPECT_EQ(t.tileIndex, c.tile.tileIndex) << c.date.year << "-" << c.date.month << "-" << c.date.day;
  }
  EXPECT_EQ(DailyTile({2026, 1, 1}, {}), TileRef{}) << "no maps, no tile";
  EXPECT_EQ(DailyTile({2026, 1, 1}, {maps[1]}).mapId, -1) << "only album pictures";
}

TEST(OwnPictureDailyTest, AYearOfTilesFromTheShippedMaps) {
  eng::Resources::SetRoot(PIXELSHOT_SOURCE_ASSETS);
  std::string error;
  auto config = eng::Resources::LoadJson<MapConfig>("Config/Maps", &error);
  ASSERT_TRUE(config) << error;
  std::map<int, const MapData*> byId;
  for (const MapData& m : config->maps) byId[m.id] = &m;
  std::set<std::pair<int, int>> seen;
  TileRef yesterday;
  int repeats = 0;
  for (int64_t day = 0; day < 365; ++day) {
    CivilDate date = UtcDate(1767225600 + day * 86400);  // from 2026-01-01
    TileRef t = DailyTile(date, config->maps);
    ASSERT_TRUE(byId.count(t.mapId)) << date.month << "/" << date.day;
    const MapData& m = *byId[t.mapId];
    EXPECT_EQ(m.mapType, 0);
    ASSERT_LT(t.tileIndex, m.rowSum * m.colSum);
    auto tex = eng::Resources::LoadTexture(m.sprite);
    ASSERT_TRUE(tex) << m.sprite;
    BlockPicture pic;
    EXPECT_TRUE(MakeBlockPicture(TilePixels(*tex, m, t.tileIndex), &pic).ok()) << m.sprite << " " << t.tileIndex;
    seen.insert({t.mapId, t.tileIndex});
    repeats += t == yesterday;
    yesterday = t;
  }
  EXPECT_GT(seen.size(), 250u) << "the days spread over the tiles";
  EXPECT_LE(repeats, 3) << "a picture seldom comes two days running";
}

TEST(OwnPictureDailyTest, TilePixelsAreTheLevelBuildersCut) {
  // 64 x 32 cut into 2 rows of 5: tiles of 12 x 16, columns 60 to 63 never used. Pixel (x, y) counted
  // from the bottom has red x, green y, and is transparent where x + y is a multiple of 7.
  eng::Texture tex;
  tex.width = 64;
  tex.height = 32;
  tex.rgba.resize(64 * 32 * 4);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) {
      uint8_t* p = &tex.rgba[(size_t(31 - y) * 64 + x) * 4];
      p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = 9, p[3] = (x + y) % 7 ? 255 : 0;
    }
  MapData map;
  map.rowSum = 2;
  map.colSum = 5;
  struct Case {
    int tile, x0, y0;  // the tile's bottom-left pixel
  } cases[] = {{0, 0, 0}, {4, 48, 0}, {5, 0, 16}, {9, 48, 16}};
  for (const Case& c : cases) {
    Image img = TilePixels(tex, map, c.tile);
    ASSERT_EQ(img.width, 12);
    ASSERT_EQ(img.height, 16);
    for (int row = 0; row < 16; ++row)  // from the bottom
      for (int col = 0; col < 12; ++col) {
        Px p = PixelAt(img, col, 15 - row);
        int x = c.x0 + col, y = c.y0 + row;
        bool opaque = (x + y) % 7 != 0;
        EXPECT_EQ(p.a, opaque ? 255 : 0) << c.tile << ": " << x << "," << y;
        if (opaque) {
          EXPECT_EQ(p.r, x) << c.tile;
          EXPECT_EQ(p.g, y) << c.tile;
        }
      }
  }
  EXPECT_EQ(TilePixels(tex, map, 10).width, 0) << "no such tile";
  EXPECT_EQ(TilePixels(tex, map, -1).width, 0) << "no such tile";
}

// ---------------------------------------------------------------- the level's blocks

TEST(OwnPictureLevelTest, BlocksStandWhereTheLevelBuilderPutsAMapsPixels) {
  // "1 0 2" over "0 1 1": rows from the bottom up, each left to right, centred half a pitch left of
  // x = 0 and half a pitch below y = 1.8.
  const float p = 0.15f;
  auto spots = LevelBlocks(SmallPicture(), p, 1.8f);
  struct Want {
    float x, y;
    eng::Color c;
  } want[] = {{p * -0.5f, 1.8f - p, {1, 0, 0, 1}},
              {p * 0.5f, 1.8f - p, {1, 0, 0, 1}},
              {p * -1.5f, 1.8f, {1, 0, 0, 1}},
              {p * 0.5f, 1.8f, {0, 0, 1, 1}}};
  ASSERT_EQ(spots.size(), std::size(want));
  for (size_t i = 0; i < spots.size(); ++i) {
    EXPECT_NEAR(spots[i].localPos.x, want[i].x, 1e-5) << i;
    EXPECT_NEAR(spots[i].localPos.y, want[i].y, 1e-5) << i;
    EXPECT_EQ(spots[i].color, want[i].c) << i;
  }
}

}  // namespace
