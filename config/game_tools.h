#pragma once
// Reading the game's text resources.
#include <optional>
#include <string>

#include "platform/resources/resources.h"

class GameTools {
 public:
  // The JSON text resource at `path` mapped onto a new T by field name; nothing when the file is
  // missing or broken, with the message (file, line, column, field) in `error`.
  template <class T>
  static std::optional<T> readJson(const std::string& path, std::string* error = nullptr) {
    return eng::Resources::LoadJson<T>(path, error);
  }
  // The whole text of the text resource at `path`; nothing (logged once) when it is missing.
  static std::optional<std::string> readTxt(const std::string& path);
};
