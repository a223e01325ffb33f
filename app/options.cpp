/*
 * Turns the command line into settings and prints the texts that describe it, all from one table
 * of options. ParseOptions looks up each argument in that table and lets the matching row store
 * its value in an Options, then checks the combinations that no single row can judge. HelpText and
 * ManPage walk the same table, and the table of exit statuses after it, so a row added to either
 * table reaches both texts with no further work. Both tables are built on first use and stay
 * constant afterwards.
 */
#include "app/options.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <sstream>

namespace app {
namespace {

// Parses `v` as a decimal number from `lo` to `hi`, both included. `dst` is written only on
// success, so a refused value leaves the caller's variable as it was, and `error` is written only
// on failure.
bool Number(const char* v, const char* name, long long lo, long long hi, long long& dst, std::string& error) {
  char* end = nullptr;
  // strtoll sets errno on overflow but doesn't clear it on success, so a value left by an earlier
  // call would make a good number look bad.
  errno = 0;
  long long x = std::strtoll(v, &end, 10);
  // `!*v` refuses an empty string, which strtoll would read as 0 with `end` at the terminator;
  // `*end` refuses trailing text, so "12x" stops at the x and fails. Leading spaces and a plus
  // sign pass, because strtoll skips them.
  if (!*v || *end || errno || x < lo || x > hi) {
    error = std::string("option ") + name + " wants a whole number, not \"" + v + "\"";
    return false;
  }
  dst = x;
  return true;
}

// Breaks `text` into lines of at most `width` characters at spaces.
std::vector<std::string> Wrap(const std::string& text, size_t width) {
  std::vector<std::string> lines;
  std::istringstream words(text);
  std::string word, line;
  while (words >> word) {
    // The 1 is the space before the new word. At width 79 a line of 70 takes a word of 8 (70 + 1 +
    // 8 = 79), while one of 9 starts the next line. A word longer than the width is not cut: it
    // gets a line of its own. Lengths are in bytes, so text outside ASCII would break early.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  // The last line is still pending when the words run out; text with no words gives an empty list.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Text for roff: a backslash is written as \e, a minus as \-, and a line never starts with a
// control character ("." or "'").
std::string Roff(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  // Only the start of the text is guarded, so callers must pass text without line feeds. `\&`
  // prints nothing, but it stops roff from taking the "." or "'" as the start of a request.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

// The option as typed, such as "--seed N", or just the name for a flag. ManPage builds its own
// form because it sets the value in italics.
std::string Usage(const OptionRow& o) { return std::string(o.name) + (o.value ? std::string(" ") + o.value : ""); }

}  // namespace

// The rows in the order they are printed: name, alias, value placeholder, help text, and the
// function that stores the option. A placeholder makes ParseOptions take the next argument as the
// value; without one the function gets nullptr and must not read it. A null function marks an
// option that ends the run at once. Help texts start in lower case and have no final full stop,
// since ManPage adds both the capital and the stop.
const std::vector<OptionRow>& OptionTable() {
  static const std::vector<OptionRow> table = {
      {"--help", "-h", nullptr, "print this help and exit", nullptr},
      {"--version", nullptr, nullptr, "print the version and exit", nullptr},
      {"--data-dir", nullptr, "DIR",
       "keep the progress store (progress.db) and the log (pixelshot.log) in DIR instead of the player's data "
       "folder",
       [](Options& o, const char* v, std::string&) {
         o.dataDir = v;
         return true;
       }},
      {"--assets", nullptr, "DIR", "read the game's assets from DIR instead of the installed ones",
       [](Options& o, const char* v, std::string&) {
         o.assets = v;
         return true;
       }},
      {"--seed", nullptr, "N", "seed the random source (runs with the same seed and script play the same)",
       [](Options& o, const char* v, std::string& e) {
         long long n;
         // The option name is repeated here because the function isn't told which row it belongs
         // to; renaming a row means changing both. The lower bound of 0 keeps the cast to unsigned
         // from wrapping.
         if (!Number(v, "--seed", 0, INT64_MAX, n, e)) return false;
         o.seed = static_cast<uint64_t>(n);
         return true;
       }},
      {"--headless", nullptr, nullptr,
       "run without a window (frames still advance, 1/60 s each, and are drawn offscreen when a screenshot "
       "asks for one); needs no display",
       [](Options& o, const char*, std::string&) {
         o.headless = true;
         return true;
       }},
      {"--script", nullptr, "FILE", "run automation driver commands from FILE (- for standard input)",
       [](Options& o, const char* v, std::string&) {
         o.script = v;
         return true;
       }},
      {"--frames", nullptr, "N", "headless without a script: stop after N frames",
       [](Options& o, const char* v, std::string& e) {
         long long n;
         // INT32_MAX as the upper bound keeps the cast to int from losing anything, here and in
         // the other counts. Zero frames is accepted, whereas the autoplay counts start at 1.
         if (!Number(v, "--frames", 0, INT32_MAX, n, e)) return false;
         o.frames = static_cast<int>(n);
         return true;
       }},
      {"--tutorial", nullptr, nullptr, "show the tutorial to a new player (it is off in the shipped tuning)",
       [](Options& o, const char*, std::string&) {
         o.tutorial = true;
         return true;
       }},
      {"--autoplay", nullptr, nullptr,
       "the game plays itself: it aims and fires at the blocks and moves through the result screen, chests and "
       "dialogs (watch it in the window, or add --headless); ends with one summary line on standard output",
       [](Options& o, const char*, std::string&) {
         o.autoplay = true;
         return true;
       }},
      {"--levels", nullptr, "N", "autoplay: stop after N levels (a challenge counts as one), status 0",
       [](Options& o, const char* v, std::string& e) {
         long long n;
         if (!Number(v, "--levels", 1, INT32_MAX, n, e)) return false;
         o.levels = static_cast<int>(n);
         return true;
       }},
      {"--level-frames", nullptr, "N",
       "autoplay: a level not over after N frames ends the run with status 3 (default 30000)",
       [](Options& o, const char* v, std::string& e) {
         long long n;
         if (!Number(v, "--level-frames", 1, INT32_MAX, n, e)) return false;
         o.levelFrames = static_cast<int>(n);
         return true;
       }},
      {"--progress-lines", nullptr, nullptr,
       "autoplay: also a line per level played and per change to the stored gold, keys, weapons and level, "
       "before the summary",
       [](Options& o, const char*, std::string&) {
         o.progressLines = true;
         return true;
       }},
      {"--frame-jitter", nullptr, nullptr,
       "autoplay --headless: frames last from 1/144 to 1/20 s, drawn from the seed, as a busy device's do (the "
       "same seed still plays the same)",
       [](Options& o, const char*, std::string&) {
         o.frameJitter = true;
         return true;
       }},
      {"--leave-every", nullptr, "N",
       "autoplay: every N frames the player leaves the window (as when it loses the focus) and comes back to "
       "the pause it left, as a player would",
       [](Options& o, const char* v, std::string& e) {
         long long n;
         if (!Number(v, "--leave-every", 1, INT32_MAX, n, e)) return false;
         o.leaveEvery = static_cast<int>(n);
         return true;
       }},
      {"--leave-levels", nullptr, nullptr,
       "autoplay: the player leaves levels for the home view through the pause panel's Home (opened by the "
       "back key or the pause button) at moments drawn from the seed, right after the last block and with a "
       "key in flight among them, and plays on; a level whose result pays less than it took, or that pays its "
       "key twice, ends the run with status 4",
       [](Options& o, const char*, std::string&) {
         o.leaveLevels = true;
         return true;
       }},
      {"--picture", nullptr, "FILE",
       "once the home view is up, open the preview of FILE (a PNG or JPEG) as a level of blocks, as a picture "
       "dropped on the window opens it",
       [](Options& o, const char* v, std::string&) {
         o.picture = v;
         return true;
       }},
      {"--picture-code", nullptr, "CODE",
       "once the home view is up, open the preview of the picture a friend shared by CODE (or by its link "
       "ending in #p=CODE)",
       [](Options& o, const char* v, std::string&) {
         o.pictureCode = v;
         return true;
       }},
      {"--copy-if-busy", nullptr, nullptr,
       "when another game uses the data folder, play on a throw-away copy of its progress instead of stopping "
       "with status 5",
       [](Options& o, const char*, std::string&) {
         o.copyIfBusy = true;
         return true;
       }},
  };
  return table;
}

// ParseOptions itself returns 0 and 2 from this list. Statuses 5, 6 and 7 are also constants in
// instance_lock.h, so a change to one of those numbers has to be made here too.
const std::vector<ExitStatus>& ExitStatusTable() {
  static const std::vector<ExitStatus> table = {
      {0,
       "the game ended normally: the window was closed, a script reached quit or its end, the frames asked "
       "for were played, or the self-playing run played the levels asked for"},
      {1, "the run was stopped by SIGINT or SIGTERM (a self-playing run, or a script during frames or wait)"},
      {2,
       "a bad command line, a broken configuration or language file (the message names the file, line, column "
       "and field), missing assets, or no window could be opened"},
      {3, "a self-playing run's level did not end within the frames of --level-frames"},
      {4, "a self-playing run's level ended in a way the rules do not allow"},
      {5,
       "the data folder is in use by another running game (start with --copy-if-busy to play on a throw-away "
       "copy)"},
      {6, "the data folder is a file (or lies under one), or it cannot be opened or locked at all"},
      {7,
       "where the game keeps one of its files (progress.db, its -wal, -shm or -journal, pixelshot.lock, "
       "pixelshot.log) stands something that is not a plain file of its own: a symbolic link, a named pipe, a "
       "device, a folder, or a second name of another file; the game leaves it alone"},
      {kExitNoDisplay,
       "no display was found for the window (neither DISPLAY nor WAYLAND_DISPLAY leads to one); "
       "run with --headless, or choose a video driver with SDL_VIDEODRIVER"},
  };
  return table;
}

std::string HelpText() {
  // The version is joined to its neighbours as adjacent string literals, so PIXELSHOT_VERSION has
  // to be a quoted literal.
  std::string out = "Pixel Shot " PIXELSHOT_VERSION "\nusage: pixelshot [options]\n";
  // Descriptions start after 21 characters, which leaves 79 for their text.
  constexpr size_t kColumn = 21, kWidth = 100;
  for (const OptionRow& o : OptionTable()) {
    std::string head = "  " + Usage(o);
    std::vector<std::string> lines = Wrap(o.help, kWidth - kColumn);
    // At least one space must part the option from its description. "  --seed N" is 10 long and
    // shares the line; "  --picture-code CODE" is 21, so it gets its own line and the description
    // starts below it.
    if (head.size() + 1 > kColumn) {
      out += head + "\n";
      head.clear();
    }
    for (const std::string& l : lines) {
      // Pads the head to the column for the first line. As it is cleared after use, the following
      // lines get 21 spaces instead. The check above has kept it under 21, so resize never cuts
      // it.
      head.resize(kColumn, ' ');
      out += head + l + "\n";
      head.clear();
    }
  }
  out += "exit status:\n";
  for (const ExitStatus& s : ExitStatusTable()) {
    std::string head = "  " + std::to_string(s.status);
    for (const std::string& l : Wrap(s.meaning, kWidth - kColumn)) {
      head.resize(kColumn, ' ');
      out += head + l + "\n";
      head.clear();
    }
  }
  return out;
}

// Returns -1 when the game should go on, otherwise the exit status, with the text to show in
// `out`. Arguments are handled from left to right and the first one that ends the run decides:
// "--help" before a bad option prints the help, after it the error wins. A repeated option keeps
// its last value. `o` may already hold earlier options when an error is returned.
int ParseOptions(int argc, char** argv, Options& o, std::string& out) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const OptionRow* row = nullptr;
    // The whole argument must match, so "--seed=5" is unknown and the value has to be a separate
    // argument. The pointer stays valid because the table is static.
    for (const OptionRow& s : OptionTable())
      if (a == s.name || (s.alias && a == s.alias)) row = &s;
    if (!row) {
      out = "unknown option \"" + a + "\"\n" + HelpText();
      return 2;
    }
    if (!row->apply) {  // --help and --version end the run at once
      // Any row without a function other than --version prints the help, so a new option of this
      // kind needs its own case here.
      out = a == "--version" ? std::string("pixelshot " PIXELSHOT_VERSION) : HelpText();
      return 0;
    }
    const char* value = nullptr;
    if (row->value) {
      if (i + 1 >= argc) {
        out = std::string("option ") + row->name + " needs a value\n" + HelpText();
        return 2;
      }
      // The next argument is taken whatever it looks like, which lets "--script -" name standard
      // input; it also means "--script --headless" reads a script called "--headless". Advancing
      // `i` keeps the value from being parsed as an option.
      value = argv[++i];
    }
    if (!row->apply(o, value, out)) return 2;
  }
  // Combinations are checked after the loop, so the order of the options on the command line makes
  // no difference.
  if (o.autoplay && !o.script.empty()) {
    out = "--autoplay and --script cannot go together: the game either plays itself or follows the script";
    return 2;
  }
  // These options are recognised by their values, not by a record of having been given. Accepted
  // level counts start at 1, so they pass the test against 0. The frame limit is compared with
  // that of a fresh Options, which keeps its default out of this code; giving exactly the default
  // counts as not given.
  if (!o.autoplay && (o.levels >= 0 || o.progressLines || o.frameJitter || o.leaveEvery > 0 || o.leaveLevels ||
                      o.levelFrames != Options{}.levelFrames)) {
    out =
        "--levels, --level-frames, --progress-lines, --frame-jitter, --leave-every and --leave-levels belong to "
        "--autoplay";
    return 2;
  }
  // Autoplay is certain to be on here if jitter is, because the check above has already turned
  // away jitter without it.
  if (o.frameJitter && !o.headless) {
    out = "--frame-jitter is for --headless runs: a window's frames already last as long as they take";
    return 2;
  }
  return -1;
}

// Writes the page as roff source. The fixed passages are already roff, with `\-` for a minus, and
// go out as they are; only text from the tables passes through Roff. `date` is put between quotes
// unchanged, so it must not contain a double quote.
std::string ManPage(const std::string& date) {
  std::ostringstream m;
  m << ".TH PIXELSHOT 6 \"" << date << "\" \"pixelshot " PIXELSHOT_VERSION "\" \"Games\"\n"
    << ".SH NAME\n"
    << "pixelshot \\- casual arcade shooter: shoot pixel pictures apart\n"
    << ".SH SYNOPSIS\n"
    << ".B pixelshot\n"
    << ".RI [ options ]\n"
    << ".SH DESCRIPTION\n"
    << "Every level of Pixel Shot is a small pixel picture built of coloured blocks.\n"
    << "Drag from the aim line to aim, let go to fire, and break the picture apart with one of fifteen\n"
    << "kinds of weapon; broken blocks pay gold.\n"
    << "Every fifth level is a challenge against a 30\\-second clock.\n"
    << ".PP\n"
    << "The game opens a portrait window; without a display it stops and says so (see\n"
    << ".B \\-\\-headless\n"
    << "for runs without a window).\n"
    << "The game shows adverts; the advert provider of this build shows only labelled placeholders\n"
    << "and uses no network.\n"
    << ".SH OPTIONS\n";
  for (const OptionRow& o : OptionTable()) {
    // `.TP` takes the next line as the tag and indents what follows, so name and value must share
    // one line and the help must start on a new one. "--seed" with N becomes `.B \-\-seed
    // \fIN\fR`.
    m << ".TP\n.B " << Roff(o.name);
    if (o.value) m << " \\fI" << Roff(o.value) << "\\fR";
    m << "\n";
    // `.PD 0` drops the gap between paragraphs, so the alias stands directly under the name as a
    // second tag for the same description; the bare `.PD` restores the gap for the next option.
    if (o.alias) m << ".PD 0\n.TP\n.B " << Roff(o.alias) << "\n.PD\n";
    std::string help = o.help;
    // The capital is set before Roff runs, while the first character is still the text's own and
    // not an escape. The cast matters because toupper is undefined for a negative char.
    if (!help.empty()) help[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(help[0])));
    m << Roff(help) << ".\n";
  }
  m << ".SH EXIT STATUS\n";
  for (const ExitStatus& s : ExitStatusTable()) {
    std::string meaning = s.meaning;
    meaning[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(meaning[0])));
    m << ".TP\n.B " << s.status << "\n" << Roff(meaning) << ".\n";
  }
  // `.IR` and `.BR` alternate two fonts between their arguments, so the space before a comma or
  // bracket separates arguments and isn't printed: the path is italic and the comma after it
  // upright.
  m << ".SH ENVIRONMENT\n"
    << ".TP\n.B XDG_DATA_HOME\n"
    << "The player's data folder is\n.IR $XDG_DATA_HOME/PixelShot/PixelShot/ ,\n"
    << "or\n.I ~/.local/share/PixelShot/PixelShot/\nwhen it is not set.\n"
    << ".TP\n.B SDL_VIDEODRIVER\n"
    << "Chooses SDL's video driver; when it is set, the game uses the driver named even if that shows\n"
    << "nothing (such as\n.BR offscreen ).\n"
    << ".TP\n.BR DISPLAY \", \" WAYLAND_DISPLAY\n"
    << "The display the window opens on.\n"
    << ".SH FILES\n"
    << ".TP\n.I ~/.local/share/PixelShot/PixelShot/progress.db\n"
    << "The player's progress (gold, keys, weapons, levels, settings).\n"
    << "Installing, upgrading or removing the game leaves it as it is.\n"
    << ".TP\n.I ~/.local/share/PixelShot/PixelShot/pixelshot.log\n"
    << "The game's log.\n"
    << "Once it reaches 1 MB it is kept as\n.I pixelshot.log.1\n"
    << "(replacing the one before) and a new log begins; the analytics records\n.RI ( analytics.jsonl )\n"
    << "are kept the same way.\n"
    << ".TP\n.I /usr/share/games/pixelshot/assets/\n"
    << "Configuration, language files, pictures, sounds and fonts.\n"
    << ".SH COPYRIGHT\n"
    << "Copyright 2026 The Pixel Shot developers, under the Apache License 2.0; the emoji art comes from\n"
    << "Noto Color Emoji (Apache License 2.0) and the fonts from Comfortaa and Noto (SIL Open Font License\n"
    << "1.1).\n"
    << "See\n.IR /usr/share/doc/pixelshot/copyright .\n";
  return m.str();
}

}  // namespace app
