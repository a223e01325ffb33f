#pragma once
// The game's named resources by path; an empty path gives nothing (a record without a picture).
#include <memory>
#include <string>

#include "platform/resources/resources.h"

class GameAssets {
 public:
  static std::shared_ptr<eng::Sprite> LoadSprite(const std::string& path) {
    return path.empty() ? nullptr : eng::Resources::LoadSprite(path);
  }
  static eng::GameObject* LoadObj(const std::string& path) {
    return path.empty() ? nullptr : eng::Resources::LoadTemplate(path);
  }
  static std::shared_ptr<eng::Texture> LoadTexture2D(const std::string& path) {
    return path.empty() ? nullptr : eng::Resources::LoadTexture(path);
  }
};
