// Every language's texts in the boxes the shipped layouts give them: no text runs out of its box and
// no word is broken across lines (Latin and Cyrillic words; CJK text may break between characters).
// The screens with copied rows (achievements, arsenal, album) are opened so their copies exist; the
// settings panel is opened so its switch texts are written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/text_node.h"
#include "platform/render/text.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/style_kit.h"
#include "platform/ui/ui_text.h"
#include "screens/wallet_bar.h"
#include "tests/screens/screen_fixture.h"

namespace stest {
namespace {

class TextFitTest : public GameSceneTest {
 protected:
  void SetUp() override {
    eng::StyleKit::Load();
    GameSceneTest::SetUp();
    if (!eng::StyleKit::TextFont()) GTEST_SKIP() << "no text font";
  }
  // The words a line may not break inside, as the layout sees them.
  static std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> out;
    // A short CJK label ("受け取る") is one word too; longer CJK text may break between characters.
    std::string cur;
    bool cjk = false;
    int chars = 0;
    auto flush = [&] {
      if (!cur.empty() && (!cjk || chars <= 6)) out.push_back(cur);
      cur.clear();
      cjk = false;
      chars = 0;
    };
    for (char c : text) {
      if (c == ' ' || c == '\n') {
        flush();
        continue;
      }
      auto u = static_cast<unsigned char>(c);
      if (u >= 0xE3) cjk = true;
      if ((u & 0xC0) != 0x80) ++chars;
      cur += c;
    }
    flush();
    return out;
  }
  // The faults of one text in its box.
  static void Check(const eng::Text& t, const std::string& where, std::vector<std::string>& faults) {
    if (t.text.empty()) return;
    eng::Rect box = t.rect();
    const eng::TextLayout& l = t.Layout(eng::Canvas::scaleFactor());
    if (!t.truncate && (l.width > box.w + 1.f || l.height > box.h + 1.f))
      faults.push_back(where + ": \"" + t.text + "\" is " + std::to_string(int(l.width)) + " x " +
                       std::to_string(int(l.height)) + " in a box of " + std::to_string(int(box.w)) + " x " +
                       std::to_string(int(box.h)));
    // A shown text keeps clear of the screen's side edges.
    bool masked = false;
    for (GameObject* p = t.gameObject()->parent(); p && !masked; p = p->parent()) masked = p->GetComponent<eng::Mask>();
    if (t.gameObject()->activeInHierarchy() && !masked) {
      eng::Rect ref = eng::UISpace::ScreenRectToReference(t.rectTransform()->ScreenRect());
      float left = ref.x, right = ref.xMax();
      if (left < -0.5f || right > eng::Canvas::kReferenceWidth + 0.5f)
        faults.push_back(where + ": its box runs off the screen (x " + std::to_string(int(ref.x)) + " to " +
                         std::to_string(int(right)) + ")");
    }
    if (!t.wrap) return;
    eng::TextSettings s;
    s.font = t.font ? t.font : eng::Text::DefaultFont();
    s.size = t.UsedSize();
    s.pixelScale = eng::Canvas::scaleFactor();
    for (const std::string& w : Words(t.text))
      if (eng::TextEngine::Measure(w, s).x > box.w + 1.f)
        faults.push_back(where + ": the word \"" + w + "\" breaks across lines");
  }
};

TEST_F(TextFitTest, EveryLanguagesTextsFitTheirBoxesWithoutBreakingWords) {
  ToHome();
  std::vector<std::string> faults;
  for (int lang = 0; lang < Texts::kLangCount; ++lang) {
    WalletBar::ChangeLanguage(lang);
    ASSERT_EQ(UserData::GetLang(), lang);
    // The screens write their rows from the language as they open.
    for (ScreenId id : {ScreenId::UI_Achieve, ScreenId::UI_Arsenal, ScreenId::UI_Handbook}) {
      UIManager::CloseUIByID(id);
      UIManager::OpenUI(id, ScreenId::UI_None);
    }
    Run(1.0);
    UIManager::OpenUI(ScreenId::UI_Gold, ScreenId::UI_None);
    WalletBar::instance->OnShow_SettingUI_True();
    eng::Canvas::RefreshAll();
    // Every text of the interface: the key-bound ones and those the screens write from the
    // language (achievement titles, the arsenal's group names).
    std::vector<eng::Text*> texts;
    canvas->GetComponentsInChildren<eng::Text>(texts, true);
    ASSERT_GT(texts.size(), 100u);
    for (eng::Text* t : texts)
      Check(*t, std::string(Texts::LangName(lang)) + " " + t->gameObject()->Path(), faults);
    // Texts the settings panel writes itself.
    for (const char* path : {"Canvas/UI_Gold/m_Setting_UI_Obj/Card/m_ScreenShake_Btn/State",
                             "Canvas/UI_Gold/m_Setting_UI_Obj/Card/m_Language_Btn/Name"}) {
      GameObject* o = Find(path);
      ASSERT_NE(o, nullptr) << path;
      Check(*o->GetComponent<eng::Text>(), std::string(Texts::LangName(lang)) + " " + path, faults);
    }
    // Off as well as on.
    WalletBar::instance->OnClick_ScreenShake_Btn();
    Check(*Find("Canvas/UI_Gold/m_Setting_UI_Obj/Card/m_ScreenShake_Btn/State")->GetComponent<eng::Text>(),
          std::string(Texts::LangName(lang)) + " screen shake, toggled", faults);
  }
  for (const std::string& f : faults) ADD_FAILURE() << f;
}

TEST_F(TextFitTest, AnAchievementsTitleAndBarEndBeforeItsReward) {
  ToHome();
  UIManager::OpenUI(ScreenId::UI_Achieve, ScreenId::UI_None);
  Run(1.0);
  eng::Canvas::RefreshAll();
  GameObject* row = Find("Canvas/UI_Achieve/View/m_Achieve_List/Item_0");
  ASSERT_NE(row, nullptr);
  auto right = [&](const char* name) {
    return row->Find(name)->GetComponent<eng::RectTransform>()->ScreenRect().xMax();
  };
  float reward = row->Find("m_Award_Obj/Plate")->GetComponent<eng::RectTransform>()->ScreenRect().x;
  EXPECT_LE(right("m_AchieveInfo_Text"), reward);
  EXPECT_LE(right("m_Achieve_Slider"), reward);
}

}  // namespace
}  // namespace stest

namespace stest {
namespace {

// The language row names each language in itself whatever the game's language is, so whichever CJK
// face draws a name has every character of every name.
TEST(LanguageNamesTest, EveryCjkFaceDrawsEveryLanguagesOwnName) {
  eng::Resources::SetRoot(PIXELSHOT_SOURCE_ASSETS);
  for (const char* face : {"Fonts/NotoSansCJKsc-Bold", "Fonts/NotoSansCJKtc-Bold", "Fonts/NotoSansCJKjp-Bold"}) {
    auto font = eng::Font::Load(face);
    if (!font) GTEST_SKIP() << "no font support here";
    for (int lang = 0; lang < Texts::kLangCount; ++lang) {
      std::string name = WalletBar::NativeLanguageName(lang);
      for (size_t i = 0; i < name.size();) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(name[i + k]) & 0x3F);
        if (n == 3) {
          EXPECT_TRUE(font->HasGlyph(cp)) << face << " lacks U+" << std::hex << int(cp) << " of " << name;
        }
        i += n;
      }
    }
  }
}

}  // namespace
}  // namespace stest
