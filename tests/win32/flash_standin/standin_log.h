// The stand-in's log: one UTF-8 line for every call it receives, appended to
// the file named by ZTK_STANDIN_LOG (a Windows path) and on disk before the
// call returns, so that a test reading it after a crash or a kill still sees
// everything up to that point. Without the variable nothing is written.
#pragma once

#include <string>
#include <string_view>

namespace standin {

std::string utf8(std::wstring_view text);
std::wstring wide(std::string_view text);

// Appends one line; control characters in it are written as \xNN so that a
// line is always one call.
void logLine(std::string_view line);

}  // namespace standin
