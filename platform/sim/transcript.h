// The transcript of a simulated run: one observable effect a line.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace ztk::sim {

class Transcript {
 public:
  explicit Transcript(std::ostream& out) : out_(out) {}

  void line(std::string_view text);
  // Once the process has ended nothing more is observable; lines written by
  // what unwinds after it are dropped.
  void mute(bool muted) { muted_ = muted; }

  // A text in double quotes: '"' and '\' escaped, CR, LF and TAB as \r \n \t,
  // every other byte below 0x20 or above 0x7E as \xhh.
  static std::string quote(std::string_view bytes);
  // Flags and masks: 0x and lower-case hexadecimal without leading zeros.
  static std::string hex(unsigned value);

 private:
  std::ostream& out_;
  bool muted_ = false;
};

}  // namespace ztk::sim
