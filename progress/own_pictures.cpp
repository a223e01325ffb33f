/*
 * Stores a short list of share codes as one newline-separated text in Prefs; Keep reads the list
 * back through Kept, reorders it and writes it whole.
 */
#include "progress/own_pictures.h"

#include <algorithm>
#include <sstream>

#include "platform/store/settings_store.h"

namespace {

bool Base64Url(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

}  // namespace

std::vector<std::string> OwnPictures::Kept() {
  std::vector<std::string> out;
  std::istringstream in(eng::Prefs::GetString(kKey));
  std::string line;
  while (static_cast<int>(out.size()) < kKept && std::getline(in, line))
    if (!line.empty()) out.push_back(line);
  return out;
}

bool OwnPictures::Keep(const std::string& code) {
  // Checked before anything is read or written. The allowed characters exclude the newline, so one
  // code can never split into two stored lines.
  if (!Base64Url(code)) return false;
  std::vector<std::string> kept = Kept();
  std::erase(kept, code);
  kept.insert(kept.begin(), code);
  if (static_cast<int>(kept.size()) > kKept) kept.resize(kKept);
  std::string text;
  for (const std::string& c : kept) text += c + '\n';
  eng::Prefs::SetString(kKey, text);
  return true;
}
