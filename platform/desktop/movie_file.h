// What is wrong with a movie file, told from its first bytes: the player's
// own message when it cannot play a movie is generic, and whoever reads the
// log wants to know whether the file is empty, cut short, or not a movie.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ztk::desktop {

// The problem with a movie whose file starts with `head` (its first bytes,
// at least 8 when there are that many) and is `size` bytes long; nullopt
// when the header looks like a movie's.
std::optional<std::string> movieHeaderProblem(std::string_view head, std::uint64_t size);

// The same for a file on disk; nullopt also when it cannot be read.
std::optional<std::string> movieFileProblem(const std::string& path);

}  // namespace ztk::desktop
