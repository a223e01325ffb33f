#pragma once
// Small components the screens carry: a page-snapping horizontal scroller, a scrolling background,
// the flying coin, a step-rotating loading image, a typing text, a pulsing-and-tilting button, two
// spinners and a one-way scaler.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/scene.h"
#include "platform/tween/tween.h"
#include "platform/ui/event_system.h"

namespace eng {
class ScrollRect;
class Text;
}  // namespace eng

// Snaps a horizontal scroll rectangle to its pages: a drag of more than 70 reference pixels turns
// the page, a shorter one glides back.
class ScrollPageTool : public eng::Component, public eng::IBeginDragHandler, public eng::IEndDragHandler {
  ENG_COMPONENT(ScrollPageTool)

 public:
  static constexpr float kTurnDistance = 70.f;  // reference pixels

  float scrollSpeed = 8.f;
  eng::Ref<eng::GameObject> uUIGrid;       // its children are the pages
  eng::Ref<eng::GameObject> m_Parent_Obj;  // the screen that owns the pager
  // Told the new page after ToLeft/ToRight changed it (the arsenal shows its page dots).
  std::function<void(int page)> onPageChanged;

  eng::Ref<eng::ScrollRect> scrollRect;
  std::vector<eng::Ref<eng::GameObject>> items;
  int pageCount = 0;
  std::vector<float> pageArray;
  int currentPage = 0;
  float targetPagePosition = 0;
  bool isDrag = false;
  float startMouse_x = 0, endMouse_x = 0;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnBeginDrag(eng::PointerEventData& e) override;
  void OnEndDrag(eng::PointerEventData& e) override;

  // Collects the pages again (after the grid's children changed).
  void RefreshPages();
  int GetCurrentPageIndex() const { return currentPage; }
  void SetCurrentPageIndex(int index);
  int GetTotalPages() const { return pageCount; }
  void ToLeft();
  void ToRight();
  // The drag's end as the pager judges it, from two pointer x positions in screen pixels.
  void OnDragDistance(float startX, float endX);
};

// An endless scrolling background of three pieces side by side (and above each other).
class BG_Anim : public eng::Component {
  ENG_COMPONENT(BG_Anim)

 public:
  std::vector<eng::Ref<eng::GameObject>> map;
  float speed_X = 0, speed_Y = 0;
  float endsenceX = 0, endsenceY = 0;  // the size of one piece (local units)

  void Update() override;
};

// A coin flying from where gold was won to the wallet bar; removed 0.9 s of physics time later.
class Gold_Anim : public eng::Component {
  ENG_COMPONENT(Gold_Anim)

 public:
  float time = 0.5f;
  float startMove_Y = 25.f;  // reference pixels
  float animTime = 0;
  bool isAnim = false;

  // World positions (for an interface coin, screen pixels).
  void OnGoldAnimInit(eng::Vec3 startPos, eng::Vec3 endPos);
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  eng::Sequence seq_;
};

// A spinner that turns in steps: 45 degrees clockwise every half second.
class LoadingImg_Anim : public eng::Component {
  ENG_COMPONENT(LoadingImg_Anim)

 public:
  float angle = 45.f;
  float intervalTime = 0.5f;
  float time = 0;
  bool isStart = false;

  void OnEnable() override;
  void Update() override;
};

// Types its text out: the first few characters, then one more at a time, and starts over.
class LoadText_Anim : public eng::Component {
  ENG_COMPONENT(LoadText_Anim)

 public:
  float speed = 0.2f;
  int startShowCharNum = 7;
  float perCharSpeed = 1.f;
  eng::Ref<eng::Text> uiText;
  std::string words;
  float time = 0;
  bool isPrint = false;

  void Start() override;
  void Update() override;
  void Restart();
  // The first `count` characters (code points) of `text`, never more than all of them.
  static std::string Prefix(const std::string& text, int count);
};

// A pulse and a tilt, back and forth forever while playing; paused it rests at scale 1, upright.
class RotateAndScale_Anim : public eng::Component {
  ENG_COMPONENT(RotateAndScale_Anim)

 public:
  float scale = 1.2f;

  void Start() override;
  void OnDestroy() override;
  void OnPlay();
  void OnPause();
  bool IsPlaying() const { return s.IsPlaying(); }

  eng::Sequence s;

 private:
  void Build();
};

// A steady spinner, `speed` degrees per second about the axis out of the screen.
class Rotation_Anim : public eng::Component {
  ENG_COMPONENT(Rotation_Anim)

 public:
  float speed = 0;
  float angle = 0;
  bool isStart = false;

  void OnEnable() override;
  void Update() override;
};

// Scales from startScale to endScale at scaleSpeed per second, then stops (unless it loops).
class Scale_Anim : public eng::Component {
  ENG_COMPONENT(Scale_Anim)

 public:
  float startScale = 1, endScale = 1, scaleSpeed = 1;
  bool isLoop = false;
  float curScale = 1;
  bool isStart = false;

  void Init();
  void Update() override;
};

// A turntable: 100 degrees per second about the vertical axis.
class Rotate : public eng::Component {
  ENG_COMPONENT(Rotate)

 public:
  eng::Vec3 angle{};

  void Start() override;
  void Update() override;
};
