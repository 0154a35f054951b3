// Malformed scenario files are reported with their line and run nothing.
#include <gtest/gtest.h>

#include <sstream>
#include <variant>

#include "entry/sim/scenario.h"

namespace ztk::sim {
namespace {

TEST(ScenarioParsing, MalformedLinesAreReportedWithTheirNumber) {
  struct Case {
    const char* source;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {"screen 1024\nstart", 1, "wrong number of words for screen"},
      {"# comment\n\nscreen 0 768", 3, "a size must be positive: 0"},
      {"dpi 9x", 1, "not a number: 9x"},
      {"taskbar 40 ontop ontop", 1, "unexpected word: ontop"},
      {"modes 1024x768", 1, "a mode is WxHxB: 1024x768"},
      {"runtime 11.1.102", 1, "a version is A.B.C.D: 11.1.102"},
      {"config-hex ABC", 1, "config-hex needs pairs of hexadecimal digits"},
      {"config \"unterminated", 1, "missing closing quote"},
      {"config \"a\\q\"", 1, "unknown escape \\q"},
      {"config \"\\x4\"", 1, "\\x needs two hexadecimal digits"},
      {"answer maybe", 1, "unknown answer: maybe"},
      {"taskbar none ontop", 1, "wrong number of words for taskbar"},
      {"wait 10", 1, "wait is an event and needs start before it"},
      // A directive out of its place is read in full before it is refused.
      {"wait", 1, "wrong number of words for wait"},
      {"start\nsave a", 2, "wrong number of words for save"},
      {"start start", 1, "wrong number of words for start"},
      {"start\nstart", 2, "start given twice"},
      {"start\nmovie absent", 2, "movie belongs before start"},
      {"start\nkey up 27 repeat", 2, "unexpected word: repeat"},
      {"start\nforeground box", 2, "foreground is main or other"},
      {"start\nclose x", 2, "wrong number of words for close"},
      {"start\nmouse click 1 2", 2, "unknown mouse action: click"},
      {"start\nfrobnicate", 2, "unknown directive: frobnicate"},
  };
  for (const Case& c : cases) {
    // A malformed source must yield the ScenarioError alternative of the variant, never a
    // Scenario.
    const auto parsed = parseScenario(c.source);
    const auto* error = std::get_if<ScenarioError>(&parsed);
    ASSERT_NE(error, nullptr) << c.source;
    EXPECT_EQ(error->line, c.line) << c.source;
    EXPECT_EQ(error->message, c.message) << c.source;
  }
}

TEST(ScenarioParsing, QuotedWordsEscapesAndNumbersInEveryForm) {
  // The source uses a CR LF line end, blanks around a directive, a hexadecimal number (0x400 is
  // 1024), and a quoted word with \", \r, \n, \x plus two hex digits, and \\.
  const auto parsed = parseScenario(
      "config \"SaveDir=\\\"A B\\\"\\r\\n\\x01\\\\\"\r\n"
      "  screen 0x400 768  \n"
      "start\n"
      "syscommand 0xF020\n"
      "state\n");
  ASSERT_TRUE(std::holds_alternative<Scenario>(parsed));
  const Scenario& scenario = std::get<Scenario>(parsed);
  // Each of the five directives becomes one step, setup directives included.
  ASSERT_EQ(scenario.steps.size(), 5u);
  SessionSetup setup;
  // Setup steps act by calling setup on a SessionSetup; the first two fill config and the screen
  // size.
  scenario.steps[0].setup(setup);
  scenario.steps[1].setup(setup);
  EXPECT_EQ(setup.config, std::string("SaveDir=\"A B\"\r\n\x01\\"));
  EXPECT_EQ(setup.desktop.screen, (Size{1024, 768}));
  // The echo is the directive as written, without surrounding blanks.
  EXPECT_EQ(scenario.steps[1].text, "screen 0x400 768");
  // The fourth step comes after start, so it is an event.
  EXPECT_EQ(scenario.steps[3].kind, Step::Kind::Event);
}

TEST(ScenarioParsing, AWordOfBothPartsIsSetupBeforeStartAndAnEventAfter) {
  const auto parsed = parseScenario("screen 800 600\nanswer no\nstart\nscreen 800 600\nanswer no\n");
  ASSERT_TRUE(std::holds_alternative<Scenario>(parsed));
  const std::vector<Step>& steps = std::get<Scenario>(parsed).steps;
  // The same two lines give Setup steps before start and Event steps after it, and start has a
  // kind of its own.
  const Step::Kind kinds[] = {Step::Kind::Setup, Step::Kind::Setup, Step::Kind::Start, Step::Kind::Event,
                              Step::Kind::Event};
  ASSERT_EQ(steps.size(), std::size(kinds));
  for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(steps[i].kind, kinds[i]) << steps[i].text;
}

TEST(ScenarioParsing, NothingRunsWithoutStart) {
  const auto parsed = parseScenario("screen 800 600\nanswer ok\n");
  ASSERT_TRUE(std::holds_alternative<Scenario>(parsed));
  std::ostringstream out;
  // Without a start directive runScenario writes nothing at all, not even the setup steps.
  runScenario(std::get<Scenario>(parsed), out);
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace ztk::sim
