#pragma once
// The game's start as a list of named slices of work, run one at a time: in a window one between two
// pictures of the start-up screen, in a browser one an animation frame (the page gets its main thread
// back between them), headless one after the other. A slice does the same work however fast the
// machine is, so every run reaches the game's first frame with the same scene. A slice that makes
// start-up fail (eng::Startup::Fail) ends the list: the slices after it never run.
#include <functional>
#include <string>
#include <vector>

namespace app {

class StartSlices {
 public:
  // A slice run once.
  void Add(std::string name, std::function<void()> work);
  // A slice run again, once a turn, for as long as `more` says there is more of it to do (a part of
  // the work each time); it is done when `more` returns false.
  void AddParts(std::string name, std::function<bool()> more);

  // Runs the next slice (or the next part of it); false when nothing was left to run.
  bool RunNext();
  // Every slice has run, or start-up failed and the rest will not.
  bool Done() const;
  // Each turn run: the slice's name ("interface/2" for the second part of one in parts) and how
  // long it took, in milliseconds.
  struct Turn {
    std::string name;
    double ms = 0;
  };
  const std::vector<Turn>& Turns() const { return turns_; }
  // The longest turn (null before the first), and the turns as one line for the log
  // ("window 59.0, style 1.2, configuration/1 0.4, ...").
  const Turn* Longest() const;
  std::string Profile() const;

 private:
  struct Slice {
    std::string name;
    std::function<bool()> more;
    bool inParts = false;
    int partsRun = 0;
  };
  std::vector<Slice> slices_;
  size_t next_ = 0;
  std::vector<Turn> turns_;
};

}  // namespace app
