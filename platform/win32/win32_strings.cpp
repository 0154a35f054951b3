#include "platform/win32/win32_strings.h"

#include "platform/text.h"

namespace ztk::win32 {

// wchar_t is UTF-16 on Windows; the shell's own conversions do the work, so
// both systems replace broken text the same way.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

std::wstring wide(std::string_view utf8) {
  return fromU16(utf8ToUtf16(utf8));
}

std::string narrow(std::wstring_view utf16) {
  return utf16ToUtf8(toU16(utf16));
}

std::u16string toU16(std::wstring_view utf16) {
  return {utf16.begin(), utf16.end()};
}

std::wstring fromU16(std::u16string_view utf16) {
  return {utf16.begin(), utf16.end()};
}

std::string shellPath(std::wstring_view native) {
  return replaceAll(narrow(native), '\\', '/');
}

}  // namespace ztk::win32
