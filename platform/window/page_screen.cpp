#include "platform/window/page_screen.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng::page_screen {

#ifdef __EMSCRIPTEN__
// The page's side, in JavaScript (the formatter would split its operators). A hidden probe carries
// the safe-area insets as its padding, which the browser resolves to pixels.
// clang-format off
EM_JS(void, js_safe_area, (float* out), {
  var probe = Module.pixelshotSafeAreaProbe;
  if (!probe) {
    probe = document.createElement('div');
    probe.setAttribute('aria-hidden', 'true');
    probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
      'padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) env(safe-area-inset-bottom,0px) ' +
      'env(safe-area-inset-left,0px)';
    document.body.appendChild(probe);
    Module.pixelshotSafeAreaProbe = probe;
  }
  var cs = getComputedStyle(probe);
  var r = Module.canvas ? Module.canvas.getBoundingClientRect() : {left: 0, top: 0, right: innerWidth, bottom: innerHeight};
  var v = [parseFloat(cs.paddingLeft) - r.left, parseFloat(cs.paddingTop) - r.top,
           parseFloat(cs.paddingRight) - (innerWidth - r.right), parseFloat(cs.paddingBottom) - (innerHeight - r.bottom)];
  for (var i = 0; i < 4; i++) HEAPF32[(out >> 2) + i] = v[i] > 0 ? v[i] : 0;
});
EM_JS(int, js_touch_screen, (), {
  return typeof matchMedia === 'function' && matchMedia('(pointer: coarse)').matches ? 1 : 0;
});
// clang-format on

Insets SafeAreaInPoints() {
  float v[4] = {0, 0, 0, 0};
  js_safe_area(v);
  return {v[0], v[1], v[2], v[3]};
}
bool TouchScreen() { return js_touch_screen() != 0; }
#else
Insets SafeAreaInPoints() { return {}; }
bool TouchScreen() { return false; }
#endif

}  // namespace eng::page_screen
