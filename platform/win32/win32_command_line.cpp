/*
 * Thin wrappers over the shared splitter: argumentsOf drops the first split entry, the program's
 * name, and narrows each later one to UTF-8, so a command line holding only the name gives no
 * arguments.
 */
#include "platform/win32/win32_command_line.h"

#include "platform/command_line_split.h"
#include "platform/win32/win32_strings.h"

namespace ztk::win32 {

std::vector<std::wstring> splitCommandLine(std::wstring_view commandLine) {
  return splitCommandLineOf(commandLine);
}

std::vector<std::string> argumentsOf(std::wstring_view commandLine) {
  std::vector<std::string> args;
  const std::vector<std::wstring> all = splitCommandLine(commandLine);
  for (std::size_t i = 1; i < all.size(); ++i) args.push_back(narrow(all[i]));
  return args;
}

}  // namespace ztk::win32
