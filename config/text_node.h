#pragma once
// Language-bound texts: a component on a text object that shows the language text keyed by its
// object's name, with every "-" of the text turned into a line break. TextNode refreshes when the
// configuration service sets the language; TextNodeOnEnable each time its object is enabled.
#include <functional>
#include <string>

#include "platform/scene/scene.h"

class TextNode : public eng::Component {
  ENG_COMPONENT(TextNode)
 public:
  std::string text;  // what the node shows now
  void UpdateText();

  // How a node reaches the text component of its object; the UI toolkit installs it. It returns false
  // when the object carries no text component. Without a writer the node keeps the text in `text` only.
  using Writer = std::function<bool(eng::GameObject* obj, const std::string& text)>;
  static void SetWriter(Writer writer);
  // The language text of `key` as a text object shows it ("-" becomes a line break).
  static std::string Localised(const std::string& key);
  // Shows `value` on the object: through the writer when there is one; false when the object has no
  // text component.
  static bool Show(eng::GameObject* obj, const std::string& value);
};

class TextNodeOnEnable : public eng::Component {
  ENG_COMPONENT(TextNodeOnEnable)
 public:
  std::string text;
  void OnEnable() override;
};
