/*
 * Works as a chain begun by Init, which books the level, fixes award_gold, then starts the weapon
 * bar and the challenge strip. Update moves the bar, and its end brings up either the weapon claim
 * or the gold buttons; claiming or refusing the weapon leads to the gold buttons too. Collecting
 * runs IOnAddGoldAnim, which pays and goes on to the key chests or the next level. Two flags guard
 * the taps: isDrawArawd, set by the payment until the next Init, and videoClaimPending_, held for
 * a while after a video starts.
 */
#include "screens/result_screen.h"

#include <algorithm>
#include <cstdio>

#include "config/decimal_text.h"
#include "config/static_data.h"
#include "config/game_config.h"
#include "game/play_field.h"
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
#include "screens/wallet_bar.h"
#include "screens/main_screen.h"
#include "services/game_advert.h"
#include "services/statistic_data.h"
#include "ui/ui_helpers.h"
#include "ui/ui_manager.h"

using eng::GameObject;
using eng::Vec3;
using services::GameAdvert;
namespace {
// Null while GameConfig does not exist; Init then counts 0 fallen blocks and, outside a challenge,
// "0" gold.
StageCache* Stage() { return GameConfig::Instance ? &GameConfig::Instance->stageCache : nullptr; }

// A double as the gold operations take it: general format, up to 15 significant digits.
std::string GoldText(double v) {
  // 4500.0 becomes "4500"; from 1e15 up the text turns to exponent form, such as "1e+15".
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}
}  // namespace

void ResultScreen::Awake() { instance = this; }

void ResultScreen::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void ResultScreen::Start() {
  instance = this;
  ui::OnClick(m_Clam_Btn, [this] { OnClick_Clam_Btn(); });
  ui::OnClick(m_GlveUp_Btn, [this] { OnClick_GlveUp_Btn(); });
  ui::OnClick(m_DrawAward_Btn, [this] { OnClick_DrawAward_Btn(); });
  ui::OnClick(m_DoubleDraw_Btn, [this] { OnClick_DoubleDraw_Btn(); });
  ui::OnClick(m_OpenGift_Btn, [this] { OnClick_OpenGift_Btn(); });
  ui::OnClick(m_Next_Btn, [this] { OnClick_Next_Btn(); });
}

// ------------------------------------------------------------------------------------------ opening

void ResultScreen::Init(int type) {
  // Cleared on each opening: a left-over isDrawArawd would make both collect buttons refuse their
  // taps.
  isDrawArawd = false;
  videoClaimPending_ = false;
  StageCache* sc = Stage();
  int fallen = sc ? sc->fallNums : 0;
  Achievements::AddProgress("level", 1);
  Achievements::AddProgress("destroyBlock", fallen);
  UserData::AddToDestroyBlockSum(fallen);
  // Every finished level also fills the album by one quarter.
  HandbookScreen::UnlockNextAlbumQuarter();
  isAnim = isDrawWeapon = false;
  ui::Show(m_Gold_Obj, false);
  ui::Show(m_Btn_List_0, false);
  ui::Show(m_Btn_List_1, false);
  ui::Show(m_Btn_List_2, false);
  if (auto* stats = StatisticData::instance)
    stats->OnStatistic_GameLevel(sc ? sc->stageid : UserData::GetRecentLevel());
  // A challenge pays by the blocks that fell, other modes what the stage cache holds. This has to
  // be settled before OnAwardWeaponProgress_Init, which may print it in the gold panel.
  if (UserData::IsRecentMode(UserData::kModeChallenge))
    award_gold = Economy::GetChallengeGold(fallen);
  else
    award_gold = sc ? sc->gold : std::string("0");
  // Text that does not parse counts as 0. The triple is only a label here: 1500 gives buttons for
  // 1500 and 4500, and IOnAddGoldAnim multiplies again when it pays.
  double gold = DecimalText::Parse(award_gold).value_or(0);
  ui::SetText(ui::Child(m_DrawAward_Btn, kCollectAmount), NumberForms::ShortForm(award_gold, 2));
  ui::SetText(ui::Child(m_DoubleDraw_Btn, kCollectAmount), NumberForms::ShortForm(gold * 3, 2));
  OnAwardWeaponProgress_Init();
  OnShow_ChallengeProgress_Init();
  StartCoroutine(IInit());
}

// Runs beside the bar and the strip, which do not wait for it.
eng::Co ResultScreen::IInit() {
  co_await eng::Wait(1.5);
  GameAdvert::IsShowInterstitial(StaticData::AD_GameOverVar);
  if (!UserData::IsRatedElseCountDown()) UIManager::OpenUI(ScreenId::UI_Rate, ScreenId::UI_Result);
}

// ------------------------------------------------------------------------------------- award weapon

void ResultScreen::ShowProgress(int percent) {
  if (m_AwardWeaponProgress_Img) m_AwardWeaponProgress_Img->fillAmount = percent * 0.01f;
  if (m_AwardWeaponProgress_Text) m_AwardWeaponProgress_Text->text = std::to_string(percent) + "%";
}

// An owned weapon is replaced first: RefreshAwardWeapon picks another and calls back here, and as
// its pick leaves out owned weapons, the second pass takes one of the later branches. A negative
// id means the pick found no candidate, so the gold panel takes the bar's place.
void ResultScreen::OnAwardWeaponProgress_Init() {
  int id = UserData::GetAwardWeaponID();
  if (id > 0 && UserData::IsHasWeapon(id)) {
    RefreshAwardWeapon();
    return;
  }
  if (id < 0) {
    isDrawWeapon = false;
    ui::Show(m_Gold_Obj, true);
    ui::SetText(ui::Child(m_Gold_Obj, kGoldAmount), NumberForms::ShortForm(award_gold, 2));
    ui::Show(m_AwardWeaponProgress_Obj, false);
    // Equal values make the next Update finish at once and show the gold buttons.
    curAwardWeaponProgress = endAwardWeaponProgress = 0;
  } else {
    ui::Show(m_AwardWeaponProgress_Obj, true);
    ui::Show(m_AwardWeaponProgress_Anim_obj, false);
    // Sprites are loaded only when the weapon differs from the last one shown. An id without a
    // table entry leaves the three images with no sprite.
    if (id != awardWeaponID) {
      awardWeaponID = id;
      std::shared_ptr<eng::Sprite> pic;
      if (const WeaponData* w = ConfigTables::GetWeaponData(id)) pic = GameAssets::LoadSprite(w->sprite);
      for (eng::Image* img : {m_Stroke_Img.get(), m_AwardWeaponProgress_Mask.get(), m_AwardWeaponProgress_Img.get()})
        if (img) img->sprite = pic;
    }
    curAwardWeaponProgress = UserData::GetAwardWeaponProgress();
    ShowProgress(curAwardWeaponProgress);
    // Stays 0 in a challenge or for a level without a table entry; a bar below 100 then stands
    // still and Update goes straight to the gold buttons.
    int increment = 0;
    bool challenge = PlayField::instance && PlayField::instance->IsChallenge();
    if (!challenge)
      if (const LevelData* lv = ConfigTables::GetLevelData(UserData::GetRecentMode(), UserData::GetRecentLevel()))
        increment = eng::Random::Range(lv->minAwardProgress, lv->maxAwardProgress);
    endAwardWeaponProgress = curAwardWeaponProgress + increment;
    progress = 0;
    // The new total is recorded before the bar moves and before the cap: 90 + 15 records 105 while
    // the bar stops at 100. RefreshAwardWeapon puts it back to 0 once the weapon is claimed or
    // refused.
    UserData::SetAwardWeaponProgress(endAwardWeaponProgress);
    if (endAwardWeaponProgress >= 100) {
      isDrawWeapon = true;
      endAwardWeaponProgress = 100;
    } else {
      isDrawWeapon = false;
    }
    ui::Show(m_AwardWeaponProgress_Anim_obj, true);
  }
  isAnim = true;
}

// Draws the next weapon by weight. Candidates are paired with running totals, so odds of 10, 30
// and 60 give 10, 40 and 100. The current weapon is left out even when not owned, so a refused one
// is not offered again straight away.
void ResultScreen::RefreshAwardWeapon() {
  std::vector<std::pair<int, int>> dic;
  int total = 0;
  int current = UserData::GetAwardWeaponID();
  for (const WeaponData& w : ConfigTables::weaponConfig.weapons) {
    if (UserData::IsHasWeapon(w.id) || w.id == current || w.getType != WeaponData::kGetAwardChest) continue;
    total += w.odd;
    dic.emplace_back(w.id, total);
  }
  // Has to come before the call below, which reads this as the new weapon's starting value and
  // adds an increment to it.
  UserData::SetAwardWeaponProgress(0);
  int id = total <= 0 ? -1 : ConfigTables::GetDicKey(eng::Random::Range(1, total), dic);
  UserData::SetAwardWeaponID(id);
  OnAwardWeaponProgress_Init();
}

void ResultScreen::Update() { OnUpdate_AwardWeaponProgress(); }

void ResultScreen::OnUpdate_AwardWeaponProgress() {
  if (!isAnim) return;
  if (curAwardWeaponProgress < endAwardWeaponProgress) {
    // The step is the whole seconds gathered so far, so the bar rests for the first second, climbs
    // 1 a frame during the next, then 2 a frame, and so on. The minimum keeps the last step from
    // passing the end.
    progress += eng::Time::deltaTime();
    curAwardWeaponProgress = std::min(endAwardWeaponProgress, curAwardWeaponProgress + static_cast<int>(progress));
  } else {
    // Cleared before the buttons are brought up, so the following frames do not start their
    // coroutine again.
    isAnim = false;
    curAwardWeaponProgress = endAwardWeaponProgress;
    ui::Show(m_AwardWeaponProgress_Anim_obj, false);
    if (isDrawWeapon)
      OnShowWeaponClaim();
    else
      OnShowAwardDraw();
  }
  ShowProgress(curAwardWeaponProgress);
}

// ----------------------------------------------------------------------------------------- groups

void ResultScreen::OnShowWeaponClaim() {
  // Hidden first because IShowList0 brings them back at different times, the refusal two seconds
  // after the claim.
  ui::Show(m_Clam_Btn, false);
  ui::Show(m_GlveUp_Btn, false);
  StartCoroutine(IShowList0());
}

eng::Co ResultScreen::IShowList0() {
  if (auto* stats = StatisticData::instance) stats->OnStatistic_ShowRewardAdSum("FreeGetEquip");
  ui::Show(m_Btn_List_0, true);
  ui::Show(m_Clam_Btn, true);
  co_await eng::Wait(2.0);
  ui::Show(m_GlveUp_Btn, true);
}

void ResultScreen::OnShowAwardDraw() {
  // The tripled draw appears first and the plain one half a second later, both from IShowList1.
  ui::Show(m_DrawAward_Btn, false);
  ui::Show(m_DoubleDraw_Btn, false);
  StartCoroutine(IShowList1());
}

eng::Co ResultScreen::IShowList1() {
  if (auto* stats = StatisticData::instance) stats->OnStatistic_ShowRewardAdSum("DoubleDraw");
  ui::Show(m_Btn_List_1, true);
  ui::Show(m_DoubleDraw_Btn, true);
  co_await eng::Wait(0.5);
  ui::Show(m_DrawAward_Btn, true);
}

// ---------------------------------------------------------------------------------------- buttons

void ResultScreen::OnClick_Clam_Btn() {
  if (videoClaimPending_) return;
  // The weapon is given in the callback, not here; a false return means no video, and the player
  // gets a prompt instead.
  if (GameAdvert::ShowRequestRewardBasedVideo("AwardWeapon", [this] { OnClam(); }))
    StartCoroutine(IHoldVideoClaim());
  else
    PromptDialog::Show(ScreenId::UI_Result, kVideoUnavailableKey, kVideoUnavailableText);
}

eng::Co ResultScreen::IHoldVideoClaim() {
  videoClaimPending_ = true;
  // Longer than the reward's own wait after the video closes, so a paid reward always lands first;
  // a video given up lets the player try again after it.
  co_await eng::Wait(1.0);
  videoClaimPending_ = false;
}

void ResultScreen::OnClam() {
  // The weapon is added and shown before RefreshAwardWeapon, which can put another id into
  // awardWeaponID.
  UserData::AddWeapon(awardWeaponID, 1);
  if (auto* gain = UIManager::Open<GainDialog>(ScreenId::UI_Gain, ScreenId::UI_Result)) gain->Init(awardWeaponID);
  RefreshAwardWeapon();
  ui::Show(m_Btn_List_0, false);
  OnShowAwardDraw();
}

void ResultScreen::OnClick_GlveUp_Btn() {
  if (videoClaimPending_) return;
  // Refusing also draws a new weapon and restarts its progress from 0, so the full bar is spent
  // either way.
  RefreshAwardWeapon();
  ui::Show(m_Btn_List_0, false);
  OnShowAwardDraw();
}

void ResultScreen::OnClick_DrawAward_Btn() {
  if (isDrawArawd || videoClaimPending_ || !m_DrawAward_Btn) return;
  StartCoroutine(IOnAddGoldAnim(1, ui::CenterOf(m_DrawAward_Btn.get())));
}

void ResultScreen::OnClick_DoubleDraw_Btn() {
  if (isDrawArawd || videoClaimPending_) return;
  if (GameAdvert::ShowRequestRewardBasedVideo("DoubleDraw", [this] { OnDoubleDraw(); }))
    StartCoroutine(IHoldVideoClaim());
  else
    PromptDialog::Show(ScreenId::UI_Result, kVideoUnavailableKey, kVideoUnavailableText);
}

void ResultScreen::OnDoubleDraw() {
  // isDrawArawd is tested again because the reward arrives well after the tap. videoClaimPending_
  // is not: its hold is still on when the reward lands, and testing it would turn the reward away.
  if (isDrawArawd || !m_DoubleDraw_Btn) return;
  StartCoroutine(IOnAddGoldAnim(3, ui::CenterOf(m_DoubleDraw_Btn.get())));
}

eng::Co ResultScreen::IOnAddGoldAnim(int _double, Vec3 _startPos) {
  // Set before the first wait, so a second tap during the flight cannot pay twice.
  isDrawArawd = true;
  double amount = DecimalText::Parse(award_gold).value_or(0) * _double;
  gold_flight::Launch(m_FlyGold_Tmpl.get(), gameObject(), _startPos, gold_flight::CoinCount(amount));
  // Stored as the coins set off, so a game that ends while they fly keeps the gold; the wallet counts
  // it when they land.
  WalletBar::StoreGold(GoldText(amount), "Result");
  co_await eng::Wait(gold_flight::kFlightSeconds);
  if (WalletBar* g = WalletBar::instance) g->RefreshGoldText();
  ui::Show(m_Btn_List_1, false);
  ui::Show(m_Btn_List_2, true);
  // Both branches call the click handler themselves, so the player goes on without another tap: to
  // the key chests with a full set of keys, otherwise to the next level.
  if (UserData::GetKey() == UserData::kMaxKeys) {
    ui::Show(m_Next_Btn, false);
    OnClick_OpenGift_Btn();
  } else {
    ui::Show(m_OpenGift_Btn, false);
    ui::Show(m_Next_Btn, false);
    OnClick_Next_Btn();
  }
}

void ResultScreen::OnClick_OpenGift_Btn() {
  ui::Show(m_OpenGift_Btn, false);
  ui::Show(m_Next_Btn, false);
  UIManager::OpenUI(ScreenId::UI_OpenGift, ScreenId::UI_Result);
}

void ResultScreen::OnClick_Next_Btn() {
  // Without a main screen this only closes the result.
  OnClose();
  if (MainScreen* m = MainScreen::instance) m->OnNextGame();
}

void ResultScreen::OnClose() {
  // A rating request opened from this screen goes with it: left open, its closing would make this
  // closed screen current again, and the next level would take no input.
  if (GameObject* rate = UIManager::GetUi(ScreenId::UI_Rate); rate && rate->activeSelf()) UIManager::CloseUI(rate);
  CloseSelf();
  if (WalletBar* g = WalletBar::instance) g->Init();
}

// --------------------------------------------------------------------------------- challenge strip

void ResultScreen::OnShow_ChallengeProgress_Init() {
  // Wipes what an earlier opening left on the strip before the current position is drawn.
  for (int i = 0; i < 4; ++i) ui::Show(ui::Child(ui::Child(m_ChallengeProgress_Obj, i), kMarkDone), false);
  if (m_ChallengeProgress_Slider_List)
    for (int i = 0; i < m_ChallengeProgress_Slider_List->childCount(); ++i) {
      GameObject* bar = m_ChallengeProgress_Slider_List->GetChild(i);
      bar->SetActive(false);
      if (auto* s = bar->GetComponent<eng::Slider>()) s->SetValueWithoutNotify(0);
    }
  // With an interval of 5, for example, level 8 gives 3: marks 0 and 1 are shown done at once and
  // mark 2 is left to the animation. A level that divides evenly stops with the strip empty.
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

eng::Co ResultScreen::IOnShow_ChallengeProgress_Init() {
  // Copied because the coroutine spans several waits, during which another Init could change the
  // member.
  const int i = curChallengeProgress;
  GameObject* done = ui::Child(ui::Child(m_ChallengeProgress_Obj, i), kMarkDone);
  if (done) {
    // A copy of the star shrinks from 8 times its size onto the mark's place, then gives way to
    // the real star. The copy hangs under the screen itself, so its world position has to be set.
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
    // Same wait as with a star, so the bar starts at the same moment.
    co_await eng::Wait(0.5);
  }
  if (GameObject* bar = ui::Child(m_ChallengeProgress_Slider_List, i)) {
    bar->SetActive(true);
    if (auto* s = bar->GetComponent<eng::Slider>()) {
      // The tween calls back over later frames, so its lambdas hold a Ref and test it instead of
      // keeping the raw pointer; the link ties the tween to the bar.
      eng::Ref<eng::Slider> slider(s);
      eng::Tweens::To([slider] { return slider ? slider->value() : 0.f; },
                      [slider](float v) {
                        if (slider) slider->SetValueWithoutNotify(v);
                      },
                      1.f, 0.5f)
          .SetLink(*bar);
    }
  }
  // Matches the bar's fill time, so the next mark pulses only once the bar is full: four legs of
  // 0.15 s, to 1.1 and back twice. After the last mark there is no child to pulse.
  co_await eng::Wait(0.5);
  if (GameObject* next = ui::Child(m_ChallengeProgress_Obj, i + 1))
    eng::Tweens::DOScale(next->transform(), 1.1f, 0.15f).SetLoops(4, eng::LoopType::Yoyo);
}
