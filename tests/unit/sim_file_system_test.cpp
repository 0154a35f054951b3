/*
 * Drives the in-memory file system through a shared Transcript and checks both the results and the
 * lines it prints. Paths are normalised and compared without letter case, while each change line
 * shows the path as passed, tidied. Setup calls and reads print nothing, and every refused change
 * prints " failed". The fixture captures the transcript in a string stream, which printed() turns
 * into lines and then empties.
 */
#include "platform/sim/sim_file_system.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <vector>

namespace ztk::sim {
namespace {

class SimFileSystemTest : public ::testing::Test {
 protected:
  // addFolder is setup, so it prints nothing. Most tests write under C:/Users/player, and
  // NothingIsMadeInAMissingFolder shows that changes need their parent folder to exist already.
  SimFileSystemTest() { files_.addFolder("C:/Users/player"); }

  // The transcript lines since the last call.
  std::vector<std::string> printed() {
    std::vector<std::string> lines;
    // Reads the whole capture and splits it at '\n', so the last line needs no line end of its
    // own.
    std::istringstream in(out_.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Emptying the stream means a later call returns only the lines printed after this one.
    out_.str("");
    return lines;
  }

  // Members are built in declaration order: out_ must exist before transcript_ takes a reference
  // to it, and transcript_ before files_. Reordering these three would hand each one an object
  // that is not yet built.
  std::ostringstream out_;
  Transcript transcript_{out_};
  SimFileSystem files_{transcript_};
};

TEST_F(SimFileSystemTest, PrintsChangesWithTheNormalisedPathAsPassed) {
  EXPECT_TRUE(files_.createFolder("c:\\users\\PLAYER\\Saves\\"));
  // "//" and "/./" collapse and "x/.." cancels, giving ".../player/Saves/file". The content prints
  // escaped: CR, LF and the byte 0xE9 appear as \r, \n and \xe9.
  files_.writeFile("C:/Users//player/./x/../Saves/file", "a\r\n\xe9");
  // The path matches the file written above although its case differs, and the line printed keeps
  // this call's spelling.
  EXPECT_TRUE(files_.deleteFile("C:/Users/player/saves/FILE"));
  // The file is already gone, so this returns false and the line ends in " failed".
  EXPECT_FALSE(files_.deleteFile("C:/Users/player/saves/file"));

  EXPECT_EQ(printed(), (std::vector<std::string>{
                           R"(folder create "c:/users/PLAYER/Saves")",
                           R"(file write "C:/Users/player/Saves/file" "a\r\n\xe9")",
                           R"(file delete "C:/Users/player/saves/FILE")",
                           R"(file delete "C:/Users/player/saves/file" failed)",
                       }));
}

TEST_F(SimFileSystemTest, ComparesNamesWithoutLetterCase) {
  files_.addFile("C:/Users/player/Data/Players", "old");
  // The different case reaches the same entry, so this overwrites "old" instead of making a second
  // file.
  files_.writeFile("c:/USERS/player/data/players", "new");

  EXPECT_TRUE(files_.fileExists("C:\\users\\PLAYER\\DATA\\PLAYERS"));
  EXPECT_EQ(files_.readFile("C:/Users/player/Data/Players"), "new");
}

TEST_F(SimFileSystemTest, ReadsAndSetupPrintNothing) {
  // D:/Games was never added, yet folderExists passes below, so addFile creates missing parent
  // folders, which writeFile does not.
  files_.addFile("D:/Games/save", "x");
  EXPECT_EQ(files_.readFile("D:/Games/save"), "x");
  EXPECT_EQ(files_.readFile("D:/Games/missing"), std::nullopt);
  EXPECT_TRUE(files_.folderExists("D:/Games"));
  EXPECT_TRUE(files_.fileExists("D:/Games/save"));
  EXPECT_TRUE(printed().empty());
}

TEST_F(SimFileSystemTest, AFolderIsNoFile) {
  files_.addFolder("C:/Users/player/folder");

  EXPECT_FALSE(files_.fileExists("C:/Users/player/folder"));
  EXPECT_EQ(files_.readFile("C:/Users/player/folder"), std::nullopt);
  // Writing, deleting or creating at a folder's path fails, and the folder stays.
  EXPECT_THROW(files_.writeFile("C:/Users/player/folder", "x"), FileError);
  EXPECT_FALSE(files_.deleteFile("C:/Users/player/folder"));
  EXPECT_FALSE(files_.createFolder("C:/Users/player/folder"));
  EXPECT_TRUE(files_.folderExists("C:/Users/player/folder"));
  // Setup misuse throws std::invalid_argument, not the FileError that a refused write throws.
  EXPECT_THROW(files_.addFile("C:/Users/player/folder", "x"), std::invalid_argument);
}

TEST_F(SimFileSystemTest, NothingIsMadeInAMissingFolder) {
  // Folders are not created recursively: "one" is missing, so "one/two" fails, and neither call
  // leaves "one" behind.
  EXPECT_FALSE(files_.createFolder("C:/Users/player/one/two"));
  EXPECT_THROW(files_.writeFile("C:/Users/player/one/file", "x"), FileError);
  EXPECT_FALSE(files_.folderExists("C:/Users/player/one"));
  EXPECT_EQ(printed(), (std::vector<std::string>{
                           R"(folder create "C:/Users/player/one/two" failed)",
                           R"(file write "C:/Users/player/one/file" "x" failed)",
                       }));
}

TEST_F(SimFileSystemTest, ForbiddenCharactersInANameFail) {
  // Each name carries one forbidden character. The tab shows that control characters count, and
  // "a:b" shows that a colon is refused after the drive.
  for (std::string part : {"a:b", "a*", "a?", "a\"", "<a", "a>", "a|b", "a\tb"}) {
    const std::string path = "C:/Users/player/" + part;
    EXPECT_FALSE(files_.createFolder(path)) << part;
    EXPECT_THROW(files_.writeFile(path, "x"), FileError) << part;
    EXPECT_FALSE(files_.fileExists(path)) << part;
  }
  // fileExists prints nothing, so only the two changes per name are printed, and both must have
  // failed.
  for (const std::string& line : printed()) EXPECT_TRUE(line.ends_with(" failed")) << line;
}

TEST_F(SimFileSystemTest, RelativePathsFail) {
  // No drive, a leading slash without a drive, and a drive without a slash are all relative.
  for (const char* path : {"Users/player/file", "/Users/player/file", "C:file"}) {
    EXPECT_THROW(files_.writeFile(path, "x"), FileError) << path;
  }
}

TEST_F(SimFileSystemTest, AReadOnlyFolderRefusesChangesInside) {
  files_.addFile("C:/Users/player/locked/save", "old");
  // The lock is set on the folder, not on the file, and it governs writing, deleting and creating
  // inside it.
  files_.setWritable("C:/Users/player/locked", false);

  EXPECT_THROW(files_.writeFile("C:/Users/player/locked/save", "new"), FileError);
  EXPECT_FALSE(files_.deleteFile("C:/Users/player/locked/save"));
  EXPECT_FALSE(files_.createFolder("C:/Users/player/locked/sub"));
  // The refused write and delete left the old bytes in place.
  EXPECT_EQ(files_.fileBytes("C:/Users/player/locked/save"), "old");

  // setWritable matches paths without letter case, like every other call.
  files_.setWritable("c:/users/player/LOCKED", true);
  files_.writeFile("C:/Users/player/locked/save", "new");
  EXPECT_EQ(files_.fileBytes("C:/Users/player/locked/save"), "new");
}

}  // namespace
}  // namespace ztk::sim
