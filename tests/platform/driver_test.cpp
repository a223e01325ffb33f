// The automation driver's line protocol and the call registry.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/driver/driver.h"
#include "platform/driver/line_reader.h"

using namespace eng;
using nlohmann::json;

namespace {

// Follows a typed line from raw bytes to a reply: a reader cuts the stream into lines, a tokenizer
// splits a line into arguments, a driver runs the verb it names, and a registry calls plain
// functions with converted arguments. The small functions here are registered by address and
// between them cover int, string, double and bool parameters and a void return. A Driver is local
// to its test, while the registry is reached through static calls.
int Twice(int x) { return 2 * x; }
// The double is cut to an int before printing, so 7 shows as "7" and not "7.000000".
std::string Join(std::string a, double b, bool c) {
  return a + "|" + std::to_string(static_cast<int>(b)) + (c ? "|y" : "|n");
}
// Bump returns nothing, so this count is the proof that a call reached it.
int g_calls = 0;
void Bump() { ++g_calls; }

TEST(DriverTest, TokenizeHandlesQuotesAndErrors) {
  struct Case {
    std::string line;
    std::vector<std::string> tokens;
    bool ok;
  };
  std::vector<Case> cases = {
      {"frames 10", {"frames", "10"}, true},
      {"  call   UserData.AddGold  \"250\" ", {"call", "UserData.AddGold", "250"}, true},
      {"prefs set name \"two words\"", {"prefs", "set", "name", "two words"}, true},
      {R"(say "a \"quoted\" word")", {"say", R"(a "quoted" word)"}, true},
      {"say \"\"", {"say", ""}, true},
      {"say \"open", {}, false},
      {"say \"a\"b", {}, false},
      {"say a\"b", {}, false},
  };
  for (auto& c : cases) {
    DriverArgs out;
    std::string err;
    bool ok = Driver::Tokenize(c.line, out, err);
    EXPECT_EQ(ok, c.ok) << c.line;
    // A refused line needs only some error text; its tokens are not compared, which is why those
    // rows leave them empty.
    if (!ok) {
      EXPECT_FALSE(err.empty());
      continue;
    }
    std::vector<std::string> got;
    for (auto& t : out) got.push_back(t.text);
    EXPECT_EQ(got, c.tokens) << c.line;
  }
  DriverArgs out;
  std::string err;
  // Tokens 3 and 4 both have the text 5, so only the quoted flag can tell them apart.
  Driver::Tokenize("prefs set k \"5\" 5", out, err);
  EXPECT_TRUE(out[3].quoted);
  EXPECT_FALSE(out[4].quoted);
}

TEST(DriverTest, EveryCommandGetsExactlyOneJsonReply) {
  Driver d;
  int frames = 0;
  d.AddVerb("frames", "frames N", [&](const DriverArgs& a) -> json {
    // The verb's own name is not among its arguments: "frames 3" arrives as the single token 3.
    if (a.size() != 1) throw DriverError("one count");
    // DriverInt throws on a bad count before the addition happens, so a failed command leaves the
    // total alone.
    frames += DriverInt(a[0]);
    return {{"frame", frames}};
  });
  EXPECT_EQ(d.RunLine("# a comment"), "");
  EXPECT_EQ(d.RunLine("   "), "");
  // The whole text is compared, so ok must be written ahead of the verb's own fields.
  EXPECT_EQ(d.RunLine("frames 3"), R"({"ok":true,"frame":3})");
  struct Case {
    const char* line;
    const char* errorPart;
  };
  for (Case c :
       {Case{"nope", "unknown command"}, Case{"frames", "usage: frames N"}, Case{"frames 1.5", "not an integer"},
        Case{"frames 99999999999", "not an integer"}, Case{"frames \"3", "unterminated quote"}}) {
    json r = json::parse(d.RunLine(c.line));
    EXPECT_FALSE(r["ok"].get<bool>()) << c.line;
    EXPECT_NE(r["error"].get<std::string>().find(c.errorPart), std::string::npos) << c.line << ": " << r;
  }
  EXPECT_EQ(frames, 3) << "failed commands change nothing";
}

TEST(DriverTest, AStateFieldWithNothingToSayIsLeftOut) {
  Driver d;
  bool playing = false;
  d.AddStateField("level", [] { return json(3); });
  // A discarded value drops the key altogether; playing is captured by reference, so the second
  // State call sees the change.
  d.AddStateField("own", [&]() -> json { return playing ? json(true) : json(json::value_t::discarded); });
  EXPECT_EQ(d.State().dump(), R"({"level":3})");
  playing = true;
  EXPECT_EQ(d.State().dump(), R"({"level":3,"own":true})");
}

TEST(DriverTest, CallRegistryConvertsArgumentsStrictly) {
  CallRegistry::Add("Test.Twice", &Twice);
  CallRegistry::Add("Test.Join", &Join);
  CallRegistry::Add("Test.Bump", &Bump);
  DriverArgs one{{"21", false}};
  EXPECT_EQ(CallRegistry::Call("Test.Twice", one), json(42));
  EXPECT_EQ(CallRegistry::Call("Test.Join", {{"a b", true}, {"7", false}, {"true", false}}), json("a b|7|y"));
  EXPECT_EQ(CallRegistry::Call("Test.Bump", {}), json(nullptr));
  EXPECT_EQ(g_calls, 1);
  // Four refusals in turn: too few arguments, a non-number for an int, a word that is no bool, and
  // a name never registered.
  EXPECT_THROW(CallRegistry::Call("Test.Twice", {}), DriverError);
  EXPECT_THROW(CallRegistry::Call("Test.Twice", {{"x", false}}), DriverError);
  EXPECT_THROW(CallRegistry::Call("Test.Join", {{"a", false}, {"1", false}, {"maybe", false}}), DriverError);
  EXPECT_THROW(CallRegistry::Call("Test.Missing", {}), DriverError);
}

}  // namespace

namespace {

// Lines out of a stream, however it is cut into reads: a line over the cap comes out marked too long
// with its length (and none of its bytes), and the lines around it come out whole.
TEST(DriverLineReaderTest, LinesComeOutWholeAndTooLongOnesAreMarkedHoweverTheStreamIsCut) {
  const size_t cap = DriverLineReader::kMaxLineBytes;
  struct Case {
    const char* what;
    std::string stream;
    bool finished;                                      // the stream ended
    std::vector<std::pair<std::string, size_t>> lines;  // text, or "" with the length of a too-long one
  };
  const std::string atCap(cap, 'a'), overCap(cap + 1, 'b'), huge(3 * cap + 17, 'c');
  const std::vector<Case> cases = {
      {"plain lines", "state\nframes 2\n", false, {{"state", 0}, {"frames 2", 0}}},
      {"a last line without its line feed", "state\nquit", true, {{"state", 0}, {"quit", 0}}},
      {"a last line not yet ended", "state\nqui", false, {{"state", 0}}},
      {"an empty line", "\n\nstate\n", false, {{"", 0}, {"", 0}, {"state", 0}}},
      {"a line of exactly the cap", atCap + "\nstate\n", false, {{atCap, 0}, {"state", 0}}},
      {"one byte over the cap", overCap + "\nstate\n", false, {{"", cap + 1}, {"state", 0}}},
      {"a huge line between two", "one\n" + huge + "\ntwo\n", false, {{"one", 0}, {"", huge.size()}, {"two", 0}}},
      {"a huge last line", "one\n" + huge, true, {{"one", 0}, {"", huge.size()}}},
  };
  for (const Case& c : cases) {
    // The first size hands over the whole stream in one read; the smaller ones can cut inside a
    // line, as 7 turns "state\nquit" into "state\nq" and "uit".
    for (size_t chunk : {size_t(1) << 30, size_t(65536), size_t(4093), size_t(7)}) {
      if (chunk == 7 && c.stream.size() > 100000) continue;  // a byte at a time says nothing more there
      SCOPED_TRACE(std::string(c.what) + ", reads of " + std::to_string(chunk));
      DriverLineReader reader;
      for (size_t at = 0; at < c.stream.size(); at += chunk) reader.Feed(std::string_view(c.stream).substr(at, chunk));
      if (c.finished) reader.Finish();
      std::vector<std::pair<std::string, size_t>> got;
      for (DriverLineReader::Line l; reader.Next(l);) {
        EXPECT_EQ(l.tooLong, l.length > cap);
        if (!l.tooLong) {
          EXPECT_EQ(l.length, l.text.size());
        }
        // The text is kept even for a too-long line, so bytes left in it would fail the match with
        // the empty text in the table.
        got.emplace_back(l.text, l.tooLong ? l.length : 0);
      }
      ASSERT_EQ(got.size(), c.lines.size());
      for (size_t i = 0; i < got.size(); ++i) {
        // EXPECT_TRUE keeps a mismatch from printing whole lines of cap size; the message gives
        // byte counts instead.
        EXPECT_TRUE(got[i] == c.lines[i]) << "line " << i << ": " << got[i].first.size() << " bytes, " << got[i].second;
      }
    }
  }
  // ordered_json keeps the keys as written; plain json sorts them, and "error" would come before
  // "ok" whatever the reply's order.
  auto reply = nlohmann::ordered_json::parse(DriverLineReader::TooLongReply(cap + 1));
  EXPECT_EQ(reply.begin().key(), "ok");
  EXPECT_EQ(reply["ok"], false);
  EXPECT_NE(reply["error"].get<std::string>().find(std::to_string(cap + 1)), std::string::npos) << reply.dump();
}

}  // namespace
