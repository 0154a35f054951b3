/*
 * movieHeaderProblem looks at a file's first bytes and its size. It returns a message naming what
 * is wrong, or nothing for a movie that looks whole.
 */
#include "platform/desktop/movie_file.h"

#include <gtest/gtest.h>

#include <string>

namespace ztk::desktop {
namespace {

// Builds an eight-byte header: the three-letter signature, a fixed byte, and the length as four
// bytes, lowest first. For 5000 these bytes are 0x88, 0x13, 0, 0.
std::string header(std::string_view signature, std::uint32_t length) {
  std::string bytes(signature);
  bytes += '\x0a';
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>(length >> (8 * i) & 0xff);
  return bytes;
}

TEST(MovieFile, NamesWhatIsWrongWithABrokenMovie) {
  const std::string png = "\x89PNG\r\n\x1a\n";
  struct Case {
    std::string head;
    std::uint64_t size;
    const char* problem;  // a part of the message; nullptr when nothing is wrong
  } cases[] = {
      {"", 0, "empty"},
      {png, 4000, "not a Flash movie"},
      {"<html>", 6, "not a Flash movie"},
      {"FW", 2, "ends inside the movie's header"},
      {"CWS\x0a", 4, "ends inside the movie's header"},
      {header("FWS", 5000), 4096, "cut short (4096 of the 5000 bytes"},
      {header("FWS", 5000), 5000, nullptr},
      // Compressed movies announce their uncompressed length: longer than the file.
      {header("CWS", 90000), 4096, nullptr},
      {header("ZWS", 90000), 4096, nullptr},
  };
  for (const Case& c : cases) {
    // An FWS movie is held to the length it announces: 4096 of 5000 bytes is cut short. The CWS
    // and ZWS rows pass with 90000 announced in a 4096-byte file.
    const auto problem = movieHeaderProblem(c.head, c.size);
    if (c.problem == nullptr) {
      EXPECT_EQ(problem, std::nullopt) << c.head;
    } else {
      ASSERT_TRUE(problem.has_value()) << c.head;
      EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
    }
  }
}

}  // namespace
}  // namespace ztk::desktop
