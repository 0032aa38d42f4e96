#include "app/Launch.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/ExitAtOnce.h"
#include "app/LastSettings.h"
#include "app/SetupDialog.h"
#include "base/AllocatorPolicy.h"
#include "platform/bass/Bass.h"
#include "platform/crt/DataPath.h"

namespace {

std::wstring Wide(const std::string& text) {
  // Messages are built from ASCII words and paths; a path's UTF-8 bytes
  // widen one by one, which keeps it readable in the UTF-8 output.
  std::wstring wide;
  for (unsigned char c : text) wide += static_cast<wchar_t>(c);
  return wide;
}

// The dialog offers the command line's choices first, then the last ones.
SetupPreset PresetFor(const CommandLine& line, const LastSettings& last) {
  SetupPreset preset;
  if (line.width && line.height)
    preset.resolution = Resolution{static_cast<std::uint32_t>(*line.width), static_cast<std::uint32_t>(*line.height)};
  else if (last.width && last.height)
    preset.resolution = Resolution{static_cast<std::uint32_t>(*last.width), static_cast<std::uint32_t>(*last.height)};
  preset.fullscreen = line.fullscreen ? line.fullscreen : last.fullscreen;
  preset.vsync = line.vsync ? line.vsync : last.vsync;
  return preset;
}

// --no-dialog: the given choices, else the dialog's own defaults (the desktop
// size, fullscreen, v-sync).
Application::Choice DirectChoice(const CommandLine& line) {
  Application::Choice choice;
  choice.width = line.width.value_or(GetSystemMetrics(SM_CXSCREEN));
  choice.height = line.height.value_or(GetSystemMetrics(SM_CYSCREEN));
  choice.fullscreen = line.fullscreen.value_or(true);
  choice.vsync = line.vsync.value_or(true);
  return choice;
}

// A build with the leak checker tears everything down, so that what it finds
// is real; any other build leaves the process's memory, the GL objects and
// the driver's threads to the system once the show is over.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kFullTeardown = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kFullTeardown = true;
#else
constexpr bool kFullTeardown = false;
#endif
#else
constexpr bool kFullTeardown = false;
#endif

}  // namespace

int RunTessary(int argc, char** argv) {
  base::UseShowAllocatorPolicy();
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  const CommandLineParse parse = ParseCommandLine(arguments);
  if (!parse.ok) {
    std::fprintf(stderr, "tessary: %s\n\n%s", parse.error.c_str(), UsageText().c_str());
    return kExitUsage;
  }
  const CommandLine& line = parse.line;
  if (line.help) {
    std::fputs(UsageText().c_str(), stdout);
    return kExitOk;
  }
  if (line.version) {
    std::fputs(VersionText().c_str(), stdout);
    return kExitOk;
  }

  const DataFolderChoice data = ChooseDataFolder(SearchForThisProgram(line.dataFolder));
  if (!data.ok) {
    MessageBoxW(nullptr, Wide(data.problem).c_str(), L"Error", MB_OK | MB_ICONERROR);
    return kExitFailure;
  }
  platform::SetDataFolder(data.folder);

  if (line.audioOffsetMs) bass::SetAudioOffsetMs(*line.audioOffsetMs);

  const std::string settingsPath = LastSettingsPath();
  Application application;
  application.startMs = line.startMs.value_or(0);
  application.fullTeardown = kFullTeardown;
  if (line.noDialog)
    application.directStart = DirectChoice(line);
  else
    TheSetupPreset() = PresetFor(line, ReadLastSettings(settingsPath));

  const int status = RunApplication(application);

  // A confirmed dialog's choice is offered next time (a failed write only
  // costs that).
  if (!line.noDialog && TheSetupResult().confirmed && application.screenWidth > 0 && application.screenHeight > 0) {
    LastSettings chosen;
    chosen.width = application.screenWidth;
    chosen.height = application.screenHeight;
    chosen.fullscreen = application.fullscreen;
    chosen.vsync = application.vsync;
    WriteLastSettings(settingsPath, chosen);
  }
  if (!application.fullTeardown) ExitAtOnce(status);
  return status;
}
