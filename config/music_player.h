#pragma once
// The sound object: it owns the object that one-shot sounds are played on and offers the named sound
// calls of the interface and the weapons.
#include <string>

#include "platform/scene/scene.h"

class MusicPlayer : public eng::Component {
  ENG_COMPONENT(MusicPlayer)
 public:
  static inline MusicPlayer* instance = nullptr;  // set on the first frame

  eng::Ref<eng::GameObject> m_PlaySound_Obj;  // carries the sound sources (this object when unset)
  eng::Ref<eng::GameObject> m_PlayMusic_Obj;  // for music

  void Start() override;
  void OnDestroy() override;

  // Each returns the source it started, or null when nothing plays (sound off, paused, no path).
  eng::Component* OnPlay_UI_Click(float volume);
  eng::Component* PlayLaunchSound(const std::string& url, float volume);
  eng::Component* PlayRefillSound(const std::string& url, float volume);

  static inline const std::string kUiClick = "SFX/ui_click";

 private:
  eng::GameObject* SoundObject() const;
};
