/*
 * Keeps the player's volumes, shake switch and language offer in eng::Prefs and pushes volume and
 * shake changes to what is running. A volume setter stores a percent and then calls Reapply, which
 * rescales the live sources through the port that Install put in place; before Install, or once
 * another port is current, it only stores. RefreshMusic and ApplyScreenShake bring the scene in
 * line with the stored switches and can be called repeatedly. The locale functions turn system
 * language codes into the game's language numbers and store nothing.
 */
#include "ui/game_settings.h"

#include <SDL.h>

#include <cctype>

#include <algorithm>
#include <cmath>
#include <vector>

#include "config/engine_ports.h"
#include "config/game_config.h"
#include "config/music_player.h"
#include "platform/audio/audio.h"
#include "platform/render/camera.h"
#include "platform/store/settings_store.h"
#include "platform/window/window.h"
#include "progress/user_data.h"
#include "weapons/weapon_effects.h"

namespace {

// Clamps first and rounds to the nearest percent: 0.456 is stored as 46, 1.3 as 100.
int Percent(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 100.f)); }

// Scales each new source by the volume of its kind and keeps track of the live ones, so a change of
// volume reaches sounds that are already playing (the music above all).
class MixingSoundPort : public SoundPort {
 public:
  // The caller's volume is recorded unscaled beside the source, because Reapply needs it to work
  // out a new level later.
  eng::Component* StartSource(eng::GameObject* obj, std::shared_ptr<eng::SoundClip> clip, float volume,
                              bool loop) override {
    // The name is read before the clip is moved into the inner port below. A null clip counts as
    // an effect.
    bool music = clip && clip->name.rfind("Music/", 0) == 0;
    float level = music ? GameSettings::MusicVolume() : GameSettings::EffectsVolume();
    eng::Component* c = inner_.StartSource(obj, std::move(clip), volume * level, loop);
    Prune();
    if (c) live_.push_back({eng::Ref<eng::Component>(c), volume, music});
    return c;
  }
  void SetMasterVolume(float volume) override { inner_.SetMasterVolume(volume); }
  float MasterVolume() const override { return inner_.MasterVolume(); }

  // Scales from the recorded base, not from the current volume, so repeated changes do not
  // compound: a base of 0.5 plays at 0.35 with music at 70 and at 0.1 with music at 20.
  void Reapply() {
    Prune();
    for (auto& s : live_)
      if (auto* a = dynamic_cast<eng::AudioSource*>(s.source.get()))
        a->SetVolume(s.base * (s.music ? GameSettings::MusicVolume() : GameSettings::EffectsVolume()));
  }

 private:
  struct Live {
    eng::Ref<eng::Component> source;
    float base;
    bool music;
  };
  void Prune() {
    live_.erase(std::remove_if(live_.begin(), live_.end(), [](const Live& l) { return !l.source; }), live_.end());
  }
  AudioSourcePort inner_;
  std::vector<Live> live_;
};

// Not an owner: Install hands the port itself to SoundPort.
MixingSoundPort* g_port = nullptr;
eng::Ref<eng::Component> g_music;

void Reapply() {
  // Compares addresses before using g_port, since the port may be gone once another one has been
  // installed.
  if (g_port && &SoundPort::Current() == g_port) g_port->Reapply();
}

}  // namespace

float GameSettings::MusicVolume() {
  return std::clamp(eng::Prefs::GetInt(kMusicVolume, kDefaultMusicVolume), 0, 100) / 100.f;
}
void GameSettings::SetMusicVolume(float volume) {
  eng::Prefs::SetInt(kMusicVolume, Percent(volume));
  Reapply();
}
float GameSettings::EffectsVolume() {
  return std::clamp(eng::Prefs::GetInt(kEffectsVolume, kDefaultEffectsVolume), 0, 100) / 100.f;
}
void GameSettings::SetEffectsVolume(float volume) {
  eng::Prefs::SetInt(kEffectsVolume, Percent(volume));
  Reapply();
}
// Stored inverted, so a player with no stored value gets the shake.
bool GameSettings::IsScreenShakeOn() { return eng::Prefs::GetInt(kScreenShake, 0) == 0; }
void GameSettings::SetScreenShake(bool on) {
  eng::Prefs::SetInt(kScreenShake, on ? 0 : 1);
  ApplyScreenShake();
}

void GameSettings::Install() {
  auto port = std::make_unique<MixingSoundPort>();
  // Taken before the move, which leaves port empty.
  g_port = port.get();
  SoundPort::Install(std::move(port));
  // Forgets the old bed without destroying it, so the next RefreshMusic can start one through the
  // new port.
  g_music.Reset();
  ApplyScreenShake();
}

void GameSettings::RefreshMusic() {
  if (!UserData::IsOpenSound()) {
    if (g_music) eng::Component::Destroy(g_music.get());
    g_music.Reset();
    return;
  }
  if (g_music) return;
  eng::GameObject* holder = nullptr;
  if (MusicPlayer* m = MusicPlayer::instance) holder = m->m_PlayMusic_Obj ? m->m_PlayMusic_Obj.get() : m->gameObject();
  // Without a holder nothing is recorded, so a later call tries again.
  if (!holder) return;
  g_music = GameSound::PlayMusic(kMusicBed, holder, true, 1.f);
}

bool GameSettings::IsMusicPlaying() { return static_cast<bool>(g_music); }

void GameSettings::ApplyScreenShake() {
  ShakeCamera* shake = ShakeCamera::instance;
  if (!shake) return;
  bool on = IsScreenShakeOn();
  shake->SetEnabled(on);
  if (!on) {
    // A shake cut off midway could leave the view displaced, so its flag is cleared and the camera
    // gets the full view back.
    shake->isshakeCamera = false;
    eng::GameObject* camObj = shake->cameraObject ? shake->cameraObject.get() : shake->gameObject();
    if (auto* cam = camObj->GetComponent<eng::Camera>()) cam->rect = eng::Rect{0, 0, 1, 1};
  }
}

bool GameSettings::IsLanguageOffered() { return eng::Prefs::GetInt(kLanguageOffered, 0) == 1; }
void GameSettings::SetLanguageOffered() { eng::Prefs::SetInt(kLanguageOffered, 1); }

int GameSettings::LanguageOfLocale(const std::string& language, const std::string& country) {
  std::string l, c;
  for (char ch : language) l += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  for (char ch : country) c += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  // "zh-Hant" may come as one language text.
  if (l.size() > 2 && (l[2] == '-' || l[2] == '_')) {
    // A country passed separately wins over the suffix. "zh-Hant" alone becomes "zh" and "hant",
    // which gives 2; "pt_BR" gives 4.
    if (c.empty()) c = l.substr(3);
    l = l.substr(0, 2);
  }
  if (l == "en") return 0;
  if (l == "zh") return c == "tw" || c == "hk" || c == "mo" || c == "hant" ? 2 : 1;
  if (l == "es") return 3;
  if (l == "pt") return 4;
  if (l == "ru") return 5;
  if (l == "ja") return 6;
  return -1;
}

int GameSettings::SystemLanguage() {
  std::vector<std::pair<std::string, std::string>> locales;
  if (localeSource) {
    locales = localeSource();
  } else if (!eng::Window::IsOpen() || eng::Window::IsHeadless()) {
    // No player at a screen to ask (tests, scripted and headless runs, which must repeat).
    return -1;
  } else if (SDL_Locale* list = SDL_GetPreferredLocales()) {
    // SDL ends the list with an entry whose language is null, and a country may be null too. The
    // texts are copied before the list is freed.
    for (SDL_Locale* p = list; p->language; ++p) locales.emplace_back(p->language, p->country ? p->country : "");
    SDL_free(list);
  }
  // Languages the game lacks are passed over: "de" followed by "es" gives 3.
  for (const auto& [language, country] : locales) {
    int lang = LanguageOfLocale(language, country);
    if (lang >= 0) return lang;
  }
  return -1;
}
