// Starting a button's program. An executable file runs directly, with the
// path as its only argument; anything else (a document, a folder, a link
// such as "https://...") goes to the desktop's opener as one plain
// argument. Nothing passes through a shell, so no character a stored path
// may hold (spaces, quotes, ';', '$', '`') can start a second command.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "core/desktop_actions/host_actions.h"

namespace velkor {

// How a path is started: the argument vector handed to the new process
// (element 0 is what is run; PATH is searched only for the opener).
// Empty when the path cannot be started at all.
struct LaunchPlan {
  std::vector<std::string> argv;
  bool searchPath = false;
};

// The plan for `path` (UTF-8) with one opener command ("xdg-open").
LaunchPlan PlanLaunch(const std::string& path, const std::vector<std::string>& opener);

class SpawnProgramLauncher : public ProgramLauncher {
 public:
  SpawnProgramLauncher();
  bool Launch(const WideText& path) override;

  // The opener commands tried in turn when the first is not installed.
  std::vector<std::vector<std::string>> openers;
  // Told of each started process (tests wait on it); the launcher reaps
  // children it is not asked about, so none is left as a zombie.
  std::function<void(pid_t)> onStarted;
};

// Starts `plan` in a session of its own with default signal handling;
// the process id, or -1 (errno set) when it could not be started.
pid_t SpawnPlan(const LaunchPlan& plan);

}  // namespace velkor
