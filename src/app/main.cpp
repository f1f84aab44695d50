// velkor: the tray program. Parses the command line, settles who runs (the
// first start runs; a second one hands its request to the first and ends),
// then wires the program object to the Qt event loop.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <QSocketNotifier>
#include <cstdio>
#include <string>
#include <vector>

#include "core/models/device_ids.h"
#include "core/util/files.h"
#include "platform/instance/instance_lock.h"
#include "platform/instance/instance_socket.h"
#include "platform/instance/process_end.h"
#include "ui/command_line.h"
#include "ui/program_paths.h"
#include "ui/tray_program.h"

namespace {

using namespace velkor;

constexpr const char* kProgram = "velkor";
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
// How long the running program has to end after a close request before it
// is ended by signal, and then between SIGTERM and SIGKILL.
constexpr int kCloseWaitMs = 5000;
constexpr int kSignalGraceMs = 1000;
// A show request is sent without waiting for it to be carried out; the
// answer only says someone took it.
constexpr int kShowReplyMs = 250;
constexpr int kSimReplyMs = 3000;
// A program that has just taken the lock listens on its socket a moment
// later: a second start keeps trying that long.
constexpr int kListenWaitMs = 1000;
constexpr int kListenRetryMs = 20;
constexpr const char* kStandInSkinFolder = "stand-in-skin/";

void Say(const std::string& text) { std::fprintf(stderr, "%s: %s\n", kProgram, text.c_str()); }

// Start-up failures: on stderr, and in a plain dialog when there is a
// screen to show it on.
void ShowFailure(const std::string& text) {
  Say(text);
  if (qApp) QMessageBox::critical(nullptr, QStringLiteral("Velkor"), QString::fromStdString(text));
}

// Sends `message`, trying again while the running program may not listen
// yet.
std::optional<std::uint8_t> Send(const std::string& runtime, const InstanceMessage& message,
                                 int replyMs, std::string* error) {
  for (int waited = 0;; waited += kListenRetryMs) {
    if (std::optional<std::uint8_t> answer =
            SendInstanceMessage(runtime, message, replyMs, error)) {
      return answer;
    }
    if (waited >= kListenWaitMs) return std::nullopt;
    ::usleep(kListenRetryMs * 1000);
  }
}

// Whether the lock's holder, as it wrote itself into the lock file, is the
// tray program (and not the command-line tool in the middle of a command).
// A holder that has not written its line yet is taken for the tray program.
bool HeldByTrayProgram(const std::string& holder) {
  return holder.empty() || holder.rfind(std::string(kProgram) + ", pid ", 0) == 0;
}

// A second start: hands its request to the running program.
int SecondStart(const ui::CommandLine& line, const std::string& runtime, const std::string& lock,
                const std::string& holder) {
  std::string error;
  InstanceMessage message;
  if (line.sim) {
    message.request = InstanceRequest::Sim;
    message.sim = *line.sim;
    const std::optional<std::uint8_t> answer = Send(runtime, message, kSimReplyMs, &error);
    if (!answer) {
      Say("--sim: no velkor takes it (" + error + ")");
      return kExitFailed;
    }
    if (*answer != kInstanceReplyDone) {
      Say("--sim: refused by the running velkor (it runs on real devices, or the device is not "
          "simulated there or not in that state)");
      return kExitFailed;
    }
    return 0;
  }
  if (!HeldByTrayProgram(holder)) {
    Say("another program holds the devices (" + holder + "); try again when it has finished");
    return kExitFailed;
  }
  if (line.destroy) {
    const std::optional<pid_t> pid = LockHolderPid(lock);
    message.request = InstanceRequest::Close;
    message.deleteSettings = line.destroyDelete;
    if (!Send(runtime, message, kShowReplyMs, &error)) Say(error);
    if (!pid) {
      Say("cannot tell which process holds " + lock);
      return kExitFailed;
    }
    if (!WaitProcessEnd(*pid, kCloseWaitMs) && !EndLockHolder(lock, *pid, kSignalGraceMs)) {
      Say("process " + std::to_string(*pid) + " did not end");
      return kExitFailed;
    }
    return 0;
  }
  if (!Send(runtime, message, kShowReplyMs, &error)) {
    Say("the running velkor (" + holder + ") does not answer: " + error);
    return kExitFailed;
  }
  return 0;
}

// SIGTERM and SIGINT end the program as the tray's Exit does.
int g_signal_pipe[2] = {-1, -1};

extern "C" void OnSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(g_signal_pipe[1], &byte, 1);
}

void EndOnSignals(ui::TrayProgram& program, QObject* owner) {
  if (::pipe2(g_signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier = new QSocketNotifier(g_signal_pipe[0], QSocketNotifier::Read, owner);
  QObject::connect(notifier, &QSocketNotifier::activated, owner, [&program] { program.Exit(); });
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const std::optional<ui::CommandLine> line = ui::ParseCommandLine(args, &error);
  if (!line) {
    Say(error);
    return kExitUsage;
  }
  if (line->help) {
    std::fputs(ui::HelpText().c_str(), stdout);
    return 0;
  }
  if (line->version) {
    std::printf("%s %s\n", kProgram, VELKOR_VERSION);
    return 0;
  }

  const std::optional<std::string> runtime = RuntimeFolder(&error);
  if (!runtime) {
    Say(error);
    return kExitFailed;
  }
  InstanceLock lock;
  std::string detail;
  switch (lock.AcquireIn(*runtime, kProgram, &detail)) {
    case InstanceLock::Status::Busy:
      return SecondStart(*line, *runtime, *runtime + kInstanceLockName, detail);
    case InstanceLock::Status::Failed:
      Say(detail);
      return kExitFailed;
    case InstanceLock::Status::Held:
      break;
  }
  if (line->sim) {
    Say("--sim: no velkor is running");
    return kExitFailed;
  }
  // "Destroy" with nothing to end ends at once.
  if (line->destroy) return 0;

  ui::ProgramOptions options;
  options.configFolder = ui::ConfigFolderFor(line->configDir);
  options.iconFolder = ui::IconFolder();
  options.showOnFirstDevice = !line->hide;
  options.demo = line->demo;
  options.simulate = line->simulate;
  options.warn = Say;
  options.desktopServices = true;
  if (const std::string file = FindDeviceIdsFile(); !file.empty()) {
    std::optional<DeviceIds> ids = LoadDeviceIds(file, &error);
    if (!ids) {
      Say("the device id file is broken: " + error);
      return kExitFailed;
    }
    options.ids = std::move(*ids);
  }

  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  app.setApplicationName(QString::fromLatin1(ui::kTrayHint));

  if (const std::optional<std::string> skins = ui::InstalledSkinFolder()) {
    options.skinFolder = *skins;
  } else {
    // No skin set in this tree yet: a plain frame stands in.
    options.skinFolder = *runtime + kStandInSkinFolder;
    if (!ui::WriteStandInMainSkin(options.skinFolder)) {
      ShowFailure(ui::kInitFailText);
      return kExitFailed;
    }
  }

  InstanceServer server;
  if (!server.Listen(*runtime, &error)) Say("a second start cannot reach this one: " + error);

  std::string failure;
  std::unique_ptr<ui::TrayProgram> program = ui::TrayProgram::Create(options, &failure);
  if (!program) {
    ShowFailure(failure);
    return kExitFailed;
  }
  if (server.Fd() >= 0) program->ServeInstances(server);
  program->onExit = [] { QCoreApplication::quit(); };
  EndOnSignals(*program, &app);
  if (!program->CompleteStart(&failure)) {
    ShowFailure(failure);
    return kExitFailed;
  }
  const int status = app.exec();
  program.reset();
  return status;
}
