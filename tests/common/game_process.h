#pragma once
// The real game binary as a child process: headless, its driver lines fed through a pipe, its replies
// and error lines kept in files, so a test can run two games at once, signal one, or wait for it with
// a time limit.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace testproc {

// An empty folder of its own for the running test, named after `prefix`, the process and the test (so
// tests run side by side never share one); the test removes it when it ends.
inline std::filesystem::path FreshTestDir(const std::string& prefix) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              (prefix + std::to_string(getpid()) + "_" + (test ? test->name() : "outside_a_test"));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// The user a game started with `asOrdinaryUser` runs as when the tests run as root (nobody), so that
// permission bits mean to it what they mean to a player. Its exit status when it cannot become that user.
inline constexpr uid_t kOrdinaryUser = 65534;
inline constexpr int kCannotDropPrivileges = 126;

// Makes `path` (and what is in it) belong to the user an `asOrdinaryUser` game runs as.
inline void GiveToOrdinaryUser(const std::filesystem::path& path) {
  if (geteuid() != 0) return;
  if (chown(path.c_str(), kOrdinaryUser, kOrdinaryUser) != 0) return;
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec) && !std::filesystem::is_symlink(path, ec))
    for (const auto& e : std::filesystem::recursive_directory_iterator(path, ec))
      if (lchown(e.path().c_str(), kOrdinaryUser, kOrdinaryUser) != 0) return;
}

// How a game is started.
struct Launch {
  // Runs the game without root's rights over files (only when the tests run as root).
  bool asOrdinaryUser = false;
};

class GameProcess {
 public:
  // Starts the game with `args` after the binary's name; `outDir` gets its standard output and error.
  GameProcess(const std::vector<std::string>& args, const std::filesystem::path& outDir, const std::string& tag,
              Launch how = {})
      : out_(outDir / (tag + ".out")), err_(outDir / (tag + ".err")) {
    signal(SIGPIPE, SIG_IGN);  // a game that has ended closes its end of the pipe
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;  // no later child inherits this pipe
    // The output files are emptied here, before the child exists, so a wait for replies never counts
    // lines a previous game left in a file of the same name.
    int o = open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    int e = open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[0], 0);
      close(fds[0]);
      close(fds[1]);
      dup2(o, 1);
      dup2(e, 2);
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      if (how.asOrdinaryUser && geteuid() == 0 &&
          (setgroups(0, nullptr) != 0 || setgid(kOrdinaryUser) != 0 || setuid(kOrdinaryUser) != 0))
        _exit(kCannotDropPrivileges);
      std::vector<char*> argv;
      std::string bin = PIXELSHOT_BINARY;
      argv.push_back(bin.data());
      std::vector<std::string> copy = args;
      for (auto& a : copy) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(bin.c_str(), argv.data());
      _exit(127);
    }
    close(fds[0]);
    if (o >= 0) close(o);
    if (e >= 0) close(e);
    in_ = fds[1];
  }
  ~GameProcess() {
    CloseInput();
    if (pid_ > 0 && status_ == kRunning) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  bool started() const { return pid_ > 0; }
  void Send(const std::string& lines) {
    if (in_ >= 0 && write(in_, lines.data(), lines.size()) < 0) CloseInput();
  }
  void CloseInput() {
    if (in_ >= 0) close(in_);
    in_ = -1;
  }
  void Signal(int sig) {
    if (pid_ > 0 && status_ == kRunning) kill(pid_, sig);
  }
  // The exit status, or -1 when it had not ended within `seconds` (it is then killed) or died of a
  // signal.
  int Wait(double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (status_ == kRunning) {
      int raw = 0;
      pid_t r = waitpid(pid_, &raw, WNOHANG);
      if (r == pid_) {
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        break;
      }
      if (std::chrono::steady_clock::now() > until) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        status_ = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status_;
  }
  // Waits until standard output holds at least `n` lines (false after `seconds`).
  bool WaitForReplies(size_t n, double seconds) const {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (Replies().size() < n) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }
  // Seconds of processor time the game has used (user and system), -1 when it cannot be told.
  double CpuSeconds() const {
    std::ifstream f("/proc/" + std::to_string(pid_) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(f)), {});
    size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream in(stat.substr(close + 2));
    std::string field;
    for (int i = 3; i < 14; ++i) in >> field;  // fields 3 to 13
    double user = 0, system = 0;
    if (!(in >> user >> system)) return -1;
    return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
  }
  std::vector<std::string> Replies() const {
    std::vector<std::string> lines;
    std::ifstream f(out_);
    for (std::string l; std::getline(f, l);) lines.push_back(l);
    return lines;
  }
  std::string Errors() const {
    std::ifstream f(err_);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }

 private:
  static constexpr int kRunning = -2;
  std::filesystem::path out_, err_;
  pid_t pid_ = -1;
  int in_ = -1;
  int status_ = kRunning;
};

}  // namespace testproc
