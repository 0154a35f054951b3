/*
 * Converts text between UTF-16 and UTF-8 and appends escaped lines to the log file named by the
 * environment. Each conversion first measures the output size, then fills a string of exactly that
 * size. logLine escapes control bytes, then opens the file for appending, writes, flushes and
 * closes it for every line.
 */
#include "tests/win32/flash_standin/standin_log.h"

#include <windows.h>

#include <cstdio>

namespace standin {

std::string utf8(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr,
                        nullptr);
  return out;
}

std::wstring wide(std::string_view text) {
  if (text.empty()) return {};
  const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
  return out;
}

void logLine(std::string_view line) {
  wchar_t path[MAX_PATH * 2];
  // A variable that is unset, empty or too long for the buffer turns logging off; when the value
  // does not fit, the returned needed size fails the second test.
  const DWORD length = ::GetEnvironmentVariableW(L"ZTK_STANDIN_LOG", path, MAX_PATH * 2);
  if (length == 0 || length >= MAX_PATH * 2) return;
  std::string text;
  for (char c : line) {
    // Only bytes below 0x20 are escaped, so UTF-8 sequences pass through unchanged. For example, a
    // newline byte becomes the four characters \x0A, and a request that spans lines stays on one
    // line.
    if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
      text += escaped;
    } else {
      text += c;
    }
  }
  text += '\n';
  // Opened for each line: several stand-ins (one per process) may share the
  // file, and whatever was written is the system's once the handle closes.
  const HANDLE file = ::CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  ::FlushFileBuffers(file);
  ::CloseHandle(file);
}

}  // namespace standin
