// ztk.exe, the Windows program: the composition root. Builds the Win32 ports
// and hands them to the shell's process entry.
#include <ole2.h>
#include <windows.h>

#include <string>

#include "app/process.h"
#include "platform/process_exit.h"
#include "platform/win32/win32_command_line.h"
#include "platform/win32/win32_desktop.h"
#include "platform/win32/win32_display_device.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_registry.h"
#include "platform/win32/win32_speech.h"
#include "platform/win32/win32_strings.h"

namespace {

// The executable's full path, however long.
std::wstring modulePath() {
  std::wstring path(MAX_PATH, L'\0');
  while (true) {
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // The Flash control is hosted in place and the browser is automated: both
  // need OLE on this, the one GUI thread.
  const bool ole = SUCCEEDED(::OleInitialize(nullptr));
  int code = 0;
  {
    ztk::win32::Win32Desktop desktop(ztk::win32::argumentsOf(::GetCommandLineW()),
                                     ztk::win32::shellPath(modulePath()));
    ztk::Win32FileSystem files;
    ztk::Win32Registry registry;
    ztk::Win32DisplayDevice display([&desktop] { return desktop.mainWindow(); });
    ztk::Win32Speech speech;
    ztk::Platform platform{desktop, files, registry, display, speech};
    try {
      code = ztk::runProcess(platform);
    } catch (const ztk::ProcessExit& exit) {
      code = exit.code;
    }
  }
  if (ole) ::OleUninitialize();
  return code;
}
