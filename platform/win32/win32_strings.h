// The shell speaks UTF-8 with '/' in paths; the wide Win32 calls take UTF-16.
// Conversions at the API's edge, shared by the Windows ports.
#pragma once

#include <string>
#include <string_view>

namespace ztk::win32 {

// Invalid UTF-8 becomes U+FFFD, as everywhere in the shell.
std::wstring wide(std::string_view utf8);
std::string narrow(std::wstring_view utf16);
std::u16string toU16(std::wstring_view utf16);
std::wstring fromU16(std::u16string_view utf16);
// A path in the shell's form: every '\' turned into '/'.
std::string shellPath(std::wstring_view native);

}  // namespace ztk::win32
