// A player's own picture in the game, through the player's taps: the album's card takes a pasted
// share code into the preview, Play builds it as a level with the equipped weapon, its result pays at
// most what the stored level's picture pays and goes home, where the stored level's picture is back
// as it was and no other stored value has moved; bad pictures and codes show their message and change
// nothing; the album keeps the last twelve; the picture of the day; sharing; leaving by Home.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "config/decimal_text.h"
#include "config/texts.h"
#include "game/block.h"
#include "game/level_model.h"
#include "game/own_picture.h"
#include "game/own_picture_level.h"
#include "platform/device/share.h"
#include "platform/ui/ui_text.h"
#include "progress/own_pictures.h"
#include "screens/dialogs.h"
#include "screens/main_screen.h"
#include "screens/own_picture_screen.h"
#include "tests/common/file_bytes.h"
#include "tests/common/game_process.h"
#include "tests/common/picture_bytes.h"
#include "tests/screens/screen_fixture.h"
#include "ui/ui_helpers.h"

namespace stest {
namespace {

namespace fs = std::filesystem;
namespace op = own_picture;

constexpr const char* kAlbumButton = "Canvas/UI_Main/m_Handbook_Btn_Obj";
constexpr const char* kCard = "Canvas/UI_Handbook/PictureStrip/m_Strip_Content/m_YourPicture_Btn";
constexpr const char* kDailyCard = "Canvas/UI_Handbook/PictureStrip/m_Strip_Content/m_Daily_Btn";
constexpr const char* kPlay = "Canvas/UI_Picture/Card/m_Play_Btn";
constexpr const char* kShare = "Canvas/UI_Picture/Card/m_Share_Btn";
constexpr const char* kBack = "Canvas/UI_Picture/Card/m_Back_Btn";
constexpr const char* kCollect = "Canvas/UI_PictureResult/Card/m_Collect_Btn";
constexpr const char* kResultShare = "Canvas/UI_PictureResult/Card/m_Share_Btn";
constexpr const char* kPause = "Canvas/UI_Main/m_Play_UI_Obj/m_Pause_Btn";
constexpr const char* kHome = "Canvas/UI_Main/m_Pause_Obj/Card/m_Home_Btn";
constexpr const char* kStart = "Canvas/UI_Main/m_StartGame_Btn_Obj";

std::string PicturePath(const std::string& name) {
  return std::string(PIXELSHOT_SOURCE_ASSETS) + "/../tests/game/pictures/" + name;
}

op::BlockPicture FromFile(const std::string& name) {
  std::string bytes = testfiles::ReadBytes(PicturePath(name));
  op::Image img;
  op::BlockPicture pic;
  EXPECT_TRUE(op::Decode(std::vector<uint8_t>(bytes.begin(), bytes.end()), &img).ok()) << name;
  EXPECT_TRUE(op::MakeBlockPicture(img, &pic).ok()) << name;
  return pic;
}

// A picture of w x h blocks in two colours (a chequer), as a share code would bring it.
op::BlockPicture Chequer(int w, int h) {
  op::BlockPicture pic;
  pic.width = w;
  pic.height = h;
  pic.palette = {{200, 40, 40}, {40, 40, 200}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pic.cells.push_back(static_cast<uint8_t>(1 + (x + y) % 2));
  return pic;
}

// A live block as its place and colour, to compare pictures built twice.
struct Spot {
  float x, y;
  uint32_t rgba;
  bool key;
  bool operator<(const Spot& o) const { return std::tie(x, y, rgba, key) < std::tie(o.x, o.y, o.rgba, o.key); }
  bool operator==(const Spot&) const = default;
  friend void PrintTo(const Spot& s, std::ostream* os) {
    *os << "(" << s.x << ", " << s.y << " #" << std::hex << s.rgba << std::dec << (s.key ? " key" : "") << ")";
  }
};

class OwnPictureSceneTest : public GameSceneTest {
 protected:
  // The progress goes to a file of the test's own, so every stored row can be compared.
  void BeforeBoot() override {
    dir_ = testproc::FreshTestDir("ps_own_picture_");
    file_ = (dir_ / "progress.db").string();
    ASSERT_TRUE(eng::Prefs::Open(file_));
  }
  void TearDown() override {
    eng::Prefs::Close();
    GameSceneTest::TearDown();
    fs::remove_all(dir_);
  }
  std::map<std::string, std::string> Rows() const {
    eng::Prefs::Checkpoint();
    auto rows = eng::SettingsStore::ReadFileRows(file_);
    EXPECT_TRUE(rows.has_value());
    std::map<std::string, std::string> out;
    if (rows)
      for (const auto& r : *rows) out[r.key] = r.value;
    return out;
  }
  // The stored rows that differ between `a` and `b`.
  static std::set<std::string> Changed(const std::map<std::string, std::string>& a,
                                       const std::map<std::string, std::string>& b) {
    std::set<std::string> keys;
    for (const auto& [k, v] : a)
      if (!b.count(k) || b.at(k) != v) keys.insert(k);
    for (const auto& [k, v] : b)
      if (!a.count(k)) keys.insert(k);
    return keys;
  }
  void OpenAlbum() {
    ToHome();
    Tap(kAlbumButton);
    Run(0.6);
    ASSERT_EQ(UIManager::CurUIID(), ScreenId::UI_Handbook);
  }
  // Pastes `code` and taps the album's card.
  void PasteOnCard(const std::string& code) {
    eng::Clipboard::SetText(code);
    Tap(kCard);
    Run(0.5);
  }
  std::vector<Spot> Spots() const {
    std::vector<Spot> out;
    for (int i = 0; i < Game()->m_Enemy_Tra->childCount(); ++i) {
      GameObject* o = Game()->m_Enemy_Tra->GetChild(i);
      auto* b = o->GetComponent<Block>();
      if (!b || o->destroyed() || !o->activeSelf()) continue;
      const eng::Color& c = b->endColor;
      auto byte = [](float v) { return static_cast<uint32_t>(std::lround(v * 255)); };
      out.push_back({o->transform().localPosition().x, o->transform().localPosition().y,
                     byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a), b->isHasKey});
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  bool RunTo(ScreenId id, double seconds) {
    for (double t = 0; t < seconds && UIManager::CurUIID() != id; t += 0.1) Run(0.1);
    return UIManager::CurUIID() == id;
  }
  std::string Toast() const {
    auto* p = Screen<PromptDialog>(ScreenId::UI_Prompt);
    return p && p->gameObject()->activeSelf() && p->m_Prompt_Text ? p->m_Prompt_Text->text : "";
  }
  static double Gold() { return DecimalText::Parse(UserData::GetGold()).value_or(-1); }

  fs::path dir_;
  std::string file_;
};

// The whole way through the player's taps, for a picture larger than the stored level's (its takings
// held to what that level pays) and one smaller (its own takings): afterwards the stored level's
// picture is back block for block, key included, and the only stored values that moved are the gold
// and its lifetime sum.
TEST_F(OwnPictureSceneTest, TheAlbumCardPlaysAPastedPictureThatPaysAtMostTheStoredLevelAndMovesNothingElse) {
  struct Case {
    const char* what;
    op::BlockPicture pic;
    bool capped;
  };
  const Case cases[] = {
      {"the fox emoji, 940 blocks", FromFile("emoji_fox.png"), true},
      {"a chequer of 4 x 3", Chequer(4, 3), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    auto ads = InstallAds();
    OpenAlbum();
    const std::string code = op::EncodeShareCode(c.pic);
    PasteOnCard(code);
    ASSERT_EQ(UIManager::CurUIID(), ScreenId::UI_Picture);
    EXPECT_EQ(PictureScreen::instance->picture, c.pic);
    EXPECT_EQ(OwnPictures::Kept(), std::vector<std::string>{code}) << "a pasted picture is kept for the album";

    // What the stored level's picture behind the home view holds and pays.
    const std::vector<Spot> stored = Spots();
    ASSERT_FALSE(stored.empty());
    const int level = UserData::GetRecentLevel(), storedBlocks = Stage().blocks;
    const double perBlock = DecimalText::Parse(Game()->fallGoldValue).value_or(0);
    ASSERT_GT(perBlock, 0);
    const double cap = perBlock * storedBlocks;
    const int weapon = UserData::GetRecentWeapon();
    // A player who has aimed before (the aiming hint shows once, on whatever level the first aim is).
    for (int style = 0; style < 3; ++style) UserData::SetIsPrompt(style, 1);
    const auto before = Rows();
    const double goldBefore = Gold();
    ads->interstitials.clear();

    Tap(kPlay);
    Run(0.8);
    EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Main);
    EXPECT_TRUE(Shown("Canvas/UI_Main/m_Play_UI_Obj")) << "the play view is up";
    EXPECT_FALSE(Shown("Canvas/UI_Handbook")) << "the album closed behind the preview";
    EXPECT_TRUE(LevelModel::Current().ownPicture);
    EXPECT_EQ(Stage().blocks, c.pic.Blocks());
    EXPECT_EQ(UserData::GetRecentWeapon(), weapon) << "it plays with the equipped weapon";
    EXPECT_FALSE(Game()->isHasKey) << "an own picture holds no key";
    std::set<uint32_t> colours, palette;
    for (const Spot& s : Spots()) colours.insert(s.rgba);
    for (const op::Rgb8& p : c.pic.palette) palette.insert(uint32_t(p.r) << 24 | uint32_t(p.g) << 16 | p.b << 8 | 255);
    EXPECT_EQ(colours, palette) << "its blocks are the picture's colours";
    EXPECT_EQ(ui::GetText(ui::Child(MainScreen::instance->m_Progress_Tra_Obj, MainScreen::kLevelLabel)),
              Texts::GetTxt("txt_picture_level"));

    ClearLevel();
    ASSERT_TRUE(RunTo(ScreenId::UI_PictureResult, 8)) << ScreenIdName(UIManager::CurUIID());
    const double takings = perBlock * c.pic.Blocks();
    const double paid = c.capped ? cap : takings;
    ASSERT_EQ(c.capped, takings > cap) << "the case's picture is on the wrong side of the cap";
    EXPECT_EQ(DecimalText::Parse(Stage().gold).value_or(-1), paid);
    EXPECT_EQ(DecimalText::Parse(PictureResultScreen::instance->gold).value_or(-1), paid);
    EXPECT_FALSE(Shown("Canvas/UI_Result")) << "not the level's result: no award bar, no tripling video";

    Tap(kCollect);
    Run(1.5);
    EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Main);
    EXPECT_TRUE(Shown(kStart)) << "home again";
    EXPECT_FALSE(LevelModel::Current().ownPicture);
    EXPECT_EQ(Gold(), goldBefore + paid);
    EXPECT_EQ(UserData::GetRecentLevel(), level) << "the stored level stays where it is";
    EXPECT_EQ(Spots(), stored) << "the stored level's picture is back as it was, its key in the same block";
    EXPECT_EQ(Changed(before, Rows()), (std::set<std::string>{"Gold", "GoldSum"}));
    EXPECT_TRUE(ads->interstitials.empty()) << "no advertising weight";
    EXPECT_TRUE(ads->shown.empty()) << "no video offered";
  }
}

// Bad pictures and codes, from a file (the drop's, --picture's and the driver's way) and from the
// album's card: the message of what is wrong shows, the preview stays shut and no stored value moves.
TEST_F(OwnPictureSceneTest, BadPicturesAndCodesShowTheirMessageAndChangeNothing) {
  OpenAlbum();
  const fs::path dir = dir_ / "files";
  fs::create_directories(dir);
  testfiles::WriteBytes(dir / "empty.png", "");
  testfiles::WriteBytes(dir / "notes.png", "this is a shopping list, not a picture");
  op::Image clear{8, 8, std::vector<uint8_t>(8 * 8 * 4, 0)};
  auto clearPng = testfiles::EncodePng(clear);
  testfiles::WriteBytes(dir / "clear.png", std::string(clearPng.begin(), clearPng.end()));
  // A PNG whose header says 9000 x 10: refused before anything is decoded.
  std::string huge = testfiles::ReadBytes(PicturePath("drawing.png"));
  huge[16] = 0, huge[17] = 0, huge[18] = 0x23, huge[19] = 0x28, huge[20] = 0, huge[21] = 0, huge[22] = 0, huge[23] = 10;
  testfiles::WriteBytes(dir / "huge.png", huge);
  std::string cut = testfiles::ReadBytes(PicturePath("drawing.png"));
  testfiles::WriteBytes(dir / "cut.png", cut.substr(0, cut.size() / 2));
  const std::string good = op::EncodeShareCode(Chequer(3, 3));
  std::string tampered = good;
  tampered[6] = tampered[6] == 'A' ? 'B' : 'A';

  struct Case {
    const char* what;
    std::function<op::Status()> open;
    op::Error error;
  };
  const Case cases[] = {
      {"an empty file", [&] { return OwnPictureFlow::OpenFile((dir / "empty.png").string()); }, op::Error::Empty},
      {"a text file", [&] { return OwnPictureFlow::OpenFile((dir / "notes.png").string()); }, op::Error::NotAPicture},
      {"a fully transparent picture", [&] { return OwnPictureFlow::OpenFile((dir / "clear.png").string()); },
       op::Error::FullyTransparent},
      {"a picture too large by its header", [&] { return OwnPictureFlow::OpenFile((dir / "huge.png").string()); },
       op::Error::TooLarge},
      {"a picture cut in half", [&] { return OwnPictureFlow::OpenFile((dir / "cut.png").string()); },
       op::Error::Unreadable},
      {"no such file", [&] { return OwnPictureFlow::OpenFile((dir / "none.png").string()); }, op::Error::Unreadable},
      {"words for a code", [&] { return OwnPictureFlow::OpenCode("hello there"); }, op::Error::CodeUnreadable},
      {"a tampered code", [&] { return OwnPictureFlow::OpenCode(tampered); }, op::Error::CodeDamaged},
      {"a code cut short", [&] { return OwnPictureFlow::OpenCode(good.substr(0, good.size() - 3)); },
       op::Error::CodeDamaged},
  };
  const auto before = Rows();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    op::Status s = c.open();
    EXPECT_EQ(s.error, c.error) << s.detail;
    EXPECT_EQ(Toast(), Texts::GetTxt(op::MessageKey(c.error))) << "the player sees what is wrong";
    EXPECT_FALSE(Shown("Canvas/UI_Picture"));
    EXPECT_EQ(Changed(before, Rows()), std::set<std::string>{});
  }
  // The same through the album's card: a damaged code on the clipboard, then nothing on it.
  Back();  // the toast
  PasteOnCard(tampered);
  EXPECT_EQ(Toast(), Texts::GetTxt("txt_picture_error_code_damaged"));
  EXPECT_FALSE(Shown("Canvas/UI_Picture"));
  Back();
  PasteOnCard("   ");
  EXPECT_EQ(Toast(), Texts::GetTxt("txt_picture_paste_hint")) << "an empty clipboard: how to bring a picture";
  EXPECT_FALSE(Shown("Canvas/UI_Picture"));
  EXPECT_TRUE(OwnPictures::Kept().empty());
  EXPECT_EQ(Changed(before, Rows()), std::set<std::string>{});
}

// The album keeps the last twelve, newest first, one opened again moves to the front, a code damaged
// in the store is left out, and a kept card opens its picture.
TEST_F(OwnPictureSceneTest, TheAlbumListsTheLastTwelvePicturesNewestFirst) {
  std::vector<std::string> codes;
  for (int i = 1; i <= 13; ++i) codes.push_back(op::EncodeShareCode(Chequer(i, 2)));
  for (const std::string& c : codes) EXPECT_TRUE(OwnPictures::Keep(c));
  EXPECT_FALSE(OwnPictures::Keep("not a code!")) << "only base64url is kept";
  std::vector<std::string> want(codes.rbegin(), codes.rbegin() + 12);
  EXPECT_EQ(OwnPictures::Kept(), want) << "the oldest went";
  OwnPictures::Keep(codes[5]);
  want.erase(std::find(want.begin(), want.end(), codes[5]));
  want.insert(want.begin(), codes[5]);
  EXPECT_EQ(OwnPictures::Kept(), want) << "one kept again moves to the front";
  // A code damaged in the store (its last character changed) is not shown.
  std::string stored = eng::Prefs::GetString(OwnPictures::kKey);
  size_t second = stored.find('\n') + 1;
  size_t end = stored.find('\n', second);
  stored[end - 1] = stored[end - 1] == 'A' ? 'B' : 'A';
  eng::Prefs::SetString(OwnPictures::kKey, stored);

  OpenAlbum();
  auto* strip = canvas->GetComponentInChildren<PictureStrip>();
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->KeptShown(), 11);
  Tap("Canvas/UI_Handbook/PictureStrip/m_Strip_Content/Kept_0");
  Run(0.5);
  ASSERT_EQ(UIManager::CurUIID(), ScreenId::UI_Picture);
  EXPECT_EQ(PictureScreen::instance->code, codes[5]);
  Tap(kBack);
  Run(0.3);
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Handbook) << "Back returns to the album";
}

// The picture of the day: the same all day (UTC) for everyone, another the next day, opened from the
// album's card and never kept.
TEST_F(OwnPictureSceneTest, ThePictureOfTheDayHoldsForTheUtcDay) {
  auto daily = [] {
    op::BlockPicture pic;
    op::TileRef tile;
    EXPECT_TRUE(OwnPictureFlow::Daily(&pic, &tile).ok());
    return std::make_pair(tile, pic);
  };
  eng::WallClock::Set(2026, 12, 22, 0, 30, 0);
  auto morning = daily();
  eng::WallClock::Set(2026, 12, 22, 23, 10, 0);
  EXPECT_EQ(daily().first, morning.first);
  std::set<int> tiles;
  for (int day = 1; day <= 10; ++day) {
    eng::WallClock::Set(2027, 1, day, 12, 0, 0);
    auto [tile, pic] = daily();
    EXPECT_GE(tile.mapId, 0);
    EXPECT_GT(pic.Blocks(), 0);
    tiles.insert(tile.mapId * 1000 + tile.tileIndex);
  }
  EXPECT_GT(tiles.size(), 5u) << "the days pick different tiles";

  eng::WallClock::Set(2026, 12, 22, 10, 0, 0);
  OpenAlbum();
  Tap(kDailyCard);
  Run(0.5);
  ASSERT_EQ(UIManager::CurUIID(), ScreenId::UI_Picture);
  EXPECT_TRUE(PictureScreen::instance->daily);
  EXPECT_EQ(PictureScreen::instance->picture, daily().second);
  EXPECT_EQ(ui::GetText(PictureScreen::instance->m_Title_Text), Texts::GetTxt("txt_picture_daily"));
  EXPECT_TRUE(OwnPictures::Kept().empty()) << "the day's picture is always there: it is not kept";
}

// Share on the preview and on the result puts the code on the clipboard, and it reads back as the
// same picture.
TEST_F(OwnPictureSceneTest, ShareCopiesTheCodeFromThePreviewAndTheResult) {
  const op::BlockPicture pic = FromFile("drawing.png");
  OpenAlbum();
  ASSERT_TRUE(OwnPictureFlow::OpenFile(PicturePath("drawing.png")).ok());
  Run(0.5);
  eng::Clipboard::SetText("");
  Tap(kShare);
  op::BlockPicture back;
  ASSERT_TRUE(op::DecodeShareCode(eng::Clipboard::Text(), &back).ok());
  EXPECT_EQ(back, pic);
  EXPECT_EQ(Toast(), Texts::GetTxt("txt_picture_code_copied"));
  Back();
  Tap(kPlay);
  Run(0.8);
  ClearLevel();
  ASSERT_TRUE(RunTo(ScreenId::UI_PictureResult, 8));
  eng::Clipboard::SetText("");
  Tap(kResultShare);
  EXPECT_EQ(eng::Clipboard::Text(), op::EncodeShareCode(pic));
}

// Leaving an own picture by the pause panel's Home pays nothing and brings the stored level's picture
// back as it was.
TEST_F(OwnPictureSceneTest, HomeFromAnOwnPictureBringsBackTheStoredLevelsPicture) {
  OpenAlbum();
  const std::vector<Spot> stored = Spots();
  const double gold = Gold();
  PasteOnCard(op::EncodeShareCode(FromFile("emoji_pizza.png")));
  Tap(kPlay);
  Run(0.8);
  ClearLevelPart(40);
  Run(0.5);
  EXPECT_GT(DecimalText::Parse(Stage().gold).value_or(0), 0);
  Tap(kPause);
  Tap(kHome);
  Run(0.5);
  EXPECT_TRUE(Shown(kStart));
  EXPECT_FALSE(LevelModel::Current().ownPicture);
  EXPECT_EQ(Gold(), gold) << "a picture left unfinished pays nothing";
  EXPECT_EQ(Spots(), stored);
}

TEST(OwnPictureLevelTest, TakingsAreHeldToTheCap) {
  StartFromScratch();
  op::PictureLevel::Arm(Chequer(2, 2), "300");
  ASSERT_TRUE(op::PictureLevel::BeginLevel());
  struct Case {
    const char* takings;
    const char* capped;
  };
  for (Case c : {Case{"0", "0"}, Case{"297", "297"}, Case{"300", "300"}, Case{"303", "300"}, Case{"1e9", "300"}})
    EXPECT_EQ(op::PictureLevel::Capped(c.takings), c.capped) << c.takings;
  EXPECT_FALSE(op::PictureLevel::BeginLevel()) << "the next set-up without an armed picture plays the stored level";
  EXPECT_EQ(op::PictureLevel::Playing(), nullptr);
  StartFromScratch();
}

TEST(OwnPictureLevelTest, ATallPictureIsLoweredBelowThePlayViewsPanel) {
  for (int rows : {1, 10, 24, 30, 40}) {
    op::BlockPicture pic = Chequer(5, rows);
    const float centre = op::PictureLevel::CentreY(pic, 0.15f);
    EXPECT_LE(centre + rows * 0.15f / 2, 4.3f + 1e-4f) << rows;
    EXPECT_GE(centre - rows * 0.15f / 2, -1.8f) << rows << ": clear of the weapon";
    if (rows <= 24) {
      EXPECT_EQ(centre, StaticData::startPos_Map) << "as high as the map tiles";
    }
  }
}

}  // namespace
}  // namespace stest
