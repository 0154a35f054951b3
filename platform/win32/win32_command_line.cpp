#include "platform/win32/win32_command_line.h"

#include "platform/win32/win32_strings.h"

namespace ztk::win32 {

std::vector<std::wstring> splitCommandLine(std::wstring_view commandLine) {
  auto separates = [](wchar_t c) { return c <= L' '; };
  std::vector<std::wstring> args;
  std::size_t i = 0;
  while (true) {
    while (true) {
      while (i < commandLine.size() && separates(commandLine[i])) ++i;
      if (commandLine.substr(i, 2) != L"\"\"") break;
      i += 2;
    }
    if (i >= commandLine.size()) break;
    std::wstring arg;
    bool quoted = false;
    for (; i < commandLine.size() && (quoted || !separates(commandLine[i])); ++i) {
      if (commandLine[i] == L'"') {
        quoted = !quoted;
      } else {
        arg += commandLine[i];
      }
    }
    args.push_back(std::move(arg));
  }
  return args;
}

std::vector<std::string> argumentsOf(std::wstring_view commandLine) {
  std::vector<std::string> args;
  const std::vector<std::wstring> all = splitCommandLine(commandLine);
  for (std::size_t i = 1; i < all.size(); ++i) args.push_back(narrow(all[i]));
  return args;
}

}  // namespace ztk::win32
