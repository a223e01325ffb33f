// From pixels to blocks: colour spaces, fitting to the grid, the background, the palette.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>

#include "game/own_picture.h"

namespace own_picture {

namespace {

// ---------------------------------------------------------------- colour

const std::array<float, 256>& LinearOfByte() {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> t{};
    for (int i = 0; i < 256; ++i) {
      double c = i / 255.0;
      t[i] = static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return t;
  }();
  return table;
}

uint8_t ByteOfLinear(float v) {
  double c = std::clamp(static_cast<double>(v), 0.0, 1.0);
  double s = c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
  return static_cast<uint8_t>(std::lround(std::clamp(s, 0.0, 1.0) * 255));
}

Rgb8 Rgb8OfLinear(float r, float g, float b) { return {ByteOfLinear(r), ByteOfLinear(g), ByteOfLinear(b)}; }

Rgb8 Rgb8OfOklab(const Oklab& c) {
  float l = c.L + 0.3963377774f * c.a + 0.2158037573f * c.b;
  float m = c.L - 0.1055613458f * c.a - 0.0638541728f * c.b;
  float s = c.L - 0.0894841775f * c.a - 1.2914855480f * c.b;
  l = l * l * l;
  m = m * m * m;
  s = s * s * s;
  return Rgb8OfLinear(4.0767416621f * l - 3.3077115913f * m + 0.2309699292f * s,
                      -1.2684380046f * l + 2.6097574011f * m - 0.3413193965f * s,
                      -0.0041960863f * l - 0.7034186147f * m + 1.7076147010f * s);
}

Oklab OklabOf(const Rgb8& c) { return OklabFromSrgb8(c.r, c.g, c.b); }

float Distance2(const Oklab& x, const Oklab& y) {
  float dl = x.L - y.L, da = x.a - y.a, db = x.b - y.b;
  return dl * dl + da * da + db * db;
}

// ---------------------------------------------------------------- a repeatable random source

// SplitMix64: the same numbers on every platform and compiler, unlike the standard distributions.
struct SplitMix {
  uint64_t state;
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
};
constexpr uint64_t kPaletteSeed = 0x50697865'6C53686Full;

// ---------------------------------------------------------------- grid helpers

std::vector<int> BorderCells(const Grid& g) {
  std::vector<int> out;
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x)
      if (x == 0 || y == 0 || x == g.width - 1 || y == g.height - 1) out.push_back(y * g.width + x);
  return out;
}

// Groups of kept cells (8-connected) smaller than 3 are dropped, when a larger group exists: the
// stray specks a noisy background leaves would be single blocks far from the picture.
void DropSpecks(Grid& g) {
  const int n = g.width * g.height;
  std::vector<int> group(n, -1);
  std::vector<int> sizes;
  std::vector<int> queue;
  for (int start = 0; start < n; ++start) {
    if (!g.cells[start].kept || group[start] >= 0) continue;
    int id = static_cast<int>(sizes.size());
    queue.assign(1, start);
    group[start] = id;
    for (size_t q = 0; q < queue.size(); ++q) {
      int cx = queue[q] % g.width, cy = queue[q] / g.width;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          int nx = cx + dx, ny = cy + dy;
          if (nx < 0 || ny < 0 || nx >= g.width || ny >= g.height) continue;
          int j = ny * g.width + nx;
          if (g.cells[j].kept && group[j] < 0) {
            group[j] = id;
            queue.push_back(j);
          }
        }
    }
    sizes.push_back(static_cast<int>(queue.size()));
  }
  if (std::none_of(sizes.begin(), sizes.end(), [](int s) { return s >= 3; })) return;
  for (int i = 0; i < n; ++i)
    if (group[i] >= 0 && sizes[group[i]] < 3) g.cells[i].kept = false;
}

// ---------------------------------------------------------------- fitting

void GridSizeWithin(int w, int h, int maxSide, int* gw, int* gh) {
  if (w <= 0 || h <= 0) {
    *gw = *gh = 0;
    return;
  }
  int64_t lo = std::min(w, h), hi = std::max(w, h);
  int64_t side = std::min<int64_t>(maxSide, hi);
  int64_t other = std::max<int64_t>(1, (lo * side * 2 + hi) / (hi * 2));  // rounded to the nearest
  *gw = static_cast<int>(w >= h ? side : other);
  *gh = static_cast<int>(w >= h ? other : side);
}

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

// Fit onto a grid of at most maxSide a side. With a mask (a grid laid over the picture's rectangle
// `maskRect`), pixels under a cell the mask does not keep count as transparent.
Grid FitMasked(const Image& in, Rect r, int maxSide, const Grid* mask, Rect maskRect) {
  Grid g;
  const int x = std::clamp(r.x, 0, in.width);
  const int y = std::clamp(r.y, 0, in.height);
  const int w = std::clamp(r.w, 0, in.width - x);
  const int h = std::clamp(r.h, 0, in.height - y);
  GridSizeWithin(w, h, maxSide, &g.width, &g.height);
  if (g.width == 0) return g;
  g.cells.resize(size_t(g.width) * g.height);
  // Each source column (row) covers at most two cells, since the grid is never larger than the
  // picture: its share of the first and what is left for the next.
  struct Tap {
    int cell = 0;
    double first = 1;  // share of the source pixel in `cell`; the rest goes to cell + 1
  };
  auto taps = [](int src, int cells) {
    std::vector<Tap> t(src);
    double scale = double(src) / cells;
    for (int i = 0; i < src; ++i) {
      int c = std::min(cells - 1, static_cast<int>(i / scale));
      double edge = (c + 1) * scale;  // where cell c ends, in source pixels
      t[i] = {c, c == cells - 1 ? 1.0 : std::clamp(edge - i, 0.0, 1.0)};
    }
    return t;
  };
  std::vector<Tap> tx = taps(w, g.width), ty = taps(h, g.height);
  const auto& lin = LinearOfByte();
  std::vector<double> acc(size_t(g.width) * g.height * 4, 0.0), row(size_t(g.width) * 4);
  // The mask cell of each source column, and of the current row (-1 outside the mask).
  std::vector<int> maskCol;
  if (mask)
    for (int sx = 0; sx < w; ++sx) {
      int64_t mx = x + sx - maskRect.x;
      maskCol.push_back(mx < 0 || mx >= maskRect.w ? -1 : static_cast<int>(mx * mask->width / maskRect.w));
    }
  for (int sy = 0; sy < h; ++sy) {
    std::fill(row.begin(), row.end(), 0.0);
    const uint8_t* p = in.rgba.data() + (size_t(y + sy) * in.width + x) * 4;
    const Grid::Cell* maskRow = nullptr;
    if (mask) {
      int64_t my = y + sy - maskRect.y;
      if (my >= 0 && my < maskRect.h) maskRow = &mask->cells[size_t(my * mask->height / maskRect.h) * mask->width];
    }
    for (int sx = 0; sx < w; ++sx, p += 4) {
      if (!p[3]) continue;
      if (mask && (!maskRow || maskCol[sx] < 0 || !maskRow[maskCol[sx]].kept)) continue;
      double a = p[3] / 255.0;
      double px[4] = {lin[p[0]] * a, lin[p[1]] * a, lin[p[2]] * a, a};
      const Tap& t = tx[sx];
      double* cell = &row[size_t(t.cell) * 4];
      for (int k = 0; k < 4; ++k) cell[k] += px[k] * t.first;
      if (t.first < 1)
        for (int k = 0; k < 4; ++k) cell[4 + k] += px[k] * (1 - t.first);
    }
    const Tap& t = ty[sy];
    double* dst = &acc[size_t(t.cell) * g.width * 4];
    for (size_t k = 0; k < row.size(); ++k) dst[k] += row[k] * t.first;
    if (t.first < 1)
      for (size_t k = 0; k < row.size(); ++k) dst[row.size() + k] += row[k] * (1 - t.first);
  }
  const double area = (double(w) / g.width) * (double(h) / g.height);
  for (size_t i = 0; i < g.cells.size(); ++i) {
    const double* s = &acc[i * 4];
    Grid::Cell& c = g.cells[i];
    c.a = static_cast<float>(std::min(1.0, s[3] / area));
    if (s[3] > 0) {
      c.r = static_cast<float>(s[0] / s[3]);
      c.g = static_cast<float>(s[1] / s[3]);
      c.b = static_cast<float>(s[2] / s[3]);
    }
    c.lab = OklabFromLinear(c.r, c.g, c.b);
    c.kept = c.a >= 0.5f;
  }
  return g;
}

// The background colour of a grid, when it has one (see RemoveBackground).
bool FindBackground(const Grid& g, Oklab* bg) {
  std::vector<int> ring = BorderCells(g);
  if (ring.empty()) return false;
  const float tol2 = kBackgroundTolerance * kBackgroundTolerance;
  auto near = [&](const Oklab& c) {
    int count = 0;
    for (int i : ring) count += g.cells[i].kept && Distance2(g.cells[i].lab, c) <= tol2;
    return count;
  };
  int best = -1, bestCount = 0;
  for (int i : ring) {
    if (!g.cells[i].kept) continue;
    int c = near(g.cells[i].lab);
    if (c > bestCount) best = i, bestCount = c;
  }
  if (best < 0) return false;
  // The mean of the cells near the best one is the background: less swayed by one noisy pixel.
  Oklab mean;
  for (int i : ring)
    if (g.cells[i].kept && Distance2(g.cells[i].lab, g.cells[best].lab) <= tol2) {
      mean.L += g.cells[i].lab.L;
      mean.a += g.cells[i].lab.a;
      mean.b += g.cells[i].lab.b;
    }
  mean.L /= bestCount;
  mean.a /= bestCount;
  mean.b /= bestCount;
  if (near(mean) * 10 < static_cast<int>(ring.size()) * 6) return false;
  *bg = mean;
  return true;
}

// The bounding box of the kept cells; w = 0 when none is kept.
Rect KeptBox(const Grid& g) {
  int x0 = g.width, y0 = g.height, x1 = -1, y1 = -1;
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x)
      if (g.at(x, y).kept) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  if (x1 < 0) return {};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Trims the picture, fits it and takes its background away; the grid MakeBlockPicture reduces.
Status BuildGrid(const Image& in, Grid* out) {
  if (in.width <= 0 || in.height <= 0 || in.rgba.size() != size_t(in.width) * in.height * 4)
    return {Error::Unreadable, "a picture with no pixels"};
  // The box of every pixel that shows at all, and whether the picture has transparency of its own.
  int x0 = in.width, y0 = in.height, x1 = -1, y1 = -1;
  bool transparent = false;
  for (int y = 0; y < in.height; ++y)
    for (int x = 0; x < in.width; ++x) {
      uint8_t a = in.rgba[(size_t(y) * in.width + x) * 4 + 3];
      transparent = transparent || a < 128;
      if (a) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  if (x1 < 0) return {Error::FullyTransparent, "every pixel is transparent"};
  Rect box{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  Grid g;
  Oklab bg;
  if (!transparent) {
    // The background is found and flooded on a grid four times finer than the blocks, so that a
    // gap of page between two parts of the subject still lets the flood through; its cells then
    // count as transparent when the blocks are fitted, and the subject alone fills the block grid.
    Grid fine = FitMasked(in, box, 4 * kMaxBlocks, nullptr, {});
    if (FindBackground(fine, &bg)) {
      RemoveBackground(fine, bg);
      Rect k = KeptBox(fine);
      if (k.w == 0) return {Error::NothingLeft, "the picture is all background"};
      // The part of the picture under the kept cells, rounded outwards to whole pixels.
      int sx0 = box.x + static_cast<int>(std::floor(double(k.x) * box.w / fine.width));
      int sy0 = box.y + static_cast<int>(std::floor(double(k.y) * box.h / fine.height));
      int sx1 = box.x + static_cast<int>(std::ceil(double(k.x + k.w) * box.w / fine.width));
      int sy1 = box.y + static_cast<int>(std::ceil(double(k.y + k.h) * box.h / fine.height));
      g = FitMasked(in, {sx0, sy0, sx1 - sx0, sy1 - sy0}, kMaxBlocks, &fine, box);
    }
  }
  if (g.cells.empty()) g = FitMasked(in, box, kMaxBlocks, nullptr, {});
  DropSpecks(g);
  Rect k = KeptBox(g);
  if (k.w == 0) return {Error::NothingLeft, "no block is left once the background is removed"};
  // Rows and columns with no block are cut away, so the level centres the subject itself.
  if (k.w < g.width || k.h < g.height) {
    Grid cut;
    cut.width = k.w;
    cut.height = k.h;
    for (int y = k.y; y < k.y + k.h; ++y)
      for (int x = k.x; x < k.x + k.w; ++x) cut.cells.push_back(g.at(x, y));
    g = std::move(cut);
  }
  *out = std::move(g);
  return {};
}

}  // namespace

// ---------------------------------------------------------------- colour

Oklab OklabFromLinear(float r, float g, float b) {
  float l = std::cbrt(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
  float m = std::cbrt(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
  float s = std::cbrt(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
  return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
          1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
          0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

Oklab OklabFromSrgb8(uint8_t r, uint8_t g, uint8_t b) {
  const auto& lin = LinearOfByte();
  return OklabFromLinear(lin[r], lin[g], lin[b]);
}

float Distance(const Oklab& x, const Oklab& y) { return std::sqrt(Distance2(x, y)); }

// ---------------------------------------------------------------- fitting

void GridSize(int w, int h, int* gw, int* gh) { GridSizeWithin(w, h, kMaxBlocks, gw, gh); }

Grid Fit(const Image& in, int x, int y, int w, int h) { return FitMasked(in, {x, y, w, h}, kMaxBlocks, nullptr, {}); }

// ---------------------------------------------------------------- background

void RemoveBackground(Grid& g, const Oklab& bg) {
  const float tol2 = kBackgroundTolerance * kBackgroundTolerance;
  auto isBg = [&](int i) { return g.cells[i].kept && Distance2(g.cells[i].lab, bg) <= tol2; };
  std::vector<int> queue;
  for (int i : BorderCells(g))
    if (isBg(i)) {
      g.cells[i].kept = false;
      queue.push_back(i);
    }
  for (size_t q = 0; q < queue.size(); ++q) {
    int cx = queue[q] % g.width, cy = queue[q] / g.width;
    const int nx[4] = {cx - 1, cx + 1, cx, cx}, ny[4] = {cy, cy, cy - 1, cy + 1};
    for (int k = 0; k < 4; ++k) {
      if (nx[k] < 0 || ny[k] < 0 || nx[k] >= g.width || ny[k] >= g.height) continue;
      int j = ny[k] * g.width + nx[k];
      if (isBg(j)) {
        g.cells[j].kept = false;
        queue.push_back(j);
      }
    }
  }
}

bool RemoveBackground(Grid& g) {
  Oklab bg;
  if (!FindBackground(g, &bg)) return false;
  RemoveBackground(g, bg);
  return true;
}

// ---------------------------------------------------------------- the palette

int BlockPicture::Blocks() const {
  return static_cast<int>(std::count_if(cells.begin(), cells.end(), [](uint8_t c) { return c != 0; }));
}

BlockPicture ReducePalette(const Grid& g) {
  BlockPicture pic;
  pic.width = g.width;
  pic.height = g.height;
  pic.cells.assign(g.cells.size(), 0);
  std::vector<int> kept;
  for (size_t i = 0; i < g.cells.size(); ++i)
    if (g.cells[i].kept) kept.push_back(static_cast<int>(i));
  if (kept.empty()) return pic;

  // The candidate colours: the cells' own when they are few, else k-means centres.
  std::vector<Rgb8> own(kept.size());
  std::map<uint32_t, int> distinct;
  for (size_t k = 0; k < kept.size(); ++k) {
    const Grid::Cell& c = g.cells[kept[k]];
    own[k] = Rgb8OfLinear(c.r, c.g, c.b);
    distinct.emplace((uint32_t(own[k].r) << 16) | (uint32_t(own[k].g) << 8) | own[k].b, 0);
  }
  std::vector<Rgb8> candidates;
  if (distinct.size() <= size_t(kMaxColours)) {
    for (auto& [rgb, unused] : distinct) candidates.push_back({uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)});
  } else {
    const size_t n = kept.size();
    std::vector<Oklab> pts(n);
    for (size_t k = 0; k < n; ++k) pts[k] = g.cells[kept[k]].lab;
    // k-means++: the first centre at random, each next one drawn with odds by the squared distance
    // to the nearest centre so far.
    SplitMix rng{kPaletteSeed};
    std::vector<Oklab> centres{pts[rng.Next() % n]};
    std::vector<double> d2(n);
    for (size_t k = 0; k < n; ++k) d2[k] = Distance2(pts[k], centres[0]);
    while (centres.size() < size_t(kMaxColours)) {
      double total = 0;
      for (double d : d2) total += d;
      if (total <= 0) break;
      double pick = rng.Unit() * total;
      size_t chosen = n - 1;
      for (size_t k = 0; k < n; ++k) {
        pick -= d2[k];
        if (pick < 0) {
          chosen = k;
          break;
        }
      }
      centres.push_back(pts[chosen]);
      for (size_t k = 0; k < n; ++k) d2[k] = std::min(d2[k], double(Distance2(pts[k], centres.back())));
    }
    // Lloyd's steps until no point changes its centre.
    std::vector<int> label(n, -1);
    for (int step = 0; step < 100; ++step) {
      bool moved = false;
      for (size_t k = 0; k < n; ++k) {
        int best = 0;
        float bestD = std::numeric_limits<float>::max();
        for (size_t c = 0; c < centres.size(); ++c)
          if (float d = Distance2(pts[k], centres[c]); d < bestD) best = static_cast<int>(c), bestD = d;
        moved = moved || label[k] != best;
        label[k] = best;
      }
      if (!moved) break;
      std::vector<double> sum(centres.size() * 3, 0.0);
      std::vector<int> count(centres.size(), 0);
      for (size_t k = 0; k < n; ++k) {
        sum[label[k] * 3] += pts[k].L;
        sum[label[k] * 3 + 1] += pts[k].a;
        sum[label[k] * 3 + 2] += pts[k].b;
        ++count[label[k]];
      }
      for (size_t c = 0; c < centres.size(); ++c) {
        if (count[c] == 0) {
          // An empty centre takes the point worst served by its own.
          size_t worst = 0;
          float worstD = -1;
          for (size_t k = 0; k < n; ++k)
            if (float d = Distance2(pts[k], centres[label[k]]); d > worstD) worst = k, worstD = d;
          centres[c] = pts[worst];
          label[worst] = static_cast<int>(c);
          continue;
        }
        centres[c] = {float(sum[c * 3] / count[c]), float(sum[c * 3 + 1] / count[c]), float(sum[c * 3 + 2] / count[c])};
      }
    }
    for (const Oklab& c : centres) {
      Rgb8 rgb = Rgb8OfOklab(c);
      if (std::find(candidates.begin(), candidates.end(), rgb) == candidates.end()) candidates.push_back(rgb);
    }
  }

  // Every cell takes the nearest candidate; the palette lists the used ones in order of first use.
  std::vector<Oklab> candLab(candidates.size());
  for (size_t c = 0; c < candidates.size(); ++c) candLab[c] = OklabOf(candidates[c]);
  std::vector<int> slot(candidates.size(), 0);
  for (size_t k = 0; k < kept.size(); ++k) {
    size_t best = 0;
    float bestD = std::numeric_limits<float>::max();
    Oklab lab = OklabOf(own[k]);
    for (size_t c = 0; c < candidates.size(); ++c) {
      if (candidates[c] == own[k]) {  // its own colour: exact, whatever rounding says
        best = c;
        break;
      }
      if (float d = Distance2(lab, candLab[c]); d < bestD) best = c, bestD = d;
    }
    if (!slot[best]) {
      pic.palette.push_back(candidates[best]);
      slot[best] = static_cast<int>(pic.palette.size());
    }
    pic.cells[kept[k]] = static_cast<uint8_t>(slot[best]);
  }
  return pic;
}

// ---------------------------------------------------------------- the whole way

Status MakeBlockPicture(const Image& in, BlockPicture* out) {
  Grid g;
  if (Status s = BuildGrid(in, &g); !s.ok()) return s;
  *out = ReducePalette(g);
  return {};
}

Grid FittedGrid(const Image& in) {
  Grid g;
  BuildGrid(in, &g);
  return g;
}

float MeanDistance(const BlockPicture& pic, const Grid& g) {
  if (pic.width != g.width || pic.height != g.height || pic.cells.size() != g.cells.size()) return 1;
  double sum = 0;
  int n = 0;
  for (size_t i = 0; i < g.cells.size(); ++i) {
    if (!g.cells[i].kept) continue;
    ++n;
    uint8_t c = pic.cells[i];
    sum += c == 0 || c > pic.palette.size() ? 1.0 : Distance(g.cells[i].lab, OklabOf(pic.palette[c - 1]));
  }
  return n ? static_cast<float>(sum / n) : 0.f;
}

Image ToImage(const BlockPicture& pic) {
  Image img;
  img.width = pic.width;
  img.height = pic.height;
  img.rgba.assign(pic.cells.size() * 4, 0);
  for (size_t i = 0; i < pic.cells.size(); ++i) {
    uint8_t c = pic.cells[i];
    if (c == 0 || c > pic.palette.size()) continue;
    const Rgb8& p = pic.palette[c - 1];
    img.rgba[i * 4] = p.r;
    img.rgba[i * 4 + 1] = p.g;
    img.rgba[i * 4 + 2] = p.b;
    img.rgba[i * 4 + 3] = 255;
  }
  return img;
}

eng::Texture ToTexture(const BlockPicture& pic) {
  eng::Texture t;
  Image img = ToImage(pic);
  t.width = img.width;
  t.height = img.height;
  t.rgba = std::move(img.rgba);  // both store the top row first
  t.name = "own picture";
  return t;
}

std::vector<BlockSpot> LevelBlocks(const BlockPicture& pic, float pitch, float centreY) {
  return PictureBlocks(ToTexture(pic), pitch, centreY);
}

}  // namespace own_picture
