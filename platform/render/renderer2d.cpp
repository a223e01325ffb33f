/*
 * Keeps the list of enabled renderers that the frame code walks, and turns sprites and lines into
 * triangles for Graphics. OnEnable and OnDisable maintain the list, with each renderer remembering
 * its own slot. Both kinds of renderer work out their shape in world space, report a bounding box
 * for culling, and map the shape to drawable pixels only in Draw. Lines become a strip of left and
 * right edge points, which Triangulate and Draw share.
 */
#include "platform/render/renderer2d.h"

#include "platform/render/graphics.h"

namespace eng {
namespace {
std::vector<Renderer2D*>& List() {
  static std::vector<Renderer2D*> v;
  return v;
}
uint64_t g_seq = 0;
}  // namespace

// index_ and seq_ are left out because they describe the source's own place in the list; the copy
// gets its own when it is enabled.
Renderer2D::Renderer2D(const Renderer2D& o)
    : Component(o), sortingLayer(o.sortingLayer), sortingOrder(o.sortingOrder), coversWindow(o.coversWindow) {}

// Takes the object off the list so that no dangling pointer stays there. The call is qualified
// because derived parts are already destroyed.
Renderer2D::~Renderer2D() { Renderer2D::OnDisable(); }

// A repeated call does nothing. Each fresh enabling takes a new sequence number, so the renderer
// then draws after others with equal sort keys.
void Renderer2D::OnEnable() {
  if (index_ >= 0) return;
  seq_ = ++g_seq;
  index_ = static_cast<int>(List().size());
  List().push_back(this);
}

// Removes in constant time by moving the last entry into the gap: taking A from A, B, C leaves C,
// B. List order therefore means nothing, and sorting relies on the sequence number.
void Renderer2D::OnDisable() {
  if (index_ < 0) return;
  auto& v = List();
  Renderer2D* last = v.back();
  v[index_] = last;
  last->index_ = index_;
  v.pop_back();
  // Must come last: when this is itself the last entry, the line that updates last->index_ writes
  // to this object.
  index_ = -1;
}

const std::vector<Renderer2D*>& Renderer2D::Enabled() { return List(); }

// ------------------------------------------------------------------------------ SpriteRenderer

void SpriteRenderer::WorldCorners(Vec2 out[4]) const {
  const Sprite& s = *sprite;
  float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 100.f;
  float w = s.w / ppu, h = s.h / ppu;
  // The pivot is a fraction of the size: 200 pixels at 100 per unit are 2 units wide, and pivot
  // 0.5 puts the left edge at -1.
  float x0 = -s.pivot.x * w, y0 = -s.pivot.y * h;
  const Affine2& m = transform().WorldMatrix();
  out[0] = m.Apply({x0, y0});
  out[1] = m.Apply({x0 + w, y0});
  out[2] = m.Apply({x0 + w, y0 + h});
  out[3] = m.Apply({x0, y0 + h});
}

// The upright box around the four transformed corners, so a rotated sprite gets a box larger than
// itself.
bool SpriteRenderer::Bounds(Rect& out) const {
  if (!sprite) return false;
  Vec2 c[4];
  WorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, c[i].x);
    x1 = std::max(x1, c[i].x);
    y0 = std::min(y0, c[i].y);
    y1 = std::max(y1, c[i].y);
  }
  out = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

void SpriteRenderer::Draw(const WorldDrawContext& ctx) {
  if (!sprite || !sprite->texture || color.a <= 0.f) return;
  const Sprite& s = *sprite;
  const Texture& t = *s.texture;
  SDL_Texture* tex = Graphics::TextureFor(s.texture);
  if (!tex || t.width <= 0 || t.height <= 0) return;
  Vec2 c[4];
  WorldCorners(c);
  Vec2 p[4];
  for (int i = 0; i < 4; ++i) p[i] = ctx.worldToDrawable.Apply(c[i]);
  // Sprite rectangles count rows from the bottom; SDL's texture coordinates from the top.
  float u0 = float(s.x) / t.width, u1 = float(s.x + s.w) / t.width;
  // A sprite at y 0 and 25 high in a texture 100 high gets vTop 0.75 and vBottom 1.
  float vTop = 1.f - float(s.y + s.h) / t.height, vBottom = 1.f - float(s.y) / t.height;
  // Flipping swaps texture coordinates only, so the outline and bounds stay put.
  if (flipX) std::swap(u0, u1);
  if (flipY) std::swap(vTop, vBottom);
  Vec2 uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
  Graphics::Quad(tex, p, uv, Graphics::ToSDL(color));
}

// -------------------------------------------------------------------------------- LineRenderer

void LineRenderer::SetPositionCount(int n) { points_.resize(static_cast<size_t>(std::max(0, n))); }
void LineRenderer::SetPosition(int i, Vec3 p) {
  if (i >= 0 && i < positionCount()) points_[static_cast<size_t>(i)] = p;
}
Vec3 LineRenderer::GetPosition(int i) const {
  return i >= 0 && i < positionCount() ? points_[static_cast<size_t>(i)] : Vec3{};
}
void LineRenderer::SetPositions(const std::vector<Vec3>& pts) { points_ = pts; }

bool LineRenderer::Bounds(Rect& out) const {
  if (points_.empty()) return false;
  const Affine2& m = transform().WorldMatrix();
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const Vec3& p3 : points_) {
    Vec2 p = useWorldSpace ? p3.xy() : m.Apply(p3.xy());
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  // Pads by the full width, not half, because a limited mitre in BuildStrip can reach twice the
  // half width.
  float pad = std::max(startWidth, endWidth) * widthMultiplier;
  out = {x0 - pad, y0 - pad, x1 - x0 + 2 * pad, y1 - y0 + 2 * pad};
  return true;
}

namespace {
struct StripPoint {
  Vec2 left, right;
  float t;  // 0..1 along the line
};

// Two edge points per line point, joined with mitres (limited so sharp turns do not spike).
std::vector<StripPoint> BuildStrip(const std::vector<Vec2>& in, bool loop, float w0, float w1) {
  // Repeated points are dropped because a segment without length has no direction.
  std::vector<Vec2> pts;
  for (const Vec2& p : in)
    if (pts.empty() || Vec2::Distance(pts.back(), p) > 1e-6f) pts.push_back(p);
  // A loop that repeats its first point at the end would otherwise get an empty closing segment.
  if (loop && pts.size() > 2 && Vec2::Distance(pts.front(), pts.back()) <= 1e-6f) pts.pop_back();
  std::vector<StripPoint> out;
  size_t n = pts.size();
  if (n < 2) return out;
  std::vector<float> len(n, 0.f);
  for (size_t i = 1; i < n; ++i) len[i] = len[i - 1] + Vec2::Distance(pts[i - 1], pts[i]);
  float total = len[n - 1] + (loop ? Vec2::Distance(pts[n - 1], pts[0]) : 0.f);
  auto perp = [](Vec2 d) { return Vec2{-d.y, d.x}; };
  // A loop visits its first point twice, so the strip closes on itself.
  size_t count = loop ? n + 1 : n;
  for (size_t k = 0; k < count; ++k) {
    size_t i = k % n;
    bool hasPrev = loop || i > 0, hasNext = loop || i + 1 < n;
    Vec2 dPrev = hasPrev ? (pts[i] - pts[(i + n - 1) % n]).Normalized() : Vec2{};
    Vec2 dNext = hasNext ? (pts[(i + 1) % n] - pts[i]).Normalized() : Vec2{};
    // An open end has one segment only and takes its direction, which gives a square end.
    if (!hasPrev) dPrev = dNext;
    if (!hasNext) dNext = dPrev;
    Vec2 nPrev = perp(dPrev);
    Vec2 miter = perp((dPrev + dNext).Normalized());
    // When the line turns straight back, the two directions cancel and leave no mitre, so the
    // previous segment's normal is used.
    if (miter.SqrLength() < 1e-8f) miter = nPrev;
    float cosA = Vec2::Dot(miter, nPrev);
    // The closing point of a loop shares index 0, whose length is 0, so its t is set to 1 by hand.
    float t = total > 0 ? (k == n ? 1.f : len[i] / total) : 0.f;
    float half = Lerp(w0, w1, t) * 0.5f;
    // Lengthening by 1/cosA keeps the width even through a bend: at a right angle cosA is about
    // 0.707 and a half width of 1 becomes 1.41. The floor of 0.5 limits this to double.
    float m = half / std::max(cosA, 0.5f);
    out.push_back({pts[i] + miter * m, pts[i] - miter * m, t});
  }
  return out;
}
}  // namespace

std::vector<Vec2> LineRenderer::Triangulate() const {
  std::vector<Vec2> pts;
  const Affine2& m = transform().WorldMatrix();
  for (const Vec3& p : points_) pts.push_back(useWorldSpace ? p.xy() : m.Apply(p.xy()));
  auto strip = BuildStrip(pts, loop, startWidth * widthMultiplier, endWidth * widthMultiplier);
  std::vector<Vec2> tris;
  for (size_t i = 1; i < strip.size(); ++i) {
    const auto &a = strip[i - 1], &b = strip[i];
    tris.insert(tris.end(), {a.left, a.right, b.right, a.left, b.right, b.left});
  }
  return tris;
}

void LineRenderer::Draw(const WorldDrawContext& ctx) {
  if (points_.size() < 2) return;
  std::vector<Vec2> pts;
  pts.reserve(points_.size());
  const Affine2& m = transform().WorldMatrix();
  for (const Vec3& p : points_) pts.push_back(useWorldSpace ? p.xy() : m.Apply(p.xy()));
  auto strip = BuildStrip(pts, loop, startWidth * widthMultiplier, endWidth * widthMultiplier);
  // Several points may collapse into one when they coincide, leaving nothing to draw.
  if (strip.size() < 2) return;
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  v.reserve(strip.size() * 2);
  for (const auto& s : strip) {
    Color c{Lerp(startColor.r, endColor.r, s.t), Lerp(startColor.g, endColor.g, s.t),
            Lerp(startColor.b, endColor.b, s.t), Lerp(startColor.a, endColor.a, s.t)};
    SDL_Color sc = Graphics::ToSDL(c);
    // Mapped after the strip is built, so line widths are in world units and scale with the
    // camera.
    Vec2 l = ctx.worldToDrawable.Apply(s.left), r = ctx.worldToDrawable.Apply(s.right);
    v.push_back({{l.x, l.y}, sc, {0, 0}});
    v.push_back({{r.x, r.y}, sc, {0, 1}});
  }
  for (int i = 1; i < static_cast<int>(strip.size()); ++i) {
    // Point i owns vertices 2i (left) and 2i + 1 (right); the first segment gives 0, 1, 3, 0, 3,
    // 2.
    int a = 2 * (i - 1), b = 2 * i;
    idx.insert(idx.end(), {a, a + 1, b + 1, a, b + 1, b});
  }
  Graphics::Triangles(nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

}  // namespace eng
