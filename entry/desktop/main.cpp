// ztk on the Linux desktop: the composition root. Builds the desktop ports
// and hands them to the shell's process entry.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "app/process.h"
#include "platform/desktop/command_line.h"
#include "platform/desktop/desktop_desktop.h"
#include "platform/desktop/desktop_display_device.h"
#include "platform/desktop/desktop_registry.h"
#include "platform/desktop/desktop_speech.h"
#include "platform/desktop/display_choice.h"
#include "platform/desktop/engine_settings.h"
#include "platform/desktop/install_layout.h"
#include "platform/desktop/player_settings.h"
#include "platform/desktop/scaled_display_device.h"
#include "platform/desktop/terminating_signals.h"
#include "platform/posix/posix_file_system.h"
#include "platform/process_exit.h"

int main(int argc, char** argv) {
  using namespace ztk::desktop;
  CommandLine line = CommandLine::parse(argc, argv);
  if (!line.error.empty()) {
    std::fprintf(stderr, "ztk: %s\n%s", line.error.c_str(), usageText());
    return 2;
  }
  if (line.help) {
    std::fputs(usageText(), stdout);
    return 0;
  }
  if (line.version) {
    std::printf("ztk %s (Ruffle %s, WebKitGTK %u.%u.%u)\n", ZTK_VERSION, ZTK_RUFFLE_VERSION,
                webkit_get_major_version(), webkit_get_minor_version(), webkit_get_micro_version());
    return 0;
  }
  // Before GTK starts any thread: the environment is not safe to change
  // once one runs, and the web process is started with a copy of it.
  applyEngineEnvironment();
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "ztk: cannot open the display\n");
    return 1;
  }

  InstallLayout layout = InstallLayout::ofThisProcess();
  // The game runs without its movie as it would on Windows, in an empty
  // window; whoever started it from a terminal learns why.
  if (const std::string movie = layout.folder + "/data"; access(movie.c_str(), R_OK) != 0) {
    std::fprintf(stderr, "ztk: no movie at %s; the window will stay empty\n", movie.c_str());
  }
  PlayerSettings settings = PlayerSettings::forThisMachine();
  if (line.renderer) settings.renderer = *line.renderer;
  std::string warning;
  DisplayChoice displayChoice = displayChoiceFromEnvironment(std::getenv("ZTK_DISPLAY_MODE"), warning);
  if (!warning.empty()) std::fprintf(stderr, "ztk: %s\n", warning.c_str());
  if (line.display) displayChoice = *line.display;

  DesktopDesktop desktop(line.shellArguments, layout, settings);
  // The movie is never told that a save failed; whoever runs the game from a
  // terminal is.
  ztk::PosixFileSystemOptions fileOptions;
  fileOptions.report = [](const std::string& line) { std::fprintf(stderr, "ztk: %s\n", line.c_str()); };
  ztk::PosixFileSystem files(std::move(fileOptions));
  DesktopRegistry registry(layout);
  // Only the switching device has a mode of the desktop's to give back.
  std::optional<DesktopDisplayDevice> switching;
  std::optional<ScaledDisplayDevice> scaling;
  auto mainWindow = [&desktop] { return desktop.mainWindow(); };
  if (displayChoice == DisplayChoice::Switch) {
    switching.emplace(mainWindow);
  } else {
    scaling.emplace(mainWindow);
    desktop.setEmulatedScreen([&scaling] { return scaling->emulatedScreen(); });
  }
  ztk::DisplayDevice& display = switching ? static_cast<ztk::DisplayDevice&>(*switching) : *scaling;
  DesktopSpeech speech;
  // A session that ends, or a kill from a terminal, must not leave the
  // screen in the game's display mode, even when the window is stuck.
  TerminatingSignals signals({.onMainLoop = [&display] { display.release(); },
                              .offMainLoop =
                                  [&switching] {
                                    if (switching) switching->restoreFromAnyThread();
                                  }});
  ztk::Platform platform{desktop, files, registry, display, speech};
  try {
    return ztk::runProcess(platform);
  } catch (const ztk::ProcessExit& exit) {
    return exit.code;
  }
}
