#pragma once
// A player's own picture from outside the game: the driver's `picture` verbs and the state reply's
// `own_picture` field (docs/driver.md), --picture and --picture-code, a file dropped on the window,
// and in the browser the page's calls that hand over a chosen picture (web/picture.js).
namespace app {

class App;

void AddPictureVerbs(App& app);

}  // namespace app
