#pragma once
// The card over the paused game while a phone is held on its side (eng::TurnedPhone): a picture of
// the phone turning upright and two lines in the player's language.

namespace app {

// The language keys of its two lines.
extern const char* const kTurnTitleKey;
extern const char* const kTurnInfoKey;

// Draws the card over the whole window while the phone is on its side; nothing otherwise (the frame
// renderer calls it after every other pass).
void DrawTurnCard();

}  // namespace app
