#include "app/app.h"

#include "config/config_calls.h"
#include "config/static_data.h"
#include "config/zk_config.h"
#include "config/zk_music.h"
#include "progress/user_data.h"
#include "content/play_field.h"
#include "content/weapons/weapon_templates.h"
#include "platform/render/camera.h"
#include "platform/ui/style_kit.h"

namespace app {

// The game's scene: the camera, the long-lived services, the pools; the screens add themselves below.
void BootGame(App& app) {
  RegisterConfigCalls();
  content::RegisterPlayFieldTemplates();
  content::RegisterWeaponTemplates();

  eng::GameObject* camObj = eng::GameObject::Create("Main Camera");
  camObj->SetTag("MainCamera");
  camObj->transform().SetPosition(StaticData::cameraPos_Init);
  auto* cam = camObj->AddComponent<eng::Camera>();
  cam->orthographicSize = StaticData::cameraSize_Init;
  cam->backgroundColor = eng::palette::Backdrop;

  // The configuration service reads every file as it wakes; a broken one ends start-up.
  eng::GameObject* cfgObj = eng::GameObject::Create("ZK_Config");
  cfgObj->SetActive(false);
  auto* cfg = cfgObj->AddComponent<ZK_Config>();
  cfg->MainCamera = cam;
  cfgObj->SetActive(true);
  if (eng::Startup::Failed()) return;

  eng::GameObject::Create("ZK_Music")->AddComponent<ZK_Music>();
  eng::GameObject::Instantiate(app.scene().LoadTemplate(content::kPools));

  app.driver().AddStateField("level", [] { return UserData::GetRecentLevel(); });
  app.driver().AddStateField("mode", [] { return UserData::GetRecentMode(); });
  app.driver().AddStateField("gold", [] { return UserData::GetGold(); });
  app.driver().AddStateField("keys", [] { return UserData::GetKey(); });
  app.driver().AddStateField("weapon", [] { return UserData::GetRecentWeapon(); });
}

}  // namespace app
