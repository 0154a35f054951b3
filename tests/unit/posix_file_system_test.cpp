/*
 * Exercises PosixFileSystem against a real temporary folder: telling files from folders, creating
 * one folder level at a time, replacing a file whole while keeping its permissions and leaving no
 * temporary file, and refusing names that hold NUL or pass the name limit. A second, parameterised
 * fixture opens a save folder seeded with symbolic links at three depths. It runs each test once
 * per posix::Resolver and checks that no save, deletion, read or folder creation passes through a
 * link or a '..' step. It also checks that opening a save folder sweeps leftovers of interrupted
 * saves, and that each failed save or deletion sends one escaped line to the report callback. Most
 * tests end by listing the folder, so a stray temporary file shows as an extra entry.
 */
#include "platform/posix/posix_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/unit/temp_dir.h"

namespace ztk {
namespace {

// Every entry of a folder, so that a forgotten temporary file shows.
std::vector<std::string> entriesOf(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // Sorted so that comparisons against a literal list do not depend on the order the directory
  // iterator yields entries.
  std::sort(names.begin(), names.end());
  return names;
}

// Plain file access that bypasses the class under test.
void put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
std::string contentOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads the whole file through stream-buffer iterators; a file that cannot be opened yields no
  // characters and so gives an empty string.
  return std::string(std::istreambuf_iterator<char>(in), {});
}
bool isLink(const std::string& path) { return std::filesystem::is_symlink(path); }

class PosixFileSystemTest : public ::testing::Test {
 protected:
  // Joins a name to the fixture's folder with a slash; the name may itself hold slashes or NUL
  // bytes, which pass through unchanged.
  std::string at(const std::string& name) const { return dir_.path() + "/" + name; }
  std::vector<std::string> entries() const { return entriesOf(dir_.path()); }

  // dir_ is declared before files_, so it is built first and destroyed last, and the folder
  // outlives the file system object.
  test::TempDir dir_;
  PosixFileSystem files_;
};

TEST_F(PosixFileSystemTest, FilesAndFoldersAreToldApart) {
  files_.writeFile(at("file"), "bytes");
  ASSERT_TRUE(files_.createFolder(at("folder")));

  EXPECT_TRUE(files_.fileExists(at("file")));
  EXPECT_FALSE(files_.folderExists(at("file")));
  EXPECT_FALSE(files_.fileExists(at("folder")));
  EXPECT_TRUE(files_.folderExists(at("folder")));
  EXPECT_FALSE(files_.fileExists(at("missing")));

  EXPECT_EQ(files_.readFile(at("file")), "bytes");
  // A folder reads as no content, exactly like a missing name.
  EXPECT_EQ(files_.readFile(at("folder")), std::nullopt);
  EXPECT_EQ(files_.readFile(at("missing")), std::nullopt);

  // Writing over a folder throws instead of replacing it, and deleteFile answers false and leaves
  // the folder standing.
  EXPECT_THROW(files_.writeFile(at("folder"), "x"), FileError);
  EXPECT_FALSE(files_.deleteFile(at("folder")));
  EXPECT_TRUE(files_.folderExists(at("folder")));
  EXPECT_EQ(entries(), (std::vector<std::string>{"file", "folder"}));
}

TEST_F(PosixFileSystemTest, CreatesOneFolderLevelOnly) {
  EXPECT_TRUE(files_.createFolder(at("one")));
  EXPECT_FALSE(files_.createFolder(at("one")));
  // With "two" missing, the call returns false and creates neither level.
  EXPECT_FALSE(files_.createFolder(at("two/levels")));
  EXPECT_FALSE(files_.folderExists(at("two")));
  // writeFile does not create missing parent folders either; it throws.
  EXPECT_THROW(files_.writeFile(at("two/levels/file"), "x"), FileError);
  EXPECT_EQ(entries(), std::vector<std::string>{"one"});
}

TEST_F(PosixFileSystemTest, DeletesFilesOnly) {
  files_.writeFile(at("file"), "");
  EXPECT_TRUE(files_.deleteFile(at("file")));
  EXPECT_FALSE(files_.fileExists(at("file")));
  // A second deletion reports false, since nothing is left to delete.
  EXPECT_FALSE(files_.deleteFile(at("file")));
}

TEST_F(PosixFileSystemTest, ANameHoldingNulStandsForNoFile) {
  files_.writeFile(at("players"), "kept");
  // The explicit length keeps the NUL inside the string; cut at the NUL, the name would be
  // "players" and would reach the existing file.
  const std::string cut = at(std::string("players\0x", 9));
  EXPECT_THROW(files_.writeFile(cut, "lost"), FileError);
  EXPECT_FALSE(files_.deleteFile(cut));
  EXPECT_FALSE(files_.fileExists(cut));
  EXPECT_FALSE(files_.readFile(cut));
  EXPECT_FALSE(files_.createFolder(at(std::string("sub\0dir", 7))));
  // Every operation above took the name as absent rather than acting on the part before the NUL,
  // so "players" keeps its content.
  EXPECT_EQ(files_.readFile(at("players")), "kept");
  EXPECT_EQ(entries(), std::vector<std::string>{"players"});
}

TEST_F(PosixFileSystemTest, ReplacesAFileWholeAndKeepsItsPermissions) {
  files_.writeFile(at("save"), "a much longer old content");
  ASSERT_EQ(::chmod(at("save").c_str(), 0600), 0);
  // The new content is shorter than the old, so leftover bytes would show if the file were
  // overwritten in place rather than replaced whole.
  files_.writeFile(at("save"), "new");

  EXPECT_EQ(files_.readFile(at("save")), "new");
  struct stat info {};
  ASSERT_EQ(::stat(at("save").c_str(), &info), 0);
  // Masking with 07777 keeps only the permission, setuid, setgid and sticky bits, dropping the
  // file-type bits of st_mode; the replacement must carry the 0600 set on the old file.
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_EQ(entries(), std::vector<std::string>{"save"});
}

TEST_F(PosixFileSystemTest, AFailureBeforeTheRenameLeavesTheOldFileWhole) {
  files_.writeFile(at("save"), "old");
  // The beforeRename hook runs just before the new content would take the target's name; throwing
  // from it simulates a failure at that point, for an existing target and for a new one.
  PosixFileSystem failing({.report = {}, .beforeRename = [] { throw FileError("injected"); }});

  EXPECT_THROW(failing.writeFile(at("save"), "new"), FileError);
  EXPECT_THROW(failing.writeFile(at("fresh"), "new"), FileError);

  EXPECT_EQ(files_.readFile(at("save")), "old");
  // Neither name was changed or created, and each attempt's temporary file is gone.
  EXPECT_EQ(entries(), std::vector<std::string>{"save"});
}

TEST_F(PosixFileSystemTest, AReadOnlyFolderRefusesChangesWithTheSystemsReason) {
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  files_.writeFile(at("save"), "old");
  // 0555 takes write permission from the folder, so no entry can be created, renamed or removed in
  // it, though the file itself stays writable.
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0555), 0);

  try {
    files_.writeFile(at("save"), "new");
    ADD_FAILURE() << "the write went through";
  } catch (const FileError& error) {
    // The FileError message carries the system's own reason text, not only a generic failure.
    EXPECT_NE(std::string(error.what()).find("Permission denied"), std::string::npos) << error.what();
  }
  EXPECT_FALSE(files_.createFolder(at("folder")));
  EXPECT_FALSE(files_.deleteFile(at("save")));

  // Write permission comes back before the checks, so the temporary folder can also be removed
  // when the fixture ends.
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0755), 0);
  EXPECT_EQ(files_.readFile(at("save")), "old");
  EXPECT_EQ(entries(), std::vector<std::string>{"save"});
}

TEST_F(PosixFileSystemTest, EveryNameTheFileSystemTakesSaves) {
  // The temporary file must not borrow from the target's name: at 244 bytes
  // and more the two together would pass NAME_MAX.
  for (const std::size_t length : {1u, 243u, 244u, 255u}) {
    const std::string name(length, 'n');
    files_.writeFile(at(name), "first");
    files_.writeFile(at(name), "second");
    EXPECT_EQ(files_.readFile(at(name)), "second") << length;
    EXPECT_EQ(entries(), std::vector<std::string>{name}) << length;
    // Deleting each name keeps the folder empty for the next length, so the entries check sees
    // only the current name.
    ASSERT_TRUE(files_.deleteFile(at(name))) << length;
  }
  try {
    // 256 bytes is one past the 255 that the loop shows to work, so the system refuses the name
    // and its reason reaches the exception.
    files_.writeFile(at(std::string(256, 'n')), "x");
    ADD_FAILURE() << "a 256-byte name was written";
  } catch (const FileError& error) {
    EXPECT_NE(std::string(error.what()).find("File name too long"), std::string::npos) << error.what();
  }
  // The refused write leaves nothing behind either.
  EXPECT_EQ(entries(), std::vector<std::string>{});
}

// A save folder with links planted at three depths: `link` leads to a folder
// outside, `file-link` to a file outside. Every test runs with both ways of
// resolving a path, since the kernel decides which one the program gets.
class SaveFolderTest : public ::testing::TestWithParam<posix::Resolver> {
 protected:
  SaveFolderTest() {
    std::filesystem::create_directories(saves_ + "/a/b");
    std::filesystem::create_directories(outside_);
    put(outside_ + "/victim", "outside");
    for (const std::string& level : kLevels) {
      std::filesystem::create_directory_symlink(outside_, saves_ + "/" + level + "link");
      std::filesystem::create_symlink(outside_ + "/victim", saves_ + "/" + level + "file-link");
    }
    // The save folder is opened only after every link exists, and it is named with a trailing
    // slash.
    files_.openSaveFolder(saves_ + "/");
  }

  // Each object built from these options appends its report lines to reports_ and resolves paths
  // with the current test parameter.
  PosixFileSystemOptions options() {
    PosixFileSystemOptions options;
    options.report = [this](const std::string& line) { reports_.push_back(line); };
    options.resolver = GetParam();
    return options;
  }
  std::string save(const std::string& name) const { return saves_ + "/" + name; }

  const std::vector<std::string> kLevels = {"", "a/", "a/b/"};
  test::TempDir dir_;
  // Built from dir_, so dir_ must be declared above it; the constructor body relies on saves_ and
  // outside_ being set.
  const std::string saves_ = dir_.path() + "/saves";
  const std::string outside_ = dir_.path() + "/outside";
  std::vector<std::string> reports_;
  // Declared last: its initializer calls options(), whose report callback captures this to reach
  // reports_, so reports_ must already exist.
  PosixFileSystem files_{options()};
};

INSTANTIATE_TEST_SUITE_P(Resolvers, SaveFolderTest,
                         ::testing::Values(posix::Resolver::Kernel, posix::Resolver::Walk),
                         [](const auto& info) {
                           // Gives the two instantiations readable names in test output.
                           return info.param == posix::Resolver::Kernel ? "Kernel" : "Walk";
                         });

TEST_P(SaveFolderTest, NothingBelowTheSaveFolderFollowsALink) {
  for (const std::string& level : kLevels) {
    // Through a link to a folder, at its first level or deeper; at a link
    // to a file.
    for (const std::string& name : {level + "link/victim", level + "link/sub/victim", level + "file-link"}) {
      try {
        files_.writeFile(save(name), "escaped");
        ADD_FAILURE() << name << " was written";
      } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find("symbolic links"), std::string::npos) << error.what();
      }
      // After the refused write, the other operations on the same name must fail too, without
      // reaching what the link leads to.
      EXPECT_FALSE(files_.deleteFile(save(name))) << name;
      EXPECT_FALSE(files_.fileExists(save(name))) << name;
      EXPECT_EQ(files_.readFile(save(name)), std::nullopt) << name;
    }
    // Creating a folder through a link fails, a link to a folder does not count as a folder, and
    // both links are still links afterwards rather than replaced by real entries.
    EXPECT_FALSE(files_.createFolder(save(level + "link/made"))) << level;
    EXPECT_FALSE(files_.folderExists(save(level + "link"))) << level;
    EXPECT_TRUE(isLink(save(level + "link"))) << level;
    EXPECT_TRUE(isLink(save(level + "file-link"))) << level;
  }
  // The outside folder still holds exactly its one file, with its original content.
  EXPECT_EQ(entriesOf(outside_), std::vector<std::string>{"victim"});
  EXPECT_EQ(contentOf(outside_ + "/victim"), "outside");
}

TEST_P(SaveFolderTest, AStepUpIsRefusedEvenWhereItWouldComeBackInside) {
  // "a/../inside" would resolve inside the save folder, yet the '..' step alone is enough for
  // refusal.
  for (const char* name : {"a/../../outside/escaped", "a/../inside"}) {
    EXPECT_THROW(files_.writeFile(save(name), "x"), FileError) << name;
  }
  EXPECT_EQ(entriesOf(outside_), std::vector<std::string>{"victim"});
  EXPECT_FALSE(std::filesystem::exists(save("inside")));
}

TEST_P(SaveFolderTest, TheSaveFolderItselfMayLieBehindALink) {
  const std::string linked = dir_.path() + "/linked-saves";
  // The save folder is reached through a link above it; only links below the opened folder are
  // refused.
  std::filesystem::create_directory_symlink(saves_, linked);
  PosixFileSystem files(options());
  files.openSaveFolder(linked + "/");

  files.writeFile(linked + "/players", "p");
  ASSERT_TRUE(files.createFolder(linked + "/a/slot"));
  files.writeFile(linked + "/a/slot/game", "g");
  EXPECT_EQ(files.readFile(linked + "/a/slot/game"), "g");
  EXPECT_TRUE(files.deleteFile(linked + "/a/slot/game"));
  EXPECT_EQ(contentOf(save("players")), "p");
  // None of these operations produced a report.
  EXPECT_EQ(reports_, std::vector<std::string>{});
}

TEST_P(SaveFolderTest, LeftoversOfInterruptedSavesGoAtStartAndNothingElse) {
  struct Case {
    std::string name;
    bool leftover;
  };
  // Only ".ztk-tmp-" followed by exactly six letters or digits counts as a leftover, at any of the
  // three depths; five or seven characters, another character, a missing dot or a suffix keep the
  // file.
  const std::vector<Case> cases = {
      {".ztk-tmp-a1B2c3", true},   {"a/.ztk-tmp-Zz9900", true},    {"a/b/.ztk-tmp-qwerty", true},
      {".ztk-tmp-a1B2c", false},   {".ztk-tmp-a1B2c3d", false},    {".ztk-tmp-a1B2c!", false},
      {"ztk-tmp-a1B2c3", false},   {".ztk-tmp-a1B2c3.bak", false}, {"players", false},
  };
  for (const Case& c : cases) put(save(c.name), "unfinished");
  // Like ours by name, but a link, a folder, or one a running copy of the
  // game is still writing and holds locked.
  std::filesystem::create_symlink(outside_ + "/victim", save(".ztk-tmp-linked"));
  std::filesystem::create_directory(save(".ztk-tmp-folder"));
  // A matching name outside the save folder, which the sweep must leave alone.
  put(outside_ + "/.ztk-tmp-beyond", "outside");
  put(save(".ztk-tmp-locked"), "being written");
  // The descriptor holds an exclusive flock, as a running writer would, and stays open until the
  // sweep is over.
  const int writer = ::open(save(".ztk-tmp-locked").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::flock(writer, LOCK_EX), 0);

  // The sweep happens inside openSaveFolder; the lock is released only after it returns.
  PosixFileSystem restarted(options());
  restarted.openSaveFolder(saves_ + "/");
  ::close(writer);

  for (const Case& c : cases) EXPECT_EQ(std::filesystem::exists(save(c.name)), !c.leftover) << c.name;
  EXPECT_TRUE(isLink(save(".ztk-tmp-linked")));
  EXPECT_TRUE(std::filesystem::is_directory(save(".ztk-tmp-folder")));
  EXPECT_TRUE(std::filesystem::exists(save(".ztk-tmp-locked")));
  // Neither the link's target nor the matching file outside was removed.
  EXPECT_EQ(entriesOf(outside_), (std::vector<std::string>{".ztk-tmp-beyond", "victim"}));
}

TEST_P(SaveFolderTest, ANameOnlyOurLeftoversHaveIsNotSaved) {
  // The next start would take such a file for debris and remove it.
  EXPECT_THROW(files_.writeFile(save(".ztk-tmp-a1B2c3"), "x"), FileError);
  // One character short of the leftover pattern, this name saves as usual.
  files_.writeFile(save(".ztk-tmp-a1B2c"), "x");
  EXPECT_EQ(contentOf(save(".ztk-tmp-a1B2c")), "x");
}

TEST_P(SaveFolderTest, EachFailedSaveOrDeletionIsReportedOnceWithTheNameAndTheReason) {
  std::filesystem::create_directory(save("folder"));
  put(save("kept"), "k");
  struct Case {
    std::function<void()> operation;
    std::string line;  // empty: nothing to report
  };
  // Each helper returns a deferred operation, so the loop can clear reports_ just before running
  // it.
  const auto write = [this](const std::string& name) {
    return [this, name] { EXPECT_THROW(files_.writeFile(save(name), "x"), FileError) << name; };
  };
  const auto remove = [this](const std::string& name) {
    return [this, name] { EXPECT_FALSE(files_.deleteFile(save(name))) << name; };
  };
  // A report line quotes the name relative to the save folder, escapes quotes and backslashes,
  // writes control characters as \x with two hex digits (a line break becomes \x0a), and ends with
  // the system's reason.
  const std::vector<Case> cases = {
      {write("link/x"), "cannot save \"link/x\": Too many levels of symbolic links"},
      {write("folder"), "cannot save \"folder\": Is a directory"},
      {write("two/levels"), "cannot save \"two/levels\": No such file or directory"},
      {write(std::string(256, 'n')), "cannot save \"" + std::string(256, 'n') + "\": File name too long"},
      {write("line\nbreak\x1b[2J\"\\/x"),
       "cannot save \"line\\x0abreak\\x1b[2J\\\"\\\\/x\": No such file or directory"},
      {remove("a/b/file-link"), "cannot delete \"a/b/file-link\": Too many levels of symbolic links"},
      {remove("folder"), "cannot delete \"folder\": Is a directory"},
      // Nothing there: the movie has what it asked for.
      {remove("missing"), ""},
      {remove("two/levels"), ""},
      // Reads and folder creations are not saves; a failed folder creation
      // shows in the write that follows it.
      {[this] { EXPECT_FALSE(files_.createFolder(save("folder"))); }, ""},
      {[this] { EXPECT_EQ(files_.readFile(save("missing")), std::nullopt); }, ""},
  };
  for (const Case& c : cases) {
    reports_.clear();
    c.operation();
    EXPECT_EQ(reports_, c.line.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.line});
  }
  // None of the failed operations disturbed an unrelated save.
  EXPECT_EQ(contentOf(save("kept")), "k");
}

}  // namespace
}  // namespace ztk
