// The Desktop port of the desktop backend: GTK 3 on X11 or Wayland. See the .cpp.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/desktop.h"
#include "platform/desktop/install_layout.h"
#include "platform/desktop/player_settings.h"
#include "platform/desktop/x11_keys.h"

namespace ztk::desktop {

class DesktopWindow;

class DesktopDesktop : public Desktop {
 public:
  DesktopDesktop(std::vector<std::string> arguments, InstallLayout layout, PlayerSettings settings);
  ~DesktopDesktop() override;

  std::vector<std::string> arguments() override;
  std::string executablePath() override;
  Size screenSize() override;
  std::optional<int> screenDpi() override;
  int monitorCount() override;
  std::optional<Rect> taskbarRect() override;
  unsigned taskbarState() override;
  std::optional<std::string> specialFolder(int csidl) override;
  void openAddress(const std::string& address) override;
  int messageBox(const std::string& caption, const std::string& text, MessageButtons buttons,
                 MessageIcon icon) override;
  std::unique_ptr<ModalDialog> createDialog(const DialogLayout& layout, DialogEvents& events) override;
  void synthesizeKey(unsigned vk, unsigned flags) override;
  bool keyIsDown(unsigned vk) override;
  bool registerHotKey(HotKeyTarget& target, int id, unsigned modifiers, unsigned vk) override;
  void unregisterHotKey(HotKeyTarget& target, int id) override;
  std::string applicationTitle() override;
  void setApplicationTitle(const std::string& title) override;
  void setOwnerToolWindow(bool on) override;
  void setMessageFilter(std::function<bool(unsigned message, unsigned wParam)> filter) override;
  std::unique_ptr<Window> createMainWindow(WindowEvents& events,
                                           FlashPlayerEvents& flashEvents) override;
  void runMessageLoop() override;
  void quitMessageLoop() override;
  [[noreturn]] void exitProcess(int code) override;

  // The screen the game believes in while a display device emulates a mode
  // (scaled_display_device.h); screenSize reports it as a real switch would.
  void setEmulatedScreen(std::function<std::optional<Size>()> emulated) { emulated_ = std::move(emulated); }

  // The main window while it exists (the display device attaches to it).
  DesktopWindow* mainWindow() const { return mainWindow_; }

 private:
  std::vector<std::string> arguments_;
  InstallLayout layout_;
  PlayerSettings settings_;
  X11Keys keys_;
  std::string title_;
  DesktopWindow* mainWindow_ = nullptr;
  std::function<bool(unsigned, unsigned)> messageFilter_;
  bool quit_ = false;
  std::function<std::optional<Size>()> emulated_;
};

}  // namespace ztk::desktop
