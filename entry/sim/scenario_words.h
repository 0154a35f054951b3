// The words of a scenario line and the values they spell: quoted words and
// their escapes, numbers, sizes, coordinates, display modes, versions,
// hexadecimal bytes, answers, mouse actions, and the optional flag words
// after a directive's fixed ones. Every reader throws Malformed with the
// message that ztk-sim prints after FILE:LINE.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display_device.h"
#include "platform/runtime_registry.h"
#include "platform/sim/sim_world.h"

namespace ztk::sim {

// A malformed line; what() is the message for FILE:LINE.
struct Malformed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A line's words; the first names the directive.
using Words = std::vector<std::string>;

// Splits a line at blanks; a word in double quotes may hold blanks and the
// escapes \" \\ \n \r \t \xHH.
Words splitWords(std::string_view line);

// Decimal, or hexadecimal with 0x; at most `max`.
std::uint64_t number(const std::string& word, std::uint64_t max = 0xFFFFFFFFull);
// A width, height or count: a number from 1 to 65535.
int dimension(const std::string& word);
// A client coordinate: a number of at most 32767, with or without a minus.
int coordinate(const std::string& word);
// WxHxB.
DisplayMode modeWord(const std::string& word);
// A.B.C.D.
FileVersion versionWord(const std::string& word);
// Pairs of hexadecimal digits, as config-hex takes them.
std::string hexBytes(const std::string& word);
Answer answerWord(const std::string& word);
// The window message of a mouse action: move, ldown, lup, ldbl, rdown, rup,
// rdbl, mdown, mup, wheel.
unsigned mouseMessage(const std::string& action);

// w[i] must be one of two words; true for the first.
bool choice(const Words& w, std::size_t i, const char* first, const char* second);

// Optional flag words from w[from] on, each allowed once: every allowed word
// with whether it was given.
std::map<std::string, bool> flags(const Words& w, std::size_t from, std::initializer_list<const char*> allowed);
// The MOD_* bits of the alt, ctrl and shift flags among them.
unsigned modifierBits(const std::map<std::string, bool>& flags);

}  // namespace ztk::sim
