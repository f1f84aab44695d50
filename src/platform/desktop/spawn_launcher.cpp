#include "platform/desktop/spawn_launcher.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <thread>

#include "core/util/text.h"

extern char** environ;

namespace velkor {

namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// "scheme://..." or "mailto:..." as the opener understands them.
bool LooksLikeUri(const std::string& path) {
  const auto colon = path.find(':');
  if (colon == std::string::npos || colon < 2) return false;
  for (std::size_t i = 0; i < colon; ++i) {
    const char c = path[i];
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                    (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
    if (!ok) return false;
  }
  return true;
}

// Waits for a child so it does not stay a zombie; the child itself runs on
// in a session of its own and outlives us if we end first.
void ReapLater(pid_t pid) {
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

}  // namespace

LaunchPlan PlanLaunch(const std::string& path, const std::vector<std::string>& opener) {
  LaunchPlan plan;
  if (path.empty() || path.find('\0') != std::string::npos) return plan;
  if (IsExecutableFile(path)) {
    plan.argv = {path};
    return plan;
  }
  if (opener.empty() || (!Exists(path) && !LooksLikeUri(path))) return plan;
  plan.argv = opener;
  // A relative name that starts with '-' would be read as an option.
  plan.argv.push_back(path.front() == '-' ? "./" + path : path);
  plan.searchPath = true;
  return plan;
}

pid_t SpawnPlan(const LaunchPlan& plan) {
  if (plan.argv.empty()) {
    errno = ENOENT;
    return -1;
  }
  std::vector<char*> argv;
  for (const std::string& a : plan.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // The program is the user's, not ours: no signals from our terminal, and
  // none of the dispositions or blocked signals of this process.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigfillset(&defaults);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr,
                           POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  const int rc = plan.searchPath
                     ? ::posix_spawnp(&pid, argv[0], nullptr, &attr, argv.data(), environ)
                     : ::posix_spawn(&pid, argv[0], nullptr, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    errno = rc;
    return -1;
  }
  return pid;
}

SpawnProgramLauncher::SpawnProgramLauncher() : openers{{"xdg-open"}, {"gio", "open"}} {}

bool SpawnProgramLauncher::Launch(const WideText& path) {
  const std::string utf8 = Utf8FromUtf16(path);
  const std::vector<std::vector<std::string>> none{{}};
  for (const auto& opener : openers.empty() ? none : openers) {
    const LaunchPlan plan = PlanLaunch(utf8, opener);
    if (plan.argv.empty()) return false;
    const pid_t pid = SpawnPlan(plan);
    if (pid < 0) {
      // Only a missing opener is worth trying the next one for.
      if (plan.searchPath && errno == ENOENT) continue;
      return false;
    }
    if (onStarted) {
      onStarted(pid);
    } else {
      ReapLater(pid);
    }
    return true;
  }
  return false;
}

}  // namespace velkor
