// Fuzzer: the language-file reader (lines of key=value, UTF-8, an optional byte-order mark).
//
// A refused file leaves the table exactly as it was and says why on one line naming the file. An
// accepted file is well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF), every
// key it gives is non-empty and holds no "=", no key or value holds a line break, and writing the
// table back out as key=value lines reads back to the same table (a value that ends in a carriage
// return is left out of that: the reader takes one off every line, as Windows line ends have it).
#include <cstdint>
#include <string>
#include <unordered_map>

#include "config/game_config.h"
#include "fuzz/fuzz_support.h"

namespace {

using fuzzing::Require;

const std::string kFile = "Language/Spain.txt";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::unordered_map<std::string, std::string> table = {{"txt_kept", "kept"}};
  const auto before = table;
  std::string error;
  const bool ok = Texts::ParseLanguage(text, kFile, table, &error);

  if (!ok) {
    Require(table == before, "a refused file changed the table");
    Require(fuzzing::StartsWith(error, kFile + ": "), "the message does not start with the file", error);
    Require(fuzzing::OneLine(error), "the message is not one line", error);
    return 0;
  }
  std::string_view body = text;
  if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
  Require(fuzzing::StrictUtf8(body), "a file that is not well-formed UTF-8 was accepted");
  size_t entries = 0;
  std::string written = "\n";  // so that no key comes first in the file, where a byte-order mark is dropped
  for (const auto& [key, value] : table) {
    Require(!key.empty(), "an empty key");
    Require(key.find('=') == std::string::npos, "a key holds \"=\"", key);
    Require(key.find('\n') == std::string::npos && value.find('\n') == std::string::npos,
            "a key or value holds a line break", key);
    if (!value.empty() && value.back() == '\r') continue;
    written += key + "=" + value + "\n";
    ++entries;
  }
  if (entries == 0) return 0;
  std::unordered_map<std::string, std::string> again;
  Require(Texts::ParseLanguage(written, kFile, again, &error), "the table written back is refused", error);
  for (const auto& [key, value] : table) {
    if (!value.empty() && value.back() == '\r') continue;
    auto it = again.find(key);
    Require(it != again.end() && it->second == value, "the table written back reads differently", key);
  }
  return 0;
}
