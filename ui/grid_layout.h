#pragma once
// Lays the active children of an element out in rows of fixed-size cells, left to right and top to
// bottom from the element's top-left corner, and makes the element tall enough to hold them (the
// content of a scrolling list).
#include "platform/core/math.h"
#include "platform/scene/scene.h"

class GridLayout : public eng::Component {
  ENG_COMPONENT(GridLayout)

 public:
  eng::Vec2 cellSize{300, 300};  // reference pixels
  eng::Vec2 spacing{20, 20};
  eng::Vec2 padding{20, 20};  // left and top margin
  int columns = 3;
  bool fitHeight = true;

  void LateUpdate() override { Arrange(); }
  // Places the children now.
  void Arrange();
};
