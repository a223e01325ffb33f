#include "app/app.h"
#include "app/driver_state.h"
#include "app/picture_verbs.h"
#include "config/game_config.h"

#include <memory>

#include "config/config_calls.h"
#include "config/music_player.h"
#include "config/static_data.h"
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
// screen manager and screens, in slices that each do the same work on every run.
void AddBootSlices(App& app, StartSlices& slices) {
  // What a slice makes and a later one takes.
  struct Made {
    eng::Camera* camera = nullptr;
    GameConfig* config = nullptr;
  };
  auto made = std::make_shared<Made>();
  slices.Add("calls", [] { RegisterConfigCalls(); });
  slices.Add("templates", [made] {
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
    made->camera = cam;
  });
  // The configuration service reads every file as it wakes, a part a slice; a broken one ends
  // start-up.
  slices.AddParts("configuration", [made] {
    if (made->config) return made->config->LoadNext();
    eng::GameObject* cfgObj = eng::GameObject::Create("ZK_Config");
    cfgObj->SetActive(false);
    auto* cfg = cfgObj->AddComponent<GameConfig>();
    cfg->MainCamera = made->camera;
    cfg->m_Gold_Sprite = eng::StyleKit::Icon("coin");
    cfg->m_Gift_Sprite = eng::StyleKit::Icon("chest");
    cfg->loadInParts = true;
    cfgObj->SetActive(true);
    made->config = cfg;
    return !eng::Startup::Failed();
  });
  slices.Add("music and pools", [&app] {
    eng::GameObject::Create("ZK_Music")->AddComponent<MusicPlayer>();
    eng::GameObject::Instantiate(app.scene().LoadTemplate(content::kPools));
    GameSettings::Install();
  });
  slices.Add("services", [&app] { InstallServices(app.dataDir(), app.driver()); });
  auto interface = std::make_shared<content::InterfaceBuilder>();
  slices.AddParts("interface", [interface] { return interface->Next(); });
  slices.Add("driver", [&app] {
    AddDriverState(app.driver(), app.dataDir());
    AddPictureVerbs(app);
  });
}

}  // namespace app
