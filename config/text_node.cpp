/*
 * Looks up the text keyed by an object's name, turns it into its shown form and offers it to one
 * shared writer; a node's own copy changes only when that writer accepts.
 */
#include "config/text_node.h"

#include "config/game_config.h"

namespace {
// Built on first use, so a writer can be installed even during static initialisation.
TextNode::Writer& CurrentWriter() {
  static TextNode::Writer w;
  return w;
}
}  // namespace

void TextNode::SetWriter(Writer writer) { CurrentWriter() = std::move(writer); }

std::string TextNode::Localised(const std::string& key) {
  std::string s = Texts::GetTxt(key);
  for (char& c : s)
    if (c == '-') c = '\n';
  return s;
}

bool TextNode::Show(eng::GameObject* obj, const std::string& value) {
  const Writer& w = CurrentWriter();
  return !w || w(obj, value);
}

void TextNode::UpdateText() {
  std::string value = Localised(gameObject()->name());
  if (Show(gameObject(), value)) text = std::move(value);
}

void TextNodeOnEnable::OnEnable() {
  std::string value = TextNode::Localised(gameObject()->name());
  if (TextNode::Show(gameObject(), value)) text = std::move(value);
}
