// How the Windows program splits its command line, run under Wine by
// tests/win32/run-command-line-test.
//
//   ztk-win32-command-line-test useCheats "two words"
//
// The table checks the splitting rules; the arguments the runner passes
// check that the program reads its own command line through them. Each
// failed check is printed; the exit status is the number of failures.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/win32/win32_command_line.h"

namespace {

int failures = 0;

std::string shown(const std::vector<std::string>& args) {
  std::string text;
  for (const std::string& arg : args) text += "[" + arg + "]";
  return text;
}

void expect(const std::vector<std::string>& got, const std::vector<std::string>& want, const char* what) {
  if (got == want) return;
  ++failures;
  std::printf("failed: %s: got %s, want %s\n", what, shown(got).c_str(), shown(want).c_str());
}

struct Case {
  const wchar_t* line;
  // The arguments after the program's name, as UTF-8.
  std::vector<std::string> args;
  const char* what;
};

const std::vector<Case> kCases = {
    {L"", {}, "an empty line has no program name and no arguments"},
    {L"ztk.exe", {}, "the program's name alone"},
    {L"\"C:\\Program Files\\ZTK\\ztk.exe\" useCheats noCheckFS",
     {"useCheats", "noCheckFS"},
     "a quoted program name with blanks"},
    {L"ztk.exe\tuseCheats\x01noCheckFS\r\n",
     {"useCheats", "noCheckFS"},
     "tabs and control characters separate"},
    {L"  ztk.exe    one   ", {"one"}, "runs of blanks at either end and between"},
    {L"ztk.exe a\"b c\"d", {"ab cd"}, "a quoted stretch inside an argument keeps its blank"},
    {L"ztk.exe \"\" useCheats", {"useCheats"}, "an empty pair of quotes makes no argument"},
    {L"ztk.exe \"\"\"\"x", {"x"}, "empty pairs of quotes in front of an argument are skipped"},
    {L"ztk.exe x\"\"y", {"xy"}, "an empty pair inside an argument is dropped"},
    {L"ztk.exe \"open end", {"open end"}, "an unterminated quote runs to the end"},
    {L"ztk.exe C:\\dir\\ \"a\\\"b\"", {"C:\\dir\\", "a\\b"}, "a backslash is a plain character"},
    {L"ztk.exe \"tab\there\"", {"tab\there"}, "a quoted stretch keeps control characters"},
    {L"ztk.exe Spielst\u00e4nde \u65e5\u672c",
     {"Spielst\xc3\xa4nde", "\xe6\x97\xa5\xe6\x9c\xac"},
     "arguments come out as UTF-8"},
    {L"ztk.exe usecheats USECHEATS", {"usecheats", "USECHEATS"}, "letter case is kept"},
};

}  // namespace

int main() {
  for (const Case& c : kCases) expect(ztk::win32::argumentsOf(c.line), c.args, c.what);
  const std::vector<std::wstring> whole = ztk::win32::splitCommandLine(L"\"C:\\a b\\ztk.exe\" x");
  if (whole.size() != 2 || whole[0] != L"C:\\a b\\ztk.exe") {
    ++failures;
    std::printf("failed: the program's name comes first, without its quotes\n");
  }
  expect(ztk::win32::argumentsOf(::GetCommandLineW()), {"useCheats", "two words"},
         "this program's own command line, as the runner gave it");
  std::printf("%d failed checks of %zu\n", failures, kCases.size() + 2);
  return failures;
}
