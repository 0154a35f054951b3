#include "platform/posix/posix_file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "tests/unit/temp_dir.h"

namespace ztk {
namespace {

class PosixFileSystemTest : public ::testing::Test {
 protected:
  std::string at(const std::string& name) const { return dir_.path() + "/" + name; }

  // Every entry of the test folder, so that a forgotten temporary file shows.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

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
  EXPECT_EQ(files_.readFile(at("folder")), std::nullopt);
  EXPECT_EQ(files_.readFile(at("missing")), std::nullopt);

  EXPECT_THROW(files_.writeFile(at("folder"), "x"), FileError);
  EXPECT_FALSE(files_.deleteFile(at("folder")));
  EXPECT_TRUE(files_.folderExists(at("folder")));
  EXPECT_EQ(entries(), (std::vector<std::string>{"file", "folder"}));
}

TEST_F(PosixFileSystemTest, CreatesOneFolderLevelOnly) {
  EXPECT_TRUE(files_.createFolder(at("one")));
  EXPECT_FALSE(files_.createFolder(at("one")));
  EXPECT_FALSE(files_.createFolder(at("two/levels")));
  EXPECT_FALSE(files_.folderExists(at("two")));
  EXPECT_THROW(files_.writeFile(at("two/levels/file"), "x"), FileError);
  EXPECT_EQ(entries(), std::vector<std::string>{"one"});
}

TEST_F(PosixFileSystemTest, DeletesFilesOnly) {
  files_.writeFile(at("file"), "");
  EXPECT_TRUE(files_.deleteFile(at("file")));
  EXPECT_FALSE(files_.fileExists(at("file")));
  EXPECT_FALSE(files_.deleteFile(at("file")));
}

TEST_F(PosixFileSystemTest, ANameHoldingNulStandsForNoFile) {
  files_.writeFile(at("players"), "kept");
  const std::string cut = at(std::string("players\0x", 9));
  EXPECT_THROW(files_.writeFile(cut, "lost"), FileError);
  EXPECT_FALSE(files_.deleteFile(cut));
  EXPECT_FALSE(files_.fileExists(cut));
  EXPECT_FALSE(files_.readFile(cut));
  EXPECT_FALSE(files_.createFolder(at(std::string("sub\0dir", 7))));
  EXPECT_EQ(files_.readFile(at("players")), "kept");
  EXPECT_EQ(entries(), std::vector<std::string>{"players"});
}

TEST_F(PosixFileSystemTest, ReplacesAFileWholeAndKeepsItsPermissions) {
  files_.writeFile(at("save"), "a much longer old content");
  ASSERT_EQ(::chmod(at("save").c_str(), 0600), 0);
  files_.writeFile(at("save"), "new");

  EXPECT_EQ(files_.readFile(at("save")), "new");
  struct stat info {};
  ASSERT_EQ(::stat(at("save").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_EQ(entries(), std::vector<std::string>{"save"});
}

TEST_F(PosixFileSystemTest, AFailureBeforeTheRenameLeavesTheOldFileWhole) {
  files_.writeFile(at("save"), "old");
  PosixFileSystem failing([] { throw FileError("injected"); });

  EXPECT_THROW(failing.writeFile(at("save"), "new"), FileError);
  EXPECT_THROW(failing.writeFile(at("fresh"), "new"), FileError);

  EXPECT_EQ(files_.readFile(at("save")), "old");
  EXPECT_EQ(entries(), std::vector<std::string>{"save"});
}

TEST_F(PosixFileSystemTest, AReadOnlyFolderRefusesChangesWithTheSystemsReason) {
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  files_.writeFile(at("save"), "old");
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0555), 0);

  try {
    files_.writeFile(at("save"), "new");
    ADD_FAILURE() << "the write went through";
  } catch (const FileError& error) {
    EXPECT_NE(std::string(error.what()).find("Permission denied"), std::string::npos) << error.what();
  }
  EXPECT_FALSE(files_.createFolder(at("folder")));
  EXPECT_FALSE(files_.deleteFile(at("save")));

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
    ASSERT_TRUE(files_.deleteFile(at(name))) << length;
  }
  try {
    files_.writeFile(at(std::string(256, 'n')), "x");
    ADD_FAILURE() << "a 256-byte name was written";
  } catch (const FileError& error) {
    EXPECT_NE(std::string(error.what()).find("File name too long"), std::string::npos) << error.what();
  }
  EXPECT_EQ(entries(), std::vector<std::string>{});
}

}  // namespace
}  // namespace ztk
