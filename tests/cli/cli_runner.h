// Runs the built velkorctl as a child process with a private configuration
// folder and runtime folder, and captures its exit status and output.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/file_util.h"
#include "support/json_output.h"
#include "support/temp_dir.h"

extern char** environ;

namespace velkor::test {

struct CliResult {
  int status = -1;  // exit status; -1 when it did not exit normally
  std::string out;
  std::string err;
};

// Environment changes for one run: a value sets, nullopt removes.
using EnvChanges = std::map<std::string, std::optional<std::string>>;

inline CliResult SpawnCli(const std::vector<std::string>& args, const EnvChanges& changes) {
  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::size_t eq = entry.find('=');
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (const auto& [name, value] : changes) {
    if (value) {
      env[name] = *value;
    } else {
      env.erase(name);
    }
  }
  std::vector<std::string> env_text;
  for (const auto& [name, value] : env) env_text.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (std::string& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);

  std::vector<std::string> argv_text = {VELKORCTL_PATH};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);

  CliResult result;
  int out_pipe[2], err_pipe[2];
  if (::pipe2(out_pipe, O_CLOEXEC) != 0) return result;
  if (::pipe2(err_pipe, O_CLOEXEC) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  if (spawned != 0) {
    ::close(out_pipe[0]);
    ::close(err_pipe[0]);
    return result;
  }
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  while (open > 0) {
    if (::poll(fds, 2, -1) < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[4096];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int wstatus = 0;
  ::waitpid(pid, &wstatus, 0);
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  return result;
}

// The --json document a run printed; a test failure showing its output
// when there is none.
inline Json ParseOut(const CliResult& r) { return JsonOf(r.out, r.err); }

// Every file under a folder with its contents, to show that a refused
// command changed nothing.
inline std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  if (!std::filesystem::exists(folder, ec)) return files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
    const std::string rel = std::filesystem::relative(entry.path(), folder).string();
    files[rel] = entry.is_regular_file() ? ReadText(entry.path().string()) : "<dir>";
  }
  return files;
}

// Names of the files that differ between two snapshots (added, removed or
// changed), so a failure names files instead of printing their bytes.
inline std::vector<std::string> Changed(const std::map<std::string, std::string>& before,
                                        const std::map<std::string, std::string>& after) {
  std::vector<std::string> names;
  for (const auto& [name, contents] : before) {
    const auto it = after.find(name);
    if (it == after.end() || it->second != contents) names.push_back(name);
  }
  for (const auto& entry : after) {
    if (!before.count(entry.first)) names.push_back(entry.first);
  }
  return names;
}

// A configuration folder and a runtime folder of its own, and the tool
// run against them in English.
class CliFixture {
 public:
  CliFixture() {
    ::mkdir(runtime().c_str(), 0700);
    env_ = {{"XDG_RUNTIME_DIR", runtime()},
            {"LC_ALL", "C"},
            {"LANG", "C"},
            {"LC_MESSAGES", std::nullopt},
            {"VELKOR_DEVICES_FILE", std::nullopt},
            {"VELKOR_FIRMWARE_DIR", std::nullopt}};
  }

  std::string config() const { return dir_.path() + "/config"; }
  std::string runtime() const { return dir_.path() + "/run"; }
  std::string file(const std::string& name) const { return dir_.file(name); }
  EnvChanges& env() { return env_; }

  // velkorctl --config-dir <config> ARGS...
  CliResult Run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--config-dir", config()});
    return SpawnCli(args, env_);
  }
  // Without --config-dir.
  CliResult RunBare(const std::vector<std::string>& args) { return SpawnCli(args, env_); }

 private:
  TempDir dir_;
  EnvChanges env_;
};

}  // namespace velkor::test
