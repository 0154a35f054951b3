// The program's arguments, split from GetCommandLineW by the rules the game
// was made for: blanks and control characters separate arguments, a stretch
// in double quotes may hold blanks and the quotes themselves are dropped; an
// empty pair of quotes in front of an argument makes no argument. Backslashes
// are plain characters (the C runtime's escaping rules do not apply).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ztk::win32 {

// Every argument of a command line, the program's name first.
std::vector<std::wstring> splitCommandLine(std::wstring_view commandLine);

// The arguments after the program's name, as UTF-8.
std::vector<std::string> argumentsOf(std::wstring_view commandLine);

}  // namespace ztk::win32
