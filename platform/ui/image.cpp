/*
 * Turns an image's settings into triangles and hands them to the renderer. Draw takes vertices
 * from BuildMesh, then maps their positions to drawable pixels and their 0..1 uv to the sprite's
 * place in its texture. BuildMesh makes a nine-slice grid, one quad, or the part the fill amount
 * leaves; radial fills are cut as a polygon on the unit square, whose points serve as both
 * position and uv.
 */
#include "platform/ui/image.h"

#include <algorithm>

#include "platform/render/graphics.h"

namespace eng {
namespace {
using V = Image::Vertex;

void PushQuad(std::vector<V>& out, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1) {
  V a{{p0.x, p0.y}, {uv0.x, uv0.y}}, b{{p1.x, p0.y}, {uv1.x, uv0.y}}, c{{p1.x, p1.y}, {uv1.x, uv1.y}},
      d{{p0.x, p1.y}, {uv0.x, uv1.y}};
  out.insert(out.end(), {a, b, c, a, c, d});
}

// Where a ray from c (inside or on the unit square) at `deg` leaves the square.
Vec2 RayExit(Vec2 c, float deg) {
  Vec2 d{eng::det::Cos(deg * kDeg2Rad), eng::det::Sin(deg * kDeg2Rad)};
  // The nearest side the ray heads for ends it; components near zero are skipped to avoid dividing
  // by them. From the centre at 45 degrees both sides give t = 0.707, so it leaves at (1, 1).
  float t = 1e9f;
  if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
  if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
  if (t > 1e8f) t = 0;
  return {std::clamp(c.x + d.x * t, 0.f, 1.f), std::clamp(c.y + d.y * t, 0.f, 1.f)};
}

// The filled part of the unit square for a radial fill: a fan around `c` from `start` degrees,
// sweeping `sweep` degrees (negative: clockwise).
std::vector<Vec2> RadialPolygon(Vec2 c, float start, float sweep) {
  std::vector<Vec2> poly;
  float amount = std::fabs(sweep);
  if (amount <= 1e-4f) return poly;
  float dir = sweep < 0 ? -1.f : 1.f;
  poly.push_back(c);
  poly.push_back(RayExit(c, start));
  std::vector<std::pair<float, Vec2>> corners;
  for (Vec2 k : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}) {
    Vec2 v = k - c;
    if (v.SqrLength() < 1e-10f) continue;
    float a = eng::det::Atan2(v.y, v.x) * kRad2Deg;
    // Measuring from the start in the sweep's own direction, wrapped to 0..360, puts corners in
    // the order the sweep meets them. From the centre, start -90 and sweep -180: bottom-left is at
    // 45 and top-left at 135, both kept; top-right at 225 and bottom-right at 315 are dropped,
    // leaving the left half.
    float off = std::fmod(dir * (a - start), 360.f);
    if (off < 0) off += 360.f;
    // Corners on the first or last ray are left out because RayExit already adds those points.
    if (off > 1e-4f && off < amount - 1e-4f) corners.emplace_back(off, k);
  }
  std::sort(corners.begin(), corners.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& [off, k] : corners) poly.push_back(k);
  poly.push_back(RayExit(c, start + sweep));
  return poly;
}
}  // namespace

void Image::SetNativeSize() {
  auto* rt = rectTransform();
  if (!rt || !sprite) return;
  float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100.f;
  // A sprite 200 pixels wide at 50 pixels per unit gets k = 2 and a width of 400; a multiplier of
  // 2 brings it back to 200.
  float k = 100.f / ppu / (pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.f);
  rt->SetSize({sprite->w * k, sprite->h * k});
}

std::vector<Image::Vertex> Image::BuildMesh(Rect r) const {
  std::vector<V> out;
  if (r.w <= 0 || r.h <= 0) return out;
  if (preserveAspect && sprite && sprite->w > 0 && sprite->h > 0 && type != Type::Sliced) {
    // The longer side is cut and the rest centred: a square sprite in 200 x 100 becomes 100 wide,
    // moved right by 50.
    float sa = float(sprite->w) / float(sprite->h), ra = r.w / r.h;
    if (ra > sa) {
      float w = r.h * sa;
      r.x += (r.w - w) * 0.5f;
      r.w = w;
    } else {
      float h = r.w / sa;
      r.y += (r.h - h) * 0.5f;
      r.h = h;
    }
  }
  auto at = [&](Vec2 n) { return Vec2{r.x + n.x * r.w, r.y + n.y * r.h}; };

  if (type == Type::Sliced && sprite && sprite->w > 0 && sprite->h > 0) {
    float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100.f;
    float k = 100.f / ppu / (pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.f);
    float l = border.left * k, b = border.bottom * k, rr = border.right * k, t = border.top * k;
    // Too small for its edges: shrink them together.
    if (l + rr > r.w && l + rr > 0) {
      // Edges of 30 and 10 in a width of 20 become 15 and 5. The uv cuts below still use the full
      // border, so the edges are squeezed, not cropped, and the empty middle column is skipped.
      float s = r.w / (l + rr);
      l *= s;
      rr *= s;
    }
    if (b + t > r.h && b + t > 0) {
      float s = r.h / (b + t);
      b *= s;
      t *= s;
    }
    float xs[4] = {r.x, r.x + l, r.xMax() - rr, r.xMax()};
    float ys[4] = {r.y, r.y + b, r.yMax() - t, r.yMax()};
    float us[4] = {0, border.left / sprite->w, 1 - border.right / sprite->w, 1};
    float vs[4] = {0, border.bottom / sprite->h, 1 - border.top / sprite->h, 1};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        if (i == 1 && j == 1 && !fillCenter) continue;
        if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
        PushQuad(out, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]});
      }
    return out;
  }

  if (type != Type::Filled) {
    PushQuad(out, at({0, 0}), at({1, 1}), {0, 0}, {1, 1});
    return out;
  }

  float f = Clamp01(fillAmount);
  if (f <= 0) return out;
  switch (fillMethod) {
    case FillMethod::Horizontal: {
      // Position and uv share the same range, so the fill uncovers the picture without squeezing
      // it: 0.25 from origin 1 shows 0.75 to 1.
      float a = fillOrigin == 1 ? 1 - f : 0, b = fillOrigin == 1 ? 1 : f;
      PushQuad(out, at({a, 0}), at({b, 1}), {a, 0}, {b, 1});
      return out;
    }
    case FillMethod::Vertical: {
      float a = fillOrigin == 1 ? 1 - f : 0, b = fillOrigin == 1 ? 1 : f;
      PushQuad(out, at({0, a}), at({1, b}), {0, a}, {1, b});
      return out;
    }
    default: break;
  }
  Vec2 c;
  float lo = 0, total = 360;  // the angle range the fill sweeps, counter-clockwise from lo
  // Wraps any origin, negative ones too, into the four-entry tables: -1 becomes 3.
  int o = ((fillOrigin % 4) + 4) % 4;
  if (fillMethod == FillMethod::Radial90) {
    static const Vec2 kCorner[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    static const float kLo[4] = {0, -90, -180, 90};
    c = kCorner[o];
    lo = kLo[o];
    total = 90;
  } else if (fillMethod == FillMethod::Radial180) {
    static const Vec2 kEdge[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
    static const float kLo[4] = {0, -90, -180, 90};
    c = kEdge[o];
    lo = kLo[o];
    total = 180;
  } else {
    // Radial360 starts at the origin's side and goes round from there.
    static const float kStart[4] = {-90, 0, 90, 180};
    c = {0.5f, 0.5f};
    lo = kStart[o];
    total = 360;
  }
  float start, sweep;
  if (fillMethod == FillMethod::Radial360) {
    start = lo;
    sweep = (fillClockwise ? -1.f : 1.f) * total * f;
  } else {
    // A clockwise fill starts at the far end of the range and runs back. Radial90 about the
    // bottom-left at 0.5 starts at 90 and sweeps -45, filling the triangle between the left edge
    // and the diagonal.
    start = fillClockwise ? lo + total : lo;
    sweep = (fillClockwise ? -1.f : 1.f) * total * f;
  }
  auto poly = RadialPolygon(c, start, sweep);
  // Fans out from the pivot, poly[0]; an empty polygon gives no triangles.
  for (size_t i = 1; i + 1 < poly.size(); ++i) {
    for (Vec2 n : {poly[0], poly[i], poly[i + 1]}) out.push_back({at(n), n});
  }
  return out;
}

void Image::Draw(const UIDrawContext& ctx) {
  Color c = DrawColor();
  if (c.a <= 0) return;
  auto mesh = BuildMesh(ctx.rect);
  if (mesh.empty()) return;
  SDL_Texture* tex = nullptr;
  float tw = 1, th = 1;
  if (sprite && sprite->texture) {
    tex = Graphics::TextureFor(sprite->texture);
    tw = float(std::max(1, sprite->texture->width));
    th = float(std::max(1, sprite->texture->height));
  }
  SDL_Color sc = Graphics::ToSDL(c);
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  v.reserve(mesh.size());
  for (const V& m : mesh) {
    Vec2 p = ctx.localToDrawable.Apply(m.pos);
    Vec2 uv{0, 0};
    if (sprite) {
      uv.x = (sprite->x + m.uv.x * sprite->w) / tw;
      // Sprite rows count from the bottom but texture v runs down, hence the flip: a sprite at y
      // 0, 50 high in a 200 high texture, spans v from 1 at its bottom to 0.75 at its top.
      uv.y = 1.f - (sprite->y + m.uv.y * sprite->h) / th;
    }
    idx.push_back(static_cast<int>(v.size()));
    v.push_back({{p.x, p.y}, sc, {uv.x, uv.y}});
  }
  Graphics::Triangles(tex, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

}  // namespace eng
