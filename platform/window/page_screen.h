#pragma once
// What a browser page tells of the screen its canvas is on; on the desktop there is no such page and
// the answers are "none". The window reads them as it opens and resizes.
#include "platform/window/screen.h"

namespace eng::page_screen {

// How far the canvas reaches into the screen's unsafe edges (a notch, rounded corners, the home
// indicator: the page's env(safe-area-inset-*) less where the canvas already keeps clear of them), in
// window points.
Insets SafeAreaInPoints();
// The page's main pointer is a finger (a phone or tablet), not a mouse.
bool TouchScreen();

}  // namespace eng::page_screen
