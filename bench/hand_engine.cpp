/*
 * Moves circles past static boxes and reports what each one met in the order it happened. Boxes
 * are filed by index in the grid cells they reach; a step takes one circle at a time, gathers hits
 * from the cells along its path, compares them with the boxes it touched before, and sorts the
 * enters and exits before delivering them. The hit and event lists are shared by all sweeps, so a
 * listener must not call Step or add circles from a callback.
 */
#include "bench/hand_engine.h"

#include <algorithm>
#include <cmath>

namespace bench {

using eng::Vec2;
namespace sweep = eng::sweep;

HandEngine::HandEngine(const sweep::Box& area, float cell, HandListener* listener)
    : cell_(cell), listener_(listener), minX_(area.minX), minY_(area.minY) {
  // Rounded up to cover a part cell at the far edge: a width of 10 with cells of 4 gives 3
  // columns. The cell size must be above zero.
  columns_ = std::max(1, static_cast<int>(std::ceil((area.maxX - area.minX) / cell)));
  rows_ = std::max(1, static_cast<int>(std::ceil((area.maxY - area.minY) / cell)));
  cells_.resize(size_t(columns_) * size_t(rows_));
}

int HandEngine::Column(float x) const {
  // A coordinate outside the area counts as the border column, so the cell index stays in range.
  return std::clamp(static_cast<int>(std::floor((x - minX_) / cell_)), 0, columns_ - 1);
}

int HandEngine::Row(float y) const {
  return std::clamp(static_cast<int>(std::floor((y - minY_) / cell_)), 0, rows_ - 1);
}

void HandEngine::AddBox(Vec2 centre, Vec2 half) {
  const int id = static_cast<int>(boxes_.size());
  Box b;
  b.bounds = {centre.x - half.x, centre.y - half.y, centre.x + half.x, centre.y + half.y};
  boxes_.push_back(b);
  // In every cell its bounds reach, edges included.
  for (int y = Row(b.bounds.minY); y <= Row(b.bounds.maxY); ++y)
    for (int x = Column(b.bounds.minX); x <= Column(b.bounds.maxX); ++x) cells_[size_t(y) * columns_ + x].push_back(id);
}

int HandEngine::AddCircle(Vec2 at, Vec2 velocity, float radius) {
  Circle c;
  c.at = at;
  c.velocity = velocity;
  c.radius = radius;
  circles_.push_back(c);
  return static_cast<int>(circles_.size()) - 1;
}

// The touching list is kept, so the next step sends the exits for boxes left behind by the jump.
void HandEngine::Place(int circle, Vec2 at) { circles_[size_t(circle)].at = at; }

void HandEngine::Step(float dt) {
  for (size_t i = 0; i < circles_.size(); ++i) {
    Circle& c = circles_[i];
    const Vec2 from = c.at;
    c.at += c.velocity * dt;
    Sweep(c, static_cast<int>(i), from, c.at);
  }
}

void HandEngine::Sweep(Circle& c, int index, Vec2 from, Vec2 to) {
  const float r = c.radius;
  const sweep::Box way{std::min(from.x, to.x) - r, std::min(from.y, to.y) - r, std::max(from.x, to.x) + r,
                       std::max(from.y, to.y) + r};
  hits_.clear();
  ++stamp_;
  for (int y = Row(way.minY); y <= Row(way.maxY); ++y)
    for (int x = Column(way.minX); x <= Column(way.maxX); ++x)
      for (int id : cells_[size_t(y) * columns_ + x]) {
        Box& b = boxes_[size_t(id)];
        // A box can lie in several cells; the stamp admits it once a sweep, or its events would be
        // sent twice.
        if (b.stamp == stamp_) continue;
        b.stamp = stamp_;
        const sweep::Box& o = b.bounds;
        if (o.minX > way.maxX || o.maxX < way.minX || o.minY > way.maxY || o.maxY < way.minY) continue;
        const bool atEnd = sweep::CircleTouchesBox(to, r, o);
        const sweep::Span span = sweep::CircleBox(from, to, r, o);
        // Touching at the end counts even when the span test finds no hit; the enter is then put
        // at 1, the end of the step.
        if (atEnd)
          hits_.push_back({id, span.hit ? span.tIn : 1.f, 1.f, true});
        else if (span.hit)
          hits_.push_back({id, span.tIn, span.tOut, false});
      }
  // The enters and exits against what it touched after the last step.
  auto hitOf = [&](int box) -> const Hit* {
    for (const Hit& h : hits_)
      if (h.box == box) return &h;
    return nullptr;
  };
  auto wasTouching = [&](int box) { return std::find(c.touching.begin(), c.touching.end(), box) != c.touching.end(); };
  events_.clear();
  for (int box : c.touching) {
    const Hit* h = hitOf(box);
    // Touched before but not met on this path, so the exit comes at the very start.
    if (!h)
      events_.push_back({0.f, 0, box});
    else if (!h->atEnd)
      events_.push_back({h->tOut, 0, box});
  }
  for (const Hit& h : hits_) {
    if (wasTouching(h.box)) continue;
    events_.push_back({h.tIn, 1, h.box});
    // A graze with tIn and tOut both 0.5 gives its exit rank 2, after its own enter at rank 1;
    // rank 0 would sort it first.
    if (!h.atEnd) events_.push_back({h.tOut, h.tOut > h.tIn ? 0 : 2, h.box});
  }
  // A handful: sorted in place (no buffer), keeping the order found among equals.
  for (size_t i = 1; i < events_.size(); ++i)
    for (size_t j = i; j > 0 && (events_[j].t < events_[j - 1].t ||
                                 (events_[j].t == events_[j - 1].t && events_[j].rank < events_[j - 1].rank));
         --j)
      std::swap(events_[j], events_[j - 1]);
  for (const Event& e : events_) {
    if (e.rank == 1)
      listener_->OnEnter(index, e.box);
    else
      listener_->OnExit(index, e.box);
  }
  // Replaced only after the comparison above has used it; the next step compares against this
  // list.
  c.touching.clear();
  for (const Hit& h : hits_)
    if (h.atEnd) c.touching.push_back(h.box);
}

}  // namespace bench
