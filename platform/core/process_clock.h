#pragma once
// How long this process has run: from the kernel's start time of the process (/proc/self/stat, in
// clock ticks of 10 ms here) to now, so that the figure includes loading the libraries and everything
// before main. Start-up reports read it (the game's first frame, the trivial window in bench/).
namespace eng {

// Milliseconds since the kernel started this process; negative when /proc cannot tell.
double MillisSinceProcessStart();

}  // namespace eng
