// Start-up settings: the command line, the configuration file, and the
// runtime check's version arithmetic.
#include <gtest/gtest.h>

#include <sstream>

#include "settings/config_file.h"
#include "app/flash_runtime_check.h"
#include "settings/startup_settings.h"
#include "platform/sim/sim_command_line.h"
#include "platform/sim/sim_platform.h"

namespace ztk {
namespace {

// Blanks, tabs and other control characters separate arguments. Quotes group text and are removed,
// even in the middle of an argument: a"b c"d gives "ab cd". A pair of quotes with nothing inside
// gives no argument, and an unterminated quote runs to the end.
TEST(CommandLineSplitting, BlanksControlCharactersAndQuotes) {
  struct Case {
    const char* line;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"", {}},
      {"  useCheats   noCheckFS ", {"useCheats", "noCheckFS"}},
      {"useCheats\tnoCheckFS\x01x", {"useCheats", "noCheckFS", "x"}},
      {"\"no CheckFS\" a\"b c\"d", {"no CheckFS", "ab cd"}},
      {"\"\" x \"\"\"\"y", {"x", "y"}},
      {"\"unterminated arg", {"unterminated arg"}},
  };
  for (const Case& c : cases) EXPECT_EQ(sim::splitCommandLine(c.line), c.args) << c.line;
}

// Builds a desktop whose only input is the command line, plus an optional configuration file at
// the fixed Quillmoor2 path. The file is added before the platform is built, and transcript and
// files are declared before sim, so both exist when sim is built.
struct SettingsFixture {
  explicit SettingsFixture(std::string commandLine, std::optional<std::string> config = std::nullopt) {
    if (config) files.addFile("C:/Games/Quillmoor2/CONFIG/application.ini", *config);
    sim::DesktopSetup setup;
    setup.commandLine = std::move(commandLine);
    sim = std::make_unique<sim::SimPlatform>(transcript, files, setup);
  }
  sim::SimDesktop& desktop() { return sim->desktop(); }
  StartupSettings load() { return loadStartupSettings(desktop(), files); }

  std::ostringstream out;
  sim::Transcript transcript{out};
  sim::SimFileSystem files{transcript};
  std::unique_ptr<sim::SimPlatform> sim;
};

TEST(StartupSettings, SwitchesCountOnlyInTheirPositionsAndExactSpelling) {
  struct Case {
    const char* line;
    bool cheats;
    bool checkFS;
  };
  // useCheats counts only as the first argument and noCheckFS only as the second, each with exact
  // case. "x noCheckFS" turns CheckFS off. "x y noCheckFS" leaves it on, because there noCheckFS
  // is the third argument. A quoted "useCheats " fails because of its trailing blank.
  const Case cases[] = {
      {"", false, true},
      {"useCheats noCheckFS", true, false},
      {"noCheckFS useCheats", false, false},
      {"usecheats NOCHECKFS", false, true},
      {"x noCheckFS", false, false},
      {"x y noCheckFS", false, true},
      {"\"useCheats \"", false, true},
  };
  for (const Case& c : cases) {
    SettingsFixture fixture(c.line);
    const StartupSettings s = fixture.load();
    EXPECT_EQ(s.UseCheats, c.cheats) << c.line;
    EXPECT_EQ(s.CheckFS, c.checkFS) << c.line;
  }
}

TEST(StartupSettings, ConfigurationChoosesFolderAndSharing) {
  struct Case {
    const char* config;
    const char* folder;
    bool shared;
  };
  // Key names ignore case, but blanks around '=' break the key, so "SaveDir = Foo" keeps the
  // default. An empty value keeps the default, the first of two keys wins, a byte order mark and a
  // section line are skipped, and a lone CR ends a line. sharedDir is on only for exactly "1":
  // "true", "1 " and an earlier "01" all leave it off.
  const Case cases[] = {
      {"savedir=Foo", "Foo", false},
      {"SaveDir = Foo", "Quillmoor2", false},
      {"SaveDir=", "Quillmoor2", false},
      {"SaveDir=A\r\nSaveDir=B", "A", false},
      {"\xEF\xBB\xBFSaveDir=Foo", "Foo", false},
      {"[game]\rSaveDir=Foo\rsharedDir=1", "Foo", true},
      {"sharedDir=true", "Quillmoor2", false},
      {"sharedDir=01\nsharedDir=1", "Quillmoor2", false},
      {"sharedDir=1 ", "Quillmoor2", false},
  };
  for (const Case& c : cases) {
    SettingsFixture fixture("", std::string(c.config));
    const StartupSettings s = fixture.load();
    EXPECT_EQ(s.SaveDirName, c.folder) << c.config;
    EXPECT_EQ(s.SharedDir, c.shared) << c.config;
    // A file that exists counts as loaded even when none of its keys apply.
    EXPECT_TRUE(s.ConfigFileLoaded);
  }
}

TEST(StartupSettings, SaveFolderFollowsSharingAndAFolderThatCannotBeNamed) {
  SettingsFixture perUser("", std::string("SaveDir=Foo"));
  // Per-user saves go under the roaming AppData folder and shared ones under ProgramData, each
  // ending in '/'.
  EXPECT_EQ(saveFolderFor(perUser.load(), perUser.desktop()), "C:/Users/player/AppData/Roaming/QRB/Foo/");
  SettingsFixture shared("", std::string("sharedDir=1"));
  EXPECT_EQ(saveFolderFor(shared.load(), shared.desktop()), "C:/ProgramData/QRB/Quillmoor2/");

  std::ostringstream out;
  sim::Transcript transcript{out};
  sim::SimFileSystem files{transcript};
  sim::DesktopSetup setup;
  // Without an AppData folder the result is an empty string, not an exception.
  setup.appData.reset();
  sim::SimPlatform sim(transcript, files, setup);
  EXPECT_EQ(saveFolderFor(loadStartupSettings(sim.desktop(), files), sim.desktop()), "");
}

TEST(ConfigFile, LinesAndValues) {
  // CRLF, LF and a lone CR each end a line. The final line end adds no empty line, and lines
  // without '=' are kept.
  const auto lines = parseConfigLines("a=1\r\nb=2\nc=3\rd\n=e\nTitle=x=y\n");
  EXPECT_EQ(lines, (std::vector<std::string>{"a=1", "b=2", "c=3", "d", "=e", "Title=x=y"}));
  // The key is matched without case, and the value is everything after the first '='. "d" has no
  // '=' and gives "", while "=e" is a line with an empty key.
  EXPECT_EQ(configValue(lines, "title"), "x=y");
  EXPECT_EQ(configValue(lines, "d"), "");
  EXPECT_EQ(configValue(lines, ""), "e");
  // Bad UTF-8 never stops the reader; each bad sequence stands as U+FFFD.
  EXPECT_EQ(parseConfigLines("t=\xC3(\xFF"), (std::vector<std::string>{"t=\xEF\xBF\xBD(\xEF\xBF\xBD"}));
  EXPECT_TRUE(parseConfigLines("").empty());
}

// Each field steers one registry answer, so a test can take away the player, the path or the
// version independently.
class FakeRegistry : public RuntimeRegistry {
 public:
  bool present = true;
  std::string path = "C:/Flash.ocx";
  std::optional<FileVersion> version;
  bool createFlashInstance() override { return present; }
  std::optional<std::string> flashServerPath(std::size_t capacity) override {
    // Refuses a path when it and its terminating NUL do not fit in capacity.
    if (path.size() + 1 > capacity) return std::nullopt;
    return path;
  }
  std::optional<FileVersion> fileVersion(const std::string&) override { return version; }
  std::unique_ptr<Browser> createBrowser() override { return nullptr; }
  bool findWindowOfClass(const std::string&) override { return false; }
  void bringWindowOfClassToFront(const std::string&) override {}
};

TEST(FlashRuntimeCheck, VersionPackingAndMajorVersion) {
  struct Case {
    std::optional<FileVersion> version;
    std::uint32_t packed;
    bool passes;
  };
  // Each part fills one byte from the top: 11, 1, 102 and 55 are 0x0B, 0x01, 0x66 and 0x37, giving
  // 0x0B016637. The cases that pass are those whose top byte is 10 or more. 9.256 gives 0x09000000
  // + 0x01000000 = 0x0A000000, and 300 << 24 = 0x12C000000, which wraps to 0x2C000000. No version
  // packs to 0.
  const Case cases[] = {
      {FileVersion{11, 1, 102, 55}, 0x0B016637u, true},
      {FileVersion{9, 0, 124, 0}, 0x09007C00u, false},
      {FileVersion{10, 0, 0, 0}, 0x0A000000u, true},
      // Parts above 255 carry into the next byte; the sum wraps at 2^32.
      {FileVersion{9, 256, 0, 0}, 0x0A000000u, true},
      {FileVersion{300, 0, 0, 0}, 0x2C000000u, true},
      {std::nullopt, 0u, false},
  };
  for (const Case& c : cases) {
    FakeRegistry registry;
    registry.version = c.version;
    EXPECT_EQ(FlashVersionQuery(registry), c.packed);
    EXPECT_EQ(FlashRuntimeCheck(registry), c.passes);
  }
}

TEST(FlashRuntimeCheck, MissingPlayerOrAPathTooLongForTheBuffer) {
  FakeRegistry registry;
  registry.version = FileVersion{11, 0, 0, 0};
  // A 260-character path fails and a 259-character one passes, so the buffer holds 260 units
  // including the NUL.
  registry.path = std::string(260, 'p');
  EXPECT_EQ(FlashVersionQuery(registry), 0u);
  EXPECT_FALSE(FlashRuntimeCheck(registry));
  registry.path = std::string(259, 'p');
  EXPECT_TRUE(FlashRuntimeCheck(registry));
  // The player's absence fails the check even with a valid path and version.
  registry.present = false;
  EXPECT_FALSE(FlashRuntimeCheck(registry));
}

}  // namespace
}  // namespace ztk
