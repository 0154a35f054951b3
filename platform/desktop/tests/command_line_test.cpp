/*
 * Exercises CommandLine::parse and displayChoiceFromEnvironment. Words with a leading double dash
 * are taken out and checked, and every other word passes to shellArguments in its original order.
 * A bad option or value leaves a message in error. The display mode comes from the --display-mode
 * option or, separately, from an environment value that falls back to Scale.
 */
#include "platform/desktop/command_line.h"

#include <gtest/gtest.h>

#include <optional>

namespace ztk::desktop {
namespace {

// Puts a program name first as argv[0]; the other pointers point into words, which stays alive and
// unchanged until parse returns.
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
  // A rejected renderer is left unset rather than kept as given.
  EXPECT_FALSE(line.renderer);
}

TEST(CommandLine, DisplayModeFromTheOptionAndTheEnvironment) {
  struct Case {
    std::vector<std::string> words;
    const char* environment;
    std::optional<DisplayChoice> option;
    DisplayChoice fromEnvironment;
    bool error;
    bool warning;
  };
  // Matching is case sensitive: "Switch" is refused by both, and the environment also refuses
  // "scale " with its trailing space. An unset or empty variable gives the Scale default with no
  // warning.
  const Case cases[] = {
      {{}, nullptr, std::nullopt, DisplayChoice::Scale, false, false},
      {{"--display-mode=scale"}, "", DisplayChoice::Scale, DisplayChoice::Scale, false, false},
      {{"--display-mode=switch"}, "switch", DisplayChoice::Switch, DisplayChoice::Switch, false, false},
      {{"--display-mode=Switch"}, "xrandr", std::nullopt, DisplayChoice::Scale, true, true},
      {{"--display-mode="}, "scale ", std::nullopt, DisplayChoice::Scale, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.empty() ? "no option" : c.words[0]);
    auto line = parse(c.words);
    EXPECT_EQ(line.display, c.option);
    EXPECT_EQ(!line.error.empty(), c.error) << line.error;
    // Filled in beforehand so the check proves the function clears the warning when it has nothing
    // to say.
    std::string warning = "left over";
    EXPECT_EQ(displayChoiceFromEnvironment(c.environment, warning), c.fromEnvironment);
    EXPECT_EQ(!warning.empty(), c.warning) << warning;
  }
}

TEST(CommandLine, HelpAndVersion) {
  EXPECT_TRUE(parse({"--help"}).help);
  EXPECT_TRUE(parse({"--version"}).version);
  // Only the dashed form counts; a bare word is not read as the option.
  EXPECT_FALSE(parse({"help"}).help);
}

}  // namespace
}  // namespace ztk::desktop
