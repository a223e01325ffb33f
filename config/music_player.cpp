/*
 * Plays interface and weapon sounds by picking the object that carries them and handing the path
 * to GameSound::PlaySound, which applies the sound switch and pause.
 */
#include "config/music_player.h"

#include "config/game_config.h"

void MusicPlayer::Start() { instance = this; }

// Another player's Start may have taken over instance, which must then stay.
void MusicPlayer::OnDestroy() {
  if (instance == this) instance = nullptr;
}

eng::GameObject* MusicPlayer::SoundObject() const { return m_PlaySound_Obj ? m_PlaySound_Obj.get() : gameObject(); }

eng::Component* MusicPlayer::OnPlay_UI_Click(float volume) {
  return GameSound::PlaySound(kUiClick, SoundObject(), volume);
}

eng::Component* MusicPlayer::PlayLaunchSound(const std::string& url, float volume) {
  return url.empty() ? nullptr : GameSound::PlaySound(url, SoundObject(), volume);
}

eng::Component* MusicPlayer::PlayRefillSound(const std::string& url, float volume) {
  return url.empty() ? nullptr : GameSound::PlaySound(url, SoundObject(), volume);
}
