#pragma once
// The notice that tells the player, on screen, that their progress cannot be saved (a data folder
// that cannot be written, one that filled up during play, a progress file replaced during play), and
// that it is saved again once the store could write its file again.
namespace app {
class App;
// Watches the progress store from the first frame on; each time it reports a new reason why progress
// is not being saved, and when saving comes back, shows a small notice at the top of the screen for a
// few seconds. Adds the driver's verb "saving" (whether progress is saved, why not, whether the player
// was told, and the text key of the last notice).
void InstallSaveNotice(App& app);
}  // namespace app
