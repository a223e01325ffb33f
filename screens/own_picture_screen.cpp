/*
 * Turns a player's picture or the day's map tile into a block picture, previews it, plays it as a
 * level and pays out what it earned. Files, raw bytes, images, share codes and the daily tile all
 * end in OwnPictureFlow::Open, which makes the share code, keeps it when asked and fills
 * PictureScreen. Refuse is the common exit for failures: it logs, shows a toast and hands the
 * status back. Play arms op::PictureLevel before the field is initialised, and the result screen
 * opens through the hook set by InstallLink. PictureStrip shows the daily and kept pictures and
 * sends presses back into the same flow.
 */
#include "screens/own_picture_screen.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "config/config_tables.h"
#include "config/decimal_text.h"
#include "config/game_assets.h"
#include "config/number_forms.h"
#include "config/screen_id.h"
#include "game/level_model.h"
#include "game/own_picture_level.h"
#include "game/play_field.h"
#include "platform/core/log.h"
#include "platform/core/process_state.h"
#include "platform/core/time.h"
#include "platform/device/share.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "progress/own_pictures.h"
#include "progress/user_data.h"
#include "screens/dialogs.h"
#include "screens/gold_flight.h"
#include "screens/main_screen.h"
#include "screens/wallet_bar.h"
#include "ui/grid_layout.h"
#include "ui/ui_helpers.h"
#include "ui/ui_manager.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/picture_page.h"
#endif

using eng::GameObject;
namespace op = own_picture;

namespace {

// A file larger than this is refused from its size alone: no picture the game takes comes near it.
constexpr uintmax_t kMaxFileBytes = 512u << 20;
// The header checks read at most this much of a file first (a JPEG's metadata comes before its
// frame header; more than this of it is no photo's).
constexpr size_t kHeaderBytes = 8u << 20;

// Key of the last refusal or paste hint. A later success does not clear it, and the toasts for
// copied links and codes do not change it.
std::string g_lastMessageKey;

// Only builds the status; nothing is shown or logged until it is passed to Refuse.
op::Status Fail(op::Error e, std::string detail) { return {e, std::move(detail)}; }

std::string ColourCount(const op::BlockPicture& pic) { return std::to_string(pic.palette.size()); }

// "Size: 40 × 37   Colours: 24"
std::string InfoLine(const op::BlockPicture& pic) {
  // The multiplication sign is written as its two UTF-8 bytes. The space after it also ends the
  // hex escape, which would otherwise swallow a following hex digit.
  return ui::Txt("txt_picture_size", "Size") + ": " + std::to_string(pic.width) + " \xC3\x97 " +
         std::to_string(pic.height) + "     " + ui::Txt("txt_picture_colours", "Colours") + ": " + ColourCount(pic);
}

void Toast(const std::string& key, const std::string& fallback) {
  ScreenId from = UIManager::CurUIID();
  // A toast already on view is not named as the screen to come from, so a new toast does not lead
  // back to an old one.
  if (from == ScreenId::UI_Prompt) from = ScreenId::UI_None;
  PromptDialog::Show(from, key, fallback);
}

std::string Trimmed(std::string_view s) {
  // For "  ab \n" a is 2 and b is 3, which gives the two characters "ab". Text of nothing but
  // blanks has no first character and gives an empty string.
  size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
  return a == std::string_view::npos ? std::string() : std::string(s.substr(a, b - a + 1));
}

}  // namespace

// ------------------------------------------------------------------------------------ the ways in

bool OwnPictureFlow::CanOpen(std::string* why) {
  // Writes the reason only on refusal; on success the caller's string is left as it was. The Open
  // functions do not ask this themselves, so a caller that needs the check makes it first, as the
  // daily button and the kept cards do.
  auto no = [why](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  MainScreen* m = MainScreen::instance;
  if (!m || !m->Game()) return no("the game has not reached its home view yet");
  // The home view is recognised by its start button being shown and the play interface being
  // hidden.
  if (!ui::IsShown(m->m_StartGame_Btn_Obj) || ui::IsShown(m->m_Play_UI_Obj))
    return no("a level is being played: finish it or leave it first");
  switch (UIManager::CurUIID()) {
    // The preview can be opened over the home view, the album, another preview or a toast; Open
    // works out for the last two where to return.
    case ScreenId::UI_Main:
    case ScreenId::UI_Handbook:
    case ScreenId::UI_Picture:
    case ScreenId::UI_Prompt: return true;
    default: return no("another screen is open over the home view");
  }
}

op::Status OwnPictureFlow::Refuse(op::Status s) {
  eng::Log::Write(std::string("own picture refused: ") + op::MessageKey(s.error) + ": " + s.detail);
  // The error's key picks the message, and the detail serves as the text to fall back on. The
  // status is returned unchanged so that callers can refuse and return in one line.
  g_lastMessageKey = op::MessageKey(s.error);
  Toast(g_lastMessageKey, s.detail);
  return s;
}

void OwnPictureFlow::ShowError(const op::Status& s) {
  if (!s.ok()) Refuse(s);
}

const std::string& OwnPictureFlow::LastMessageKey() { return g_lastMessageKey; }

op::Status OwnPictureFlow::OpenFile(const std::string& path) {
  // The overloads with an error code report a missing or unreadable path here instead of throwing.
  std::error_code ec;
  uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || !std::filesystem::is_regular_file(path, ec))
    return Refuse(Fail(op::Error::Unreadable, "cannot read " + path + (ec ? ": " + ec.message() : "")));
  if (size == 0) return Refuse(Fail(op::Error::Empty, path + " is empty"));
  if (size > kMaxFileBytes)
    return Refuse(Fail(op::Error::TooLarge, path + " holds " + std::to_string(size) + " bytes"));
  std::ifstream in(path, std::ios::binary);
  // A file of 20 MiB is read as 8 MiB first and 12 MiB after the header has passed; one of 8 MiB
  // or less is read whole at once. The size was capped above, so the cast to size_t does not cut
  // it.
  std::vector<uint8_t> bytes(static_cast<size_t>(std::min<uintmax_t>(size, kHeaderBytes)));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    return Refuse(Fail(op::Error::Unreadable, "cannot read " + path));
  // The header first, before the rest of a large file is read.
  op::Header h;
  if (op::Status s = op::ReadHeader(bytes, &h); !s.ok()) return Refuse(s);
  if (size > bytes.size()) {
    size_t had = bytes.size();
    bytes.resize(static_cast<size_t>(size));
    // The stream stands just after the first part, so the rest is appended at that offset. The
    // pointer is taken after the resize, which may have moved the buffer.
    if (!in.read(reinterpret_cast<char*>(bytes.data() + had), static_cast<std::streamsize>(size - had)))
      return Refuse(Fail(op::Error::Unreadable, "cannot read all of " + path));
  }
  return OpenBytes(bytes);
}

op::Status OwnPictureFlow::OpenBytes(std::span<const uint8_t> bytes) {
  op::Image img;
  // Each stage refuses its own failure and returns the next stage's status untouched, so one bad
  // picture gives one toast.
  if (op::Status s = op::Decode(bytes, &img); !s.ok()) return Refuse(s);
  return OpenImage(img);
}

op::Status OwnPictureFlow::OpenImage(const op::Image& image) {
  op::BlockPicture pic;
  if (op::Status s = op::MakeBlockPicture(image, &pic); !s.ok()) return Refuse(s);
  return Open(std::move(pic), true, false);
}

// Tests the header alone, without decoding or opening anything. A failure has already been shown
// to the player when this returns.
op::Status OwnPictureFlow::CheckHeader(std::span<const uint8_t> bytes) {
  op::Header h;
  op::Status s = op::ReadHeader(bytes, &h);
  return s.ok() ? s : Refuse(s);
}

op::Status OwnPictureFlow::OpenCode(std::string_view code) {
  op::BlockPicture pic;
  if (op::Status s = op::DecodeShareCode(code, &pic); !s.ok()) return Refuse(s);
  // Open encodes the picture afresh, so what is kept is the new code rather than the text passed
  // in.
  return Open(std::move(pic), true, false);
}

op::Status OwnPictureFlow::Daily(op::BlockPicture* out, op::TileRef* tileOut) {
  // The tile depends only on the UTC date and the map table, so it is the same all day and in
  // every time zone.
  const op::TileRef tile = op::DailyTile(op::UtcDate(eng::WallClock::NowSeconds()), ConfigTables::mapConfig.maps);
  const MapData* map = ConfigTables::GetMapData(tile.mapId);
  auto picture = map ? GameAssets::LoadTexture2D(map->sprite) : nullptr;
  // Returned without a toast, because PictureStrip also calls this just to draw its card.
  // OpenDaily does the refusing when the player asked for the picture.
  if (!picture) return Fail(op::Error::Unreadable, "no map picture for the day's tile");
  if (tileOut) *tileOut = tile;
  return op::MakeBlockPicture(op::TilePixels(*picture, *map, tile.tileIndex), out);
}

op::Status OwnPictureFlow::OpenDaily() {
  op::BlockPicture pic;
  if (op::Status s = Daily(&pic); !s.ok()) return Refuse(s);
  // The day's picture is not added to the kept ones.
  return Open(std::move(pic), false, true);
}

op::Status OwnPictureFlow::Open(op::BlockPicture pic, bool keep, bool daily) {
  std::string code = op::EncodeShareCode(pic);
  if (keep) OwnPictures::Keep(code);
  // The preview returns where it was opened from; a toast lying over that screen goes, and a preview
  // replacing another returns where the first one would have.
  if (UIManager::CurUIID() == ScreenId::UI_Prompt) UIManager::CloseUIByID(ScreenId::UI_Prompt);
  // Read after the toast is closed, so the preview does not get the toast as its way back. If a
  // picture is opened over a preview that came from the album, the album is taken as the origin
  // again.
  ScreenId from = UIManager::CurUIID();
  if (from == ScreenId::UI_Picture && PictureScreen::instance) from = PictureScreen::instance->GetFromUiId();
  if (auto* p = UIManager::Open<PictureScreen>(ScreenId::UI_Picture, from)) p->Show(pic, code, daily);
  return {};
}

void OwnPictureFlow::FromDevice() {
#ifdef __EMSCRIPTEN__
  if (!eng::web::ChoosePicture()) eng::Log::Write("own picture: this page has no picture chooser");
#else
  // Copied text often brings a line break or spaces along, which are not part of the code.
  std::string text = Trimmed(eng::Clipboard::Text());
  if (text.empty()) {
    g_lastMessageKey = "txt_picture_paste_hint";
    Toast(g_lastMessageKey, "Copy a picture code, or drop a picture on the window");
    return;
  }
  OpenCode(text);
#endif
}

void OwnPictureFlow::Share(const std::string& code) {
#ifdef __EMSCRIPTEN__
  // Only a link that ended up on the clipboard needs a toast; the other outcomes show none here.
  if (eng::web::SharePageLink("p=" + code, ui::Txt("txt_picture_title", "Your picture")) == eng::web::Shared::Copied)
    Toast("txt_picture_link_copied", "Link copied");
#else
  eng::Clipboard::SetText(code);
  Toast("txt_picture_code_copied", "Picture code copied");
#endif
  eng::Log::Write("own picture shared (" + std::to_string(code.size()) + " characters)");
}

// Draws the picture at a whole number of pixels per block, so the texture only approximates the
// side asked for. Returns null for an empty picture or a side of 0 or below.
std::shared_ptr<eng::Sprite> OwnPictureFlow::PictureSprite(const op::BlockPicture& pic, int side) {
  if (pic.width <= 0 || pic.height <= 0 || side <= 0) return nullptr;
  // 40 by 37 blocks at side 960 give 24 pixels a block and a texture of 960 by 888. The lower
  // limit can exceed the side: 100 blocks at 240 would give 2, are raised to 4, and make 400
  // pixels.
  const int cell = std::clamp(side / std::max(pic.width, pic.height), 4, 256);
  auto tex = std::make_shared<eng::Texture>();
  tex->width = pic.width * cell;
  tex->height = pic.height * cell;
  tex->name = "own picture";
  tex->rgba.assign(size_t(tex->width) * tex->height * 4, 0);
  // At 24 pixels a block the dark edge is 2 wide; small blocks still get 1.
  const int edge = std::max(1, cell / 12);
  for (int y = 0; y < pic.height; ++y)
    for (int x = 0; x < pic.width; ++x) {
      uint8_t i = pic.cells[size_t(y) * pic.width + x];
      // Cell value 0 is an empty place and colours count from 1. Empty cells and values beyond the
      // palette keep the transparent pixels the texture was filled with.
      if (i == 0 || i > pic.palette.size()) continue;
      const op::Rgb8 c = pic.palette[i - 1];
      for (int py = 0; py < cell; ++py)
        for (int px = 0; px < cell; ++px) {
          // A block's lower and right edge a little darker, so the picture reads as blocks.
          const float shade = px >= cell - edge || py >= cell - edge ? 0.8f : 1.f;
          // Pixel row times texture width, plus the pixel column, times 4 bytes. The size_t casts
          // keep the products from being worked out in int.
          uint8_t* p = &tex->rgba[((size_t(y) * cell + py) * tex->width + size_t(x) * cell + px) * 4];
          // An edge channel of 200 becomes 160.
          p[0] = static_cast<uint8_t>(c.r * shade);
          p[1] = static_cast<uint8_t>(c.g * shade);
          p[2] = static_cast<uint8_t>(c.b * shade);
          p[3] = 255;
        }
    }
  auto sp = std::make_shared<eng::Sprite>();
  sp->texture = tex;
  // The sprite covers the whole texture and shares its ownership, so the texture lives as long as
  // the sprite.
  sp->w = tex->width;
  sp->h = tex->height;
  sp->name = tex->name;
  return sp;
}

// ----------------------------------------------------------------------------------------- preview

// The buttons are bound as the screen first opens (not at its first frame), so a press in the same
// frame it opened (the driver's) already reaches them.
void PictureScreen::Awake() {
  instance = this;
  ui::OnClick(m_Play_Btn, [this] { OnClick_Play_Btn(); });
  ui::OnClick(m_Share_Btn, [this] { OnClick_Share_Btn(); });
  ui::OnClick(m_Back_Btn, [this] { OnClick_Back_Btn(); });
}

void PictureScreen::OnDestroy() {
  if (instance == this) instance = nullptr;
}

bool PictureScreen::OnBack() {
  OnClick_Back_Btn();
  return true;
}

void PictureScreen::Show(const op::BlockPicture& pic, const std::string& shareCode, bool dayPicture) {
  // Picture and code are copied because Play and Share use them long after the caller's own are
  // gone.
  picture = pic;
  code = shareCode;
  daily = dayPicture;
  ui::SetSprite(m_Picture_Img.get(), OwnPictureFlow::PictureSprite(pic, 960));
  ui::SetText(m_Title_Text, dayPicture ? ui::Txt("txt_picture_daily", "Picture of the day")
                                       : ui::Txt("txt_picture_title", "Your picture"));
  ui::SetText(m_Info_Text, InfoLine(pic));
}

void PictureScreen::OnClick_Play_Btn() {
  MainScreen* m = MainScreen::instance;
  PlayField* g = m ? m->Game() : nullptr;
  // A picture without blocks would make a level with nothing to clear, so the preview just stays
  // open.
  if (!g || picture.Blocks() == 0) return;
  // The cap comes from the stored level's picture, which the field still holds behind the home view.
  op::PictureLevel::Arm(picture, op::PictureLevel::StoredLevelPay(op::PictureLevel::StoredLevelBlocks()));
  CloseSelf();
  // The album may still be open under the preview and would lie over the level. The current screen
  // is then set to Main outright, whatever the two closings left.
  if (GameObject* album = UIManager::GetUi(ScreenId::UI_Handbook); album && album->activeSelf())
    UIManager::CloseUI(album);
  UIManager::SetCurUIID(ScreenId::UI_Main);
  g->Init();
  // Starts play the same way as the home view's own button, now that the field holds the armed
  // picture.
  m->OnClick_StartGame_Btn();
  eng::Log::Write("own picture played: " + std::to_string(picture.width) + " x " + std::to_string(picture.height) +
                  ", " + std::to_string(picture.Blocks()) + " blocks, takings up to " + op::PictureLevel::TakingsCap());
}

void PictureScreen::OnClick_Share_Btn() { OwnPictureFlow::Share(code); }

void PictureScreen::OnClick_Back_Btn() { CloseSelf(); }

// ------------------------------------------------------------------------------------------ result

void PictureResultScreen::InstallLink() {
  // The level code opens the result through this hook and need not know the screen. The function
  // captures nothing, so it does not hold a pointer to any screen object.
  op::PictureLevel::ShowResult() = [] {
    if (GameObject* o = UIManager::OpenUI(ScreenId::UI_PictureResult, ScreenId::UI_None))
      if (auto* p = o->GetComponent<UIParent>()) p->OnOpenedWith(0);
  };
}

void PictureResultScreen::Awake() {
  instance = this;
  ui::OnClick(m_Collect_Btn, [this] { OnClick_Collect_Btn(); });
  ui::OnClick(m_Share_Btn, [this] { OnClick_Share_Btn(); });
}

void PictureResultScreen::OnDestroy() {
  // Only the registered instance takes the hook down, so a late goodbye from an older screen
  // cannot unhook a newer one.
  if (instance != this) return;
  instance = nullptr;
  op::PictureLevel::ShowResult() = nullptr;
}

void PictureResultScreen::OnOpenedWith(int) {
  // Undoes what ICollect left behind, the flag here and the disabled button below, in case the
  // same object is opened again.
  collecting = false;
  const op::BlockPicture* pic = op::PictureLevel::Playing();
  // With no picture being played the code stays empty, which hides the share button and leaves the
  // image without a sprite.
  code = pic ? op::EncodeShareCode(*pic) : std::string();
  ui::SetSprite(m_Picture_Img.get(), pic ? OwnPictureFlow::PictureSprite(*pic, 640) : nullptr);
  // Read once on opening; the text shown, the number of coins and the payment all come from this
  // one value.
  gold = LevelModel::Current().cache.gold;
  ui::SetText(m_Gold_Text, NumberForms::ShortForm(gold, 2));
  ui::Show(m_Share_Btn, !code.empty());
  ui::SetInteractable(m_Collect_Btn.get(), true);
}

bool PictureResultScreen::OnBack() {
  // Going back collects the gold as well, so it is not lost by leaving this way.
  OnClick_Collect_Btn();
  return true;
}

void PictureResultScreen::OnClick_Collect_Btn() {
  // Disabling the button does not stop OnBack, which also comes here; this flag is what prevents a
  // second payment.
  if (collecting) return;
  StartCoroutine(ICollect());
}

void PictureResultScreen::OnClick_Share_Btn() {
  if (!code.empty()) OwnPictureFlow::Share(code);
}

eng::Co PictureResultScreen::ICollect() {
  collecting = true;
  ui::SetInteractable(m_Collect_Btn.get(), false);
  // An amount that does not parse counts as 0: no coins fly, nothing is paid and the screen goes
  // straight home.
  const double amount = DecimalText::Parse(gold).value_or(0);
  if (amount > 0) {
    gold_flight::Launch(m_FlyGold_Tmpl.get(), gameObject(), ui::CenterOf(m_Collect_Btn.get()),
                        gold_flight::CoinCount(amount));
    // Paid plainly as the coins set off (a game closed meanwhile keeps it); it is not one of the
    // day's winnings the daily count reports.
    UserData::AddGold(gold);
    // The gold is already in the player's data, but the wallet's text is refreshed only when the
    // coins' flight is over.
    co_await eng::Wait(gold_flight::kFlightSeconds);
    if (WalletBar* w = WalletBar::instance) w->RefreshGoldText();
  }
  GoHome();
}

void PictureResultScreen::GoHome() {
  CloseSelf();
  if (MainScreen* m = MainScreen::instance) {
    if (PlayField* g = m->Game()) {
      // Shots left from the finished level are removed before the field is set up again.
      g->ClearProjectiles();
      g->Init();  // nothing armed: the stored level's picture, behind the home view
    }
    m->Init();
  }
  UIManager::OpenUI(ScreenId::UI_Gold, ScreenId::UI_None);
  // Set after the wallet bar is opened, so the home view ends up as the current screen whatever
  // the calls above made of it.
  UIManager::SetCurUIID(ScreenId::UI_Main);
  if (WalletBar* w = WalletBar::instance) w->Init();
}

// ------------------------------------------------------------------------------------------- album

void PictureStrip::Start() {
  ui::OnClick(m_YourPicture_Btn, [] { OwnPictureFlow::FromDevice(); });
  ui::OnClick(m_Daily_Btn, [] {
    if (OwnPictureFlow::CanOpen()) OwnPictureFlow::OpenDaily();
  });
}

// Runs each time the strip is shown, so pictures kept since then and a change of day are picked
// up.
void PictureStrip::OnEnable() { Refresh(); }

int PictureStrip::KeptShown() const {
  int n = 0;
  if (m_Strip_Content)
    for (int i = 0; i < m_Strip_Content->childCount(); ++i) {
      GameObject* c = m_Strip_Content->GetChild(i);
      // Hidden cards left over from a longer list are not counted; the comparison adds 1 or 0.
      n += c->activeSelf() && c->name().rfind("Kept_", 0) == 0;
    }
  return n;
}

void PictureStrip::Refresh() {
  if (!m_Strip_Content || !m_KeptCard_Tmpl) return;
  // The day's picture, made again when the date has changed.
  char date[16];
  const op::CivilDate d = op::UtcDate(eng::WallClock::NowSeconds());
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", d.year, d.month, d.day);
  // The date is stored only after the picture was made, so a failure is tried again at the next
  // refresh, while a success spares the work for the rest of the day.
  if (dailyDate_ != date) {
    op::BlockPicture pic;
    if (OwnPictureFlow::Daily(&pic).ok()) {
      GameObject* img = ui::Child(m_Daily_Btn, kPicture);
      ui::SetSprite(img, OwnPictureFlow::PictureSprite(pic, 240));
      // A white tint lets the sprite show in its own colours.
      if (eng::Image* i = ui::FindImage(img)) i->color = eng::Color::White();
      dailyDate_ = date;
    }
  }
  // A card per kept picture whose code still reads (one damaged in the store is left out).
  std::vector<std::pair<std::string, op::BlockPicture>> kept;
  for (const std::string& c : OwnPictures::Kept()) {
    op::BlockPicture pic;
    if (op::DecodeShareCode(c, &pic).ok()) kept.emplace_back(c, std::move(pic));
  }
  int shown = 0;
  for (size_t k = 0; k < kept.size(); ++k) {
    // Numbers follow the filtered list, so a code left out makes no gap. A card found under its
    // name is used again, and new ones are made only when the list has grown.
    const std::string name = "Kept_" + std::to_string(k);
    GameObject* card = nullptr;
    for (int i = 0; i < m_Strip_Content->childCount() && !card; ++i)
      if (m_Strip_Content->GetChild(i)->name() == name) card = m_Strip_Content->GetChild(i);
    if (!card) {
      card = GameObject::Instantiate(m_KeptCard_Tmpl.get(), m_Strip_Content.get());
      card->SetName(name);
    }
    card->SetActive(true);
    GameObject* img = ui::Child(card, kPicture);
    ui::SetSprite(img, OwnPictureFlow::PictureSprite(kept[k].second, 240));
    if (eng::Image* i = ui::FindImage(img)) i->color = eng::Color::White();
    if (eng::Button* b = ui::GetButton(card)) {
      // Without this a reused card would also open the picture it stood for before.
      b->onClick.RemoveAllListeners();
      // The handler holds its own copy, as the list is gone once this method returns.
      std::string code = kept[k].first;
      ui::OnClick(card, [code] {
        if (OwnPictureFlow::CanOpen()) OwnPictureFlow::OpenCode(code);
      });
    }
    ++shown;
  }
  for (int i = 0; i < m_Strip_Content->childCount(); ++i) {
    GameObject* c = m_Strip_Content->GetChild(i);
    // Children without the prefix are not kept pictures and stay as they are.
    if (c->name().rfind("Kept_", 0) != 0) continue;
    // The number starts after the five characters of "Kept_". With 3 pictures shown, Kept_3 and
    // above are hidden rather than destroyed, ready for a longer list.
    const int k = std::atoi(c->name().c_str() + 5);
    if (k >= shown) c->SetActive(false);
  }
  // One row, as wide as its cards.
  if (auto* grid = m_Strip_Content->GetComponent<GridLayout>()) {
    // The 2 stands for the places besides the kept cards. Three kept pictures make 5 columns, so
    // the width is 5 cells, 4 gaps and the padding on both sides; the height is left alone.
    const int cards = 2 + shown;
    grid->columns = cards;
    if (auto* rt = m_Strip_Content->GetComponent<eng::RectTransform>())
      rt->SetSize({grid->padding.x * 2 + cards * grid->cellSize.x + (cards - 1) * grid->spacing.x, rt->size().y});
    // Comes last because it lays the cards out with the column count and width just set.
    grid->Arrange();
  }
}

// These values are static and outlive the screens, so their clearing is registered here and below;
// another static of this kind needs an entry too.
ENG_RESETS("g_lastMessageKey", [] { g_lastMessageKey.clear(); });
ENG_RESETS("instance", [] {
  PictureScreen::instance = nullptr;
  PictureResultScreen::instance = nullptr;
});
