/*
 * Places each active child by its count among the children already placed, and writes to a
 * rectangle only where a value differs, so the call in each frame leaves a settled grid alone.
 */
#include "ui/grid_layout.h"

#include <algorithm>

#include "platform/ui/rect_transform.h"

void GridLayout::Arrange() {
  auto* rt = GetComponent<eng::RectTransform>();
  if (!rt || columns <= 0) return;
  int n = 0;
  for (int i = 0; i < gameObject()->childCount(); ++i) {
    eng::GameObject* c = gameObject()->GetChild(i);
    if (!c->activeSelf()) continue;
    auto* crt = c->GetComponent<eng::RectTransform>();
    if (!crt) continue;
    int row = n / columns, col = n % columns;
    eng::Vec2 pos{padding.x + col * (cellSize.x + spacing.x), -(padding.y + row * (cellSize.y + spacing.y))};
    if (crt->anchorMin() != eng::Vec2{0, 1} || crt->anchorMax() != eng::Vec2{0, 1} || crt->pivot() != eng::Vec2{0, 1} ||
        crt->sizeDelta() != cellSize)
      crt->Place({0, 1}, {0, 1}, cellSize, pos);
    else if (crt->anchoredPosition() != pos)
      crt->SetAnchoredPosition(pos);
    ++n;
  }
  if (fitHeight) {
    // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows, and with the default sizes a
    // height of 40 + 900 + 40 = 980.
    int rows = (n + columns - 1) / columns;
    float h = padding.y * 2 + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    eng::Vec2 size = rt->size();
    if (size.y != h) rt->SetSize({size.x, h});
  }
}
