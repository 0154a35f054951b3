// Text codecs of the save files: the ANSI code page, byte-order marks and
// line ends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace ztk {

// The text in the ANSI code page. Windows-1252 writes '?' for a character it
// cannot represent; UTF-8 writes a lone surrogate as U+FFFD.
std::string encodeAnsi(std::u16string_view text, AnsiEncoding encoding);
std::u16string decodeAnsi(std::string_view bytes, AnsiEncoding encoding);

// A file's bytes as text: a UTF-8, UTF-16 LE or UTF-16 BE byte-order mark
// selects that encoding, otherwise the ANSI code page applies.
std::u16string decodeText(std::string_view bytes, AnsiEncoding ansi);

// Lines end at CR LF, a lone CR or a lone LF; a final line end opens no
// empty line, and an empty text has no lines.
std::vector<std::u16string_view> splitLines(std::u16string_view text);

// The text's lines, each followed by CR LF.
std::u16string crLfLines(std::u16string_view text);

}  // namespace ztk
