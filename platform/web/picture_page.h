#pragma once
// A picture the player brings in the browser, and a link the player shares (WebAssembly builds only).
// The page's side is web/picture.js: its picture chooser (an <input type=file accept=image/*>, so the
// phone offers its gallery and its camera), the browser's own decoding, and the share sheet.
#ifdef __EMSCRIPTEN__
#include <cstdint>
#include <string>
#include <vector>

namespace eng::web {

// Opens the page's picture chooser; what the player picks comes back through the page's calls into
// the game (web/picture.js). Must run while the player's tap still counts as a user activation (in
// the frame that handled the tap). False when the page has no chooser.
bool ChoosePicture();

// The bytes the page holds for the game right now (see web/picture.js: the start of a file, or the
// decoded picture's RGBA), `size` of them.
std::vector<uint8_t> TakePageBytes(int size);

// Shares this page's address with `fragment` after its '#' through the Web Share API where the
// browser has one, else copies the address to the clipboard; `title` names it in the share sheet.
enum class Shared { Nothing, ShareSheet, Copied };
Shared SharePageLink(const std::string& fragment, const std::string& title);

}  // namespace eng::web
#endif
