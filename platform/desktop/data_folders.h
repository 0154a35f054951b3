// Where the desktop program keeps what outlives a run, apart from the game's
// save files (the shell puts those under $XDG_DATA_HOME/QRB):
//
//   $XDG_DATA_HOME/ztk/web/             the web view's own data (WebKit's
//                                       databases, salts, storage)
//   $XDG_DATA_HOME/ztk/shared-objects/  the movie's local shared objects,
//                                       one file for each movie
//   $XDG_CACHE_HOME/ztk/                the web view's caches
//
// WebKit left to itself names its folders after the program's name (a copy
// of the executable under another name would lose the data) and puts its
// files loose into $XDG_DATA_HOME/ztk; here every folder is named once.
#pragma once

#include <functional>
#include <string>

namespace ztk::desktop {

struct DataFolders {
  // Empty when the environment names no home for them: the web view then
  // keeps nothing on disk, and the movie's shared objects last one run.
  std::string webData;
  std::string webCache;
  std::string sharedObjects;

  // From $XDG_DATA_HOME and $XDG_CACHE_HOME, or ~/.local/share and ~/.cache
  // when they are unset or not absolute paths, as the XDG rules say. With a
  // data folder and no cache folder, the caches go into web/cache.
  static DataFolders fromEnvironment(const std::function<const char*(const char*)>& getenv);
  static DataFolders forThisProcess();
};

}  // namespace ztk::desktop
