#pragma once
// A player's own pictures on screen (game/own_picture.h makes them, game/own_picture_level.h plays
// them): the album's strip (the "Your picture" card, the picture of the day, the pictures kept), the
// preview with Play, Back and Share, and the result of a cleared own picture with its capped gold.
//
// Every way in ends in the same preview: a file (dropped on the window, --picture, the driver), the
// browser's picture chooser (decoded by the page), a share code (pasted on the album card, a link's
// #p=, --picture-code, the driver), the picture of the day, a kept picture. Bad input shows its
// message on screen and changes nothing.
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "game/own_picture.h"
#include "platform/resources/resources.h"
#include "ui/ui_parent.h"

// The pictures' ways into the preview, for every caller (album, driver, command line, page, drop).
class OwnPictureFlow {
 public:
  // Whether a picture may be opened now: the home view is up (under the album, a toast or another
  // preview); not during the loading screen, a level or its results. `why` says why not.
  static bool CanOpen(std::string* why = nullptr);

  // Each opens the preview of the picture (true), or shows the player the message of what is wrong
  // and changes nothing (the status says what). `keep` adds the picture to the album's kept ones.
  static own_picture::Status OpenFile(const std::string& path);
  static own_picture::Status OpenBytes(std::span<const uint8_t> bytes);
  // A picture the browser decoded and scaled (RGBA).
  static own_picture::Status OpenImage(const own_picture::Image& image);
  static own_picture::Status OpenCode(std::string_view code);
  static own_picture::Status OpenDaily();
  // A picture the browser is about to decode: its first bytes pass the same header checks as a file's
  // (format, size) before the page decodes it; refused ones show their message.
  static own_picture::Status CheckHeader(std::span<const uint8_t> bytes);
  // A status from outside (the page could not decode the picture): shown as the player sees any other.
  static void ShowError(const own_picture::Status& s);

  // The album card's tap: in the browser the picture chooser; on the desktop the share code on the
  // clipboard, or a hint to paste one or drop a picture.
  static void FromDevice();

  // Shares `code`: in the browser the page's address with #p=CODE (the share sheet, else the address
  // copied); on the desktop the code copied to the clipboard. A toast says what was copied.
  static void Share(const std::string& code);

  // The picture of the day (UTC), and which tile of which map it is.
  static own_picture::Status Daily(own_picture::BlockPicture* out, own_picture::TileRef* tile = nullptr);

  // The block picture drawn as blocks with a faint edge, about `side` pixels along its longer side
  // (whole pixels a block, so a small picture stays sharp when the interface scales it), for the
  // interface.
  static std::shared_ptr<eng::Sprite> PictureSprite(const own_picture::BlockPicture& pic, int side);

  // The message last shown for a bad picture or code (its language key), for tests and the driver.
  static const std::string& LastMessageKey();

 private:
  static own_picture::Status Open(own_picture::BlockPicture pic, bool keep, bool daily);
  static own_picture::Status Refuse(own_picture::Status s);
};

// The preview (UI_Picture): the block picture, its size and colours, Play, Share and Back.
class PictureScreen : public UIParent {
  ENG_COMPONENT(PictureScreen)

 public:
  static inline PictureScreen* instance = nullptr;
  eng::Ref<eng::GameObject> m_Picture_Img, m_Title_Text, m_Info_Text, m_Play_Btn, m_Share_Btn, m_Back_Btn;
  own_picture::BlockPicture picture;
  std::string code;
  bool daily = false;

  void Awake() override;
  void OnDestroy() override;
  bool OnBack() override;
  void Show(const own_picture::BlockPicture& pic, const std::string& shareCode, bool dayPicture);
  // Plays the picture as a level: the field's next set-up builds it, the home view's Play starts it.
  void OnClick_Play_Btn();
  void OnClick_Share_Btn();
  void OnClick_Back_Btn();
};

// The result of a cleared own picture (UI_PictureResult): the picture, the gold it took (held to what
// the stored level pays), Collect and Share. Collecting pays it plainly and goes home; nothing else
// moves.
class PictureResultScreen : public UIParent {
  ENG_COMPONENT(PictureResultScreen)

 public:
  static inline PictureResultScreen* instance = nullptr;
  eng::Ref<eng::GameObject> m_Picture_Img, m_Gold_Text, m_Collect_Btn, m_Share_Btn;
  eng::Ref<eng::GameObject> m_FlyGold_Tmpl;
  std::string gold = "0", code;
  bool collecting = false;

  // Makes a cleared own picture open this screen (the layout calls it as it builds the screen, which
  // stays inactive, and so unawakened, until it first opens).
  static void InstallLink();
  void Awake() override;
  void OnDestroy() override;
  void OnOpenedWith(int code) override;
  bool OnBack() override;
  void OnClick_Collect_Btn();
  void OnClick_Share_Btn();

 private:
  eng::Co ICollect();
  // Back to the home view with the stored level behind it.
  void GoHome();
};

// The album's strip of own pictures: the "Your picture" card, the picture of the day and the kept
// pictures (newest first), refreshed each time the album shows it.
class PictureStrip : public eng::Component {
  ENG_COMPONENT(PictureStrip)

 public:
  // A card's picture is its kPicture child, its caption its kCaption child.
  static constexpr int kPicture = 0, kCaption = 1;
  // The strip's content holds the "Your picture" card, the day's card, then a card per kept picture
  // ("Kept_0" newest), copies of the hidden pattern m_KeptCard_Tmpl.
  eng::Ref<eng::GameObject> m_Strip_Content, m_YourPicture_Btn, m_Daily_Btn, m_KeptCard_Tmpl;

  void OnEnable() override;
  void Start() override;
  void Refresh();
  // The kept cards shown, newest first (valid codes only).
  int KeptShown() const;

 private:
  std::string dailyDate_;
};
