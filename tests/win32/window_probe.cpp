// Looks at the windows of a Wine prefix from inside it, for the GUI tests
// (tests/win32/run-gui-tests): what a user would see of the Windows program,
// read through the same calls any Windows program could make.
//
//   ztk-win32-window-probe windows
//     One line per visible top-level window, then one per child control:
//       window CLASS|CAPTION|CLIENT_LEFT,CLIENT_TOP|CLIENT_WIDTHxCLIENT_HEIGHT|EXSTYLE
//       child  CLASS|TEXT|LEFT,TOP|WIDTHxHEIGHT|visible or hidden
//     Positions of a window's client area are screen coordinates; a child's
//     are its parent's client coordinates.
//   ztk-win32-window-probe colour LEFT TOP WIDTH HEIGHT RRGGBB
//     How many screen pixels in the rectangle have that colour.
//   ztk-win32-window-probe owner CLASS
//     The class and extended style of the owner of the first visible window
//     of that class.
//   ztk-win32-window-probe icon FILE
//     The size of the icon with resource id 1 in FILE as a window's big
//     icon loads it, WIDTHxHEIGHT, or "none".
//   ztk-win32-window-probe screen
//     The primary screen's size, WIDTHxHEIGHT.
//   ztk-win32-window-probe hotkey VK
//     "taken" when some program holds VK (hexadecimal, no modifiers) as a
//     system-wide hot key, "free" when it could be registered here.
//   ztk-win32-window-probe version FILE
//     The file version in FILE's version resource, MAJOR.MINOR.BUILD.REVISION.
//   ztk-win32-window-probe record FILE TEXT
//     Writes TEXT to FILE: registered as a protocol's handler, it notes the
//     address the program asked the shell to open.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string utf8(const wchar_t* text) {
  const int length = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), length, nullptr, nullptr);
  out.resize(out.size() - 1);
  return out;
}

std::string classOf(HWND hwnd) {
  wchar_t name[256] = {};
  ::GetClassNameW(hwnd, name, 256);
  return utf8(name);
}

std::string textOf(HWND hwnd) {
  wchar_t text[1024] = {};
  ::GetWindowTextW(hwnd, text, 1024);
  return utf8(text);
}

BOOL CALLBACK printChild(HWND child, LPARAM parent) {
  if (::GetParent(child) != reinterpret_cast<HWND>(parent)) return TRUE;
  RECT r;
  ::GetWindowRect(child, &r);
  ::MapWindowPoints(nullptr, reinterpret_cast<HWND>(parent), reinterpret_cast<POINT*>(&r), 2);
  std::printf("child %s|%s|%ld,%ld|%ldx%ld|%s\n", classOf(child).c_str(), textOf(child).c_str(), r.left,
              r.top, r.right - r.left, r.bottom - r.top, ::IsWindowVisible(child) ? "visible" : "hidden");
  return TRUE;
}

BOOL CALLBACK printWindow(HWND hwnd, LPARAM) {
  if (!::IsWindowVisible(hwnd)) return TRUE;
  RECT client;
  ::GetClientRect(hwnd, &client);
  POINT origin{0, 0};
  ::ClientToScreen(hwnd, &origin);
  std::printf("window %s|%s|%ld,%ld|%ldx%ld|%08lx\n", classOf(hwnd).c_str(), textOf(hwnd).c_str(), origin.x,
              origin.y, client.right, client.bottom,
              static_cast<unsigned long>(::GetWindowLongW(hwnd, GWL_EXSTYLE)));
  ::EnumChildWindows(hwnd, printChild, reinterpret_cast<LPARAM>(hwnd));
  return TRUE;
}

int countColour(int left, int top, int width, int height, unsigned long rgb) {
  HDC screen = ::GetDC(nullptr);
  const COLORREF wanted = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  int count = 0;
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) {
      if (::GetPixel(screen, x, y) == wanted) ++count;
    }
  }
  ::ReleaseDC(nullptr, screen);
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "windows" && argc == 2) {
    ::EnumWindows(printWindow, 0);
    return 0;
  }
  if (command == "colour" && argc == 7) {
    std::printf("%d\n", countColour(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                                    std::atoi(argv[5]), std::strtoul(argv[6], nullptr, 16)));
    return 0;
  }
  if (command == "owner" && argc == 3) {
    const std::wstring wanted(argv[2], argv[2] + std::string(argv[2]).size());
    HWND hwnd = ::FindWindowW(wanted.c_str(), nullptr);
    HWND owner = hwnd ? ::GetWindow(hwnd, GW_OWNER) : nullptr;
    if (!owner) return 1;
    std::printf("%s|%08lx\n", classOf(owner).c_str(),
                static_cast<unsigned long>(::GetWindowLongW(owner, GWL_EXSTYLE)));
    return 0;
  }
  if (command == "icon" && argc == 3) {
    HMODULE file = ::LoadLibraryExA(argv[2], nullptr, LOAD_LIBRARY_AS_DATAFILE);
    const auto icon =
        file ? static_cast<HICON>(::LoadImageW(file, MAKEINTRESOURCEW(1), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE))
             : nullptr;
    ICONINFO info{};
    BITMAP bitmap{};
    if (!icon || !::GetIconInfo(icon, &info) || !::GetObjectW(info.hbmColor, sizeof bitmap, &bitmap)) {
      std::printf("none\n");
      return 0;
    }
    std::printf("%ldx%ld\n", bitmap.bmWidth, bitmap.bmHeight);
    return 0;
  }
  if (command == "screen" && argc == 2) {
    std::printf("%dx%d\n", ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    return 0;
  }
  if (command == "hotkey" && argc == 3) {
    const auto vk = static_cast<UINT>(std::strtoul(argv[2], nullptr, 16));
    const bool free = ::RegisterHotKey(nullptr, 1, 0, vk);
    if (free) ::UnregisterHotKey(nullptr, 1);
    std::printf("%s\n", free ? "free" : "taken");
    return 0;
  }
  if (command == "version" && argc == 3) {
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeA(argv[2], &ignored);
    std::string block(size, '\0');
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (size == 0 || !::GetFileVersionInfoA(argv[2], 0, size, block.data()) ||
        !::VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&info), &length) || !info) {
      return 1;
    }
    std::printf("%lu.%lu.%lu.%lu\n", static_cast<unsigned long>(HIWORD(info->dwFileVersionMS)),
                static_cast<unsigned long>(LOWORD(info->dwFileVersionMS)),
                static_cast<unsigned long>(HIWORD(info->dwFileVersionLS)),
                static_cast<unsigned long>(LOWORD(info->dwFileVersionLS)));
    return 0;
  }
  if (command == "record" && argc == 4) {
    std::FILE* file = std::fopen(argv[2], "wb");
    if (!file) return 1;
    std::fputs(argv[3], file);
    return std::fclose(file) == 0 ? 0 : 1;
  }
  std::fprintf(
      stderr,
      "usage: ztk-win32-window-probe windows | colour L T W H RRGGBB | owner CLASS | icon FILE | screen | "
      "hotkey VK | "
      "version FILE | record FILE TEXT\n");
  return 2;
}
