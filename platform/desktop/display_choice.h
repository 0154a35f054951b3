// Which display device plays the game in full screen: the scaling one, which
// leaves the desktop's mode alone, or the real mode switch through XRandR.
// Chosen by --display-mode=scale|switch, else $ZTK_DISPLAY_MODE, else scale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ztk::desktop {

enum class DisplayChoice { Scale, Switch };

std::optional<DisplayChoice> parseDisplayChoice(std::string_view name);

// The choice $ZTK_DISPLAY_MODE makes (`value` may be null). A value we do
// not know gives the default and a warning in `warning`: the environment is
// set once for every start, and a typo there must not keep the game away.
DisplayChoice displayChoiceFromEnvironment(const char* value, std::string& warning);

}  // namespace ztk::desktop
