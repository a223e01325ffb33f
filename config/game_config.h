#pragma once
// The game's shared service: it reads the configuration and language files when the game starts and
// offers lookups, language texts, dates and time texts, the short number form, the economy formulas,
// the achievement rules, resource loading, sound and vibration to everything else.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "config/config_records.h"
#include "config/engine_ports.h"
#include "config/static_data.h"
#include "platform/core/math.h"
#include "platform/render/camera.h"
#include "platform/resources/resources.h"
#include "platform/scene/scene.h"

class TextNode;

// Where the configuration service reaches the screens. An unset slot does nothing, so the rules also
// run without any screen (tests, tools).
struct AchievementLinks {
  // AchievementPrompt, when the achievement screens' templates are registered: opens the achievement
  // prompt on a newly reached tier (UI_AchievePrompt over the current screen, then
  // AchievementPrompt.Init with these values). Unset, the tier is still stored as announced and nothing
  // shows.
  std::function<void(const AchieveData& data, int tier, int progress, int target)> OpenAchievePrompt;

  static AchievementLinks& Get();
};

class GameConfig : public eng::Component {
  ENG_COMPONENT(GameConfig)

 public:
  // The languages; the stored language is this number.
  enum class Lang : int32_t {
    English = 0,
    Chinese = 1,
    TraditionalChinese = 2,
    Spain = 3,
    Portugal = 4,
    Russian = 5,
    Japanese = 6,
  };
  static constexpr int kLangCount = 7;
  // The file name of a language ("English"); null outside the enumeration.
  static const char* LangName(int lang);

  // The screens; the value is also the screen's index in the screen manager's table.
  enum class ScreenId : int32_t {
    UI_Main = 0,
    UI_Result = 1,
    UI_OpenGift = 2,
    UI_Arsenal = 3,
    UI_AddGold = 4,
    UI_Gain = 5,
    UI_Gold = 6,
    UI_Prompt = 7,
    UI_Rate = 8,
    UI_Relive = 9,
    UI_OpenGift_2 = 10,
    UI_Loading = 11,
    UI_Network = 12,
    UI_TryOut = 13,
    UI_Achieve = 14,
    UI_Handbook = 15,
    UI_AchievePrompt = 16,
    UI_NewGuide = 17,
    UI_None = 18,
  };
  static constexpr int kScreenIdCount = 19;
  // "UI_Main" and so on; "" outside the enumeration.
  static const char* ScreenIdName(ScreenId id);

  // ----------------------------------------------------------------------------------- state
  static inline GameConfig* Instance = nullptr;

  eng::Ref<eng::Camera> MainCamera;                           // the game's orthographic camera, set in the scene
  static inline float ScreenWidth = 0.f;                      // world x of the screen's right edge
  static inline float ScreenHeight = 0.f;                     // world y of the screen's top edge
  std::shared_ptr<eng::Sprite> m_Gold_Sprite, m_Gift_Sprite;  // set in the scene
  bool isPaused = false;                                  // while true no sound starts
  static inline bool isNewPlayer = false;                     // started on this install and not past level 5

  static inline LevelConfig levelConfig;
  static inline AchieveConfig achieveConfig;
  static inline WeaponConfig weaponConfig;
  static inline MapConfig mapConfig;
  static inline NewbieGuideConfig newbieConfig;
  // Weapons by acquisition group (getType) and the groups in order of first appearance.
  static inline std::map<int, std::vector<WeaponData>> weaponDic;
  static inline std::vector<int> weaponKeyList;
  // Maps by group (mapType), each list in file order.
  static inline std::map<int, std::vector<MapData>> mapDic;
  // The loaded language texts by key.
  static inline std::unordered_map<std::string, std::string> langtxt;

  StageCache stageCache;
  // Every TextNode below the service's object, inactive ones included.
  static inline std::vector<eng::Ref<TextNode>> textnodes;
  bool isloadeddone = false;

  // Vibration burst.
  int shakeNum = 0;
  float shakeTime = 0.5f;
  bool isShake = false;

  // -------------------------------------------------------------------------------- lifecycle
  void Awake() override;   // the creation step
  void Start() override;   // the first frame: the day rollover
  void Update() override;  // the vibration burst clock
  void OnDestroy() override;
  // The application was paused (true) or resumed (false); a resume rolls the day over. The service
  // listens to the window's "resumed" event (eng::AppEvents) by itself from its creation step on.
  void OnApplicationPause(bool pause);
  void OnApplicationResumed() { OnApplicationPause(false); }

  // Steps 5 to 9 of the creation step without a scene: reads the five files and builds the weapon and
  // map tables. On a broken file returns false with the message (file, line, column, field) and
  // leaves every table empty.
  static bool ReadConfigFiles(std::string* error);
  // Rebuilds weaponDic/weaponKeyList and mapDic from weaponConfig and mapConfig (maps whose picture
  // cannot be read are left out of mapConfig and mapDic, one log line each). False, with the file and
  // field in `error`, when a map of levels 1 to 4 cannot be read or a map's tiles are larger than a
  // level can be built from.
  static bool BuildTables(std::string* error = nullptr);
  // The most blocks a tile may hold across and up.
  static constexpr int kMaxTileSide = 64;
  static void ClearTables();

  // ---------------------------------------------------------------------- loading and lookups
  static bool IsLoadedDone();
  static const LevelData* GetLevelData(int mode, int level);
  static const WeaponData* GetWeaponData(int id);
  // The ids of the weapons the player owns, ascending.
  static std::vector<int> OwnedWeaponIds();
  static const MapData* GetMapData(int id);
  static const NewbieGuideData* GetNewbieGuideData(int step);
  static int GetRecentMapID(int type);
  static bool IsHasAllWeapon(int type);
  static int GetHasWeaponSum();
  // `equipDic` lists (weapon id, running weight total) in the order they were added: the first id whose
  // total is greater than `num`, or -1.
  static int GetDicKey(int num, const std::vector<std::pair<int, int>>& equipDic);
  static std::shared_ptr<eng::Sprite> LoadSprite(const std::string& path);
  static eng::GameObject* LoadObj(const std::string& path);
  static std::shared_ptr<eng::Texture> LoadTexture2D(const std::string& path);

  // ------------------------------------------------------------------------------------ texts
  // Stores the language, loads its file over the current texts and refreshes every TextNode. A
  // language outside the enumeration, or whose file is missing or broken, is refused (logged) and
  // nothing changes.
  static void SetLang(int lang);
  static void SetLang(Lang lang) { SetLang(static_cast<int>(lang)); }
  // Loads the stored language's file over the current texts; false (logged) when it cannot.
  static bool LoadLang();
  static std::string GetTxt(const std::string& key);
  // Reads a language file's text into `table` (lines of key=value; a line without "=" is skipped);
  // false with a message when the text is not UTF-8 or holds no key=value line at all.
  static bool ParseLanguage(const std::string& text, const std::string& file,
                            std::unordered_map<std::string, std::string>& table, std::string* error);

  // ---------------------------------------------------------------------- dates and time texts
  static std::string GetToday();      // "yyyy-MM-dd", local time
  static std::string GetTodayTime();  // "yyyy-MM-dd-HH:mm:ss"
  // Whole days / seconds from a "yyyy-MM-dd-HH:mm:ss" moment to now, truncated toward zero. A text
  // that is no such moment counts as now (0, logged).
  static int GetTimeDifference_Days(const std::string& time);
  static int GetTimeDifference_Seconds(const std::string& time);
  static std::string GetTimeText_Second(float t);  // "05"
  static std::string GetTimeText_Minute(float t);  // "01:15"
  static std::string GetTimeText_Hour(float t);    // "01:02:05"

  // ------------------------------------------------------------------- numbers and geometry
  // The short form of a number: 999, 1.5K, 1.23M, ... (decimals 0 to 3; the digits are cut, never
  // rounded up). Empty beyond the suffixes (1e21 and up) and for a text that is not a number.
  static std::string ShortForm(double num, int decimals);
  static std::string ShortForm(const std::string& num, int decimals);
  // The angle from `from` to `to` in degrees, 0 to 360 counter-clockwise; equal directions give 360.
  static float Angle360(eng::Vec3 from, eng::Vec3 to);

  // ------------------------------------------------------------------------ economy formulas
  static std::string GetGoldLottoPrice();
  static std::string GetAddGoldNum();
  static int GetLottoGold();
  static int GetOpenGiftGold();
  static std::string GetChallengeGold(int fallSum);

  // ----------------------------------------------------------------------------- achievements
  static void AddProgress(const std::string& type, int num);
  static void SetProgress(const std::string& type, int num);
  static void AnnounceReachedTiers(const AchieveData& data);
  // Whether any achievement the list shows has a tier reached whose reward is still to claim (the
  // main screen's notification dot).
  static bool AnyRewardToClaim();
  // Whether tier `tier` of `a` is reached, carries a reward (gold, keys or a weapon) and is not yet
  // claimed.
  static bool IsTierClaimable(const AchieveData& a, int tier);
  // A "/"-separated list of integers ("3/10/25"); nothing when an entry is not an integer.
  static std::optional<std::vector<int>> SplitTiers(const std::string& list);
  // A newly reached tier is announced through AchievementLinks::OpenAchievePrompt.

  // --------------------------------------------------------------------------- daily rollover
  static void Run();

  // ----------------------------------------------------------------------- sound and music
  // A one-shot sound on `obj`, removed once its clip has played; null when sound is off or paused.
  static eng::Component* PlaySound(const std::string& path, eng::GameObject* obj, float volume);
  // The same, looping and never removed by itself.
  static eng::Component* PlaySoundLooping(const std::string& path, eng::GameObject* obj, float volume);
  static eng::Component* PlayMusic(const std::string& path, eng::GameObject* obj, bool isLoop, float volume);
  // A full-screen advertisement opens (mute, stop game time) or closes (sound and time back).
  static void PauseForAdvert();
  static void ResumeAfterAdvert();

  // -------------------------------------------------------------------------------- vibration
  static void PlayShakeType(int type);
  static void PlayShake_Default();
  static void PlayShake_Vibrate();
  static void PlayShake_Selection();
  static void PlayShake_Success();
  static void PlayShake_Warning();
  static void PlayShake_Failure();
  static void PlayShake_LightImpact();
  static void PlayShake_MediumImpact();
  static void PlayShake_HeavyImpact();
  static void StartBurst(int num);  // a burst of `num` default vibrations 0.5 s apart
  static void BurstPulse();                // one pulse of the burst
  static void UpdateBurst();       // the burst clock, every frame

 private:
  static bool ApplyLang(int lang, std::string* error);
  static bool LoadLangFile(int lang, std::string* error);
  static void RefreshTextNodes();
  bool failed_ = false;
  // The "resumed" listener of this instance; a copy of the component starts without one.
  struct ListenerId {
    int id = 0;
    ListenerId() = default;
    ListenerId(const ListenerId&) {}
    ListenerId& operator=(const ListenerId&) { return *this; }
  };
  ListenerId resumed_;
};
