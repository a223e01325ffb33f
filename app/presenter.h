#pragma once
// The game's presentation: the window (or the offscreen surface of a headless run), the picture,
// sound, input, the pause overlay and the driver's pointer, interface and screenshot verbs.
#include <functional>

#include "app/app.h"
#include "platform/driver/driver.h"

namespace app {

// Makes every App open the window presenter (call before constructing the App).
void InstallPresenter();

// The driver verbs of the presentation (press, move, release, tap, click, ui, screenshot, pause,
// resume, back). `frame` advances the game one frame of 1/60 s.
void AddPresentationVerbs(eng::Driver& driver, std::function<void()> frame);

// Draws the pause overlay (the frame renderer calls it while the game is paused): its title and its
// hint are these language texts.
void DrawPauseOverlay();
extern const char* const kPauseTitleKey;
extern const char* const kPauseTapKey;

}  // namespace app
