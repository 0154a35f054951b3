// Options of the desktop program. Anything that does not start with "--" is
// the shell's, so a game's own switches pass untouched.
#include "platform/desktop/command_line.h"

#include <string_view>

#include "platform/desktop/player_settings.h"

namespace ztk::desktop {

CommandLine CommandLine::parse(int argc, char** argv) {
  CommandLine line;
  // argv[0], the program name, is skipped, and arguments are read in order, so the shell's own
  // keep their relative order.
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    // Anything not starting with "--" goes to the shell untouched, so "-x" or "useCheats" pass
    // through; a bare "--" is not passed on and ends as an unknown option.
    if (argument.substr(0, 2) != "--") {
      line.shellArguments.emplace_back(argument);
    } else if (argument == "--help") {
      line.help = true;
    } else if (argument == "--version") {
      line.version = true;
    } else if (argument.substr(0, 11) == "--renderer=") {
      std::string renderer(argument.substr(11));
      if (PlayerSettings::knownRenderer(renderer)) {
        line.renderer = renderer;
      } else {
        // error holds only the last problem: each failing option overwrites it, a later valid
        // option does not clear it, and parsing goes on.
        line.error = "unknown renderer: " + renderer;
      }
    } else if (argument.substr(0, 15) == "--display-mode=") {
      std::string_view name = argument.substr(15);
      // A bad name leaves display empty, dropping any valid mode an earlier --display-mode set.
      line.display = parseDisplayChoice(name);
      if (!line.display) line.error = "unknown display mode: " + std::string(name) + " (scale or switch)";
    } else {
      line.error = "unknown option: " + std::string(argument);
    }
  }
  return line;
}

// The text is a string literal, so the pointer stays valid for the whole run and is never freed.
const char* usageText() {
  return "Usage: ztk [OPTION]... [useCheats] [noCheckFS]\n"
         "Plays the movie `data` beside the executable.\n"
         "\n"
         "  useCheats          tell the movie that cheats are on\n"
         "  noCheckFS          do not switch to full screen on small screens\n"
         "  --renderer=NAME    Ruffle renderer: canvas (default), webgl, wgpu-webgl, webgpu\n"
         "                     (also $ZTK_RENDERER)\n"
         "  --display-mode=MODE full screen by scaling the game to the screen (scale, the\n"
         "                     default) or by switching the screen to 1024 x 768 with\n"
         "                     XRandR (switch) (also $ZTK_DISPLAY_MODE)\n"
         "  --help             show this help and exit\n"
         "  --version          show the version and exit\n"
         "\n"
         "Saves go to $XDG_DATA_HOME/QRB (default ~/.local/share/QRB); the configuration\n"
         "file is CONFIG/application.ini beside the executable. The movie's shared objects\n"
         "go to $XDG_DATA_HOME/ztk/shared-objects, the web view's data to\n"
         "$XDG_DATA_HOME/ztk/web and its caches to $XDG_CACHE_HOME/ztk.\n";
}

}  // namespace ztk::desktop
