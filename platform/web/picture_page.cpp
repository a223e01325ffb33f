// Built into the WebAssembly game only; on the desktop this file is empty.
#ifdef __EMSCRIPTEN__
#include "platform/web/picture_page.h"

#include <emscripten.h>

namespace eng::web {

// clang-format off
EM_JS(int, js_choose_picture, (), {
  var p = typeof window !== 'undefined' ? window.PixelShotPicture : null;
  if (!p || typeof p.choose !== 'function') return 0;
  p.choose();
  return 1;
});
// Copies at most `size` of the page's pending bytes straight into WebAssembly memory at `to`. With
// nothing pending it writes nothing, so the caller must hand over a buffer that already holds
// defined values.
EM_JS(void, js_take_page_bytes, (uint8_t* to, int size), {
  var p = window.PixelShotPicture;
  var bytes = p && p.pending ? p.pending : new Uint8Array(0);
  HEAPU8.set(bytes.subarray(0, size), to);
});
// The numbers are the agreement with the switch in SharePageLink: 0 when the page cannot share, 1
// for the answer 'sheet', 2 for any other answer.
EM_JS(int, js_share_link, (const char* fragment, const char* title), {
  var p = typeof window !== 'undefined' ? window.PixelShotPicture : null;
  if (!p || typeof p.share !== 'function') return 0;
  return p.share(UTF8ToString(fragment), UTF8ToString(title)) === 'sheet' ? 1 : 2;
});
// clang-format on

bool ChoosePicture() { return js_choose_picture() != 0; }

std::vector<uint8_t> TakePageBytes(int size) {
  std::vector<uint8_t> out(size > 0 ? static_cast<size_t>(size) : 0);
  // The vector starts zeroed, so a short answer leaves zeros at its end: size 10 with 4 bytes
  // pending gives those 4 and six zeros. A zero or negative size never reaches the page.
  if (!out.empty()) js_take_page_bytes(out.data(), size);
  return out;
}

Shared SharePageLink(const std::string& fragment, const std::string& title) {
  switch (js_share_link(fragment.c_str(), title.c_str())) {
    case 1: return Shared::ShareSheet;
    case 2: return Shared::Copied;
    default: return Shared::Nothing;
  }
}

}  // namespace eng::web
#endif
