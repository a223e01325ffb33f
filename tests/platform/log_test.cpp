// Where a log line goes: plain lines to stderr, the log file and the sinks; debug lines (one per shot)
// to the file and the sinks only, unless a debug build (or the switch) echoes them to stderr too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace fs = std::filesystem;

namespace {

// Sends one line at a time through Write, Debug or WriteToFile and checks stderr, the sink and the
// file after each. The fixture gives a test its own temporary folder for the log file and puts the
// shared echo switch back afterwards. The test opens the file itself, and teardown closes it
// before the folder goes.
class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::path(::testing::TempDir()) / "pixelshot-log-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    debugEcho_ = eng::Log::DebugToStderr();
  }
  void TearDown() override {
    eng::Log::CloseFile();
    eng::Log::SetDebugToStderr(debugEcho_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Reads the file while the log still has it open, so a line is found only once it has been
  // written through.
  std::string FileText() {
    std::ifstream in(dir_ / "pixelshot.log");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir_;
  bool debugEcho_ = false;
};

TEST_F(LogTest, DebugLinesStayOutOfStderrInAReleaseBuildAndAlwaysReachTheFile) {
#ifdef NDEBUG
  // Asked before the loop below touches the switch, while it still holds its starting value.
  EXPECT_FALSE(eng::Log::DebugToStderr()) << "a release build echoes debug lines";
#else
  EXPECT_TRUE(eng::Log::DebugToStderr()) << "a debug build hides debug lines";
#endif
  struct Case {
    const char* what;
    std::function<void(const std::string&)> write;
    bool debugEcho;
    bool toStderr;
  };
  // The last row has the echo on and still expects an empty stderr: the switch concerns debug
  // lines only.
  const std::vector<Case> cases = {
      {"a plain line", [](const std::string& l) { eng::Log::Write(l); }, false, true},
      {"a debug line", [](const std::string& l) { eng::Log::Debug(l); }, false, false},
      {"a debug line, echoed", [](const std::string& l) { eng::Log::Debug(l); }, true, true},
      {"a line for the file only", [](const std::string& l) { eng::Log::WriteToFile(l); }, true, false},
  };
  eng::Log::OpenFile((dir_ / "pixelshot.log").string());
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    // The number makes each line unique, so the file search cannot match one left by an earlier
    // case.
    const std::string line = "--------  shot number " + std::to_string(i);
    eng::Log::SetDebugToStderr(c.debugEcho);
    eng::LogCapture sink;
    ::testing::internal::CaptureStderr();
    c.write(line);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, c.toStderr ? line + "\n" : "");
    EXPECT_EQ(sink.Lines(), std::vector<std::string>{line});
    EXPECT_NE(FileText().find(line + "\n"), std::string::npos) << FileText();
  }
}

}  // namespace
