#include "app/app.h"
#include "app/driver_state.h"

#include "config/config_calls.h"
#include "config/static_data.h"
#include "config/game_config.h"
#include "config/music_player.h"
#include "content/play_field.h"
#include "content/screens/screens.h"
#include "content/weapons/weapon_templates.h"
#include "platform/render/camera.h"
#include "platform/ui/style_kit.h"
#include "services/install_services.h"
#include "ui/game_settings.h"
#include "weapons/weapon_effects.h"

namespace app {

// The game's scene: the camera, the long-lived services, the pools, and the interface with its
// screen manager and screens.
void BootGame(App& app) {
  RegisterConfigCalls();
  content::RegisterPlayFieldTemplates();
  content::RegisterWeaponTemplates();
  content::RegisterScreenTemplates();

  eng::GameObject* camObj = eng::GameObject::Create("Main Camera");
  camObj->SetTag("MainCamera");
  camObj->transform().SetPosition(StaticData::cameraPos_Init);
  auto* cam = camObj->AddComponent<eng::Camera>();
  cam->orthographicSize = StaticData::cameraSize_Init;
  cam->backgroundColor = eng::palette::Backdrop;
  camObj->AddComponent<ShakeCamera>();

  // The configuration service reads every file as it wakes; a broken one ends start-up.
  eng::GameObject* cfgObj = eng::GameObject::Create("ZK_Config");
  cfgObj->SetActive(false);
  auto* cfg = cfgObj->AddComponent<GameConfig>();
  cfg->MainCamera = cam;
  cfg->m_Gold_Sprite = eng::StyleKit::Icon("coin");
  cfg->m_Gift_Sprite = eng::StyleKit::Icon("chest");
  cfgObj->SetActive(true);
  if (eng::Startup::Failed()) return;

  eng::GameObject::Create("ZK_Music")->AddComponent<MusicPlayer>();
  eng::GameObject::Instantiate(app.scene().LoadTemplate(content::kPools));
  GameSettings::Install();
  InstallServices(app.dataDir(), app.driver());
  content::BuildInterface();

  AddDriverState(app.driver(), app.dataDir());
}

}  // namespace app
