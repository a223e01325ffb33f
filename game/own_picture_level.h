#pragma once
// A player's own picture played as a level: the picture the play field builds at its next set-up in
// place of the stored level's map tile, what it may pay, and where its win leads.
//
// It plays as a normal level with the equipped weapon and is built through the same block placing as
// a map tile, but the stored level stays where it is, and the level is a sideline of it: it pays the
// stored level's gold per block, at most what the stored level's own picture pays (the blocks of
// the picture the field holds for it, times that gold per block), and it holds no key, opens no
// chest, offers no tripling video, weighs nothing for advertising and moves no counter (no
// achievement, no award bar, no daily count, no album quarter).
#include <functional>
#include <optional>
#include <string>

#include "game/own_picture.h"

namespace own_picture {

class PictureLevel {
 public:
  // The picture the play field's next set-up (PlayField::Init) builds, and the most its takings may
  // reach (gold, as decimal text).
  static void Arm(BlockPicture picture, std::string takingsCap);
  static bool Armed();
  // The field's set-up calls it: the armed picture becomes the one played (true); with none armed, no
  // own picture is played from now on (false).
  static bool BeginLevel();
  // The own picture being played, null while the stored level is.
  static const BlockPicture* Playing();
  static const std::string& TakingsCap();
  // `takings` (decimal text) held to the cap.
  static std::string Capped(const std::string& takings);

  // The blocks of the stored level's picture: those the field has built for it (the home view builds
  // it behind the menu), else, while it has none yet, the mean over the tiles of the stored map.
  static int StoredLevelBlocks();
  // What the stored level's picture pays: `blocks` times the stored level's gold per block.
  static std::string StoredLevelPay(int blocks);

  // Where the picture's blocks are centred: the map tiles' height (y = 1.8), lowered for a tall
  // picture so that its top row stays below the play view's progress panel (y = 4.3).
  static float CentreY(const BlockPicture& pic, float pitch);

  // Where the won picture's result opens (the own picture's result screen sets it); unset, the win
  // ends at the field.
  static std::function<void()>& ShowResult();
};

}  // namespace own_picture
