#include "platform/core/process_clock.h"

#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace eng {

double MillisSinceProcessStart() {
  std::ifstream f("/proc/self/stat");
  std::string line;
  if (!std::getline(f, line)) return -1;
  size_t close = line.rfind(')');  // the command name may hold spaces; the fields follow it
  if (close == std::string::npos) return -1;
  std::istringstream in(line.substr(close + 1));
  std::string field;
  // Fields after the name start with the state (field 3); the start time is field 22.
  for (int i = 3; i < 22; ++i) in >> field;
  unsigned long long startTicks = 0;
  if (!(in >> startTicks)) return -1;
  long hz = sysconf(_SC_CLK_TCK);
  timespec now{};
  if (hz <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
  double sinceBoot = double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
  return (sinceBoot - double(startTicks) / double(hz)) * 1000.0;
}

}  // namespace eng
