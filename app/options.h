#pragma once
// The game's command line as one table: the parser, `--help` and the manual page are all made from
// it, so what the binary accepts and what its help and manual say cannot drift apart.
#include <string>
#include <vector>

#include "app/app.h"

namespace app {

struct OptionRow {
  const char* name;   // "--data-dir"
  const char* alias;  // another spelling ("-h"), or nullptr
  const char* value;  // the value's name in the help ("DIR"), nullptr for a switch
  const char* help;   // one or more sentences, wrapped where they are shown
  // Applies the option (with its value, or nullptr for a switch); false with the message in `error`.
  bool (*apply)(Options& o, const char* value, std::string& error);
};

// Every option the game takes, in the order --help lists them.
const std::vector<OptionRow>& OptionTable();

// The exit status of a windowed run that found no display to show its window on.
inline constexpr int kExitNoDisplay = 69;

struct ExitStatus {
  int status;
  const char* meaning;
};
// What the game's exit statuses mean (the manual page's EXIT STATUS).
const std::vector<ExitStatus>& ExitStatusTable();

// The manual page (section 6, roff with the man macros) made from the tables above; `date` is the
// date it names (YYYY-MM-DD).
std::string ManPage(const std::string& date);

}  // namespace app
