/*
 * Plays named sounds through ZK_Config::PlaySound on one chosen object, with `instance` pointing
 * at the component started last until that one is destroyed.
 */
#include "config/zk_music.h"

#include "config/zk_config.h"

void ZK_Music::Start() { instance = this; }

void ZK_Music::OnDestroy() {
  // If a second ZK_Music has started since, `instance` points to that one and must survive this
  // destruction.
  if (instance == this) instance = nullptr;
}

eng::GameObject* ZK_Music::SoundObject() const { return m_PlaySound_Obj ? m_PlaySound_Obj.get() : gameObject(); }

eng::Component* ZK_Music::OnPlay_UI_Click(float volume) {
  return ZK_Config::PlaySound(kUiClick, SoundObject(), volume);
}

eng::Component* ZK_Music::OnPlay_LaunchButtle(const std::string& url, float volume) {
  // An empty url ends here with null, before PlaySound is called.
  return url.empty() ? nullptr : ZK_Config::PlaySound(url, SoundObject(), volume);
}

eng::Component* ZK_Music::OnPlay_RefreshButtle(const std::string& url, float volume) {
  return url.empty() ? nullptr : ZK_Config::PlaySound(url, SoundObject(), volume);
}
