/*
 * Checks windowSystemCaption on table cases. Short and exactly-fitting captions are kept whole;
 * long ones are cut to kMaxCaptionBytes, before any character that would not fit whole. Invalid
 * bytes become U+FFFD, and the replacement's three bytes count against the limit too.
 */
#include "platform/desktop/window_caption.h"

#include <gtest/gtest.h>

#include <string>

namespace ztk::desktop {
namespace {

// A short name for the limit used throughout the table.
constexpr std::size_t kMax = kMaxCaptionBytes;

// Builds the runs of 2-byte characters and of replacements that the cases use.
std::string repeat(std::string_view piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(WindowCaption, KeepsWhatFitsAndCutsAtACharacter) {
  const std::string euro = "\xE2\x82\xAC";      // 3 bytes
  const std::string clef = "\xF0\x9D\x84\x9E";  // 4 bytes
  // The UTF-8 encoding of U+FFFD, which stands in for each invalid sequence.
  const std::string replacement = "\xEF\xBF\xBD";
  struct Case {
    const char* what;
    std::string caption;
    std::string shown;
  };
  // Take "only 2-byte characters": 1 byte of 'x' plus 2047 pairs makes 4095 bytes, and one more
  // pair would make 4097, so (4096 - 1) / 2 = 2047 pairs are kept. In the two cases whose invalid
  // bytes sit at the end, the replacement's 3 bytes would pass the limit: 4094 + 3 or 4095 + 3.
  // Nothing after the 'a's is kept.
  const Case cases[] = {
      {"empty", "", ""},
      {"short, with characters of every length", "Quillm\xC3\xB6or " + euro + clef,
       "Quillm\xC3\xB6or " + euro + clef},
      {"ASCII exactly at the limit", std::string(kMax, 'a'), std::string(kMax, 'a')},
      {"ASCII one past the limit", std::string(kMax + 1, 'a'), std::string(kMax, 'a')},
      {"17 MB of ASCII", std::string(17'000'000, 'q'), std::string(kMax, 'q')},
      {"a 3-byte character ending exactly at the limit", std::string(kMax - 3, 'a') + euro + "b",
       std::string(kMax - 3, 'a') + euro},
      {"a 3-byte character across the limit by one byte", std::string(kMax - 2, 'a') + euro,
       std::string(kMax - 2, 'a')},
      {"a 4-byte character across the limit by three bytes", std::string(kMax - 1, 'a') + clef,
       std::string(kMax - 1, 'a')},
      {"only 2-byte characters, an odd limit away", "x" + repeat("\xC3\xA4", kMax),
       "x" + repeat("\xC3\xA4", (kMax - 1) / 2)},
      {"a stray continuation byte and a cut-off sequence",
       "a\x80"
       "b\xE2\x82",
       "a" + replacement + "b" + replacement},
      {"bytes that are never UTF-8", "\xC0\xAF\xFF", repeat(replacement, 3)},
      {"invalid bytes that grow past the limit when replaced", std::string(kMax - 2, 'a') + "\xFF\xFF",
       std::string(kMax - 2, 'a')},
      {"a cut-off sequence at the very end of a long caption",
       std::string(kMax - 1, 'a') + "\xE2\x82" + std::string(10, 'b'), std::string(kMax - 1, 'a')},
  };
  for (const Case& c : cases) {
    // The 17 MB case also checks that a huge input is cut down.
    const std::string shown = windowSystemCaption(c.caption);
    // Compared without printing them: a failure must not print megabytes.
    EXPECT_EQ(shown.size(), c.shown.size()) << c.what;
    EXPECT_TRUE(shown == c.shown) << c.what;
  }
}

}  // namespace
}  // namespace ztk::desktop
