#pragma once
// The configuration service: the long-lived component whose creation step readies everything the game
// reads (the number culture, the camera, the screen's size in world units, the configuration tables,
// the run record of the level, the first-start rules and the player's language), and that rolls the
// day over on its first frame and whenever the game is resumed.
#include <memory>
#include <optional>
#include <string>

#include "config/config_records.h"
#include "config/config_tables.h"
#include "platform/render/camera.h"
#include "platform/resources/resources.h"
#include "platform/scene/scene.h"

class GameConfig : public eng::Component {
  ENG_COMPONENT(GameConfig)

 public:
  static inline GameConfig* Instance = nullptr;

  eng::Ref<eng::Camera> MainCamera;                           // the game's orthographic camera, set in the scene
  static inline float ScreenWidth = 0.f;                      // world x of the screen's right edge
  static inline float ScreenHeight = 0.f;                     // world y of the screen's top edge
  std::shared_ptr<eng::Sprite> m_Gold_Sprite, m_Gift_Sprite;  // set in the scene
  static inline bool isNewPlayer = false;                     // started on this install and not past level 5

  bool isloadeddone = false;
  // Set before the object wakes, the creation step is done a part at a time: Awake does its first
  // part, and each LoadNext() the next (the game's start gives the frame back between them).
  bool loadInParts = false;

  void Awake() override;  // the creation step (its first part only, with loadInParts)
  // The next part of the creation step: the level file, the other configuration files, the tables,
  // then the first-start rules and the language. False once the step has ended (loaded, or failed:
  // eng::Startup says why).
  bool LoadNext();
  void Start() override;   // the first frame: the day rollover
  void Update() override;  // the vibration burst clock
  void OnDestroy() override;
  // The application was paused (true) or resumed (false); a resume rolls the day over. The service
  // listens to the window's "resumed" event (eng::AppEvents) by itself from its creation step on.
  void OnApplicationPause(bool pause);
  void OnApplicationResumed() { OnApplicationPause(false); }

  // Whether the creation step has run to its end.
  static bool IsLoadedDone();

 private:
  bool failed_ = false;
  std::optional<ConfigTables::FileReader> files_;  // the configuration files still being read
  void FinishLoad();
  // The "resumed" listener of this instance; a copy of the component starts without one.
  struct ListenerId {
    int id = 0;
    ListenerId() = default;
    ListenerId(const ListenerId&) {}
    ListenerId& operator=(const ListenerId&) { return *this; }
  };
  ListenerId resumed_;
};
