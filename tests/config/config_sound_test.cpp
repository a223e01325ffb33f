// Sounds, music, the advertisement pause and vibration, under the player's switches.
#include <gtest/gtest.h>

#include "config/music_player.h"
#include "platform/audio/audio.h"
#include "tests/config/config_test_util.h"

namespace {

// Holds a running configuration service and one object to play sounds on. The tests watch that
// object's components to see when a sound source comes and goes.
class ConfigSound : public cfgtest::CleanState {
 protected:
  // The order matters: the reset points the resource root at the shipped assets, TempAssets then
  // moves it to the test's own folder, and the service made by ConfigScene must find its files
  // there. If loading failed, the assertion shows the startup message and the test body is not
  // run.
  void SetUp() override {
    CleanState::SetUp();
    assets_ = std::make_unique<cfgtest::TempAssets>();
    scene_ = std::make_unique<cfgtest::ConfigScene>();
    ASSERT_TRUE(GameConfig::IsLoadedDone()) << eng::Startup::Message();
    holder_ = eng::GameObject::Create("Sounds");
  }
  // Taken down in reverse, so the scene ends while its assets folder still exists, and the reset
  // comes last.
  void TearDown() override {
    scene_.reset();
    assets_.reset();
    CleanState::TearDown();
  }
  int Sources() const { return static_cast<int>(holder_->GetComponents<eng::AudioSource>().size()); }
  std::unique_ptr<cfgtest::TempAssets> assets_;
  std::unique_ptr<cfgtest::ConfigScene> scene_;
  eng::GameObject* holder_ = nullptr;
};

// Brackets the moment of removal by counting frames of 1/60 s. For a clip of 1.41 s, frames is 84:
// after 82 frames (1.37 s) the source must still be there, after 86 (1.43 s) it must be gone.
TEST_F(ConfigSound, AOneShotSoundIsGoneOnceItsClipHasPlayed) {
  auto* src = dynamic_cast<eng::AudioSource*>(GameSound::PlaySound("SFX/long", holder_, 0.6f));
  ASSERT_NE(src, nullptr);
  EXPECT_EQ(src->gameObject(), holder_);
  EXPECT_FLOAT_EQ(src->volume(), 0.6f);
  EXPECT_FALSE(src->loop);
  ASSERT_NE(src->clip, nullptr);
  EXPECT_TRUE(src->isPlaying());
  const float length = src->clip->length;
  ASSERT_GT(length, 0.f);
  const int frames = static_cast<int>(length * 60);
  scene_->Frames(frames - 2);
  EXPECT_EQ(Sources(), 1) << "still playing";
  scene_->Frames(4);
  EXPECT_EQ(Sources(), 0);
  // The component that times the removal has to leave together with the source, or the holder
  // would gather one for each sound.
  EXPECT_TRUE(holder_->GetComponents<SoundSourceExpiry>().empty());
}

// Music stays even when it does not loop: the click is far shorter than these 120 frames (2 s),
// yet both sources remain on the holder.
TEST_F(ConfigSound, LoopsAndMusicStay) {
  auto* loop = dynamic_cast<eng::AudioSource*>(GameSound::PlaySoundLooping("SFX/ui_click", holder_, 1.f));
  auto* music = dynamic_cast<eng::AudioSource*>(GameSound::PlayMusic("SFX/ui_click", holder_, false, 0.3f));
  ASSERT_TRUE(loop && music);
  EXPECT_TRUE(loop->loop);
  EXPECT_FALSE(music->loop);
  EXPECT_FLOAT_EQ(music->volume(), 0.3f);
  EXPECT_TRUE(loop->isPlaying() && music->isPlaying());
  scene_->Frames(120);
  EXPECT_EQ(Sources(), 2);
}

// Two separate switches silence a start: the player's stored setting and the service's
// isPauseSound flag. Each is tried with the other one letting sound through.
TEST_F(ConfigSound, NothingStartsWhileSoundIsOffOrPaused) {
  UserData::CloseSound();
  EXPECT_EQ(GameSound::PlaySound("SFX/ui_click", holder_, 1.f), nullptr);
  EXPECT_EQ(GameSound::PlaySoundLooping("SFX/ui_click", holder_, 1.f), nullptr);
  EXPECT_EQ(GameSound::PlayMusic("SFX/ui_click", holder_, true, 1.f), nullptr);
  UserData::OpenSound();
  scene_->config->isPauseSound = true;
  EXPECT_EQ(GameSound::PlaySound("SFX/ui_click", holder_, 1.f), nullptr);
  // A refused start must return before it adds a component, so the holder is still empty after
  // four refusals.
  EXPECT_EQ(holder_->components().size(), 0u);
  scene_->config->isPauseSound = false;
  // Both switches allow sound again here, so the null can only come from the absent object.
  EXPECT_EQ(GameSound::PlaySound("SFX/ui_click", nullptr, 1.f), nullptr) << "no object to play on";
}

// A missing file still gives a source, with a null clip and not playing, so callers get a pointer
// they can use for the moment. It is removed within two frames, and the file name is logged once.
TEST_F(ConfigSound, AMissingSoundDisturbsNobody) {
  eng::LogCapture log;
  auto* src = dynamic_cast<eng::AudioSource*>(GameSound::PlaySound("SFX/not_there", holder_, 1.f));
  ASSERT_NE(src, nullptr);
  EXPECT_EQ(src->clip, nullptr);
  EXPECT_FALSE(src->isPlaying());
  scene_->Frames(2);
  EXPECT_EQ(Sources(), 0);
  EXPECT_EQ(log.Count("SFX/not_there"), 1);
}

// The pause sets both the time scale and the master volume to 0. The 600 frames would be 10 s of
// game time, far beyond the clip of about 1.4 s, but with time standing still the source must not
// expire. After resuming, the same number of frames removes it.
TEST_F(ConfigSound, AnAdvertisementStopsTimeAndSound) {
  GameSound::PauseForAdvert();
  EXPECT_EQ(eng::Time::timeScale(), 0.f);
  EXPECT_EQ(SoundPort::Current().MasterVolume(), 0.f);
  // A one-shot sound started before waits with game time.
  GameSound::ResumeAfterAdvert();
  ASSERT_NE(GameSound::PlaySound("SFX/long", holder_, 1.f), nullptr);
  GameSound::PauseForAdvert();
  scene_->Frames(600);
  EXPECT_EQ(Sources(), 1);
  GameSound::ResumeAfterAdvert();
  EXPECT_EQ(eng::Time::timeScale(), 1.f);
  EXPECT_EQ(SoundPort::Current().MasterVolume(), 1.f);
  scene_->Frames(600);
  EXPECT_EQ(Sources(), 0);
}

// The player's sounds go to m_PlaySound_Obj, not to the object carrying the component, which is
// why the holder's sources are counted. The static instance is null until the first frame has run.
TEST_F(ConfigSound, SoundObjectCalls) {
  auto* musicObj = eng::GameObject::Create("ZK_Music");
  auto* music = musicObj->AddComponent<MusicPlayer>();
  music->m_PlaySound_Obj = holder_;
  EXPECT_EQ(MusicPlayer::instance, nullptr) << "published on the first frame";
  scene_->Frames(1);
  EXPECT_EQ(MusicPlayer::instance, music);
  auto* click = dynamic_cast<eng::AudioSource*>(music->OnPlay_UI_Click(0.5f));
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->clip->name, "SFX/ui_click");
  EXPECT_EQ(click->gameObject(), holder_);
  auto* launch = music->PlayLaunchSound("SFX/long", 0.7f);
  ASSERT_NE(launch, nullptr);
  // An empty path means that the weapon has no such sound, so both calls answer null and add no
  // source.
  EXPECT_EQ(music->PlayLaunchSound("", 1.f), nullptr);
  EXPECT_EQ(music->PlayRefillSound("", 1.f), nullptr);
  auto* refill = music->PlayRefillSound("SFX/long", 1.f);
  ASSERT_NE(refill, nullptr);
  // Destroying a source early must also work out for its expiry component, which then has nothing
  // left to remove; the last check of this test looks for leftovers.
  eng::Component::Destroy(refill);  // the weapon controller ends the refill early
  scene_->Frames(10);
  EXPECT_EQ(Sources(), 1) << "the click is over, the refill was ended, the launch sound plays on";
  scene_->Frames(120);
  EXPECT_EQ(Sources(), 0);
  EXPECT_TRUE(holder_->GetComponents<SoundSourceExpiry>().empty());
}

// --------------------------------------------------------------------------------------- vibration

class ConfigShake : public ConfigSound {};

// Eleven type numbers give nine vibrations, since -1 and 9 are ignored. The history is cleared
// between the parts because Played returns all of it. With the switch off, single vibrations and a
// burst alike must leave it empty, and the 120 frames give the burst's later pulses time to
// appear.
TEST_F(ConfigShake, EachKindAndNothingWhenSwitchedOff) {
  const std::vector<ShakeKind> kinds = {ShakeKind::Default,     ShakeKind::Vibrate,      ShakeKind::Selection,
                                        ShakeKind::Success,     ShakeKind::Warning,      ShakeKind::Failure,
                                        ShakeKind::LightImpact, ShakeKind::MediumImpact, ShakeKind::HeavyImpact};
  for (int type = -1; type <= 9; ++type) Vibration::PlayShakeType(type);
  EXPECT_EQ(Played(), kinds) << "types 0 to 8 in order, -1 and 9 nothing";
  eng::Haptics::ClearHistory();
  Vibration::PlayShake_Default();
  Vibration::PlayShake_Vibrate();
  Vibration::PlayShake_Selection();
  Vibration::PlayShake_Success();
  Vibration::PlayShake_Warning();
  Vibration::PlayShake_Failure();
  Vibration::PlayShake_LightImpact();
  Vibration::PlayShake_MediumImpact();
  Vibration::PlayShake_HeavyImpact();
  EXPECT_EQ(Played(), kinds);
  eng::Haptics::ClearHistory();
  UserData::CloseShake();
  for (int type = 0; type <= 8; ++type) Vibration::PlayShakeType(type);
  Vibration::PlayShake_Success();
  Vibration::StartBurst(3);
  scene_->Frames(120);
  EXPECT_TRUE(Played().empty());
}

// The first pulse comes from StartBurst itself, so its time is noted by hand; run then steps one
// frame at a time to stamp each later pulse. The tolerance is three frames.
TEST_F(ConfigShake, ABurstPulsesHalfASecondApart) {
  std::vector<double> at;
  auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      size_t before = Played().size();
      scene_->Frames(1);
      for (size_t k = before; k < Played().size(); ++k) at.push_back(eng::Time::time());
    }
  };
  Vibration::StartBurst(3);
  ASSERT_EQ(Played().size(), 1u) << "the first pulse at once";
  at.push_back(eng::Time::time());
  // Three seconds is longer than the burst needs, so a fourth pulse at about 1.5 s would be caught
  // too.
  run(180);
  ASSERT_EQ(at.size(), 3u);
  EXPECT_NEAR(at[1] - at[0], 0.5, 3.0 / 60);
  EXPECT_NEAR(at[2] - at[1], 0.5, 3.0 / 60);
  for (ShakeKind k : Played()) EXPECT_EQ(k, ShakeKind::Default);
  EXPECT_FALSE(scene_->config->isShake);

  eng::Haptics::ClearHistory();
  Vibration::StartBurst(0);
  scene_->Frames(120);
  EXPECT_EQ(Played().size(), 1u) << "a burst of 0 is one vibration";
}

// After 40 frames (0.67 s) the pulses at 0 and 0.5 s have played and two are left. While the
// switch is off these two are neither played nor dropped, so switching on again brings the total
// to 4.
TEST_F(ConfigShake, SwitchingOffHaltsABurstAndOnResumesIt) {
  Vibration::StartBurst(4);
  scene_->Frames(40);  // the second pulse at about 0.5 s
  ASSERT_EQ(Played().size(), 2u);
  UserData::CloseShake();
  scene_->Frames(180);
  EXPECT_EQ(Played().size(), 2u);
  UserData::OpenShake();
  scene_->Frames(180);
  EXPECT_EQ(Played().size(), 4u);
}

}  // namespace
