#pragma once
// The sound object: it owns the object that one-shot sounds are played on and offers the named sound
// calls of the interface and the weapons.
#include <string>

#include "platform/scene/scene.h"

class ZK_Music : public eng::Component {
  ENG_COMPONENT(ZK_Music)
 public:
  static inline ZK_Music* instance = nullptr;  // set on the first frame

  eng::Ref<eng::GameObject> m_PlaySound_Obj;  // carries the sound sources (this object when unset)
  eng::Ref<eng::GameObject> m_PlayMusic_Obj;  // for music

  void Start() override;
  void OnDestroy() override;

  // Each returns the source it started, or null when nothing plays (sound off, paused, no path).
  eng::Component* OnPlay_UI_Click(float volume);
  eng::Component* OnPlay_LaunchButtle(const std::string& url, float volume);
  eng::Component* OnPlay_RefreshButtle(const std::string& url, float volume);

  static inline const std::string kUiClick = "SFX/ui_click";

 private:
  eng::GameObject* SoundObject() const;
};
