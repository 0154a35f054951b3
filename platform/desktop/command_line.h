// The desktop program's own command-line options, taken off before the shell
// sees its arguments (useCheats, noCheckFS).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/display_choice.h"

namespace ztk::desktop {

struct CommandLine {
  bool help = false;
  bool version = false;
  std::optional<std::string> renderer;
  std::optional<DisplayChoice> display;
  // An option we do not know, or a value it does not take; reported as is.
  std::string error;
  // What is left for the shell, in order.
  std::vector<std::string> shellArguments;

  static CommandLine parse(int argc, char** argv);
};

const char* usageText();

}  // namespace ztk::desktop
