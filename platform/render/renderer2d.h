#pragma once
// Things drawn in the world: sprites and lines. Each enabled renderer is listed while its object is
// active; every frame the world pass takes the list, keeps what a camera sees, and draws it in
// sorting order (sorting layer, then order in layer, then farther first, then the order they were
// enabled in), batching neighbours that share a picture into one draw call.
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/resources/resources.h"
#include "platform/scene/scene.h"
#include "platform/window/screen.h"

namespace eng {

struct WorldDrawContext {
  Affine2 worldToDrawable;
  Rect view;  // the world rectangle on screen
};

class Renderer2D : public Component {
 public:
  Renderer2D() = default;
  Renderer2D(const Renderer2D& o);
  ~Renderer2D() override;

  int sortingLayer = 0;
  int sortingOrder = 0;
  // A backdrop: where the window is larger than the play area it is drawn beyond the play area to the
  // window's edges, grown about its object's position (never shrunk) until it covers all that the
  // camera shows of the window. Everything else is drawn inside the play area only.
  bool coversWindow = false;

  // Subclasses that override these call the base.
  void OnEnable() override;
  void OnDisable() override;

  virtual void Draw(const WorldDrawContext& ctx) = 0;
  // The world rectangle covered; false when unknown (always drawn).
  virtual bool Bounds(Rect& out) const { return false; }

  uint64_t sequence() const { return seq_; }
  static const std::vector<Renderer2D*>& Enabled();

 private:
  uint64_t seq_ = 0;
  int index_ = -1;
};

class SpriteRenderer : public Renderer2D {
  ENG_COMPONENT(SpriteRenderer)
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::White();
  bool flipX = false, flipY = false;

  void Draw(const WorldDrawContext& ctx) override;
  bool Bounds(Rect& out) const override;
  // The four corners in world space (bottom-left, bottom-right, top-right, top-left).
  void WorldCorners(Vec2 out[4]) const;
};

// A polyline of points with a width and colour running from start to end.
class LineRenderer : public Renderer2D {
  ENG_COMPONENT(LineRenderer)
 public:
  bool useWorldSpace = true;  // false: points are in the object's own coordinates
  bool loop = false;
  float startWidth = 0.1f, endWidth = 0.1f, widthMultiplier = 1.f;
  Color startColor = Color::White(), endColor = Color::White();

  int positionCount() const { return static_cast<int>(points_.size()); }
  void SetPositionCount(int n);
  void SetPosition(int index, Vec3 p);
  Vec3 GetPosition(int index) const;
  void SetPositions(const std::vector<Vec3>& pts);
  const std::vector<Vec3>& positions() const { return points_; }

  void Draw(const WorldDrawContext& ctx) override;
  bool Bounds(Rect& out) const override;
  // The triangles drawn, in world space (for tests): three points per triangle.
  std::vector<Vec2> Triangulate() const;

 private:
  std::vector<Vec3> points_;
};

}  // namespace eng
