#pragma once
// A picture in the interface: a sprite (or plain colour) stretched over the element's rectangle,
// nine-sliced, or partly filled (horizontally, vertically or radially) by a fill amount.
#include <memory>
#include <vector>

#include "platform/resources/resources.h"
#include "platform/ui/graphic.h"

namespace eng {

class Image : public Graphic {
  ENG_COMPONENT(Image)
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  // fillOrigin per method. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  // Radial90: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right (the corner it turns about).
  // Radial180: 0 bottom, 1 left, 2 top, 3 right (the edge it turns about).
  // Radial360: 0 bottom, 1 right, 2 top, 3 left (where the fill starts).
  struct Border {
    float left = 0, bottom = 0, right = 0, top = 0;  // sprite pixels
  };

  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  float fillAmount = 1.f;
  bool fillClockwise = true;
  bool preserveAspect = false;
  // Nine-slice edges; with 100 sprite pixels per unit one sprite pixel is one reference pixel,
  // divided by pixelsPerUnitMultiplier.
  Border border;
  float pixelsPerUnitMultiplier = 1.f;
  bool fillCenter = true;

  // Sizes the element to the sprite's pixels.
  void SetNativeSize();

  struct Vertex {
    Vec2 pos;  // element coordinates
    Vec2 uv;   // 0..1 across the sprite, v up
  };
  // The triangles drawn, three vertices each, in the element's own coordinates: over its rectangle,
  // or over `r` (the rectangle a bleeding element is drawn over).
  std::vector<Vertex> BuildMesh() const { return BuildMesh(rect()); }
  std::vector<Vertex> BuildMesh(Rect r) const;

  void Draw(const UIDrawContext& ctx) override;
};

}  // namespace eng
