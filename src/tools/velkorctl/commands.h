// The commands. Each gets its arguments as the command line checked them
// and returns the exit status (kExitOk, kExitFailed with the reason on
// stderr, kExitUsage).
#pragma once

#include <optional>
#include <string>

#include "tools/velkorctl/cli.h"

namespace velkor::cli {

int RunModels(Cli& cli, const CommandArgs& args);
int RunDevices(Cli& cli, const CommandArgs& args);
int RunUdevRules(Cli& cli, const CommandArgs& args);

int RunProfileList(Cli& cli, const CommandArgs& args);
int RunProfileShow(Cli& cli, const CommandArgs& args);
int RunProfileExport(Cli& cli, const CommandArgs& args);
int RunProfileImport(Cli& cli, const CommandArgs& args);
int RunProfileReset(Cli& cli, const CommandArgs& args);
int RunProfileActivate(Cli& cli, const CommandArgs& args);
int RunProfileCheck(Cli& cli, const CommandArgs& args);
int RunApply(Cli& cli, const CommandArgs& args);

int RunMacroList(Cli& cli, const CommandArgs& args);
int RunMacroShow(Cli& cli, const CommandArgs& args);
int RunMacroExport(Cli& cli, const CommandArgs& args);
int RunMacroImport(Cli& cli, const CommandArgs& args);
int RunMacroDelete(Cli& cli, const CommandArgs& args);

int RunFirmwareCheck(Cli& cli, const CommandArgs& args);
int RunFirmwareFlash(Cli& cli, const CommandArgs& args);

int RunLightSyncShow(Cli& cli, const CommandArgs& args);
int RunLightSyncSet(Cli& cli, const CommandArgs& args);

int RunLanguageShow(Cli& cli, const CommandArgs& args);
int RunLanguageSet(Cli& cli, const CommandArgs& args);

// The identity text a model's firmware images carry (the model object's
// answer, else the model table's); nullopt for none.
std::optional<std::string> FirmwareIdentityOf(const ModelInfo& model, TClassDevice* object);

}  // namespace velkor::cli
