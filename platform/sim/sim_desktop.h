// Desktop port of the simulated desktop.
//
// Implements: the command line, split as the system splits it
// (sim_command_line), and the fixed executable path; the primary screen of the
// world, the DPI, the monitor count and a taskbar along the bottom edge; the
// two application-data folders; opening an address, synthesised keys and
// system-wide hot keys, as transcript lines; message boxes and the warning
// dialog (sim_dialog); the application object: title, owner window style,
// message filter; the main window (sim_window); the message loop, which takes
// the scenario's events one by one; the process exit.
// Does not implement: the state of keys (no key is ever held down), special
// folders other than the two application-data folders, and queued messages
// of its own: only the runner hands a message to the application's filter.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/sim/sim_setup.h"
#include "platform/sim/sim_world.h"

namespace ztk::sim {

// Thrown out of the message loop when the scenario has no events left while
// the program still runs; not an error of the program, so no std::exception.
struct ScenarioEnd {};

class SimDesktop : public Desktop {
 public:
  SimDesktop(SimWorld& world, DesktopSetup setup) : world_(world), setup_(std::move(setup)) {}

  std::vector<std::string> arguments() override;
  std::string executablePath() override { return kExecutablePath; }
  Size screenSize() override { return world_.screen(); }
  std::optional<int> screenDpi() override { return setup_.dpi; }
  int monitorCount() override { return setup_.monitors; }
  std::optional<Rect> taskbarRect() override;
  unsigned taskbarState() override;
  std::optional<std::string> specialFolder(int csidl) override;
  void openAddress(const std::string& address) override;
  int messageBox(const std::string& caption, const std::string& text, MessageButtons buttons,
                 MessageIcon icon) override;
  std::unique_ptr<ModalDialog> createDialog(const DialogLayout& layout, DialogEvents& events) override;
  void synthesizeKey(unsigned vk, unsigned flags) override;
  bool keyIsDown(unsigned) override { return false; }
  bool registerHotKey(HotKeyTarget& target, int id, unsigned modifiers, unsigned vk) override;
  void unregisterHotKey(HotKeyTarget& target, int id) override;
  std::string applicationTitle() override { return title_; }
  void setApplicationTitle(const std::string& title) override { title_ = title; }
  void setOwnerToolWindow(bool on) override { ownerToolWindow_ = on; }
  void setMessageFilter(std::function<bool(unsigned, unsigned)> filter) override {
    messageFilter_ = std::move(filter);
  }
  std::unique_ptr<Window> createMainWindow(WindowEvents& events, FlashPlayerEvents& flashEvents) override;
  void runMessageLoop() override;
  void quitMessageLoop() override { quit_ = true; }
  [[noreturn]] void exitProcess(int code) override;

  // --- For the runner and the tests.
  bool ownerToolWindow() const { return ownerToolWindow_; }
  // Hands a queued message to the application's filter; true when handled.
  bool filterMessage(unsigned message, unsigned wParam);
  // The message loop asks this for the next scenario event; false when the
  // scenario has none left.
  void setEventSource(std::function<bool()> next) { nextEvent_ = std::move(next); }

 private:
  SimWorld& world_;
  DesktopSetup setup_;
  std::string title_;
  bool ownerToolWindow_ = false;
  std::function<bool(unsigned, unsigned)> messageFilter_;
  std::function<bool()> nextEvent_;
  bool quit_ = false;
};

}  // namespace ztk::sim
