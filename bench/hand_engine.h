#pragma once
// A plain engine written for the benchmark field alone, the yardstick the game's physics step is held
// to: static boxes on a uniform grid, moving circles integrated by their velocity, each circle swept
// from where it stood to where it stands with the game's own exact test (sweep::CircleBox), a list
// per circle of the boxes it touches, the enters and exits of a step ordered by when they happened
// (an exit before an enter at the same moment, as the game orders them), and one virtual call per
// event. It has no scene, no components, no layers and no other shapes: what is left is the work any
// engine must do for this field, and nothing the game's step may skip.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/sweep.h"

namespace bench {

class HandListener {
 public:
  virtual ~HandListener() = default;
  virtual void OnEnter(int circle, int box) = 0;
  virtual void OnExit(int circle, int box) = 0;
};

class HandEngine {
 public:
  // The grid covers `area` with square cells of side `cell` (world units); boxes lie inside it.
  HandEngine(const eng::sweep::Box& area, float cell, HandListener* listener);
  void AddBox(eng::Vec2 centre, eng::Vec2 half);
  int AddCircle(eng::Vec2 at, eng::Vec2 velocity, float radius);
  // Moves every circle by its velocity, sweeps it and delivers what it met.
  void Step(float dt);
  // Puts a circle somewhere else; the next step sweeps it from there (the benchmark's wrap at the
  // field's edge is a jump, not a way through the field).
  void Place(int circle, eng::Vec2 at);
  eng::Vec2 Position(int circle) const { return circles_[size_t(circle)].at; }
  int Circles() const { return static_cast<int>(circles_.size()); }

 private:
  struct Box {
    eng::sweep::Box bounds;
    uint32_t stamp = 0;
  };
  struct Circle {
    eng::Vec2 at, velocity;
    float radius = 0;
    std::vector<int> touching;  // the boxes it touched at the end of the last step
  };
  struct Hit {
    int box;
    float tIn, tOut;
    bool atEnd;
  };
  struct Event {
    float t;
    int rank;  // at the same moment: 0 an exit, 1 an enter, 2 the exit of a box only grazed
    int box;
  };
  // The cell column or row of a coordinate, held to the grid.
  int Column(float x) const;
  int Row(float y) const;
  void Sweep(Circle& c, int index, eng::Vec2 from, eng::Vec2 to);

  float cell_;
  HandListener* listener_;
  float minX_ = 0, minY_ = 0;
  int columns_ = 0, rows_ = 0;
  std::vector<Box> boxes_;
  std::vector<std::vector<int>> cells_;
  std::vector<Circle> circles_;
  std::vector<Hit> hits_;
  std::vector<Event> events_;
  uint32_t stamp_ = 0;
};

}  // namespace bench
