#pragma once
// Shared pieces of the fuzzers: a quiet log, a check that stops the run on a broken promise, and a
// throw-away assets folder holding small valid configuration and language files.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "platform/resources/resources.h"

namespace fuzzing {

namespace fs = std::filesystem;

// A promise the code under test broke: print it and abort, so the fuzzer keeps the input.
[[noreturn]] inline void Broken(const std::string& what, std::string_view detail = {}) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
  if (!detail.empty()) std::fprintf(stderr, "  %.*s\n", static_cast<int>(detail.size()), detail.data());
  std::abort();
}
inline void Require(bool ok, const std::string& what, std::string_view detail = {}) {
  if (!ok) Broken(what, detail);
}

// True when a message fits on one line of the log: no line breaks or other control characters.
inline bool OneLine(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return true;
}

// Well-formed UTF-8 as Unicode defines it.
inline bool StrictUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    if (i + len > s.size() || b(i + 1) < lo || b(i + 1) > hi) return false;
    for (size_t k = 2; k < len; ++k)
      if ((b(i + k) & 0xC0) != 0x80) return false;
    i += len;
  }
  return true;
}

inline bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The log goes nowhere: a fuzzer writes millions of lines otherwise.
inline void QuietLog() { eng::Log::SetEchoToStderr(false); }

inline void WriteFile(const fs::path& path, std::string_view text) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Small valid files of every kind the game reads at start-up: each one is replaced by the fuzzer's
// input in turn, the others stay as they are.
inline const std::map<std::string, std::string>& ValidFiles() {
  static const std::map<std::string, std::string> files = {
      {"Config/Levels.json",
       R"({"levels": [{"mode": 1, "level": 1, "minAwardProgress": 16, "maxAwardProgress": 24, "fallGoldValue": "3"},
                      {"mode": 1, "level": 2, "fallGoldValue": ""}]})"},
      {"Config/Achieves.json",
       R"({"achieves": [{"id": 0, "info": "txt_a0", "type": "level", "target": "1/3", "reward": "1/2", "rewardnum": "50/1"}]})"},
      {"Config/Weapons.json",
       R"({"weapons": [{"id": 0, "name": "Pistol", "getType": 0, "weaponType": 0, "initNum": 1, "maxNum": 1, "launchPos": ["0", "0.5"]},
                       {"id": 1, "name": "Bow", "getType": 1, "weaponType": 2, "maxNum": 1, "launchPos": ["0", "0.5"]}]})"},
      {"Config/Maps.json",
       R"({"maps": [{"id": 0, "mapType": 0, "rowSum": 1, "colSum": 1, "sprite": "Maps/pic"},
                    {"id": 1, "mapType": 1, "rowSum": 2, "colSum": 2, "sprite": "Maps/pic", "bgType": 1}]})"},
      {"Config/NewbieGuide.json",
       R"({"newbieGuide": [{"step": 0, "uiIds": [0], "targetNames": ["m_StartGame_Btn_Obj"], "targetOffset": [0, 0]}]})"},
      {"Language/English.txt", "txt_title=Pixel Shot\ntxt_only_en=English only\n"},
      {"Language/Spain.txt", "txt_title=Disparo\n"},
  };
  return files;
}

// A fresh assets folder with ValidFiles() and one real map picture, made the resource root. It is
// removed when the process ends normally; a crash leaves it under the temporary folder.
class TempAssets {
 public:
  TempAssets() {
    std::string tmpl = (fs::temp_directory_path() / "ps-fuzz-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) Broken("cannot create a temporary folder");
    dir_ = tmpl;
    for (auto& [path, text] : ValidFiles()) WriteFile(dir_ / path, text);
    fs::path shipped = PIXELSHOT_SOURCE_ASSETS;
    std::error_code ec;
    fs::create_directories(dir_ / "Maps", ec);
    fs::copy_file(shipped / "Maps/start_1_apple.png", dir_ / "Maps/pic.png", fs::copy_options::overwrite_existing, ec);
    if (ec) Broken("cannot copy a map picture from " + shipped.string() + ": " + ec.message());
    eng::Resources::SetRoot(dir_.string());
  }
  ~TempAssets() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  const fs::path& dir() const { return dir_; }
  std::string File(const std::string& path) const { return (dir_ / path).string(); }
  void Write(const std::string& path, std::string_view text) { WriteFile(dir_ / path, text); }
  // Back to the valid file (or none, for a path ValidFiles() does not hold).
  void Restore(const std::string& path) {
    auto it = ValidFiles().find(path);
    if (it != ValidFiles().end()) {
      WriteFile(dir_ / path, it->second);
    } else {
      std::error_code ec;
      fs::remove(dir_ / path, ec);
    }
  }

 private:
  fs::path dir_;
};

}  // namespace fuzzing
