/*
 * SharedObjectStore keeps one text per movie folder, in a file named by 64 hex digits under a
 * given folder. It reads that file back at construction; keep writes the file and changes the text
 * held in memory only if the write succeeds. Each test works in a fresh temporary folder. The
 * store is given a path below it that does not exist yet, so the store must create it.
 */
#include "platform/desktop/shared_object_store.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace ztk::desktop {
namespace {

namespace fs = std::filesystem;

class SharedObjectStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The X's in the template are replaced to make a unique folder; the returned string must be
    // released with g_free, so it is copied first.
    gchar* made = g_dir_make_tmp("ztk-so-XXXXXX", nullptr);
    ASSERT_NE(made, nullptr);
    root_ = made;
    g_free(made);
    folder_ = (root_ / "data" / "ztk" / "shared-objects").string();
  }
  // Removes everything the test made, including the store's files.
  void TearDown() override { fs::remove_all(root_); }

  static std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  fs::path root_;
  std::string folder_;
};

TEST_F(SharedObjectStoreTest, WhatIsKeptIsThereForTheSameMovieOnlyAtTheNextStart) {
  SharedObjectStore store(folder_, "/games/one/data");
  EXPECT_EQ(store.text(), "");
  store.keep(R"({"app/progress":"AAEC"})");
  EXPECT_EQ(store.text(), R"({"app/progress":"AAEC"})");
  // The name depends only on the movie folder. That is why a second store for the same folder
  // below finds the text, while another folder gets another file.
  EXPECT_TRUE(std::regex_match(store.path(), std::regex(folder_ + "/[0-9a-f]{64}\\.json")));
  EXPECT_EQ(contents(store.path()), R"({"app/progress":"AAEC"})");

  EXPECT_EQ(SharedObjectStore(folder_, "/games/one/data").text(), R"({"app/progress":"AAEC"})");
  SharedObjectStore other(folder_, "/games/two/data");
  EXPECT_EQ(other.text(), "");
  EXPECT_NE(other.path(), store.path());
}

TEST_F(SharedObjectStoreTest, TheNewestReplacesTheFileAndOnlyTheUserMayReadIt) {
  SharedObjectStore store(folder_, "/games/one/data");
  store.keep("first, and longer than what follows");
  store.keep("second");
  EXPECT_EQ(contents(store.path()), "second");
  // No temporary or older file is left beside the kept one; the next check confirms the folder
  // holds just this entry.
  EXPECT_EQ(fs::directory_iterator(folder_)->path().string(), store.path());
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
  struct stat file {
  }, folder{};
  ASSERT_EQ(stat(store.path().c_str(), &file), 0);
  ASSERT_EQ(stat(folder_.c_str(), &folder), 0);
  // Only the owner may read or write the file, and only the owner may enter the folder.
  EXPECT_EQ(file.st_mode & 0777, 0600u);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
}

TEST_F(SharedObjectStoreTest, AFailedKeepThrowsAndKeepsTheOldText) {
  SharedObjectStore store(folder_, "/games/one/data");
  store.keep("old");
  // The store's folder is replaced by a plain file, so creating the folder or writing below it
  // fails.
  fs::remove_all(folder_);
  // A file where the folder should be: nothing can be written below it.
  std::ofstream(folder_) << "in the way";
  EXPECT_THROW(store.keep("new"), std::runtime_error);
  EXPECT_EQ(store.text(), "old");
}

TEST_F(SharedObjectStoreTest, AFileThatCouldNotBeReadIsNeverOverwritten) {
  // Asks which path the store would use, without keeping anything.
  const std::string path = SharedObjectStore(folder_, "/games/one/data").path();
  // Something that cannot be read as a file stands under the name.
  fs::create_directories(path);
  SharedObjectStore store(folder_, "/games/one/data");
  // The entry under the store's name cannot be read as a file, so keep refuses to write rather
  // than replace it.
  EXPECT_THROW(store.keep("new"), std::runtime_error);
  EXPECT_TRUE(fs::is_directory(path));
}

TEST_F(SharedObjectStoreTest, WithoutAFolderTheTextLastsTheRunOnly) {
  // An empty folder means no file is read or written.
  SharedObjectStore store("", "/games/one/data");
  store.keep("kept in memory");
  EXPECT_EQ(store.text(), "kept in memory");
  EXPECT_EQ(store.path(), "");
  EXPECT_FALSE(fs::exists(root_ / "data"));
}

}  // namespace
}  // namespace ztk::desktop
