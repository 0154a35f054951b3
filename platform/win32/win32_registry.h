// The runtime registry of the Windows program: the Flash control as the
// component system knows it, and Internet Explorer through automation.
//
// Implements: creating the control by its class; its in-process server's
// registered path (HKEY_CLASSES_ROOT, so a 32-bit process on 64-bit Windows
// sees the 32-bit control's entry); a file's version resource; the browser
// object by its programmatic identifier, its `Visible` and `Navigate` called
// by name; top-level windows by class name, brought to the foreground.
// Every call initialises COM for the thread it runs on, and a browser keeps
// it initialised while it lives, so the caller needs no set-up of its own;
// all calls belong on the GUI thread.
// Not done: the registry value is not checked for being a file of ours or
// a DLL at all; that is what creating the control finds out.
#pragma once

#include "platform/runtime_registry.h"

namespace ztk {

class Win32Registry : public RuntimeRegistry {
 public:
  bool createFlashInstance() override;
  // The value is read as the system's own API reads it, into `capacity`
  // characters (UTF-16 units, terminating zero included): the same as
  // `capacity` bytes of the ANSI call on every single-byte code page, so a
  // path of MAX_PATH - 1 characters still fits. Returned with '/'.
  std::optional<std::string> flashServerPath(std::size_t capacity) override;
  // Takes '/' or '\' as separators.
  std::optional<FileVersion> fileVersion(const std::string& path) override;
  // Throws std::runtime_error when there is no browser to automate; its
  // calls throw std::runtime_error when the browser refuses them.
  std::unique_ptr<Browser> createBrowser() override;
  bool findWindowOfClass(const std::string& className) override;
  void bringWindowOfClassToFront(const std::string& className) override;
};

}  // namespace ztk
