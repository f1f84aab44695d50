// The tray program's start-up, idle cost and memory, over two simulated
// devices (Q420 and V323) on the offscreen Qt platform (unless
// QT_QPA_PLATFORM says otherwise):
//  - start to tray ready: from starting the process to the tray shown and
//    taking input (everything built, hot-plug running);
//  - start to window shown: until both devices are bound and the window
//    that the first device opens is shown;
//  - idle CPU with the window hidden: the process's CPU time over a span
//    in which nothing is plugged or unplugged, scaled to a minute (the
//    V323's host-stamp timer is the one timer that runs);
//  - resident memory then, and its peak.
// The window is drawn from the generated skin set beside the programs
// when the build made one (every model's pages included), else from a
// plain frame.
// Each start is a fresh process with a fresh settings folder; the figures
// are medians over the rounds. Not a test: it prints, it does not judge.
//
//   bench_tray [--rounds N] [--idle-seconds S]
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/models/model_info.h"
#include "ui/main_window.h"
#include "ui/tray_program.h"

extern char** environ;

namespace {

using namespace velkor;

double MonotonicMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A line of /proc/self/status in kB ("VmRSS", "VmHWM").
long StatusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(key) + ":";
  while (std::getline(in, line)) {
    if (line.rfind(prefix, 0) == 0) return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
  }
  return -1;
}

// The generated set the build puts beside the programs (every model's
// pages are then built at start), or empty: a plain frame without pages.
std::string GeneratedSkins() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const std::filesystem::path set = (exe.parent_path() / ".." / "skins").lexically_normal();
  return std::filesystem::exists(set / ui::kMainSkin, ec) ? set.string() + "/" : std::string();
}

bool Until(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::usleep(200);
  }
  return true;
}

// One start in this process: prints the monotonic times of tray ready and
// window shown, then (idleSeconds > 0) the idle CPU and the memory.
int Child(double idleSeconds) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const std::string work =
      std::filesystem::temp_directory_path() / ("velkor-bench-" + std::to_string(::getpid()));
  int argc = 1;
  char name[] = "bench_tray";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);

  ui::ProgramOptions options;
  options.configFolder = work + "/config/";
  const std::string generated = GeneratedSkins();
  const bool haveSet = !generated.empty();
  options.skinFolder = haveSet ? generated : work + "/skin/";
  options.iconFolder = work + "/icons/";
  options.simulate = std::vector<const ModelInfo*>{FindModel("Q420"), FindModel("V323")};
  if (!haveSet && !ui::WriteStandInMainSkin(options.skinFolder)) return 1;
  std::string failure;
  std::unique_ptr<ui::TrayProgram> program = ui::TrayProgram::Create(options, &failure);
  if (!program || !program->CompleteStart(&failure)) {
    std::fprintf(stderr, "bench_tray: %s\n", failure.c_str());
    return 1;
  }
  const double trayReady = MonotonicMs();
  ModelRegistry& registry = program->Registry();
  const auto bound = [&registry] {
    int n = 0;
    for (int i = 0; i < registry.ModelCount(); ++i) n += registry.IsAvailableAt(true, i) ? 1 : 0;
    return n;
  };
  const bool shown = Until([&] { return program->Window().isVisible() && bound() == 2; }, 10000);
  const double windowShown = MonotonicMs();
  if (!shown) {
    std::fprintf(stderr, "bench_tray: the window did not show with both devices\n");
    return 1;
  }
  std::printf("%.3f %.3f\n", trayReady, windowShown);

  if (idleSeconds > 0) {
    // As the close box does: the window hides, the program stays.
    program->Window().close();
    const bool idle = Until([&] { return program->Idle(); }, 3000);
    // Settle, then measure one undisturbed span of the event loop; the
    // single-shot timer that ends it is one wake-up more than idle.
    Until([] { return false; }, 500);
    const double cpu0 = CpuMs();
    QTimer::singleShot(static_cast<int>(idleSeconds * 1000), &app, &QCoreApplication::quit);
    app.exec();
    const double cpu = CpuMs() - cpu0;
    std::printf("%.3f %ld %ld %d %zu\n", cpu, StatusKb("VmRSS"), StatusKb("VmHWM"), idle ? 1 : 0,
                program->EventHost().RunningTimers());
  }
  std::fflush(stdout);
  program.reset();
  std::filesystem::remove_all(work);
  return 0;
}

// Runs this program as a child with `args`; its output, or empty.
std::string RunChild(const std::vector<std::string>& args, double* startMs) {
  int out[2];
  if (::pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> all{"/proc/self/exe"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  *startMs = MonotonicMs();
  const int rc = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  std::string text;
  if (rc == 0) {
    char buffer[256];
    ssize_t n = 0;
    while ((n = ::read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, buffer + n);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) text.clear();
  }
  ::close(out[0]);
  return text;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 5;
  double idleSeconds = 10;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--child" && i + 1 < argc) return Child(std::atof(argv[i + 1]));
    if (a == "--rounds" && i + 1 < argc) rounds = std::max(1, std::atoi(argv[++i]));
    if (a == "--idle-seconds" && i + 1 < argc) idleSeconds = std::max(1.0, std::atof(argv[++i]));
  }
  std::vector<double> tray, window;
  double cpu = 0;
  long rss = 0, peak = 0;
  int idle = 0;
  std::size_t timers = 0;
  for (int r = 0; r <= rounds; ++r) {
    // The last round also measures idle and memory.
    const bool last = r == rounds;
    double start = 0;
    const std::string out = RunChild({"--child", last ? std::to_string(idleSeconds) : "0"}, &start);
    double trayAt = 0, windowAt = 0;
    if (std::sscanf(out.c_str(), "%lf %lf", &trayAt, &windowAt) != 2) {
      std::fprintf(stderr, "bench_tray: round %d failed\n", r + 1);
      return 1;
    }
    if (!last) {
      tray.push_back(trayAt - start);
      window.push_back(windowAt - start);
    } else if (std::sscanf(out.c_str() + out.find('\n') + 1, "%lf %ld %ld %d %zu", &cpu, &rss,
                           &peak, &idle, &timers) != 5) {
      std::fprintf(stderr, "bench_tray: the idle round failed\n");
      return 1;
    }
  }
  std::printf("skins:                  %s\n",
              GeneratedSkins().empty() ? "a plain frame, no pages" : "the generated set");
  std::printf("start to tray ready:    %7.1f ms (median of %d; goal < 300)\n", Median(tray),
              rounds);
  std::printf("start to window shown:  %7.1f ms (median of %d; goal < 500)\n", Median(window),
              rounds);
  std::printf(
      "idle CPU, window hidden:%7.2f ms per minute (%.2f ms in %.0f s, scaled; goal < 10)\n",
      cpu * 60 / idleSeconds, cpu, idleSeconds);
  std::printf(
      "idle as the program defines it: %s (%zu timers running, the host stamp's included)\n",
      idle ? "yes" : "NO", timers);
  std::printf("resident memory:        %7.1f MB (peak %.1f MB; goal < 40)\n", rss / 1024.0,
              peak / 1024.0);
  return 0;
}
