#include "platform/desktop/command_line.h"

#include <gtest/gtest.h>

namespace ztk::desktop {
namespace {

CommandLine parse(std::vector<std::string> words) {
  std::vector<char*> argv{const_cast<char*>("ztk")};
  for (auto& word : words) argv.push_back(word.data());
  return CommandLine::parse(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLine, TheShellsArgumentsKeepTheirPlaces) {
  auto line = parse({"--renderer=webgl", "useCheats", "noCheckFS"});
  EXPECT_EQ(line.shellArguments, (std::vector<std::string>{"useCheats", "noCheckFS"}));
  EXPECT_EQ(line.renderer, "webgl");
  EXPECT_TRUE(line.error.empty());
}

TEST(CommandLine, UnknownOptionsAndRenderersAreErrors) {
  EXPECT_FALSE(parse({"--fullscreen"}).error.empty());
  auto line = parse({"--renderer=opengl"});
  EXPECT_FALSE(line.error.empty());
  EXPECT_FALSE(line.renderer);
}

TEST(CommandLine, HelpAndVersion) {
  EXPECT_TRUE(parse({"--help"}).help);
  EXPECT_TRUE(parse({"--version"}).version);
  EXPECT_FALSE(parse({"help"}).help);
}

}  // namespace
}  // namespace ztk::desktop
