/*
 * Tests DataFolders::fromEnvironment, which reads variables through the lookup it is given. An
 * absolute XDG_DATA_HOME or XDG_CACHE_HOME is used with ztk appended; otherwise the folder goes
 * below an absolute HOME. With neither, the path is left empty.
 */
#include "platform/desktop/data_folders.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace ztk::desktop {
namespace {

DataFolders foldersWith(std::map<std::string, std::string> environment) {
  // Answers nullptr for a missing name; the returned pointers stay valid because the map outlives
  // the call.
  return DataFolders::fromEnvironment([&](const char* name) -> const char* {
    auto found = environment.find(name);
    return found == environment.end() ? nullptr : found->second.c_str();
  });
}

TEST(DataFolders, TheXdgFoldersWhenSet) {
  DataFolders folders = foldersWith({{"XDG_DATA_HOME", "/d"}, {"XDG_CACHE_HOME", "/c"}, {"HOME", "/home/u"}});
  EXPECT_EQ(folders.webData, "/d/ztk/web");
  EXPECT_EQ(folders.sharedObjects, "/d/ztk/shared-objects");
  EXPECT_EQ(folders.webCache, "/c/ztk");
}

TEST(DataFolders, BelowHomeWhenUnsetEmptyOrRelative) {
  for (const char* value : {"", "relative/path"}) {
    DataFolders folders =
        foldersWith({{"XDG_DATA_HOME", value}, {"XDG_CACHE_HOME", value}, {"HOME", "/home/u"}});
    EXPECT_EQ(folders.webData, "/home/u/.local/share/ztk/web") << value;
    EXPECT_EQ(folders.sharedObjects, "/home/u/.local/share/ztk/shared-objects") << value;
    EXPECT_EQ(folders.webCache, "/home/u/.cache/ztk") << value;
  }
  EXPECT_EQ(foldersWith({{"HOME", "/h"}}).webData, "/h/.local/share/ztk/web");
}

TEST(DataFolders, NoneWithoutAnAbsoluteHome) {
  // A relative HOME counts as none, yet the cache still follows XDG_CACHE_HOME on its own.
  DataFolders folders = foldersWith({{"HOME", "home"}, {"XDG_CACHE_HOME", "/c"}});
  EXPECT_EQ(folders.webData, "");
  EXPECT_EQ(folders.sharedObjects, "");
  EXPECT_EQ(folders.webCache, "/c/ztk");
  EXPECT_EQ(foldersWith({}).webCache, "");
}

TEST(DataFolders, CachesBesideTheDataWhenOnlyTheDataHasAHome) {
  // With no cache home and no HOME, the cache goes inside the web data folder.
  DataFolders folders = foldersWith({{"XDG_DATA_HOME", "/d"}});
  EXPECT_EQ(folders.webCache, "/d/ztk/web/cache");
}

}  // namespace
}  // namespace ztk::desktop
