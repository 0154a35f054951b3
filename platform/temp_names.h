// The names of the temporary files a save writes before it replaces its
// target, which every backend's file system gives them, so that the sweep at
// start knows its own leftovers from the movie's files on any system.
#pragma once

#include <string>
#include <string_view>

namespace ztk {

// Ours are this prefix and six letters or digits: short, so that a target
// of any length the file system takes can still be replaced beside it
// (the target's own name with something added would pass the limit), and
// fixed, so that nothing else is ever taken for one.
inline constexpr std::string_view kTempPrefix = ".ztk-tmp-";

bool isTempName(std::string_view name);
// A fresh random name of that form. Only uniqueness matters, and creating
// the file exclusively guards it: two copies of the game drawing the same
// name just draw again.
std::string newTempName();

// How many folder levels the sweep goes down below the save folder. The
// movie can nest folders one level per save, so a save folder could be made
// deeper than a sweep can hold open; a temporary file lies beside the file
// it replaces, and a game keeps its files a level or two down.
inline constexpr int kTempSweepDepth = 16;

}  // namespace ztk
