// Desktop port: the screen, the taskbar, the foreground, the special folders,
// modal message boxes, synthesised input, system-wide hot keys and the
// application object (title, message loop, process exit).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/display_device.h"
#include "platform/events.h"
#include "platform/file_system.h"
#include "platform/geometry.h"
#include "platform/runtime_registry.h"
#include "platform/speech.h"
#include "platform/window.h"

namespace ztk {

enum class MessageButtons { Ok, YesNo };
enum class MessageIcon { None, Question };

class Desktop {
 public:
  virtual ~Desktop() = default;

  // Command-line arguments after the program name.
  virtual std::vector<std::string> arguments() = 0;
  // Full path of the executable, '/' separated.
  virtual std::string executablePath() = 0;

  // The primary screen in pixels.
  virtual Size screenSize() = 0;
  // Horizontal pixels per inch; nullopt when the screen cannot be queried.
  virtual std::optional<int> screenDpi() = 0;
  virtual int monitorCount() = 0;
  // The taskbar window's rectangle; nullopt when there is no taskbar window.
  virtual std::optional<Rect> taskbarRect() = 0;
  // ABS_* state bits of the taskbar.
  virtual unsigned taskbarState() = 0;

  // CSIDL_APPDATA or CSIDL_COMMON_APPDATA; nullopt when it cannot be named.
  virtual std::optional<std::string> specialFolder(int csidl) = 0;
  // Opens an address with the desktop's default handler. Throws
  // std::runtime_error when it cannot.
  virtual void openAddress(const std::string& address) = 0;

  // A modal message box; returns IDOK, IDYES or IDNO.
  virtual int messageBox(const std::string& caption, const std::string& text,
                         MessageButtons buttons, MessageIcon icon) = 0;
  virtual std::unique_ptr<ModalDialog> createDialog(const DialogLayout& layout,
                                                    DialogEvents& events) = 0;

  // keybd_event: flags 0 or KEYEVENTF_KEYUP.
  virtual void synthesizeKey(unsigned vk, unsigned flags) = 0;
  virtual bool keyIsDown(unsigned vk) = 0;
  virtual bool registerHotKey(HotKeyTarget& target, int id, unsigned modifiers,
                              unsigned vk) = 0;
  virtual void unregisterHotKey(HotKeyTarget& target, int id) = 0;

  // The application object.
  virtual std::string applicationTitle() = 0;
  virtual void setApplicationTitle(const std::string& title) = 0;
  // WS_EX_TOOLWINDOW on the application's hidden owner window.
  virtual void setOwnerToolWindow(bool on) = 0;
  // Sees every queued message before dispatch; true marks it handled.
  virtual void setMessageFilter(std::function<bool(unsigned message, unsigned wParam)> filter) = 0;

  virtual std::unique_ptr<Window> createMainWindow(WindowEvents& events,
                                                   FlashPlayerEvents& flashEvents) = 0;
  // Runs until quitMessageLoop.
  virtual void runMessageLoop() = 0;
  virtual void quitMessageLoop() = 0;
  // Ends the process; throws ProcessExit.
  [[noreturn]] virtual void exitProcess(int code) = 0;
};

// All ports of one backend, handed to the shell by the composition root.
struct Platform {
  Desktop& desktop;
  FileSystem& files;
  RuntimeRegistry& registry;
  DisplayDevice& display;
  Speech& speech;
};

}  // namespace ztk
