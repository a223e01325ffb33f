// The automation driver's line protocol and the call registry.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/driver/driver.h"

using namespace eng;
using nlohmann::json;

namespace {

int Twice(int x) { return 2 * x; }
std::string Join(std::string a, double b, bool c) {
  return a + "|" + std::to_string(static_cast<int>(b)) + (c ? "|y" : "|n");
}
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
  Driver::Tokenize("prefs set k \"5\" 5", out, err);
  EXPECT_TRUE(out[3].quoted);
  EXPECT_FALSE(out[4].quoted);
}

TEST(DriverTest, EveryCommandGetsExactlyOneJsonReply) {
  Driver d;
  int frames = 0;
  d.AddVerb("frames", "frames N", [&](const DriverArgs& a) -> json {
    if (a.size() != 1) throw DriverError("one count");
    frames += DriverInt(a[0]);
    return {{"frame", frames}};
  });
  EXPECT_EQ(d.RunLine("# a comment"), "");
  EXPECT_EQ(d.RunLine("   "), "");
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
  EXPECT_THROW(CallRegistry::Call("Test.Twice", {}), DriverError);
  EXPECT_THROW(CallRegistry::Call("Test.Twice", {{"x", false}}), DriverError);
  EXPECT_THROW(CallRegistry::Call("Test.Join", {{"a", false}, {"1", false}, {"maybe", false}}), DriverError);
  EXPECT_THROW(CallRegistry::Call("Test.Missing", {}), DriverError);
}

}  // namespace
