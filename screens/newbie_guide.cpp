/*
 * Runs the tutorial overlay as a small state machine that Update steps each frame.
 * OnGetCurStepTerm loads a step and leaves isNewbie false, so the code polls until one of the
 * step's screens is current and its targets are visible. The coroutine IOnShowUIStep then sets
 * isNewbie and reveals the overlay in timed stages, with isCreateAnim holding off the press test
 * until the hand starts. A press that begins on the target and is released leads to
 * OnGetNextStepTerm, which advances the saved step, hides the overlay and loads again. When no
 * step can be loaded, isClose makes FixedUpdate close the overlay.
 */
#include "screens/newbie_guide.h"

#include <algorithm>

#include "config/static_data.h"
#include "config/game_config.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/hollow_out_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_text.h"
#include "platform/window/screen.h"
#include "progress/user_data.h"
#include "screens/achievements_screen.h"
#include "screens/main_screen.h"
#include "ui/ui_helpers.h"
#include "ui/ui_manager.h"
#include "weapons/weapon_controller.h"

using eng::GameObject;
using eng::Vec2;
using eng::Vec3;
namespace {

// The showing sequence: dim at once, then the frame, its place, the hole, the hand (1.1 s in all).
constexpr double kDimTime = 0.5, kFrameTime = 0.4, kPlaceTime = 0.1, kHoleTime = 0.1;
// The outer frame is this much wider and taller than the highlight (reference pixels).
constexpr float kOuterMargin = 60.f;
// The hint box keeps this far from the outer frame, and clear of the wallet bar along the top.
constexpr float kInfoGap = 30.f, kInfoTopMargin = 200.f;

// The two numbers of a pair from the file (missing numbers read as 0).
Vec2 Pair(const std::vector<double>& v) {
  return {v.size() > 0 ? static_cast<float>(v[0]) : 0.f, v.size() > 1 ? static_cast<float>(v[1]) : 0.f};
}

eng::RectTransform* RectOf(const GameObject* o) { return o ? o->GetComponent<eng::RectTransform>() : nullptr; }

// A frame's size; a size of 0 or below leaves no frame and no hole.
void SetSize(const eng::Ref<GameObject>& o, Vec2 size) {
  if (auto* rt = RectOf(o.get())) rt->SetSizeDelta({std::max(size.x, 0.f), std::max(size.y, 0.f)});
}

}  // namespace

void NewbieGuide::EnableForThisRun(bool on) { UIManager::isOpenNewbieGuideThisRun = on; }

// ------------------------------------------------------------------------------------------- life

void NewbieGuide::Start() {
  instance = this;
  // All parts are hidden whatever state the scene left them in, so nothing of the overlay shows
  // until a step starts.
  ui::Show(m_HollowOutMask_Obj, false);
  ui::Show(m_Hand_Obj, false);
  ui::Show(m_TargetMash_Obj, false);
  ui::Show(m_PromptTargetMash_Obj, false);
  ui::Show(m_Info_Obj, false);
  isTarget = false;
  anim = eng::Sequence{};
  // Stays true when the load below finds no step, which keeps IsShowCurNewbieGuideStep from
  // starting one with empty data; a successful load clears it.
  isNewbie = true;
  OnGetCurStepTerm();
}

void NewbieGuide::OnDestroy() {
  // The hand's loop repeats without end and its callbacks hold this object's pointer, so it must
  // not outlive the overlay.
  anim.Kill();
  if (instance == this) instance = nullptr;
}

void NewbieGuide::Update() {
  // The two calls take turns: the first acts only while isNewbie is false, the second only while
  // it is true and the reveal has finished.
  IsShowCurNewbieGuideStep();
  OnClickUI();
}

void NewbieGuide::FixedUpdate() {
  // The flag can be raised from within Start or the press test; closing here keeps the overlay
  // from being closed in the middle of those calls.
  if (isClose) UIManager::CloseUI(gameObject());
}

// ------------------------------------------------------------------------------------------ steps

void NewbieGuide::OnGetCurStepTerm() {
  curStep = UserData::GetNewbieGuideCurStep();
  UIManager* manager = UIManager::Instance();
  const int steps = static_cast<int>(ConfigTables::newbieConfig.newbieGuide.size());
  // Step numbers count from 0: with 12 entries in the table, step 11 is still played and step 12
  // or above ends the tutorial.
  if (curStep >= steps) {
    if (manager) manager->isNewbie = false;
    isClose = true;
    return;
  }
  const NewbieGuideData* d = ConfigTables::GetNewbieGuideData(curStep);
  if (!d) {
    // The file skips this number: the tutorial cannot go on, and stays out of the way.
    eng::Log::Write("Tutorial: no step " + std::to_string(curStep) + " in " + StaticData::NewbieGuideUrl +
                    "; the tutorial is left closed");
    if (manager) manager->isNewbie = false;
    isClose = true;
    return;
  }
  // This is the manager's flag, not the overlay's own isNewbie. It is true while a step is loaded
  // and goes false on both early ways out above.
  if (manager) manager->isNewbie = true;
  guideType = d->guideType;
  restoreStep = d->restoreStep;
  uiIDs = d->uiIds;
  targetType = d->targetType;
  targetNames = d->targetNames;
  targetOffset = Pair(d->targetOffset);
  targetScale = Pair(d->targetScale);
  // A wrong count is only logged and the step goes on: a lone 120 becomes (120, 0), and a third
  // number is ignored.
  for (const auto& [name, pair] :
       {std::pair{"targetOffset", &d->targetOffset}, std::pair{"targetScale", &d->targetScale}})
    if (pair->size() != 2)
      eng::Log::Write("Tutorial step " + std::to_string(curStep) + ": " + name + " wants two numbers, has " +
                      std::to_string(pair->size()) + " (missing ones read as 0)");
  infoText = d->infoText;
  infoPos = static_cast<float>(d->infoPos);
  animType = d->animType;
  animAngle = static_cast<float>(d->animAngle);
  UserData::SetNewbieGuideRestoreStep(restoreStep);
  // Puts the overlay into its waiting state: with isNewbie false, the next Update starts to look
  // for the step's screen.
  isFinish = false;
  isMeet = false;
  isNewbie = false;
}

bool NewbieGuide::IsShowCurNewbieGuideStep() {
  if (isNewbie) return false;
  const ScreenId cur = UIManager::CurUIID();
  // A step may list several screens, and the first that matches the current one starts it. When a
  // target is still hidden nothing is changed, so the same test simply runs again next frame.
  for (int id : uiIDs) {
    if (id != static_cast<int>(cur)) continue;
    // A control that is not on view yet (the HUD before play begins) cannot be pressed: wait for it.
    if (!IsTargetShown(cur)) return false;
    // Fixed before the coroutine starts, because FindTargets resolves the relative paths below
    // this screen.
    uiID = cur;
    StartCoroutine(IOnShowUIStep());
    if (uiID == ScreenId::UI_AchievePrompt && AchievementPrompt::instance) AchievementPrompt::instance->IsStart_False();
    return true;
  }
  return false;
}

eng::Co NewbieGuide::IOnShowUIStep() {
  // isNewbie stops Update from starting the step a second time; isCreateAnim makes OnClickUI
  // ignore presses until the hand is up.
  isNewbie = true;
  isCreateAnim = true;
  gameObject()->SetAsLastSibling();
  // Dropping the mask's target lets the dimming begin without the hole of the step before.
  if (outMask) outMask->SetTarget(nullptr);
  ui::Show(m_HollowOutMask_Obj, true);
  // Only the objects are looked up here. Their positions are read by OnTargetPos 0.9 s later, so a
  // control that slides in meanwhile is framed where it has come to rest.
  FindTargets();
  co_await eng::Wait(kDimTime);

  targetObj = m_TargetMash_Obj;
  SetSize(targetObj, targetScale);
  // OnTargetPos does nothing until this is set.
  isTarget = true;
  co_await eng::Wait(kFrameTime);

  OnTargetPos();
  co_await eng::Wait(kPlaceTime);

  // One positive side is enough for the outer frame: a highlight of 200 by 0 gets a frame of 260
  // by 60, while 0 by 0 gets none.
  if (targetScale.x > 0 || targetScale.y > 0) {
    SetSize(m_PromptTargetMash_Obj, targetScale + Vec2{kOuterMargin, kOuterMargin});
    ui::Show(m_PromptTargetMash_Obj, true);
  }
  // The hole opens only after the frame has its size and place, or it would appear at the old spot
  // first. ShowInfo also reads the frame's position, so it too has to come after OnTargetPos.
  if (outMask) outMask->SetTarget(RectOf(targetObj.get()));
  ui::Show(targetObj, true);
  ShowInfo();
  co_await eng::Wait(kHoleTime);

  // The hand starts from animStartPos, which OnTargetPos has stored by now; after this the press
  // test is let in.
  OnHandAnim();
  isCreateAnim = false;
}

GameObject* NewbieGuide::FindTarget(ScreenId id, const std::string& path) {
  if (path.empty()) return nullptr;
  if (path.front() == '/') {
    eng::Scene* scene = eng::Scene::Current();
    // The leading slash is cut off, so "/GameRoot/Player" is looked up as "GameRoot/Player".
    return scene ? scene->FindByPath(std::string_view(path).substr(1)) : nullptr;
  }
  GameObject* screen = UIManager::GetUi(id);
  return screen ? screen->Find(path) : nullptr;
}

// Fills the list in path order, leaving out empty paths, paths that lead nowhere and repeats of an
// object. Index 1, the end of the drag, is therefore the second distinct object found, not always
// the second path.
void NewbieGuide::FindTargets() {
  targetObj_List.clear();
  for (const std::string& path : targetNames) {
    if (path.empty()) continue;
    GameObject* o = FindTarget(uiID, path);
    if (!o) {
      eng::Log::Write("Tutorial step " + std::to_string(curStep) + ": nothing at \"" + path + "\"");
      continue;
    }
    bool seen = std::any_of(targetObj_List.begin(), targetObj_List.end(),
                            [o](const eng::Ref<GameObject>& r) { return r.get() == o; });
    if (!seen) targetObj_List.emplace_back(o);
  }
}

// Only an object that exists but is inactive holds the step back. A path that finds nothing does
// not, so a wrong name cannot stall the tutorial here; FindTargets logs it once the step starts.
bool NewbieGuide::IsTargetShown(ScreenId id) const {
  for (const std::string& path : targetNames) {
    GameObject* o = FindTarget(id, path);
    // The overlay's own markers show with the step; they do not hold it back.
    if (o && !o->activeInHierarchy() && !o->IsChildOf(gameObject())) return false;
  }
  return true;
}

Vec3 NewbieGuide::TargetPoint(const GameObject* target) {
  if (!target) return {};
  if (RectOf(target)) {
    Vec3 c = ui::CenterOf(target);
    return {c.x, c.y, 0};
  }
  Vec3 p = ui::WorldToUI(target->transform().position());
  return {p.x, p.y, 0};
}

void NewbieGuide::OnTargetPos() {
  if (!isTarget) return;
  // The offset is in reference pixels while positions are in screen pixels: on a screen twice the
  // reference width, an x offset of 30 moves the frames by 60.
  const float sx = eng::Screen::width() / eng::Canvas::kReferenceWidth;
  const float sy = eng::Screen::height() / eng::Canvas::kReferenceHeight;
  // Both frames get the same middle, so the outer one, 60 larger, stands out by 30 on each side.
  GameObject* frames[] = {m_PromptTargetMash_Obj.get(), m_TargetMash_Obj.get()};
  GameObject* first = targetObj_List.empty() ? nullptr : targetObj_List[0].get();
  if (!first) {
    // Nothing to stand over: the offset alone places the frames, in reference pixels from the
    // middle of the overlay.
    for (GameObject* f : frames)
      if (f) f->transform().SetLocalPosition({targetOffset.x, targetOffset.y, 0});
    return;
  }
  const Vec3 p = TargetPoint(first);
  const Vec3 at{p.x + targetOffset.x * sx, p.y + targetOffset.y * sy, 0};
  for (GameObject* f : frames)
    if (f) f->transform().SetPosition(at);
  // The hand points at the targets themselves; the offset moves only the frames.
  animStartPos = p;
  if (targetObj_List.size() > 1 && targetObj_List[1]) animEndPos = TargetPoint(targetObj_List[1].get());
}

std::string NewbieGuide::InfoTextOf() const {
  if (infoText.empty()) return {};
  // The aiming step (the drag animation) says how the equipped weapon fires: its own text is for
  // a weapon that fires when let go.
  if (animType == 1)
    if (const WeaponData* w = ConfigTables::GetWeaponData(UserData::GetRecentWeapon())) {
      // The step's own text is handed over as the fallback for both aiming keys. Other styles, and
      // a weapon missing from the table, use the step's text directly.
      AimingStyle style = WeaponController::AimStyle(static_cast<WeaponType>(w->weaponType));
      if (style == AimingStyle::HoldToFire) return ui::Txt("txt_guide_aim_hold", ui::Txt(infoText, ""));
      if (style == AimingStyle::ReleaseAtTarget) return ui::Txt("txt_guide_aim_target", ui::Txt(infoText, ""));
    }
  return ui::Txt(infoText, "");
}

void NewbieGuide::ShowInfo() {
  GameObject* box = m_Info_Obj.get();
  const std::string text = InfoTextOf();
  if (!box || text.empty()) {
    ui::Show(box, false);
    return;
  }
  if (m_Info_Text) m_Info_Text->text = text;
  // Above the highlight where there is room, else below it; infoPos, when set, is the box's height
  // above the highlight's middle (negative: below), in reference pixels.
  const GameObject* frame = m_TargetMash_Obj.get();
  const eng::RectTransform* boxRect = RectOf(box);
  const float scale = eng::Canvas::scaleFactor();
  const Vec3 middle = frame ? frame->transform().position() : Vec3{};
  const float boxHalf = boxRect ? boxRect->size().y * 0.5f : 0.f;
  // With a highlight 200 high and a box 160 high, the rise is 100 + 30 + 30 + 80 = 240. The box's
  // lower edge is then 160 above the middle, 30 clear of the outer frame's edge at 130. Its top is
  // at 320; if that comes within 200 of the reference height, the rise becomes -240 and the box
  // goes below.
  float rise = infoPos;
  if (rise == 0) {
    rise = targetScale.y * 0.5f + kOuterMargin * 0.5f + kInfoGap + boxHalf;
    const float top = (middle.y / scale) + rise + boxHalf;
    if (top > eng::Canvas::kReferenceHeight - kInfoTopMargin) rise = -rise;
  }
  // The box is centred across the screen whatever the target's x; the rise is scaled from
  // reference to screen pixels.
  box->transform().SetPosition({eng::Screen::width() * 0.5f, middle.y + rise * scale, 0});
  ui::Show(box, true);
}

// ------------------------------------------------------------------------------------------- hand

void NewbieGuide::SetHandPicture(int index) {
  MainScreen* m = MainScreen::instance;
  GameObject* picture = ui::Child(m_Hand_Obj, kHandPicture);
  if (!m || !picture || index < 0 || index >= static_cast<int>(m->m_HandAnim_Sprites.size())) return;
  ui::SetSprite(picture, m->m_HandAnim_Sprites[index]);
}

void NewbieGuide::OnHandAnim() {
  if (animType != 0 && animType != 1) return;
  GameObject* hand = m_Hand_Obj.get();
  if (!hand) return;
  // Ends any earlier loop and hides the hand, so two loops never move it at once.
  KillAnim();
  // One hand points at a time: the play field's own aiming hint gives way to the tutorial's.
  if (MainScreen::instance) MainScreen::instance->OnKillPromptAnim();
  hand->transform().SetEulerAngles({0, 0, animAngle});
  hand->transform().SetPosition(animStartPos);
  SetHandPicture(0);
  ui::Show(hand, true);
  auto press = [this] { SetHandPicture(1); };
  auto raise = [this] { SetHandPicture(0); };
  anim = eng::Tweens::Sequence();
  if (animType == 0) {
    // A tap round lasts 0.6 s, with the hand pressed from 0.2 to 0.4.
    anim.AppendInterval(0.2f).AppendCallback(press).AppendInterval(0.2f).AppendCallback(raise).AppendInterval(0.2f);
  } else {
    // A drag round lasts 2.1 s. The hand presses at 0.2, travels from 0.3 to 1.8 and lifts at 1.9,
    // so it stays pressed for the whole way.
    anim.AppendInterval(0.2f)
        .AppendCallback(press)
        .AppendInterval(0.1f)
        .Append(eng::Tweens::DOMove(hand->transform(), animEndPos, 1.5f))
        .AppendInterval(0.1f)
        .AppendCallback(raise)
        .AppendInterval(0.2f);
  }
  // Restart begins each round from the first target again instead of moving back; the link ties
  // the loop to the overlay object's life.
  anim.SetLoops(-1, eng::LoopType::Restart).SetLink(*gameObject());
}

void NewbieGuide::KillAnim() {
  GameObject* hand = m_Hand_Obj.get();
  if (hand) {
    eng::Tweens::Kill(&hand->transform());
    if (GameObject* picture = ui::Child(hand, kHandPicture)) eng::Tweens::Kill(&picture->transform());
  }
  anim.Kill();
  if (ui::IsShown(hand)) ui::Show(hand, false);
}

// ------------------------------------------------------------------------------------------ press

std::string NewbieGuide::TargetName() const {
  if (targetNames.empty()) return {};
  const std::string& first = targetNames[0];
  // "m_Play_UI_Obj/m_OpenArsenal_Btn" gives "m_OpenArsenal_Btn"; a path without a slash is the
  // name itself.
  const size_t slash = first.find_last_of('/');
  return slash == std::string::npos ? first : first.substr(slash + 1);
}

void NewbieGuide::OnClickUI() {
  if (isCreateAnim || isFinish || !isNewbie) return;
  if (eng::Input::GetMouseButtonDown(0)) {
    isMeet = false;
    const Vec2 at = eng::Input::touchCount() > 0 ? eng::Input::GetTouch(0).position : Vec2{};
    const std::string name = TargetName();
    const std::vector<eng::RaycastResult> hits = eng::EventSystem::RaycastAll(at);
    if (!hits.empty()) {
      // Only the first hit counts and it is compared by name, so another element lying over the
      // target makes the press miss.
      isMeet = !name.empty() && hits[0].gameObject && hits[0].gameObject->name() == name;
    } else if (!targetObj_List.empty() && targetObj_List[0] && !RectOf(targetObj_List[0].get())) {
      // Nothing of the interface under the finger, and the target lives in the world: its collider.
      if (eng::Scene* scene = gameObject()->scene()) {
        const Vec3 world = ui::UIToWorld({at.x, at.y, 0});
        // Here any collider under the point may match, so other world objects overlapping the
        // target do not block it.
        for (eng::Collider2D* c : scene->physics().OverlapPointAll(world.xy()))
          if (c && c->gameObject() && c->gameObject()->name() == name) isMeet = true;
      }
    }
  }
  // Only the start of the press is tested: a finger that slides off the target before release
  // still completes the step.
  if (eng::Input::GetMouseButtonUp(0) && isMeet) {
    isMeet = false;
    OnGetNextStepTerm();
  }
}

void NewbieGuide::OnGetNextStepTerm() {
  if (isFinish) return;
  isFinish = true;
  // The saved number must advance before OnGetCurStepTerm, which reads it back to choose the step
  // to load.
  UserData::NextNewbieGuideCurStep();
  KillAnim();
  HideAll();
  OnGetCurStepTerm();
}

// The hand is not among these because KillAnim hides it.
void NewbieGuide::HideAll() {
  ui::Show(m_TargetMash_Obj, false);
  ui::Show(m_PromptTargetMash_Obj, false);
  ui::Show(m_HollowOutMask_Obj, false);
  ui::Show(m_Info_Obj, false);
}
