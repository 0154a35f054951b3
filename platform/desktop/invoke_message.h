// Reading the invoke messages that the shell hands to FlashPlayer::callFunction.
// The shell inserts its one string argument without escaping (an options text
// holds real markup), so the argument is everything between the first
// <string> and the last </string>, with character references decoded; it is
// never parsed as XML. Other argument types are read the way the Flash control
// writes them, for callers that send them.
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

// nullopt when the text is not an invoke message.
std::optional<InvokeCall> parseInvoke(std::string_view message);

// &amp; &lt; &gt; &quot; &apos; and numeric references; anything else stays.
std::string decodeCharacterReferences(std::string_view text);

std::string jsonString(std::string_view utf8);

}  // namespace ztk::desktop
