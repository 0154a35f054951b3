// The Windows runtime registry, run under Wine by tests/win32/run-registry-test
// on prefixes it makes:
//
//   ztk-win32-registry-test absent
//   ztk-win32-registry-test registered MAJOR.MINOR.BUILD.REVISION
//   ztk-win32-registry-test browser
//
// "absent": a fresh prefix, no Flash control registered. "registered": the
// stand-in registered at the real control's place, built with that version.
// "browser": Wine's Internet Explorer on a fresh prefix with a display; it
// stays running after the test (its Quit fails under Wine), so the runner
// ends the prefix's wineserver.
#include <windows.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/flash_runtime_check.h"
#include "platform/win32/win32_registry.h"
#include "tests/win32/message_pump.h"
#include "tests/win32/test_cases.h"

namespace {

using ztk::wintest::check;

// Where tests/win32/test-prefixes registers the stand-in.
const std::string kServerPath = "C:/windows/system32/Macromed/Flash/Flash.ocx";
const wchar_t* kServerKey = L"CLSID\\{D27CDB6E-AE6D-11CF-96B8-444553540000}\\InprocServer32";

// Quotes a path for failure messages, or says "nothing" when there is none.
std::string shown(const std::optional<std::string>& path) {
  return path ? "\"" + *path + "\"" : "nothing";
}

bool sameIgnoringCase(const std::string& a, const std::string& b) {
  return ::lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

std::string versionText(const ztk::FileVersion& v) {
  return std::to_string(v[0]) + "." + std::to_string(v[1]) + "." + std::to_string(v[2]) + "." +
         std::to_string(v[3]);
}

// The test executable's own path in UTF-8, used as a file that carries no version resource.
std::string ownPath() {
  wchar_t path[MAX_PATH];
  const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  char utf8[MAX_PATH * 3];
  const int size =
      ::WideCharToMultiByte(CP_UTF8, 0, path, static_cast<int>(length), utf8, sizeof utf8, nullptr, nullptr);
  return std::string(utf8, static_cast<std::size_t>(size));
}

// Sets the registered server path, returning the old one.
std::wstring registerServerPath(const std::wstring& path) {
  HKEY key = nullptr;
  // The old value is read into a buffer of nulls, and the string is then cut at its first null.
  std::wstring old(MAX_PATH, L'\0');
  check(::RegOpenKeyExW(HKEY_CLASSES_ROOT, kServerKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key) ==
            ERROR_SUCCESS,
        "the server's key opened for writing");
  DWORD bytes = static_cast<DWORD>(old.size() * sizeof(wchar_t));
  ::RegQueryValueExW(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(old.data()), &bytes);
  old.resize(old.find(L'\0'));
  ::RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                   static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
  ::RegCloseKey(key);
  return old;
}

// Version resources of files other than the control's, on every prefix.
const std::vector<ztk::wintest::Case> kFileCases = {
    {"a file without a version resource",
     [] { check(!ztk::Win32Registry().fileVersion(ownPath()), "no version for the test itself"); }},
    {"a missing file",
     [] {
       check(!ztk::Win32Registry().fileVersion("C:/no/such/Flash.ocx"), "no version for a missing file");
     }},
    {"a file with one, named either way",
     [] {
       // Wine's own libraries carry its version.
       ztk::Win32Registry registry;
       // Both spellings must yield a version, and the same one, so the lookup treats '/' and '\'
       // alike.
       const auto slashes = registry.fileVersion("C:/windows/system32/ole32.dll");
       const auto backslashes = registry.fileVersion("C:\\windows\\system32\\ole32.dll");
       check(slashes.has_value() && slashes == backslashes, "the same version with '/' and '\\'");
     }},
};

// On a prefix without the control, every lookup fails: no instance, no path even with a
// 260-character buffer, version 0, and a failing runtime check.
std::vector<ztk::wintest::Case> absentCases() {
  std::vector<ztk::wintest::Case> cases = kFileCases;
  cases.push_back({"no control registered", [] {
                     ztk::Win32Registry registry;
                     check(!registry.createFlashInstance(), "no instance created");
                     const auto path = registry.flashServerPath(260);
                     check(!path, "no server path, got " + shown(path));
                     check(ztk::FlashVersionQuery(registry) == 0, "version unknown");
                     check(!ztk::FlashRuntimeCheck(registry), "the runtime check fails");
                   }});
  return cases;
}

std::vector<ztk::wintest::Case> registeredCases(const ztk::FileVersion& built) {
  std::vector<ztk::wintest::Case> cases = kFileCases;
  cases.push_back(
      {"the stand-in found where it was registered", [built] {
         ztk::Win32Registry registry;
         check(registry.createFlashInstance(), "an instance created");
         const auto path = registry.flashServerPath(260);
         check(path && sameIgnoringCase(*path, kServerPath), "the server path, got " + shown(path));
         const auto version = path ? registry.fileVersion(*path) : std::nullopt;
         check(version == built,
               "the version built in, got " + (version ? versionText(*version) : std::string("nothing")));
         check(ztk::FlashRuntimeCheck(registry) == (built[0] >= 10), "the runtime check decides by major");
       }});
  cases.push_back({"the path read into buffers of several sizes", [] {
                     ztk::Win32Registry registry;
                     const std::size_t length = kServerPath.size();
                     struct Fit {
                       std::size_t capacity;
                       bool fits;
                     };
                     // The capacity counts the terminating null. kServerPath has 44 characters, so
                     // 45 and 4096 hold it, while 44, 43 and the tiny sizes must give nothing.
                     for (const Fit fit : {Fit{length + 1, true}, Fit{length, false}, Fit{length - 1, false},
                                           Fit{2, false}, Fit{1, false}, Fit{0, false}, Fit{4096, true}}) {
                       const auto path = registry.flashServerPath(fit.capacity);
                       check(path.has_value() == fit.fits, "capacity " + std::to_string(fit.capacity) +
                                                               (fit.fits ? " holds" : " does not hold") +
                                                               " the path, got " + shown(path));
                     }
                   }});
  cases.push_back(
      {"registered paths of several lengths and characters", [] {
         ztk::Win32Registry registry;
         const std::wstring folder = L"C:\\windows\\system32\\Macromed\\Flash\\";
         const std::wstring file = L"\\Flash.ocx";
         // The folder has 35 characters and the file part 10, so padding is 259 - 35 - 10 = 214
         // and the first path is 259 characters; one more x makes 260, which must not be read.
         const std::size_t padding = 259 - folder.size() - file.size();
         struct Registered {
           std::wstring path;
           std::optional<std::string> read;
         };
         // Counted in characters: the longest path Windows
         // takes, MAX_PATH - 1, still fits.
         const Registered table[] = {
             {folder + std::wstring(padding, L'x') + file,
              "C:/windows/system32/Macromed/Flash/" + std::string(padding, 'x') + "/Flash.ocx"},
             {folder + std::wstring(padding + 1, L'x') + file, std::nullopt},
             {folder + std::wstring(240, L'x') + file, std::nullopt},
             {L"C:\\Programme\\Flash \u00e4\u65e5\\Flash.ocx",
              "C:/Programme/Flash \xc3\xa4\xe6\x97\xa5/Flash.ocx"},
         };
         // The first registration returns the prefix's original path, which is put back at the
         // end.
         const std::wstring old = registerServerPath(table[0].path);
         for (const Registered& registered : table) {
           registerServerPath(registered.path);
           const auto path = registry.flashServerPath(260);
           check(path == registered.read, "read as " + shown(registered.read) + ", got " + shown(path));
         }
         // A path too long for the 260-character buffer must leave the version unknown and the
         // runtime check failing, not just the path lookup.
         registerServerPath(folder + std::wstring(240, L'x') + file);
         check(ztk::FlashVersionQuery(registry) == 0, "a path that does not fit: version unknown");
         check(!ztk::FlashRuntimeCheck(registry), "a path that does not fit: the runtime check fails");
         registerServerPath(old);
         check(registry.flashServerPath(260).has_value(), "the old path back");
       }});
  return cases;
}

const std::vector<ztk::wintest::Case> kBrowserCases = {
    {"top-level windows by class",
     [] {
       ztk::Win32Registry registry;
       WNDCLASSW windowClass{};
       windowClass.lpfnWndProc = ::DefWindowProcW;
       windowClass.hInstance = ::GetModuleHandleW(nullptr);
       // A class name with a non-ASCII character checks that findWindowOfClass takes its name as
       // UTF-8.
       windowClass.lpszClassName = L"ZtkRegistryTest\u00c4";
       ::RegisterClassW(&windowClass);
       check(!registry.findWindowOfClass("ZtkRegistryTest\xc3\x84"), "none before it is made");
       const HWND window = ::CreateWindowExW(0, windowClass.lpszClassName, L"", WS_OVERLAPPEDWINDOW, 0, 0,
                                             100, 100, nullptr, nullptr, windowClass.hInstance, nullptr);
       check(registry.findWindowOfClass("ZtkRegistryTest\xc3\x84"), "found by its UTF-8 name");
       // Only the exact class name matches, not a prefix of it.
       check(!registry.findWindowOfClass("ZtkRegistryTest"), "not by part of it");
       // Bringing forward a class that has no window must simply return.
       registry.bringWindowOfClassToFront("NoSuchClass");
       ::DestroyWindow(window);
     }},
    {"Internet Explorer opened, navigated and brought to the front",
     [] {
       ztk::Win32Registry registry;
       check(!registry.findWindowOfClass("IEFrame"), "no browser window at first");
       std::unique_ptr<ztk::Browser> browser = registry.createBrowser();
       browser->setVisible(true);
       browser->navigate("about:blank");
       // The browser's window appears asynchronously, so the thread's messages are pumped until it
       // exists or the one-minute bound passes.
       check(ztk::wintest::pumpUntil([&] { return registry.findWindowOfClass("IEFrame"); }),
             "its IEFrame window appears");
       registry.bringWindowOfClassToFront("IEFrame");
       check(::GetForegroundWindow() == ::FindWindowW(L"IEFrame", nullptr), "the browser in the foreground");
       browser->navigate("about:blank#again");
     }},
    {"no browser to automate",
     [] {
       // Removing the browser's programmatic identifier makes createBrowser fail, and it must
       // report that by throwing; the removal stays in the prefix afterwards.
       check(::RegDeleteTreeW(HKEY_CLASSES_ROOT, L"InternetExplorer.Application") == ERROR_SUCCESS,
             "the browser's programmatic identifier removed from this prefix");
       bool thrown = false;
       try {
         ztk::Win32Registry().createBrowser();
       } catch (const std::runtime_error&) {
         thrown = true;
       }
       check(thrown, "std::runtime_error thrown");
     }},
};

}  // namespace

// Any other mode, or the wrong argument count, prints the usage line and exits with status 2.
int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "absent" && argc == 2) return ztk::wintest::runCases(absentCases());
  if (mode == "browser" && argc == 2) return ztk::wintest::runCases(kBrowserCases);
  ztk::FileVersion built{};
  if (mode == "registered" && argc == 3 &&
      std::sscanf(argv[2], "%hu.%hu.%hu.%hu", &built[0], &built[1], &built[2], &built[3]) == 4) {
    return ztk::wintest::runCases(registeredCases(built));
  }
  std::fprintf(stderr,
               "usage: ztk-win32-registry-test absent | registered MAJOR.MINOR.BUILD.REVISION | browser\n");
  return 2;
}
