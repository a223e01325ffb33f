#include "app/picture_verbs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/app.h"
#include "config/screen_id.h"
#include "game/block.h"
#include "game/level_model.h"
#include "game/own_picture.h"
#include "game/own_picture_level.h"
#include "game/play_field.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/device/share.h"
#include "platform/driver/driver.h"
#include "platform/ui/button.h"
#include "progress/own_pictures.h"
#include "screens/own_picture_screen.h"
#include "ui/ui_helpers.h"
#include "ui/ui_manager.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/web/picture_page.h"
#endif

namespace app {
namespace {
using eng::DriverArgs;
using eng::DriverError;
using nlohmann::json;
namespace op = own_picture;

std::string Hex(uint8_t r, uint8_t g, uint8_t b) {
  char s[8];
  std::snprintf(s, sizeof s, "#%02x%02x%02x", r, g, b);
  return s;
}

// What the preview shows: the picture's size, blocks and colours, and its share code.
json Describe(const op::BlockPicture& pic, const std::string& code) {
  json palette = json::array();
  for (const op::Rgb8& c : pic.palette) palette.push_back(Hex(c.r, c.g, c.b));
  return {{"width", pic.width}, {"height", pic.height}, {"blocks", pic.Blocks()}, {"colours", pic.palette.size()},
          {"palette", palette}, {"code", code}};
}

// Whether `screen` is open for the player: on top, or under a toast lying over it.
bool OnTop(const UIParent* screen, ScreenId id) {
  if (!screen || !screen->gameObject()->activeInHierarchy()) return false;
  ScreenId cur = UIManager::CurUIID();
  return cur == id || cur == ScreenId::UI_Prompt;
}

// A failed opening answers with the message the player was shown and what was wrong.
json Opened(const op::Status& s) {
  if (!s.ok()) throw DriverError(std::string(op::MessageKey(s.error)) + ": " + s.detail);
  PictureScreen* p = PictureScreen::instance;
  if (!OnTop(p, ScreenId::UI_Picture)) throw DriverError("the preview did not open");
  return Describe(p->picture, p->code);
}

void MayOpen() {
  std::string why;
  if (!OwnPictureFlow::CanOpen(&why)) throw DriverError("no picture can be opened now: " + why);
}

// Presses the button at `member` as the player's tap on it would.
void Press(const eng::Ref<eng::GameObject>& button, const char* what) {
  eng::Button* b = ui::GetButton(button.get());
  if (!b || !button->activeInHierarchy() || !b->interactable()) throw DriverError(std::string(what) + " is not shown");
  b->Press();
}

// The live blocks and how many of each colour.
json FieldBlocks() {
  std::map<std::string, int> colours;
  int n = 0;
  if (PlayField* g = PlayField::instance; g && g->m_Enemy_Tra)
    for (int i = 0; i < g->m_Enemy_Tra->childCount(); ++i) {
      eng::GameObject* b = g->m_Enemy_Tra->GetChild(i);
      const Block* e = b->GetComponent<Block>();
      if (!e || b->destroyed() || !b->activeSelf() || e->isDie) continue;
      auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
      ++colours[Hex(byte(e->endColor.r), byte(e->endColor.g), byte(e->endColor.b))];
      ++n;
    }
  return {{"blocks", n}, {"colours", colours}};
}

}  // namespace

void AddPictureVerbs(App& app) {
  eng::Driver& d = app.driver();
  d.AddVerb("picture",
            "picture FILE | picture code CODE | picture daily | picture play | picture share | picture blocks | "
            "picture kept",
            [](const DriverArgs& a) -> json {
              if (a.empty()) throw DriverError("a picture file or what to do with the picture expected");
              const std::string& what = a[0].text;
              if (what == "code" && a.size() == 2) {
                MayOpen();
                return Opened(OwnPictureFlow::OpenCode(a[1].text));
              }
              if (what == "daily" && a.size() == 1) {
                MayOpen();
                op::TileRef tile;
                op::BlockPicture pic;
                OwnPictureFlow::Daily(&pic, &tile);
                json out = Opened(OwnPictureFlow::OpenDaily());
                const op::CivilDate day = op::UtcDate(eng::WallClock::NowSeconds());
                char date[16];
                std::snprintf(date, sizeof date, "%04d-%02d-%02d", day.year, day.month, day.day);
                out["date"] = date;
                out["map"] = tile.mapId;
                out["tile"] = tile.tileIndex;
                return out;
              }
              if (what == "play" && a.size() == 1) {
                PictureScreen* p = PictureScreen::instance;
                if (!OnTop(p, ScreenId::UI_Picture)) throw DriverError("no picture preview is open");
                Press(p->m_Play_Btn, "the preview's Play");
                return {{"blocks", p->picture.Blocks()}, {"takings_cap", op::PictureLevel::TakingsCap()}};
              }
              if (what == "share" && a.size() == 1) {
                if (PictureScreen* p = PictureScreen::instance; OnTop(p, ScreenId::UI_Picture)) {
                  Press(p->m_Share_Btn, "the preview's Share");
                  return {{"code", p->code}};
                }
                if (PictureResultScreen* r = PictureResultScreen::instance; OnTop(r, ScreenId::UI_PictureResult)) {
                  Press(r->m_Share_Btn, "the result's Share");
                  return {{"code", r->code}};
                }
                throw DriverError("neither a picture's preview nor its result is open");
              }
              if (what == "blocks" && a.size() == 1) return FieldBlocks();
              if (what == "kept" && a.size() == 1) return {{"codes", OwnPictures::Kept()}};
              if (a.size() != 1) throw DriverError("one picture file expected (a name with spaces goes in quotes)");
              MayOpen();
              return Opened(OwnPictureFlow::OpenFile(what));
            });
  // Present only while an own picture is played (its result included), so no other reply changes.
  d.AddStateField("own_picture", []() -> json {
    return LevelModel::Current().ownPicture ? json(true) : json(json::value_t::discarded);
  });

  // A picture dropped on the window opens as a file does.
  eng::DroppedFiles::Listen([](const std::string& path) {
    std::string why;
    if (OwnPictureFlow::CanOpen(&why))
      OwnPictureFlow::OpenFile(path);
    else
      eng::Log::Write("own picture: the dropped file waits for nothing: " + why);
  });

  // --picture and --picture-code (and in the browser a link's #p=CODE) open once the home view is up.
  struct Waiting {
    std::string file, code;
  };
  auto waiting = std::make_shared<Waiting>(Waiting{app.options().picture, app.options().pictureCode});
  if (!waiting->file.empty() || !waiting->code.empty()) {
    app.scene().AddFrameHook([waiting](float) {
      if (waiting->file.empty() && waiting->code.empty()) return;
      if (UIManager::CurUIID() != ScreenId::UI_Main || !OwnPictureFlow::CanOpen()) return;
      if (!waiting->code.empty())
        OwnPictureFlow::OpenCode(waiting->code);
      else
        OwnPictureFlow::OpenFile(waiting->file);
      waiting->file.clear();
      waiting->code.clear();
    });
  }
}

}  // namespace app

#ifdef __EMSCRIPTEN__
// For the page (web/picture.js), which holds the bytes each call takes (eng::web::TakePageBytes).
// The start of the file the player chose: 1 when its header passes and the page may decode it, 0 when
// it is refused (its message shows).
extern "C" EMSCRIPTEN_KEEPALIVE int pixelshot_picture_header(int size) {
  if (!OwnPictureFlow::CanOpen()) return 0;
  return OwnPictureFlow::CheckHeader(eng::web::TakePageBytes(size)).ok() ? 1 : 0;
}
// The decoded picture, w x h RGBA: 1 when its preview opened.
extern "C" EMSCRIPTEN_KEEPALIVE int pixelshot_picture_pixels(int w, int h) {
  if (w <= 0 || h <= 0 || w > own_picture::kMaxFileSide || h > own_picture::kMaxFileSide) return 0;
  if (!OwnPictureFlow::CanOpen()) return 0;
  own_picture::Image img;
  img.width = w;
  img.height = h;
  img.rgba = eng::web::TakePageBytes(w * h * 4);
  return OwnPictureFlow::OpenImage(img).ok() ? 1 : 0;
}
// A link's #p=CODE opened in the tab where the game runs: 1 when its preview opened.
extern "C" EMSCRIPTEN_KEEPALIVE int pixelshot_picture_code(int size) {
  std::vector<uint8_t> text = eng::web::TakePageBytes(size);
  if (!OwnPictureFlow::CanOpen()) return 0;
  return OwnPictureFlow::OpenCode(std::string(text.begin(), text.end())).ok() ? 1 : 0;
}
// The browser could not decode a picture whose header passed.
extern "C" EMSCRIPTEN_KEEPALIVE void pixelshot_picture_unreadable() {
  OwnPictureFlow::ShowError({own_picture::Error::Unreadable, "the browser could not decode it"});
}
#endif
