// The command line table that the parser, --help and the manual page share, and the rule that stops
// a windowed start with no display to show it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/display_check.h"
#include "app/options.h"

namespace {

// The strings are taken by value because the parser gets writable char pointers into them, which
// stay valid until this function returns. The result is the parser's status, and its text comes
// back through out.
int Parse(std::vector<std::string> args, app::Options& o, std::string& out) {
  args.insert(args.begin(), "pixelshot");
  std::vector<char*> argv;
  // Pointers are collected only once the program name is in place: inserting it can move the
  // strings and leave earlier pointers dangling.
  for (std::string& a : args) argv.push_back(a.data());
  return app::ParseOptions(static_cast<int>(argv.size()), argv.data(), o, out);
}

// Roff's spelling of a name in the manual page (a minus is \-).
std::string InRoff(const std::string& s) {
  std::string out;
  // Both arms build a std::string so that the conditional has one type; "--help" comes out as
  // "\-\-help".
  for (char c : s) out += c == '-' ? std::string("\\-") : std::string(1, c);
  return out;
}

TEST(CommandLine, EveryOptionIsParsedHelpedAndInTheManualPage) {
  const std::string help = app::HelpText();
  const std::string man = app::ManPage("2026-12-23");
  for (const app::OptionRow& row : app::OptionTable()) {
    SCOPED_TRACE(row.name);
    std::string usage = std::string(row.name) + (row.value ? std::string(" ") + row.value : "");
    // A long one stands on a line of its own, its help below it.
    EXPECT_TRUE(help.find("  " + usage + " ") != std::string::npos ||
                help.find("  " + usage + "\n") != std::string::npos)
        << help;
    std::string manEntry = ".TP\n.B " + InRoff(row.name) + (row.value ? std::string(" \\fI") + row.value + "\\fR" : "");
    EXPECT_NE(man.find(manEntry + "\n"), std::string::npos) << man;

    // Accepted as written, with a value where it takes one (the autoplay settings, whose help starts
    // "autoplay", want --autoplay).
    std::vector<std::string> args = {row.name};
    if (row.value) args.push_back(std::string(row.value) == "N" ? "7" : "somewhere");
    if (std::string(row.help).rfind("autoplay", 0) == 0) args.insert(args.begin(), {"--autoplay", "--headless"});
    app::Options o;
    std::string out;
    int status = Parse(args, o, out);
    EXPECT_EQ(out.find("unknown option"), std::string::npos) << out;
    EXPECT_EQ(status, row.apply ? -1 : 0) << out;
  }
  app::Options o;
  std::string out;
  EXPECT_EQ(Parse({"--no-such-option"}, o, out), 2);
  EXPECT_NE(out.find("unknown option \"--no-such-option\""), std::string::npos) << out;
  EXPECT_EQ(Parse({"--version"}, o, out), 0);
  EXPECT_EQ(out, "pixelshot " PIXELSHOT_VERSION);
  EXPECT_EQ(Parse({"-h"}, o, out), 0);
  EXPECT_EQ(out, help);
}

// One table of exit statuses makes --help's list and the manual page's, and the README's table
// (which a person writes) names each of them.
TEST(CommandLine, EveryExitStatusIsInTheHelpAndTheReadme) {
  const std::string help = app::HelpText();
  std::ifstream in(std::string(PIXELSHOT_SOURCE_ASSETS) + "/../README.md");
  const std::string readme((std::istreambuf_iterator<char>(in)), {});
  ASSERT_FALSE(readme.empty());
  size_t list = help.find("exit status:\n");
  ASSERT_NE(list, std::string::npos) << help;
  for (const app::ExitStatus& s : app::ExitStatusTable()) {
    SCOPED_TRACE(s.status);
    EXPECT_NE(help.find("\n  " + std::to_string(s.status) + " ", list), std::string::npos) << help;
    EXPECT_NE(readme.find("\n| " + std::to_string(s.status) + " | "), std::string::npos);
  }
}

TEST(CommandLine, TheManualPageNamesEveryExitStatusAndItsDate) {
  const std::string man = app::ManPage("2026-12-23");
  // Searching back from position 0 can match only at the very start, so the title line must come
  // first in the page.
  EXPECT_EQ(man.rfind(".TH PIXELSHOT 6 \"2026-12-23\" \"pixelshot " PIXELSHOT_VERSION "\" \"Games\"\n", 0), 0u) << man;
  for (const app::ExitStatus& s : app::ExitStatusTable())
    EXPECT_NE(man.find(".TP\n.B " + std::to_string(s.status) + "\n"), std::string::npos) << s.status;
  // Checked apart from the table, since the loop above would pass unnoticed if this status lost
  // its row.
  EXPECT_NE(man.find(".B " + std::to_string(app::kExitNoDisplay) + "\n"), std::string::npos);
}

TEST(NoDisplay, AWindowedRunStopsOnlyWhenItsWindowWouldShowNothing) {
  struct Case {
    const char* what;
    // In order: the video driver in use (empty when no window opened), the driver the caller asked
    // for, DISPLAY and WAYLAND_DISPLAY.
    app::DisplayEnv env;
    const char* message;  // part of the message; nullptr: the run goes on
  } cases[] = {
      {"x11 on a display", {"x11", "", ":0", ""}, nullptr},
      {"wayland", {"wayland", "", "", "wayland-0"}, nullptr},
      {"a console display found without variables", {"KMSDRM", "", "", ""}, nullptr},
      {"offscreen fallback, nothing set", {"offscreen", "", "", ""}, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
      {"offscreen fallback, display unreachable", {"offscreen", "", ":5", ""}, "DISPLAY=:5 could not be reached"},
      {"both unreachable", {"offscreen", "", ":5", "wl"}, "DISPLAY=:5 and WAYLAND_DISPLAY=wl could not be reached"},
      {"dummy fallback", {"dummy", "", "", ""}, "no display was found"},
      {"the caller chose offscreen", {"offscreen", "offscreen", "", ""}, nullptr},
      {"the caller chose dummy", {"dummy", "dummy", "", ""}, nullptr},
      {"no window and nothing set", {"", "", "", ""}, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
      {"no window on a display: another fault", {"", "", ":0", ""}, nullptr},
      {"no window with the caller's driver", {"", "x11", "", ""}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto why = app::MissingDisplay(c.env);
    // Stopping here on a mismatch also guarantees that c.message is not null when it is searched
    // for below.
    ASSERT_EQ(why.has_value(), c.message != nullptr) << why.value_or("");
    if (why) {
      EXPECT_NE(why->find(c.message), std::string::npos) << *why;
      EXPECT_NE(why->find("--headless"), std::string::npos) << *why;
    }
  }
}

}  // namespace
