#pragma once
// The game's texts in the player's language: the language files (lines of key=value under
// "Language/<name>"), the stored language, and the language-bound text objects refreshed on a change.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/scene/scene.h"

class TextNode;

// The languages; the stored language is this number.
enum class Lang : int32_t {
  English = 0,
  Chinese = 1,
  TraditionalChinese = 2,
  Spain = 3,
  Portugal = 4,
  Russian = 5,
  Japanese = 6,
};

class Texts {
 public:
  static constexpr int kLangCount = 7;
  // The file name of a language ("English"); null outside the enumeration.
  static const char* LangName(int lang);

  // Stores the language, loads its file over the current texts and refreshes every TextNode. A
  // language outside the enumeration, or whose file is missing or broken, is refused (logged) and
  // nothing changes.
  static void SetLang(int lang);
  static void SetLang(Lang lang) { SetLang(static_cast<int>(lang)); }
  // Loads the stored language's file over the current texts; false (logged) when it cannot.
  static bool LoadLang();
  static std::string GetTxt(const std::string& key);
  // Reads a language file's text into `table` (lines of key=value; a line without "=" is skipped);
  // false with a message when the text is not UTF-8 or holds no key=value line at all.
  static bool ParseLanguage(const std::string& text, const std::string& file,
                            std::unordered_map<std::string, std::string>& table, std::string* error);
  // Loads `lang`'s file over the current texts, stores it and refreshes the text objects; false with
  // the message when it cannot.
  static bool ApplyLang(int lang, std::string* error);
  // Reads `lang`'s file over the current texts; false with the message when it cannot.
  static bool LoadLangFile(int lang, std::string* error);

  // The loaded language texts by key.
  static inline std::unordered_map<std::string, std::string> langtxt;
  // Every TextNode below the configuration service's object, inactive ones included.
  static inline std::vector<eng::Ref<TextNode>> textnodes;

 private:
  static void RefreshTextNodes();
};
