// CONFIG/application.ini: UTF-8 name=value lines, read-only to the program.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace ztk {

// The file's lines: a leading byte-order mark skipped, bytes that are not
// valid UTF-8 replaced by U+FFFD, lines split at CR LF, LF or a lone CR.
std::vector<std::string> parseConfigLines(std::string_view bytes);

// nullopt when the file is missing or cannot be read: both count as absent.
std::optional<std::vector<std::string>> loadConfigFile(FileSystem& files, const std::string& path);

// The value of the first line whose name (everything before its first '=')
// equals `key` ignoring case; empty when there is none. Nothing is trimmed.
std::string configValue(const std::vector<std::string>& lines, std::string_view key);

}  // namespace ztk
