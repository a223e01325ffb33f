// The game's texts in the player's language.
#include "config/texts.h"

#include <algorithm>
#include <string_view>

#include "config/text_node.h"
#include "platform/core/log.h"
#include "platform/core/process_state.h"
#include "platform/resources/resources.h"
#include "platform/ui/style_kit.h"
#include "progress/user_data.h"

namespace {

// Well-formed UTF-8: no overlong forms, no surrogate halves, nothing above U+10FFFF. The text
// drawing decodes what the files hold, so a byte sequence it would have to guess at is refused here.
bool ValidUtf8(const std::string& s, size_t& badAt) {
  // Steps one whole character at a time. A length of 0 marks a byte that starts no well-formed
  // character, and the loop must end there, since adding 0 would never move on.
  for (size_t i = 0; i < s.size();) {
    size_t len = eng::Utf8CharAt(s, i);
    if (len == 0) {
      badAt = i;
      return false;
    }
    i += len;
  }
  return true;
}

}  // namespace

const char* Texts::LangName(int lang) {
  // Indexed by the Lang number, so the order must match the enum; each name is also the file name
  // under Language/ and the argument given to the style kit.
  static const char* const kNames[kLangCount] = {"English", "Chinese", "TraditionalChinese", "Spain", "Portugal",
                                                 "Russian", "Japanese"};
  return lang >= 0 && lang < kLangCount ? kNames[lang] : nullptr;
}

// Pairs gather in a map of their own and reach `table` only after the whole text passes, so a
// refused file leaves the table as it was. Keys the new file lacks keep their previous text.
bool Texts::ParseLanguage(const std::string& raw, const std::string& file,
                          std::unordered_map<std::string, std::string>& table, std::string* error) {
  std::string_view text = raw;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte-order mark
  size_t badAt = 0;
  std::string copy(text);
  if (!ValidUtf8(copy, badAt)) {
    if (error) {
      int line =
          1 + static_cast<int>(std::count(copy.begin(), copy.begin() + static_cast<std::ptrdiff_t>(badAt), '\n'));
      *error = file + ": line " + std::to_string(line) + ": not UTF-8 text";
    }
    return false;
  }
  std::unordered_map<std::string, std::string> read;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // A file saved with Windows line ends: the carriage return is not part of the text.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The first "=" splits the line, so "a=b=c" gives key "a" and value "b=c". A line such as "=x"
    // has no key and is skipped; of repeated keys the last wins.
    size_t eq = line.find('=');
    if (eq != std::string_view::npos && eq > 0)
      read[std::string(line.substr(0, eq))] = std::string(line.substr(eq + 1));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  if (read.empty()) {
    if (error) *error = file + ": holds no key=value line";
    return false;
  }
  for (auto& [k, v] : read) table[k] = std::move(v);
  return true;
}

bool Texts::LoadLangFile(int lang, std::string* error) {
  const char* name = LangName(lang);
  if (!name) {
    if (error)
      *error = "language " + std::to_string(lang) + " is not one of the game's languages (0 to " +
               std::to_string(kLangCount - 1) + ")";
    return false;
  }
  const std::string path = std::string("Language/") + name;
  auto text = eng::Resources::LoadText(path);
  if (!text) {
    if (error) *error = path + ": file not found under " + eng::Resources::Root();
    return false;
  }
  std::string file = eng::Resources::Resolve(path, {".json", ".txt", ".bytes", ""});
  return ParseLanguage(*text, file.empty() ? path : file, langtxt, error);
}

bool Texts::ApplyLang(int lang, std::string* error) {
  // Loading goes first: a failure returns before the language is stored, and the nodes refreshed
  // below read the table this call filled.
  if (!LoadLangFile(lang, error)) return false;
  UserData::SetLang(lang);
  // The language's own CJK face first (and fetched, where it comes later).
  eng::StyleKit::PreferCjkFor(LangName(lang));
  RefreshTextNodes();
  return true;
}

void Texts::RefreshTextNodes() {
  for (auto& node : textnodes)
    if (node) node->UpdateText();
}

void Texts::SetLang(int lang) {
  std::string error;
  if (!ApplyLang(lang, &error)) eng::Log::Write("ZK_Config: language not changed: " + error);
}

bool Texts::LoadLang() {
  std::string error;
  // Fills the table only; nodes already showing a text are not refreshed here.
  if (LoadLangFile(UserData::GetLang(), &error)) return true;
  eng::Log::Write("ZK_Config: language not loaded: " + error);
  return false;
}

std::string Texts::GetTxt(const std::string& key) {
  // Uses find rather than [], so an unknown key yields an empty text without adding an entry.
  auto it = langtxt.find(key);
  return it == langtxt.end() ? std::string() : it->second;
}

ENG_RESETS("langtxt textnodes", [] {
  Texts::langtxt.clear();
  Texts::textnodes.clear();
});
