#pragma once
// The player's own pictures the game keeps for the album: the last twelve, newest first, each as
// its share code (game/own_picture.h reads and checks them), in the progress store under
// "OwnPictures" (one code a line).
#include <string>
#include <vector>

class OwnPictures {
 public:
  static constexpr const char* kKey = "OwnPictures";
  static constexpr int kKept = 12;

  // The kept codes, newest first, as stored (the caller checks each: a code damaged in the store is
  // left out where it is shown, never trusted). At most kKept; blank lines are skipped.
  static std::vector<std::string> Kept();
  // Keeps `code` as the newest: one already kept moves to the front, the oldest beyond twelve goes.
  // A code holding anything but base64url characters is refused (false) and nothing changes.
  static bool Keep(const std::string& code);
};
