#include "game/play_links.h"

#include "platform/scene/scene.h"
#include "platform/ui/ui_text.h"

PlayLinks::PlayLinks() {
  SetText = [](eng::GameObject* o, const std::string& text) {
    if (auto* t = o ? o->GetComponentInChildren<eng::Text>(true) : nullptr) t->text = text;
  };
  SetTextColor = [](eng::GameObject* o, eng::Color c) {
    if (auto* t = o ? o->GetComponentInChildren<eng::Text>(true) : nullptr) t->color = c;
  };
}

PlayLinks& PlayLinks::Get() {
  static PlayLinks links;
  return links;
}
