/*
 * Runs the end of a level: records the result, advances the award weapon, pays the gold and leads
 * on. Init prepares the gold, the weapon bar and the challenge strip; Update then fills the bar
 * and, once it stops, brings up the weapon choice at 100 percent or the gold choice below it.
 * Claiming or giving up the weapon draws the next one and goes on to the gold. IOnAddGoldAnim
 * stores the gold and continues to the key chests or the next level. isDrawArawd marks the gold as
 * taken until the next Init, and videoClaimPending_ holds the choices back while a video may still
 * pay.
 */
#include "screens/zk_result.h"

#include <algorithm>
#include <cstdio>

#include "config/decimal_text.h"
#include "config/static_data.h"
#include "config/zk_config.h"
#include "game/zk_game.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_text.h"
#include "progress/user_data.h"
#include "screens/dialogs.h"
#include "screens/gold_flight.h"
#include "screens/video_badge.h"
#include "screens/zk_gold.h"
#include "screens/zk_main.h"
#include "services/game_advert.h"
#include "services/statistic_data.h"
#include "ui/ui_helpers.h"
#include "ui/ui_manager.h"

using eng::GameObject;
using eng::Vec3;
using services::GameAdvert;
using UIID = ZK_Config::UIID;

namespace {
StageCache* Stage() { return ZK_Config::Instance ? &ZK_Config::Instance->stageCache : nullptr; }

// A double as the gold operations take it: general format, up to 15 significant digits.
std::string GoldText(double v) {
  // An amount of 750 gives "750", but from 1e15 on the text has an exponent ("1e+15"), so whatever
  // reads it must accept that form.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}
}  // namespace

void ZK_Result::Awake() { instance = this; }

void ZK_Result::OnDestroy() {
  // Cleared only while it still points here: if another result screen has taken over instance,
  // destroying this one must not unset it.
  if (instance == this) instance = nullptr;
}

void ZK_Result::Start() {
  instance = this;
  ui::OnClick(m_Clam_Btn, [this] { OnClick_Clam_Btn(); });
  ui::OnClick(m_GlveUp_Btn, [this] { OnClick_GlveUp_Btn(); });
  ui::OnClick(m_DrawAward_Btn, [this] { OnClick_DrawAward_Btn(); });
  ui::OnClick(m_DoubleDraw_Btn, [this] { OnClick_DoubleDraw_Btn(); });
  ui::OnClick(m_OpenGift_Btn, [this] { OnClick_OpenGift_Btn(); });
  ui::OnClick(m_Next_Btn, [this] { OnClick_Next_Btn(); });
}

// ------------------------------------------------------------------------------------------ opening

void ZK_Result::Init(int type) {
  // Both guards start open for the new visit; left set, isDrawArawd would make the gold buttons
  // ignore taps.
  isDrawArawd = false;
  videoClaimPending_ = false;
  StageCache* sc = Stage();
  int fallen = sc ? sc->fallNums : 0;
  ZK_Config::SubMitAchive("level", 1);
  ZK_Config::SubMitAchive("destroyBlock", fallen);
  UserData::SetDestroyBlockSum(fallen);
  // Every finished level also fills the album by one quarter.
  ZK_Handbook::UnlockNextAlbumQuarter();
  isAnim = isDrawWeapon = false;
  ui::Show(m_Gold_Obj, false);
  ui::Show(m_Btn_List_0, false);
  ui::Show(m_Btn_List_1, false);
  ui::Show(m_Btn_List_2, false);
  if (auto* stats = StatisticData::instance)
    stats->OnStatistic_GameLevel(sc ? sc->stageid : UserData::GetRecentLevel());
  // A challenge pays by the number of blocks brought down, a normal level pays its stage's gold,
  // or "0" without a stage cache. This must be settled before OnAwardWeaponProgress_Init, which
  // may print award_gold.
  if (UserData::IsRecentMode(UserData::kModeChallenge))
    award_gold = ZK_Config::GetChanllgeGold(fallen);
  else
    award_gold = sc ? sc->gold : std::string("0");
  // Text that does not parse counts as 0, here and again at the payout, so the label and the
  // stored amount agree. Gold of 250 shows 250 on the plain button and 750 on the other.
  double gold = DecimalText::Parse(award_gold).value_or(0);
  ui::SetText(ui::Child(m_DrawAward_Btn, kCollectAmount), ZK_Config::OnNumConversions(award_gold, 2));
  ui::SetText(ui::Child(m_DoubleDraw_Btn, kCollectAmount), ZK_Config::OnNumConversions(gold * 3, 2));
  OnAwardWeaponProgress_Init();
  OnShow_ChallengeProgress_Init();
  StartCoroutine(IInit());
}

eng::Co ZK_Result::IInit() {
  // This wait runs beside the bar's animation and the button groups, so the advert and the rating
  // request can come up over either of them.
  co_await eng::Wait(1.5);
  GameAdvert::IsShowInterstitial(StaticData::AD_GameOverVar);
  if (!UserData::IsRate()) UIManager::OpenUI(UIID::UI_Rate, UIID::UI_Result);
}

// ------------------------------------------------------------------------------------- award weapon

void ZK_Result::ShowProgress(int percent) {
  if (m_AwardWeaponProgress_Img) m_AwardWeaponProgress_Img->fillAmount = percent * 0.01f;
  if (m_AwardWeaponProgress_Text) m_AwardWeaponProgress_Text->text = std::to_string(percent) + "%";
}

// Sets up the bar for the stored weapon id. An id already owned is replaced through
// RefreshAwardWeapon, which calls back here; that does not loop, because the draw takes only
// weapons not owned, or gives -1. A negative id means no weapon is on offer, and the gold amount
// takes the bar's place.
void ZK_Result::OnAwardWeaponProgress_Init() {
  int id = UserData::GetAwardWeaponID();
  if (id > 0 && UserData::IsHasWeapon(id)) {
    RefreshAwardWeapon();
    return;
  }
  if (id < 0) {
    isDrawWeapon = false;
    ui::Show(m_Gold_Obj, true);
    ui::SetText(ui::Child(m_Gold_Obj, kGoldAmount), ZK_Config::OnNumConversions(award_gold, 2));
    ui::Show(m_AwardWeaponProgress_Obj, false);
    curAwardWeaponProgress = endAwardWeaponProgress = 0;
  } else {
    ui::Show(m_AwardWeaponProgress_Obj, true);
    ui::Show(m_AwardWeaponProgress_Anim_obj, false);
    // The picture is loaded only when the weapon changes. The outline, the mask and the fill share
    // it; a weapon without data leaves all three with no picture.
    if (id != awardWeaponID) {
      awardWeaponID = id;
      std::shared_ptr<eng::Sprite> pic;
      if (const WeaponData* w = ZK_Config::GetWeaponData(id)) pic = ZK_Config::LoadSprite(w->sprite);
      for (eng::Image* img : {m_Stroke_Img.get(), m_AwardWeaponProgress_Mask.get(), m_AwardWeaponProgress_Img.get()})
        if (img) img->sprite = pic;
    }
    curAwardWeaponProgress = UserData::GetAwardWeaponProgress();
    ShowProgress(curAwardWeaponProgress);
    // Stays 0 in a challenge or when the level has no data; the bar then stands still and the next
    // Update goes straight to the buttons.
    int increment = 0;
    bool challenge = ZK_Game::instance && ZK_Game::instance->IsChallenge();
    if (!challenge)
      if (const LevelData* lv = ZK_Config::GetLevelData(UserData::GetRecentMode(), UserData::GetRecentLevel()))
        increment = eng::Random::Range(lv->minAwardProgress, lv->maxAwardProgress);
    endAwardWeaponProgress = curAwardWeaponProgress + increment;
    progress = 0;
    // Stored before the animation, so leaving early does not lose it, and before the cap: 90 plus
    // 15 hands over 105 while the bar stops at 100. RefreshAwardWeapon sets it back to 0 once the
    // weapon is claimed or given up.
    UserData::SetAwardWeaponProgress(endAwardWeaponProgress);
    if (endAwardWeaponProgress >= 100) {
      isDrawWeapon = true;
      endAwardWeaponProgress = 100;
    } else {
      isDrawWeapon = false;
    }
    ui::Show(m_AwardWeaponProgress_Anim_obj, true);
  }
  // Set even when there is nothing to fill, since the button groups are first brought up by the
  // end of this animation in Update.
  isAnim = true;
}

// Draws the next award weapon by weight and starts it from 0. The table holds running totals: odds
// of 20 and 30 become 20 and 50, and the draw goes up to 50. The current weapon is left out, so
// one just given up cannot come straight back; with no candidates the id becomes -1.
void ZK_Result::RefreshAwardWeapon() {
  std::vector<std::pair<int, int>> dic;
  int total = 0;
  int current = UserData::GetAwardWeaponID();
  for (const WeaponData& w : ZK_Config::weaponConfig.weapons) {
    if (UserData::IsHasWeapon(w.id) || w.id == current || w.getType != WeaponData::kGetAwardChest) continue;
    total += w.odd;
    dic.emplace_back(w.id, total);
  }
  UserData::SetAwardWeaponProgress(0);
  int id = total <= 0 ? -1 : ZK_Config::GetDicKey(eng::Random::Range(1, total), dic);
  UserData::SetAwardWeaponID(id);
  OnAwardWeaponProgress_Init();
}

void ZK_Result::Update() { OnUpdate_AwardWeaponProgress(); }

void ZK_Result::OnUpdate_AwardWeaponProgress() {
  if (!isAnim) return;
  if (curAwardWeaponProgress < endAwardWeaponProgress) {
    // progress counts seconds and only its whole part is added, so the bar rests for the first
    // second, then gains 1 percent a frame, then 2. At 60 frames a second, 40 to 70 takes about a
    // second and a half.
    progress += eng::Time::deltaTime();
    curAwardWeaponProgress = std::min(endAwardWeaponProgress, curAwardWeaponProgress + static_cast<int>(progress));
  } else {
    isAnim = false;
    curAwardWeaponProgress = endAwardWeaponProgress;
    ui::Show(m_AwardWeaponProgress_Anim_obj, false);
    if (isDrawWeapon)
      OnShow_Btn_List_0();
    else
      OnShow_Btn_List_1();
  }
  ShowProgress(curAwardWeaponProgress);
}

// ----------------------------------------------------------------------------------------- groups

void ZK_Result::OnShow_Btn_List_0() {
  ui::Show(m_Clam_Btn, false);
  ui::Show(m_GlveUp_Btn, false);
  StartCoroutine(IShowList0());
}

eng::Co ZK_Result::IShowList0() {
  if (auto* stats = StatisticData::instance) stats->OnStatistic_ShowRewardAdSum("FreeGetEquip");
  ui::Show(m_Btn_List_0, true);
  ui::Show(m_Clam_Btn, true);
  // Claiming is offered at once, giving up only two seconds later. OnShow_Btn_List_0 hid both
  // buttons first, as they may still be on from an earlier visit.
  co_await eng::Wait(2.0);
  ui::Show(m_GlveUp_Btn, true);
}

void ZK_Result::OnShow_Btn_List_1() {
  ui::Show(m_DrawAward_Btn, false);
  ui::Show(m_DoubleDraw_Btn, false);
  StartCoroutine(IShowList1());
}

eng::Co ZK_Result::IShowList1() {
  if (auto* stats = StatisticData::instance) stats->OnStatistic_ShowRewardAdSum("DoubleDraw");
  ui::Show(m_Btn_List_1, true);
  ui::Show(m_DoubleDraw_Btn, true);
  co_await eng::Wait(0.5);
  ui::Show(m_DrawAward_Btn, true);
}

// ---------------------------------------------------------------------------------------- buttons

void ZK_Result::OnClick_Clam_Btn() {
  // The same flag is checked by the give-up and both gold buttons, so no other choice can be made
  // while the reward may still arrive.
  if (videoClaimPending_) return;
  if (GameAdvert::ShowRequestRewardBasedVideo("AwardWeapon", [this] { OnClam(); }))
    StartCoroutine(IHoldVideoClaim());
  else
    ZK_Prompt::Show(UIID::UI_Result, kVideoUnavailableKey, kVideoUnavailableText);
}

eng::Co ZK_Result::IHoldVideoClaim() {
  videoClaimPending_ = true;
  // Longer than the reward's own wait after the video closes, so a paid reward always lands first;
  // a video given up lets the player try again after it.
  co_await eng::Wait(1.0);
  videoClaimPending_ = false;
}

void ZK_Result::OnClam() {
  // Granting and showing the weapon must come before RefreshAwardWeapon, which puts the next
  // weapon's id into awardWeaponID.
  UserData::AddWeapon(awardWeaponID, 1);
  if (auto* gain = UIManager::Open<ZK_Gain>(UIID::UI_Gain, UIID::UI_Result)) gain->Init(awardWeaponID);
  RefreshAwardWeapon();
  ui::Show(m_Btn_List_0, false);
  OnShow_Btn_List_1();
}

void ZK_Result::OnClick_GlveUp_Btn() {
  if (videoClaimPending_) return;
  // Giving up also costs the progress: the bar restarts from 0 for another weapon.
  RefreshAwardWeapon();
  ui::Show(m_Btn_List_0, false);
  OnShow_Btn_List_1();
}

void ZK_Result::OnClick_DrawAward_Btn() {
  if (isDrawArawd || videoClaimPending_ || !m_DrawAward_Btn) return;
  StartCoroutine(IOnAddGoldAnim(1, ui::CenterOf(m_DrawAward_Btn.get())));
}

void ZK_Result::OnClick_DoubleDraw_Btn() {
  if (isDrawArawd || videoClaimPending_) return;
  if (GameAdvert::ShowRequestRewardBasedVideo("DoubleDraw", [this] { OnDoubleDraw(); }))
    StartCoroutine(IHoldVideoClaim());
  else
    ZK_Prompt::Show(UIID::UI_Result, kVideoUnavailableKey, kVideoUnavailableText);
}

void ZK_Result::OnDoubleDraw() {
  // Checked again here because the video pays later than the tap; gold collected in the meantime
  // must not be paid a second time.
  if (isDrawArawd || !m_DoubleDraw_Btn) return;
  StartCoroutine(IOnAddGoldAnim(3, ui::CenterOf(m_DoubleDraw_Btn.get())));
}

eng::Co ZK_Result::IOnAddGoldAnim(int _double, Vec3 _startPos) {
  // Set before the first wait, so a second tap during the flight starts no other payout.
  isDrawArawd = true;
  double amount = DecimalText::Parse(award_gold).value_or(0) * _double;
  gold_flight::Launch(m_FlyGold_Tmpl.get(), gameObject(), _startPos, gold_flight::CoinCount(amount));
  // Stored as the coins set off, so a game that ends while they fly keeps the gold; the wallet counts
  // it when they land.
  ZK_Gold::StoreGold(GoldText(amount), "Result");
  co_await eng::Wait(gold_flight::kFlightSeconds);
  if (ZK_Gold* g = ZK_Gold::instance) g->RefreshGoldText();
  ui::Show(m_Btn_List_1, false);
  ui::Show(m_Btn_List_2, true);
  // A full set of keys leads to the chests, any other count to the next level. Both buttons are
  // hidden and the handler is called directly, so no tap is needed.
  if (UserData::GetKey() == UserData::kMaxKeys) {
    ui::Show(m_Next_Btn, false);
    OnClick_OpenGift_Btn();
  } else {
    ui::Show(m_OpenGift_Btn, false);
    ui::Show(m_Next_Btn, false);
    OnClick_Next_Btn();
  }
}

void ZK_Result::OnClick_OpenGift_Btn() {
  ui::Show(m_OpenGift_Btn, false);
  ui::Show(m_Next_Btn, false);
  UIManager::OpenUI(UIID::UI_OpenGift, UIID::UI_Result);
}

void ZK_Result::OnClick_Next_Btn() {
  // This screen is closed and the wallet set up again before the main screen starts the next
  // level.
  OnClose();
  if (ZK_Main* m = ZK_Main::instance) m->OnNextGame();
}

void ZK_Result::OnClose() {
  // A rating request opened from this screen goes with it: left open, its closing would make this
  // closed screen current again, and the next level would take no input.
  if (GameObject* rate = UIManager::GetUi(UIID::UI_Rate); rate && rate->activeSelf()) UIManager::CloseUI(rate);
  CloseSelf();
  if (ZK_Gold* g = ZK_Gold::instance) g->Init();
}

// --------------------------------------------------------------------------------- challenge strip

void ZK_Result::OnShow_ChallengeProgress_Init() {
  // Marks and bars left from an earlier visit are cleared first, because the screen object is
  // reused and the early return below shows none.
  for (int i = 0; i < 4; ++i) ui::Show(ui::Child(ui::Child(m_ChallengeProgress_Obj, i), kMarkDone), false);
  if (m_ChallengeProgress_Slider_List)
    for (int i = 0; i < m_ChallengeProgress_Slider_List->childCount(); ++i) {
      GameObject* bar = m_ChallengeProgress_Slider_List->GetChild(i);
      bar->SetActive(false);
      if (auto* s = bar->GetComponent<eng::Slider>()) s->SetValueWithoutNotify(0);
    }
  // Position within the current stretch of levels. With an interval of 5, level 8 gives 3: marks 0
  // and 1 appear at once, mark 2 is animated and mark 3 pulses. A multiple of the interval gives 0
  // and leaves the strip empty.
  int a = UserData::GetRecentLevel() % StaticData::ChallengeModeInterval;
  curChallengeProgress = a - 1;
  if (a == 0) return;
  for (int i = 0; i < curChallengeProgress; ++i) {
    ui::Show(ui::Child(ui::Child(m_ChallengeProgress_Obj, i), kMarkDone), true);
    if (GameObject* bar = ui::Child(m_ChallengeProgress_Slider_List, i)) {
      bar->SetActive(true);
      if (auto* s = bar->GetComponent<eng::Slider>()) s->SetValueWithoutNotify(1);
    }
  }
  StartCoroutine(IOnShow_ChallengeProgress_Init());
}

eng::Co ZK_Result::IOnShow_ChallengeProgress_Init() {
  // Copied because the field may change during the waits below if Init runs again.
  const int i = curChallengeProgress;
  GameObject* done = ui::Child(ui::Child(m_ChallengeProgress_Obj, i), kMarkDone);
  if (done) {
    // The stamp effect uses a copy that shrinks from 8 times its size onto the mark's place; the
    // real mark appears only when the copy is removed. The copy may be gone after the wait, hence
    // the test on keep.
    GameObject* copy = GameObject::Instantiate(done, gameObject());
    copy->transform().SetPosition(done->transform().position());
    copy->transform().SetLocalScale(8.f);
    copy->SetActive(true);
    eng::Tweens::DOScale(copy->transform(), 1.f, 0.5f);
    eng::Ref<GameObject> keep(copy);
    co_await eng::Wait(0.5);
    if (keep) GameObject::Destroy(keep.get());
    done->SetActive(true);
  } else {
    // The same half second passes without a mark, so the bar and the pulse keep their timing.
    co_await eng::Wait(0.5);
  }
  if (GameObject* bar = ui::Child(m_ChallengeProgress_Slider_List, i)) {
    bar->SetActive(true);
    if (auto* s = bar->GetComponent<eng::Slider>()) {
      // The tween outlives this block, so it goes through a Ref it can test, and the link ends it
      // with the bar.
      eng::Ref<eng::Slider> slider(s);
      eng::Tweens::To([slider] { return slider ? slider->value() : 0.f; },
                      [slider](float v) {
                        if (slider) slider->SetValueWithoutNotify(v);
                      },
                      1.f, 0.5f)
          .SetLink(*bar);
    }
  }
  co_await eng::Wait(0.5);
  // Four yoyo loops grow and shrink the next mark twice, 0.6 seconds in all, and end at its
  // starting size; an odd count would leave it enlarged.
  if (GameObject* next = ui::Child(m_ChallengeProgress_Obj, i + 1))
    eng::Tweens::DOScale(next->transform(), 1.1f, 0.15f).SetLoops(4, eng::LoopType::Yoyo);
}
