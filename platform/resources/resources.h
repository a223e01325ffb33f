#pragma once
// Named resources under the assets folder. A resource path never carries an extension:
// "Config/Levels" is assets/Config/Levels.json, "Language/English" assets/Language/English.txt,
// "Maps/fruit_01" assets/Maps/fruit_01.png, "SFX/ui_click" assets/SFX/ui_click.ogg (or .wav).
// A missing resource gives nothing and one log line (once per path).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/resources/json_record.h"

namespace eng {

class GameObject;

// A picture with readable pixels. Pixel (0, 0) is the bottom-left corner, rows run upwards.
struct Texture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // top row first, as in the file: 4 bytes per pixel
  std::string name;
  uint32_t id = 0;  // unique per loaded texture, for renderer caches
  Color GetPixel(int x, int y) const;
  // A w x h block starting at (x, y), rows from the bottom up, left to right.
  std::vector<Color> GetPixels(int x, int y, int w, int h) const;
  uint8_t Alpha(int x, int y) const;  // 0..255, bottom-up coordinates
};

// A rectangle of a texture shown in the world: `pixelsPerUnit` pixels make one world unit.
struct Sprite {
  std::shared_ptr<Texture> texture;
  int x = 0, y = 0, w = 0, h = 0;  // in texture pixels, bottom-up
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;
  std::string name;
  Vec2 WorldSize() const { return {w / pixelsPerUnit, h / pixelsPerUnit}; }
};

// A sound file; the audio back-end decodes it on first play and keeps its data here.
struct SoundClip {
  std::string name, file;
  float length = 0;  // seconds, read from the file's header when known
  std::shared_ptr<void> backendData;
};

class Resources {
 public:
  // The largest picture that is read: wider or taller ones are refused (logged) before any pixel is
  // decoded, so a picture cannot take all memory.
  static constexpr int kMaxPictureSide = 2048;
  // The size a picture file says it has ({0, 0} when its header cannot tell).
  static std::pair<int, int> PictureSize(const std::string& file);
  // Why the last picture asked for could not be read, for the caller's message ("" once one is read).
  static const std::string& LastPictureError();
  // What a picture's file says of it without decoding it: its size from its header, and whether the
  // file holds all of its parts undamaged (a PNG's chunks: none cut short or with a wrong checksum,
  // the closing one there). `known` is false for a file whose format is not read this way (neither
  // PNG nor JPEG): only decoding it tells. A picture that passes is still decoded when it is loaded,
  // which may find what the checks cannot (compressed data that does not inflate).
  struct PictureFacts {
    bool known = false;
    int width = 0, height = 0;
    std::string error;  // "" when nothing was found wrong
  };
  static PictureFacts InspectPicture(const std::string& path);
  // The assets folder (default: the one shipped next to the binary, or the source tree's).
  static void SetRoot(const std::string& dir);
  static const std::string& Root();
  // The file behind a resource path for the given extensions, or "" when none exists.
  static std::string Resolve(const std::string& path, const std::vector<std::string>& exts);

  static std::optional<std::string> LoadText(const std::string& path);
  // A picture of the game's own: a PNG file, decoded as PNG only (a file in any other format is
  // refused from its first bytes) and only once its header has said the size.
  static std::shared_ptr<Texture> LoadTexture(const std::string& path);
  static std::shared_ptr<Sprite> LoadSprite(const std::string& path);
  static std::shared_ptr<SoundClip> LoadSound(const std::string& path);
  // A template's prototype from the current scene ("Prefabs/..."); clone it with Instantiate.
  static GameObject* LoadTemplate(const std::string& path);

  // A configuration record from a JSON text resource; on failure nothing, and `error` says which
  // file, where and which field.
  template <class T>
  static std::optional<T> LoadJson(const std::string& path, std::string* error) {
    std::string file = Resolve(path, {".json", ".txt", ""});
    auto text = LoadText(path);
    if (!text) {
      if (error) *error = path + ": file not found under " + Root();
      return std::nullopt;
    }
    return ParseJsonRecord<T>(*text, file.empty() ? path : file, error);
  }

  static void ClearCache();
  // A file under the assets folder was written while the game runs (a late file arrived): what was
  // read of it before (a sound's length) is read again.
  static void Refresh(const std::string& file);
  static void LogMissing(const std::string& kind, const std::string& path);
};

// Start-up failures that must end the run with a clear message and a non-zero status (a broken
// configuration file), instead of a crash.
class Startup {
 public:
  static void Fail(const std::string& message);
  static bool Failed();
  static const std::string& Message();
  static void Reset();
};

}  // namespace eng
