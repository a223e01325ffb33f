/*
 * Keeps one process-wide set of links and fills in the two text links at construction, so texts
 * can be set before any other part has connected itself.
 */
#include "game/play_links.h"

#include "platform/core/process_state.h"
#include "platform/render/world_text.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_text.h"

PlayLinks::PlayLinks() {
  // An interface text on the object or below it, else a world text.
  SetText = [](eng::GameObject* o, const std::string& text) {
    if (!o) return;
    if (auto* t = o->GetComponentInChildren<eng::Text>(true))
      t->text = text;
    else if (auto* w = o->GetComponentInChildren<eng::WorldText>(true))
      w->text = text;
  };
  SetTextColor = [](eng::GameObject* o, eng::Color c) {
    if (!o) return;
    if (auto* t = o->GetComponentInChildren<eng::Text>(true))
      t->color = c;
    else if (auto* w = o->GetComponentInChildren<eng::WorldText>(true))
      w->color = c;
  };
}

PlayLinks& PlayLinks::Get() {
  static PlayLinks links;
  return links;
}

// Assigning a fresh object drops the links set so far and restores both text defaults.
ENG_RESETS("links", [] { PlayLinks::Get() = PlayLinks{}; });
