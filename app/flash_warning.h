// The dialog shown instead of the game when no suitable Flash player is
// installed, and the browser it can open.
#pragma once

#include <memory>
#include <string>

#include "settings/startup_settings.h"
#include "platform/desktop.h"

namespace ztk {

// Keeps one browser automation object for the life of the process: the first
// address opens a browser window, later ones reuse it while it exists.
class BrowserLauncher {
 public:
  explicit BrowserLauncher(RuntimeRegistry& registry) : registry_(registry) {}
  void OpenInBrowser(const std::string& address);

 private:
  RuntimeRegistry& registry_;
  std::unique_ptr<Browser> browser_;
};

class TfrmFlashWarning : private DialogEvents {
 public:
  TfrmFlashWarning(Desktop& desktop, BrowserLauncher& browser, std::string text, std::string link);
  // Shows the dialog modally; returns its modal result.
  int showModal();

 private:
  void onClick(std::size_t control) override;
  void onCloseBox() override;

  BrowserLauncher& browser_;
  std::string link_;
  std::unique_ptr<ModalDialog> dialog_;
};

// Reads the warning text and link, shows the dialog, opens the link when it
// is left with OK, and ends the process with exit code 0 whatever happened.
[[noreturn]] void runFlashWarning(Platform& platform, StartupSettings& settings);

}  // namespace ztk
