/*
 * Runs one set of SaveStore tests over two file systems through a typed test suite: the simulated
 * one and PosixFileSystem in a temporary folder. Each port type supplies the root folder and the
 * bytes expected for two non-ASCII strings. The tests check that text is written as CR LF lines in
 * the code page, that files are replaced whole, and that a save creates one missing folder level.
 * They also check that names leaving the save folder, or given without a save folder, are refused,
 * and that reads go by byte order mark.
 */
#include "storage/save_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <vector>

#include "platform/posix/posix_file_system.h"
#include "platform/sim/sim_file_system.h"
#include "tests/unit/temp_dir.h"

namespace ztk {
namespace {

// Each port brings an existing folder to hold the save folder, and the bytes
// its ANSI code page gives "café" and "中".
struct SimPort {
  // The simulated file system starts empty, so the root has to be added before anything is made
  // under it.
  SimPort() { files.addFolder(root); }
  std::ostringstream out;
  // out, transcript and files are declared in this order because each is built from the one above
  // it.
  sim::Transcript transcript{out};
  sim::SimFileSystem files{transcript};
  std::string root = "C:/Users/player/AppData/Roaming/QRB";
  static constexpr const char* kCafe = "caf\xe9";
  static constexpr const char* kZhong = "?";
};

struct PosixPort {
  test::TempDir dir;
  PosixFileSystem files;
  // Initialised from dir, which is declared above it.
  std::string root = dir.path();
  static constexpr const char* kCafe = "caf\xc3\xa9";
  static constexpr const char* kZhong = "\xe4\xb8\xad";
};

template <class Port>
class SaveStoreTest : public ::testing::Test {
 protected:
  // The save folder is created in the constructor body, after store_ has already been built on its
  // name.
  SaveStoreTest() { port_.files.createFolder(folder_); }

  std::optional<std::string> bytesOf(const std::string& name) { return port_.files.readFile(folder_ + name); }

  Port port_;
  // Ends in a slash, so bytesOf and the tests simply append a relative name.
  const std::string folder_ = port_.root + "/Quillmoor2/";
  SaveStore store_{port_.files, folder_};
};

using Ports = ::testing::Types<SimPort, PosixPort>;
TYPED_TEST_SUITE(SaveStoreTest, Ports);

TYPED_TEST(SaveStoreTest, WritesEveryLineWithCrLfInTheAnsiCodePage) {
  struct Case {
    std::u16string text;
    std::string bytes;
  };
  // A lone LF or CR becomes CR LF, an existing CR LF stays, a last line without an end gets one,
  // and empty text writes no bytes.
  const std::vector<Case> cases = {
      {u"a\nb\nc", "a\r\nb\r\nc\r\n"},
      {u"a\r\nb\r\n", "a\r\nb\r\n"},
      {u"", ""},
      {u"caf\u00e9\r\u4e2d", std::string(TypeParam::kCafe) + "\r\n" + TypeParam::kZhong + "\r\n"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    this->store_.writeSaveFile("file", cases[i].text);
    EXPECT_EQ(this->bytesOf("file"), cases[i].bytes) << "case " << i;
  }
}

TYPED_TEST(SaveStoreTest, ReplacesAnExistingFileWhole) {
  this->store_.writeSaveFile("players", u"a long first text\nin two lines");
  this->store_.writeSaveFile("players", u"short");
  EXPECT_EQ(this->bytesOf("players"), "short\r\n");
}

TYPED_TEST(SaveStoreTest, CreatesOneMissingFolderLevelOnly) {
  // A backslash separates folders as a slash does, and each save creates its one missing folder.
  this->store_.writeSaveFile("slot1/game", u"x");
  this->store_.writeSaveFile("slot2\\game", u"y");
  EXPECT_EQ(this->bytesOf("slot1/game"), "x\r\n");
  EXPECT_EQ(this->bytesOf("slot2/game"), "y\r\n");

  // Two missing levels are refused, and neither level is created.
  EXPECT_THROW(this->store_.writeSaveFile("one/two/game", u"z"), FileError);
  EXPECT_FALSE(this->port_.files.folderExists(this->folder_ + "one/two"));
}

TYPED_TEST(SaveStoreTest, DeletesFilesAndIgnoresWhatCannotBeDeleted) {
  this->store_.writeSaveFile("sub/game", u"x");
  this->store_.deleteSaveFile("sub\\game");
  EXPECT_FALSE(this->port_.files.fileExists(this->folder_ + "sub/game"));

  // Deleting a missing name or a folder throws nothing, and the folder stays.
  this->store_.deleteSaveFile("missing");
  this->store_.deleteSaveFile("sub");
  EXPECT_TRUE(this->port_.files.folderExists(this->folder_ + "sub"));
}

TYPED_TEST(SaveStoreTest, RefusesNamesThatLeaveTheSaveFolder) {
  // Where these names would land if they were taken as they stand.
  this->port_.files.writeFile(this->port_.root + "/victim", "keep");
  this->port_.files.writeFile(this->folder_ + "victim", "keep");

  // Parent steps, absolute paths with either separator and drive-letter names in any case and form
  // are all refused by pathFor; writing them throws, and deleting them is silently ignored.
  for (const char* name : {"../victim", "..\\victim", "sub/../../victim", "/victim", "\\victim", "C:victim",
                           "c:/victim", "C:\\victim"}) {
    EXPECT_EQ(this->store_.pathFor(name), std::nullopt) << name;
    EXPECT_THROW(this->store_.writeSaveFile(name, u"x"), FileError) << name;
    EXPECT_THROW(this->store_.ensureSaveFile(name, u"x"), FileError) << name;
    this->store_.deleteSaveFile(name);
  }

  EXPECT_EQ(this->port_.files.readFile(this->port_.root + "/victim"), "keep");
  EXPECT_EQ(this->bytesOf("victim"), "keep");
  // Neither a folder "c:" nor a file "C:victim" was created inside the save folder.
  EXPECT_FALSE(this->port_.files.folderExists(this->folder_ + "c:"));
  EXPECT_FALSE(this->port_.files.fileExists(this->folder_ + "C:victim"));
}

TYPED_TEST(SaveStoreTest, WithoutASaveFolderNothingIsWrittenOrRead) {
  // An empty folder name means no save folder: writes, ensures and reads throw, and deletion does
  // nothing.
  SaveStore store(this->port_.files, "");
  EXPECT_THROW(store.writeSaveFile("players", u"x"), FileError);
  EXPECT_THROW(store.ensureSaveFile("players", u"x"), FileError);
  EXPECT_THROW(store.readSaveFile("options"), FileError);
  store.deleteSaveFile("players");
}

TYPED_TEST(SaveStoreTest, EnsureWritesTheDefaultOnlyWhenNoFileExists) {
  this->store_.writeSaveFile("options", u"<data volume=\"3\"/>");
  this->store_.ensureSaveFile("options", u"<data></data>");
  // The default is stored as given, without escaping or unescaping its text.
  this->store_.ensureSaveFile("players", u"&lt;data&gt;&lt;/data&gt;");

  // The existing options file was kept in place of the default.
  EXPECT_EQ(this->bytesOf("options"), "<data volume=\"3\"/>\r\n");
  EXPECT_EQ(this->bytesOf("players"), "&lt;data&gt;&lt;/data&gt;\r\n");
}

TYPED_TEST(SaveStoreTest, ReadsByByteOrderMarkIntoCrLfLines) {
  struct Case {
    std::string bytes;
    std::u16string text;
  };
  // A UTF-8, UTF-16LE or UTF-16BE byte order mark selects the decoding and is dropped, and without
  // one the port's code page applies; every line comes back ending in CR LF.
  const std::vector<Case> cases = {
      {"\xef\xbb\xbf" "caf\xc3\xa9\nx", u"caf\u00e9\r\nx\r\n"},
      {std::string("\xff\xfe" "a\0\r\0\xe9\0", 8), u"a\r\n\u00e9\r\n"},
      {std::string("\xfe\xff\0a\0\n\0\xe9\0\n", 10), u"a\r\n\u00e9\r\n"},
      {std::string(TypeParam::kCafe) + "\r\n", u"caf\u00e9\r\n"},
      {"", u""},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    this->port_.files.writeFile(this->folder_ + "options", cases[i].bytes);
    EXPECT_EQ(this->store_.readSaveFile("options"), cases[i].text) << "case " << i;
  }
  // Reading a missing file throws rather than giving empty text.
  EXPECT_THROW(this->store_.readSaveFile("missing"), FileError);
}

TEST(SaveStoreOnSimulatedDesktop, RefusedNamesNeverReachTheFileSystem) {
  SimPort port;
  SaveStore store(port.files, port.root + "/Quillmoor2/");
  for (const char* name : {"../x", "/x", "C:x"}) {
    EXPECT_THROW(store.writeSaveFile(name, u"x"), FileError);
    store.deleteSaveFile(name);
  }
  // An empty transcript shows that no call for these names reached the simulated file system.
  EXPECT_EQ(port.out.str(), "");
}

TEST(SaveStoreOnPosix, ALinkInTheSaveFolderLeadsNowhere) {
  // The store names its folder to the file system, which then keeps every
  // save and deletion below it from passing through a link.
  PosixPort port;
  const std::string outside = port.root + "/outside";
  const std::string folder = port.root + "/Quillmoor2/";
  ASSERT_TRUE(port.files.createFolder(outside));
  ASSERT_TRUE(port.files.createFolder(folder));
  port.files.writeFile(outside + "/victim", "keep");
  ASSERT_EQ(::symlink(outside.c_str(), (folder + "link").c_str()), 0);
  SaveStore store(port.files, folder);

  EXPECT_THROW(store.writeSaveFile("link/escaped", u"x"), FileError);
  // The deletion through the link is silently ignored, and outside/victim survives.
  store.deleteSaveFile("link\\victim");

  EXPECT_FALSE(port.files.fileExists(outside + "/escaped"));
  EXPECT_EQ(port.files.readFile(outside + "/victim"), "keep");
}

}  // namespace
}  // namespace ztk
