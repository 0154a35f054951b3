// Reading the invoke messages that the shell hands to FlashPlayer::callFunction.
// The shell sends one form only, a function with one string argument, and
// inserts that argument without escaping (an options text holds real
// markup), so the argument is everything between the first <string> and
// the last </string>, with character references decoded; it is never
// parsed as XML.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ztk::desktop {

struct InvokeCall {
  std::string name;
  // The arguments as a JSON array, ready for the page.
  std::string argumentsJson;
};

// nullopt when the text is not an invoke message of that form.
std::optional<InvokeCall> parseInvoke(std::string_view message);

std::string jsonString(std::string_view utf8);

}  // namespace ztk::desktop
