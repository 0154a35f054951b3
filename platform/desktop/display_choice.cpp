/*
 * Maps the exact names scale and switch to a DisplayChoice; the environment reading falls back to
 * Scale for anything else and warns only when a value was given.
 */
#include "platform/desktop/display_choice.h"

namespace ztk::desktop {

std::optional<DisplayChoice> parseDisplayChoice(std::string_view name) {
  if (name == "scale") return DisplayChoice::Scale;
  if (name == "switch") return DisplayChoice::Switch;
  return std::nullopt;
}

DisplayChoice displayChoiceFromEnvironment(const char* value, std::string& warning) {
  warning.clear();
  // Unset and empty both mean the default, with no warning.
  if (!value || !*value) return DisplayChoice::Scale;
  if (const std::optional<DisplayChoice> choice = parseDisplayChoice(value)) return *choice;
  warning = "ZTK_DISPLAY_MODE=" + std::string(value) + " is neither scale nor switch; using scale";
  return DisplayChoice::Scale;
}

}  // namespace ztk::desktop
