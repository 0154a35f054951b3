// Reading a request of the movie: the text the Flash control hands us with
// FlashCall, an ExternalInterface invoke whose first string argument is a
// command element, entity-escaped. Only reading; the dispatcher decides.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ztk {

struct MovieCommand {
  // As the movie wrote it: the dispatcher compares it exactly, so a name
  // that differs in case is not corrected here.
  std::u16string name;
  // A save-data request recognised by its prefix and cut out by position.
  // Only then is the name "data" one the dispatcher may store under: a
  // request that reaches the XML path with a root element named "data" has
  // this false and no data text.
  bool fastPath = false;
  // Fast path only: the data element still entity-escaped, as it is stored.
  std::u16string dataText;
  // XML path only: the command element's arguments, none when missing.
  std::optional<std::u16string> fileName;
  std::optional<std::u16string> param;
  std::optional<std::u16string> level;
};

// Throws XmlError (a std::runtime_error) when a request that is not a
// save-data request is not well-formed, has no argument or its argument is
// not a well-formed command element. The called function's name and its
// return type are not looked at: any function carries a command.
MovieCommand parseMovieRequest(std::u16string_view request);

// The save-file name in a data text: what follows the first
// "fileName=&quot;" up to the next '&', empty when no '&' follows. A text
// without that marker names no file and yields std::nullopt.
std::optional<std::u16string> dataFileName(std::u16string_view dataText);

}  // namespace ztk
