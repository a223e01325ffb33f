/*
 * Holds small independent animation components, most of which advance their own state in Update by
 * the frame time and write it to their transform, text or scroll position. The pager only moves a
 * target position when a drag or call turns the page, and its Update eases the scroller towards
 * it. The flying coin and the pulsing button run on tween sequences instead, which are linked to
 * their object and killed in OnDestroy. Several components wait for a flag set in Start, OnEnable
 * or an explicit Init call before they move.
 */
#include "ui/widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_text.h"

using eng::GameObject;
using eng::Vec3;

// ------------------------------------------------------------------------------------ ScrollPageTool

void ScrollPageTool::Awake() { scrollRect = GetComponent<eng::ScrollRect>(); }

void ScrollPageTool::Start() { RefreshPages(); }

void ScrollPageTool::RefreshPages() {
  // The lists are rebuilt from nothing, so repeated calls don't collect a page twice; without a
  // grid the pager has zero pages.
  items.clear();
  if (uUIGrid)
    for (int i = 0; i < uUIGrid->childCount(); ++i) items.emplace_back(uUIGrid->GetChild(i));
  pageCount = static_cast<int>(items.size());
  pageArray.assign(pageCount, 0.f);
  // Spreads the pages evenly over the normalized scroll range: 4 pages give 0, 0.333, 0.667 and 1.
  // A single page sits at 0, which avoids dividing by zero.
  for (int i = 0; i < pageCount; ++i) pageArray[i] = pageCount > 1 ? static_cast<float>(i) / (pageCount - 1) : 0.f;
  // Keeps the current page if it still exists, otherwise takes the last one. The inner max stops
  // the upper bound from becoming -1 when there are no pages.
  currentPage = std::clamp(currentPage, 0, std::max(0, pageCount - 1));
  targetPagePosition = pageCount > 0 ? pageArray[currentPage] : 0.f;
}

void ScrollPageTool::Update() {
  // While the finger drags, the scroll rectangle has the position to itself; easing here would
  // pull against it.
  if (isDrag || !scrollRect) return;
  float pos = scrollRect->horizontalNormalizedPosition();
  // Covers a share of the remaining distance each frame: at speed 8 and 1/60 s about 13 percent.
  // The cap at 1 makes a frame longer than 1/8 s land on the target instead of passing it.
  float f = std::min(1.f, scrollSpeed * eng::Time::deltaTime());
  scrollRect->SetHorizontalNormalizedPosition(pos + (targetPagePosition - pos) * f);
}

void ScrollPageTool::OnBeginDrag(eng::PointerEventData& e) {
  isDrag = true;
  startMouse_x = e.position.x;
}

void ScrollPageTool::OnEndDrag(eng::PointerEventData& e) { OnDragDistance(startMouse_x, e.position.x); }

void ScrollPageTool::OnDragDistance(float startX, float endX) {
  // Lets Update ease again, which also brings a swipe that was too short back to its page.
  isDrag = false;
  startMouse_x = startX;
  endMouse_x = endX;
  // Judged in reference pixels, so the same swipe turns the page in any window.
  float d = (endMouse_x - startMouse_x) / eng::Canvas::scaleFactor();
  if (std::fabs(d) > kTurnDistance) {
    if (d > 0)
      ToLeft();
    else
      ToRight();
  }
}

// Out-of-range indices are clamped. Unlike ToLeft and ToRight, this doesn't call onPageChanged, so
// the caller has to update its own display.
void ScrollPageTool::SetCurrentPageIndex(int index) {
  if (pageCount <= 0) return;
  currentPage = std::clamp(index, 0, pageCount - 1);
  targetPagePosition = pageArray[currentPage];
}

void ScrollPageTool::ToLeft() {
  if (currentPage <= 0) return;
  --currentPage;
  targetPagePosition = pageArray[currentPage];
  if (onPageChanged) onPageChanged(currentPage);
}

void ScrollPageTool::ToRight() {
  if (currentPage >= pageCount - 1) return;
  ++currentPage;
  targetPagePosition = pageArray[currentPage];
  if (onPageChanged) onPageChanged(currentPage);
}

// ------------------------------------------------------------------------------------------- BG_Anim

void BG_Anim::Update() {
  float dt = eng::Time::deltaTime();
  for (auto& piece : map) {
    if (!piece) continue;
    Vec3 p = piece->transform().localPosition();
    p.x -= speed_X * dt;
    p.y -= speed_Y * dt;
    // A piece that has moved one and a half sizes past the centre jumps three sizes ahead, to the
    // far end of the row. With size 10, -15.2 becomes 14.8, so the overshoot is kept and no gap
    // opens. A size of 0 turns wrapping off for that axis.
    if (endsenceX != 0 && p.x <= -1.5f * endsenceX) p.x += 3 * endsenceX;
    if (endsenceY != 0 && p.y <= -1.5f * endsenceY) p.y += 3 * endsenceY;
    p.z = 0;
    piece->transform().SetLocalPosition(p);
  }
}

// ------------------------------------------------------------------------------------------ Gold_Anim

void Gold_Anim::OnGoldAnimInit(Vec3 startPos, Vec3 endPos) {
  isAnim = false;
  // A coin that is launched again drops its earlier sequence, so two of them never move the same
  // transform.
  seq_.Kill();
  // Matches the sequence at its default: 0.2 + 0.2 + 0.5 s. The countdown doesn't read `time`, so
  // changing that field means changing this value too.
  animTime = 0.9f;
  eng::Transform& t = transform();
  t.SetLocalScale(0.f);
  t.SetPosition(startPos);
  seq_ = eng::Tweens::Sequence();
  // Moves sideways, then down by the same amount, then to the end position. The scale tween is
  // inserted at 0, so the coin grows during the first move.
  seq_.Append(eng::Tweens::DOLocalMoveX(t, startMove_Y, 0.2f).SetRelative().SetEase(eng::Ease::InOutQuad))
      .Append(eng::Tweens::DOLocalMoveY(t, -startMove_Y, 0.2f).SetRelative().SetEase(eng::Ease::InOutQuad))
      .Append(eng::Tweens::DOMove(t, endPos, time).SetEase(eng::Ease::InOutQuad))
      .Insert(0, eng::Tweens::DOScale(t, Vec3{1, 1, 1}, 0.2f).SetEase(eng::Ease::InQuad))
      .SetLink(*gameObject());
  isAnim = true;
}

void Gold_Anim::FixedUpdate() {
  if (!isAnim) return;
  animTime -= eng::Time::fixedDeltaTime();
  if (animTime < 0) {
    isAnim = false;
    GameObject::Destroy(gameObject());
  }
}

void Gold_Anim::OnDestroy() { seq_.Kill(); }

// ------------------------------------------------------------------------------------ LoadingImg_Anim

void LoadingImg_Anim::OnEnable() {
  time = 0;
  isStart = true;
}

void LoadingImg_Anim::Update() {
  if (!isStart) return;
  if (time >= intervalTime) {
    // Time beyond the interval is dropped rather than carried over, so a long frame still turns
    // only one step.
    time = 0;
    Vec3 e = transform().localEulerAngles();
    e.z -= angle;
    if (e.z <= -360.f) e.z += 360.f;
    transform().SetLocalEulerAngles(e);
  } else {
    time += eng::Time::deltaTime();
  }
}

// -------------------------------------------------------------------------------------- LoadText_Anim

std::string LoadText_Anim::Prefix(const std::string& text, int count) {
  if (count <= 0) return {};
  size_t i = 0;
  int n = 0;
  while (i < text.size() && n < count) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte gives the UTF-8 length: 0xE5 starts a 3-byte character. A stray continuation
    // byte counts as one character, so the loop always advances, and the min below stops a cut-off
    // sequence from running past the end.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    i = std::min(text.size(), i + len);
    ++n;
  }
  return text.substr(0, i);
}

void LoadText_Anim::Start() {
  if (!uiText) uiText = GetComponent<eng::Text>();
  // Keeps the full text aside, because Update overwrites the visible one with prefixes.
  words = uiText ? uiText->text : std::string();
  isPrint = true;
  Restart();
}

void LoadText_Anim::Restart() {
  time = 0;
  if (uiText) uiText->text = Prefix(words, startShowCharNum);
}

void LoadText_Anim::Update() {
  if (!isPrint || !uiText) return;
  // With the defaults, 7 characters show at first. Time runs at a fifth of real time, so another
  // is added about every 5 seconds.
  int count = startShowCharNum + static_cast<int>(perCharSpeed * time);
  std::string shown = Prefix(words, count);
  uiText->text = shown;
  time += eng::Time::deltaTime() * speed;
  if (shown == words) Restart();
}

// -------------------------------------------------------------------------------- RotateAndScale_Anim

void RotateAndScale_Anim::Build() {
  // Start, OnPlay and OnPause all call this, so the sequence exists whichever comes first, and an
  // active one isn't built twice.
  if (s.IsActive()) return;
  eng::Transform& t = transform();
  s = eng::Tweens::Sequence();
  s.Append(eng::Tweens::DOScale(t, scale, 0.5f).SetEase(eng::Ease::InOutQuad))
      .Join(eng::Tweens::DOLocalRotate(t, Vec3{0, 0, 40}, 0.5f).SetEase(eng::Ease::InOutQuad))
      .SetLoops(-1, eng::LoopType::Yoyo)
      .SetLink(*gameObject());
  // Left paused, so that only OnPlay sets it moving.
  s.Pause();
}

void RotateAndScale_Anim::Start() { Build(); }

void RotateAndScale_Anim::OnDestroy() { s.Kill(); }

void RotateAndScale_Anim::OnPause() {
  Build();
  s.Pause();
  // Pausing stops the sequence in mid-swing, so the resting pose has to be set by hand.
  transform().SetLocalEulerAngles({0, 0, 0});
  transform().SetLocalScale(1.f);
}

void RotateAndScale_Anim::OnPlay() {
  Build();
  s.Play();
}

// -------------------------------------------------------------------------------------- Rotation_Anim

void Rotation_Anim::OnEnable() {
  // Continues from the angle the object has now, so enabling it again causes no jump.
  angle = transform().localEulerAngles().z;
  isStart = true;
}

void Rotation_Anim::Update() {
  if (!isStart) return;
  angle += speed * eng::Time::deltaTime();
  // Keeps the angle small over long runs without a visible jump: 365 becomes 5 and -365 becomes
  // -5.
  if (angle >= 360.f || angle <= -360.f) angle = std::fmod(angle, 360.f);
  transform().SetLocalEulerAngles({0, 0, angle});
}

// ------------------------------------------------------------------------------------------ Scale_Anim

void Scale_Anim::Init() {
  isStart = false;
  curScale = startScale;
  transform().SetLocalScale(curScale);
  isStart = true;
}

void Scale_Anim::Update() {
  if (!isStart) return;
  float step = scaleSpeed * eng::Time::deltaTime();
  // The direction follows from the two ends, so scaleSpeed is given as a positive rate both for
  // growing and for shrinking.
  bool down = startScale > endScale;
  if (startScale == endScale) {
    // Nothing to approach; a looping one stays where it is.
  } else {
    curScale += down ? -step : step;
    transform().SetLocalScale(curScale);
  }
  // Equal ends count as reached at once, so a scaler that doesn't loop stops on its first frame.
  bool reached = down ? curScale <= endScale : curScale >= endScale;
  if (!reached) return;
  if (!isLoop) {
    curScale = endScale;
    transform().SetLocalScale(curScale);
    isStart = false;
  } else {
    // A looping scaler that arrived keeps running without changing the scale again.
    curScale = endScale;
    transform().SetLocalScale(curScale);
    // Equal ends select the branch above that leaves the scale alone. This overwrites the field,
    // so a later Init starts from the end scale.
    startScale = endScale;
  }
}

// ---------------------------------------------------------------------------------------------- Rotate

void Rotate::Start() { angle = transform().localEulerAngles(); }

void Rotate::Update() {
  angle.y += 100.f * eng::Time::deltaTime();
  // One subtraction is enough while a frame adds less than a full turn, which would take 3.6 s.
  if (angle.y >= 360.f) angle.y -= 360.f;
  transform().SetLocalEulerAngles(angle);
}
