// The Desktop port of the Windows program. See win32_desktop.cpp.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop.h"

namespace ztk::win32 {

class Win32Window;

class Win32Desktop : public Desktop {
 public:
  // The arguments after the program's name and the executable's full path,
  // both in the shell's form.
  Win32Desktop(std::vector<std::string> arguments, std::string executablePath);
  ~Win32Desktop() override;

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
  std::unique_ptr<Window> createMainWindow(WindowEvents& events, FlashPlayerEvents& flashEvents) override;
  void runMessageLoop() override;
  void quitMessageLoop() override;
  [[noreturn]] void exitProcess(int code) override;

  // The main window's handle while it exists (the display device attaches
  // to it); null before and after.
  HWND mainWindow() const;

 private:
  // The application object's hidden window, made when first needed: a
  // failed runtime check ends the program before there is one.
  HWND applicationWindow();
  // The window that receives a target's hot keys: the main window for the
  // main window's own, a hidden one of their own for any other target.
  HWND hotKeyWindowOf(HotKeyTarget& target);

  std::vector<std::string> arguments_;
  std::string executablePath_;
  std::string title_;
  HWND application_ = nullptr;
  Win32Window* mainWindow_ = nullptr;
  std::map<HotKeyTarget*, HWND> hotKeyWindows_;
  std::function<bool(unsigned, unsigned)> messageFilter_;
};

}  // namespace ztk::win32
