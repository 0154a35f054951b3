// Where the desktop program finds its parts: everything lies in the folder of
// the executable (the build tree stages the same layout), so that a copied
// folder is a complete installation.
//
//   ztk              the executable
//   data             the movie
//   CONFIG/          the configuration file, when there is one
//   page/            the page that hosts the player, and its bridge script
//   ruffle/          the Ruffle player, as its npm package ships it
#pragma once

#include <string>

namespace ztk::desktop {

struct InstallLayout {
  std::string executable;
  std::string folder;
  std::string pageFolder;
  std::string ruffleFolder;

  // The layout around the running executable (/proc/self/exe).
  static InstallLayout ofThisProcess();
  // The layout around a given executable path.
  static InstallLayout around(const std::string& executable);

  // Ruffle's loader and at least one of its WebAssembly modules are there.
  bool ruffleUsable() const;
  bool pageUsable() const;
};

}  // namespace ztk::desktop
