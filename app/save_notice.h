#pragma once
// The notice that tells the player once, on screen, that their progress cannot be saved (a data
// folder that cannot be written, or one that filled up during play).
namespace app {
class App;
// Watches the progress store from the first frame on; the first time it reports that progress is not
// being saved, shows a small notice at the top of the screen for a few seconds. Adds the driver's
// verb "saving" (whether progress is saved, why not, and whether the notice was shown).
void InstallSaveNotice(App& app);
}  // namespace app
